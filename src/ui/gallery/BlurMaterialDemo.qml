import QtQuick
import Ostrel.Ui

// Blur (radius 0, 4, 12) and the backdrop materials over a colourful background.
Rectangle {
    color: "black"

    // What the materials float over: an opaque screen, as a real screen's background is.
    Rectangle {
        id: scene

        anchors.fill: parent
        color: "black"

        Repeater {
            model: [["#ff2d55", 40, 320], ["#0a84ff", 220, 360], ["#30d158", 120, 520],
                    ["#ffd60a", 260, 600], ["#bf5af2", 20, 660]]
            delegate: Rectangle {
                required property var modelData
                x: modelData[1]
                y: modelData[2]
                width: 140
                height: 140
                radius: 70
                color: modelData[0]
            }
        }
    }

    Column {
        x: 20
        y: 20
        spacing: 10

        Text { text: "Blur radius 0, 4 and 12"; color: "white" }
        Row {
            spacing: 24
            Repeater {
                model: [0, 4, 12]
                delegate: Blur {
                    required property real modelData
                    width: 90
                    height: 90
                    radius: modelData
                    Capsule {
                        x: 15; y: 30; width: 60; height: 30
                        fillGradient: UnitRadialGradient {
                            startRadius: 4; endRadius: 30
                            GradientStop { position: 0; color: Qt.rgba(0, 1, 1, 0.9) }
                            GradientStop { position: 1; color: Qt.rgba(0.94, 0.7, 0.25, 0.6) }
                        }
                    }
                }
            }
        }
        Text { text: "Materials: ultra-thin, thin, regular, thick; last without backdrop"; color: "white" }
    }

    Column {
        x: 20
        y: 290
        spacing: 14

        Repeater {
            model: [MaterialBackground.UltraThin, MaterialBackground.Thin,
                    MaterialBackground.Regular, MaterialBackground.Thick, -1]
            delegate: MaterialBackground {
                required property int modelData
                width: 350
                height: 84
                radius: 20
                thickness: modelData < 0 ? MaterialBackground.UltraThin : modelData
                backdrop: modelData < 0 ? null : scene
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: ["ultra-thin", "thin", "regular", "thick"][Math.max(0, parent.modelData)]
                          + (parent.modelData < 0 ? ", no backdrop" : "")
                    color: "white"
                    font: AppFont.font(16, AppFont.Bold)
                }
            }
        }
    }
}
