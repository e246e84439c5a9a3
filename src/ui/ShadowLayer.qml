import QtQuick
import Ostrel.Ui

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

    // A layered source is a texture already (drawn over its layer's rectangle, as this item is
    // placed); anything else is drawn into one.
    readonly property bool sourceIsLayered: root.source !== null && root.source.layer.enabled

    ShaderEffectSource {
        id: texture
        anchors.fill: parent
        visible: false
        sourceItem: root.sourceIsLayered ? null : root.source
    }

    BlurEffect {
        anchors.fill: parent
        source: root.sourceIsLayered ? root.source : texture
        radius: root.blurRadius
        transparentBorder: true
        silhouette: true
        color: root.tint
    }
}
