import QtQuick
import QtQuick.Shapes

// Five straight strokes: three bands rising 8 % of the height from left to right, two diagonals.
Shape {
    id: root

    property color strokeColor: Qt.rgba(1, 1, 1, 0.035)
    property real lineWidth: 1

    ShapePath {
        strokeColor: root.strokeColor
        strokeWidth: root.lineWidth
        fillColor: "transparent"

        PathMove { x: 0; y: 0.22 * root.height }
        PathLine { x: root.width; y: 0.14 * root.height }
        PathMove { x: 0; y: 0.50 * root.height }
        PathLine { x: root.width; y: 0.42 * root.height }
        PathMove { x: 0; y: 0.78 * root.height }
        PathLine { x: root.width; y: 0.70 * root.height }
        PathMove { x: 0.18 * root.width; y: 0 }
        PathLine { x: 0.66 * root.width; y: root.height }
        PathMove { x: 0.84 * root.width; y: 0 }
        PathLine { x: 0.30 * root.width; y: root.height }
    }
}
