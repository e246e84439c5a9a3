import QtQuick
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// The translucent backdrop material of panels and bars: what lies behind it, blurred, under a
// dark tint, in a continuous-corner shape. Give it the item it floats over as `backdrop`
// (typically the screen's background); without one it draws the tint alone.
Item {
    id: root

    enum Thickness { UltraThin, Thin, Regular, Thick }

    property int thickness: MaterialBackground.UltraThin
    property Item backdrop: null
    property real radius: 0

    readonly property real tintOpacity: [0.38, 0.52, 0.66, 0.8][thickness]
    readonly property real blurRadius: [20, 22, 24, 26][thickness]

    function backdropRect(x, y, width, height) {
        const origin = root.mapToItem(root.backdrop, 0, 0);
        return Qt.rect(origin.x, origin.y, width, height);
    }

    ShaderEffectSource {
        id: snapshot
        anchors.fill: parent
        visible: false
        live: true
        sourceItem: root.backdrop
        // The geometry goes in as arguments so that the snapshot follows the panel.
        sourceRect: root.backdrop ? root.backdropRect(root.x, root.y, root.width, root.height)
                                  : Qt.rect(0, 0, 0, 0)
    }

    BlurEffect {
        id: blurred
        anchors.fill: parent
        visible: false
        source: snapshot
        radius: root.blurRadius
    }

    ContinuousRectangle {
        id: mask
        anchors.fill: parent
        radius: root.radius
        color: "white"
    }
    EffectSource {
        id: maskTexture
        sourceItem: mask
    }

    GE.OpacityMask {
        anchors.fill: parent
        visible: root.backdrop !== null
        source: blurred
        maskSource: maskTexture
    }

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.radius
        color: Qt.rgba(0.07, 0.07, 0.08, root.tintOpacity)
    }
}
