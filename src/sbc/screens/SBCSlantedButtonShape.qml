import QtQuick
import QtQuick.Shapes
import Ostrel.Sbc

// The slanted outline of the builder's requirements button and the menu's tiles: a parallelogram
// whose top-left and bottom-right corners are cut by at most `slant`.
Shape {
    id: root

    property real slant: 18
    property color fillColor: "transparent"
    property ShapeGradient fillGradient: null
    property color strokeColor: "transparent"
    property real strokeWidth: 0
    readonly property real cut: SbcViewRules.slantCut(width, height, slant)

    antialiasing: true

    ShapePath {
        fillColor: root.fillColor
        fillGradient: root.fillGradient
        strokeColor: root.strokeColor
        strokeWidth: root.strokeWidth
        startX: root.cut
        startY: 0
        PathLine { x: root.width; y: 0 }
        PathLine { x: root.width - root.cut; y: root.height }
        PathLine { x: 0; y: root.height }
        PathLine { x: root.cut; y: 0 }
    }
}
