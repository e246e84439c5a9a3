import QtQuick
import QtQuick.Shapes as S

// The drawn pitch of the keepy-uppy playfield when its picture is missing: three faint stripes
// of six columns, an outline inset 22 points, and a line across with its circle at 72 % of the
// height. Takes no touches.
Item {
    id: root

    readonly property real column: width / 6
    readonly property real lineY: height * 0.72

    enabled: false

    Repeater {
        model: [0, 2, 4]
        delegate: Rectangle {
            required property int modelData
            x: root.column * modelData
            width: root.column
            height: root.height
            color: Qt.rgba(1, 1, 1, 0.035)
        }
    }
    S.Shape {
        anchors.fill: parent
        S.ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.16)
            strokeWidth: 1
            fillColor: "transparent"
            startX: 22
            startY: 22
            PathLine { x: root.width - 22; y: 22 }
            PathLine { x: root.width - 22; y: root.height - 22 }
            PathLine { x: 22; y: root.height - 22 }
            PathLine { x: 22; y: 22 }
            PathMove { x: 22; y: root.lineY }
            PathLine { x: root.width - 22; y: root.lineY }
            PathAngleArc {
                centerX: root.width * 0.5
                centerY: root.lineY
                radiusX: 48
                radiusY: 48
                startAngle: 0
                sweepAngle: 360
                moveToStart: true
            }
        }
    }
}
