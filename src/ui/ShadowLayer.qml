import QtQuick
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// One shadow cast by `source`: its silhouette in the shadow's colour, blurred and offset. Place
// it behind the source with the source's geometry. `shadow` is {color, radius, x, y}, the
// radius being the blur's standard deviation in points.
Item {
    id: root

    required property Item source
    required property var shadow

    readonly property color tint: shadow.color === undefined ? "black" : shadow.color
    readonly property real blurRadius: shadow.radius === undefined ? 0 : shadow.radius

    transform: Translate {
        x: root.shadow.x === undefined ? 0 : root.shadow.x
        y: root.shadow.y === undefined ? 0 : root.shadow.y
    }

    GE.ColorOverlay {
        id: silhouette
        anchors.fill: parent
        source: root.source
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 1)
        visible: false
    }

    GE.GaussianBlur {
        anchors.fill: parent
        source: silhouette
        radius: Blurs.kernelRadius(root.blurRadius)
        samples: Blurs.samples(root.blurRadius)
        transparentBorder: true
        opacity: root.tint.a
    }
}
