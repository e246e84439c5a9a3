import QtQuick
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// An angular gradient filling this item: the stops sweep once clockwise around the unit point
// `center`, starting at `startAngle` degrees (0 points to the trailing side, 90 down). With a
// `maskSource` (an item of the same size, for example a stroked arc) the gradient is drawn only
// where the mask is opaque; this item takes the mask off the screen, so leave it visible.
Item {
    id: root

    property point center: Qt.point(0.5, 0.5)
    property real startAngle: 0
    property alias gradient: fill.gradient
    property Item maskSource: null

    GE.ConicalGradient {
        id: fill
        anchors.fill: parent
        // The effect measures its angle from the top.
        angle: root.startAngle + 90
        horizontalOffset: (root.center.x - 0.5) * width
        verticalOffset: (root.center.y - 0.5) * height
        source: root.maskSource ? maskTexture : undefined
    }
    EffectSource {
        id: maskTexture
        sourceItem: root.maskSource
    }
}
