import QtQuick
import Ostrel.Ui

// Linear, radial and angular gradients on shapes, and gradient-filled text.
Rectangle {
    color: "black"

    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        Text { text: "Linear: top-leading to bottom-trailing; top to bottom"; color: "white" }
        Row {
            spacing: 14
            ContinuousRectangle {
                width: 165; height: 100; radius: 14
                fillGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0); endPoint: Qt.point(1, 1)
                    GradientStop { position: 0; color: "black" }
                    GradientStop { position: 0.5; color: Qt.rgba(0.02, 0.07, 0.10, 1) }
                    GradientStop { position: 1; color: "#ff2d55" }
                }
            }
            ContinuousRectangle {
                width: 165; height: 100; radius: 14
                fillGradient: UnitLinearGradient {
                    GradientStop { position: 0; color: "#0a84ff" }
                    GradientStop { position: 1; color: "#30d158" }
                }
            }
        }

        Text { text: "Radial: centre (0.25, 0.2), radii 20 to 140"; color: "white" }
        ContinuousRectangle {
            width: 350; height: 140; radius: 14
            color: "black"
            fillGradient: UnitRadialGradient {
                center: Qt.point(0.25, 0.2); startRadius: 20; endRadius: 140
                GradientStop { position: 0; color: Qt.rgba(0, 0.8, 1, 0.9) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0.8, 1, 0.25) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 1) }
            }
        }

        Text { text: "Angular: red at 0° (trailing), green at 90°, blue at 180°"; color: "white" }
        Row {
            spacing: 14
            Item {
                width: 120
                height: 120
                Capsule { id: disc; anchors.fill: parent; color: "white" }
                AngularGradientFill {
                    anchors.fill: parent
                    maskSource: disc
                    gradient: Gradient {
                        GradientStop { position: 0; color: "red" }
                        GradientStop { position: 0.25; color: "lime" }
                        GradientStop { position: 0.5; color: "blue" }
                        GradientStop { position: 1; color: "red" }
                    }
                }
            }
            GradientText {
                anchors.verticalCenter: parent.verticalCenter
                text: "NEW PLAYERS\nADDED"
                font: AppFont.font(30, AppFont.Black)
                gradient: UnitLinearGradient {
                    GradientStop { position: 0; color: "white" }
                    GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.76) }
                }
                shadows: [{ color: Qt.rgba(0, 0, 0, 0.62), radius: 2, x: 0, y: 2 }]
            }
        }
        GradientText {
            text: "GOLD RARE"
            font: AppFont.font(40, AppFont.Heavy)
            gradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0); endPoint: Qt.point(1, 1)
                GradientStop { position: 0; color: "#fff1b8" }
                GradientStop { position: 0.5; color: "#e8b04b" }
                GradientStop { position: 1; color: "#8a5a12" }
            }
        }
    }
}
