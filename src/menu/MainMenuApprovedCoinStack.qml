import QtQuick
import QtQuick.Shapes
import Ostrel.Ui

// Four gold coins rising to the right about the item's origin (the drawing's centre), each 16
// points right of and 5 points above the one before; they keep their size whatever the frame.
Item {
    id: root

    Repeater {
        model: 4

        Shape {
            required property int index
            width: 50
            height: 16
            x: (index - 2) * 16 - width / 2
            y: -5 * index - height / 2

            ShapePath {
                strokeColor: Qt.rgba(0, 0, 0, 0.24)
                strokeWidth: 1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: 0; y2: 16
                    GradientStop { position: 0; color: Qt.rgba(0.95, 0.76, 0.32, 1) }
                    GradientStop { position: 1; color: Qt.rgba(0.45, 0.28, 0.08, 1) }
                }
                PathAngleArc { centerX: 25; centerY: 8; radiusX: 25; radiusY: 8; startAngle: 0; sweepAngle: 360 }
            }
        }
    }
}
