import QtQuick
import Ostrel.Ui

// Continuous-corner rectangles and capsules: fills, colour and gradient strokes, radii up to a
// capsule, and a circular-corner rectangle beside a continuous one for comparison.
Rectangle {
    color: "black"

    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 18

        Text { text: "Continuous corners (left) and circular (right), radius 28"; color: "white" }
        Row {
            spacing: 20
            ContinuousRectangle { width: 150; height: 110; radius: 28; color: "#0a84ff" }
            Rectangle { width: 150; height: 110; radius: 28; color: "#0a84ff"; antialiasing: true }
        }

        Text { text: "Radius 0, 12, 40 and above half the height"; color: "white" }
        Row {
            spacing: 12
            ContinuousRectangle { width: 76; height: 76; radius: 0; color: "#30d158" }
            ContinuousRectangle { width: 76; height: 76; radius: 12; color: "#30d158" }
            ContinuousRectangle { width: 76; height: 76; radius: 40; color: "#30d158" }
            ContinuousRectangle { width: 76; height: 76; radius: 60; color: "#30d158" }
        }

        Text { text: "Strokes: colour, two strokes, gradient"; color: "white" }
        Row {
            spacing: 14
            ContinuousRectangle {
                width: 100; height: 64; radius: 16
                color: Qt.rgba(1, 1, 1, 0.06)
                strokeColor: Qt.rgba(1, 1, 1, 0.5); strokeWidth: 1
            }
            ContinuousRectangle {
                width: 100; height: 64; radius: 16
                color: Qt.rgba(0, 0, 0, 0.22)
                strokeColor: Qt.rgba(1, 1, 1, 0.08); strokeWidth: 1
                ContinuousRectangle {
                    anchors.fill: parent; radius: 16
                    strokeColor: Qt.rgba(1, 0.6, 0.1, 0.6); strokeWidth: 1
                }
            }
            ContinuousRectangle {
                width: 100; height: 64; radius: 16
                color: "#1c1c1e"
                strokeWidth: 2
                strokeGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0); endPoint: Qt.point(1, 1)
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.5) }
                    GradientStop { position: 0.5; color: Qt.rgba(0, 1, 1, 0.4) }
                    GradientStop { position: 1; color: Qt.rgba(0.98, 0.74, 0.25, 0.6) }
                }
            }
        }

        Text { text: "Capsules"; color: "white" }
        Row {
            spacing: 14
            Capsule { width: 140; height: 40; color: "#ff9f0a" }
            Capsule {
                width: 140; height: 40
                color: Qt.rgba(1, 1, 1, 0.1)
                strokeColor: Qt.rgba(1, 1, 1, 0.45); strokeWidth: 1
            }
            Capsule { width: 40; height: 90; color: "#bf5af2" }
        }
    }
}
