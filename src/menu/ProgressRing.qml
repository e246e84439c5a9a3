import QtQuick
import QtQuick.Shapes

// A ring with a track and a round-capped arc from the top, clockwise, for `progress` 0...1.
Shape {
    id: root

    property real progress: 0
    property real lineWidth: 3
    property color trackColor: Qt.rgba(1, 1, 1, 0.12)
    property color progressColor: "white"
    readonly property real radius: Math.min(width, height) / 2 - lineWidth / 2

    ShapePath {
        strokeColor: root.trackColor
        strokeWidth: root.lineWidth
        fillColor: "transparent"
        capStyle: ShapePath.FlatCap
        PathAngleArc {
            centerX: root.width / 2
            centerY: root.height / 2
            radiusX: root.radius
            radiusY: root.radius
            startAngle: 0
            sweepAngle: 360
        }
    }
    ShapePath {
        strokeColor: root.progress > 0 ? root.progressColor : "transparent"
        strokeWidth: root.lineWidth
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathAngleArc {
            centerX: root.width / 2
            centerY: root.height / 2
            radiusX: root.radius
            radiusY: root.radius
            startAngle: -90
            sweepAngle: 360 * Math.max(0, Math.min(1, root.progress))
        }
    }
}
