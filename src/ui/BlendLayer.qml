import QtQuick
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// Its content blended onto `base` with `mode` ("screen", "multiply", "overlay", ... as in
// Qt5Compat's Blend), drawn as one layer of the base's size. The base is taken off the screen
// by this item, which draws it blended; leave it visible. Chain blend layers by using one as the
// next one's base.
Item {
    id: root

    required property Item base
    property string mode: "screen"
    default property alias content: overlay.data

    Item {
        id: overlay
        anchors.fill: parent
    }
    EffectSource {
        id: overlayTexture
        sourceItem: overlay
    }
    EffectSource {
        id: baseTexture
        sourceItem: root.base
    }

    GE.Blend {
        anchors.fill: parent
        source: baseTexture
        foregroundSource: overlayTexture
        mode: root.mode
    }
}
