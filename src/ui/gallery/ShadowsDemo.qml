import QtQuick
import Ostrel.Ui

// Stacked coloured shadows on shapes and on text.
Rectangle {
    color: "#101018"

    Column {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 36

        Text { text: "Panel: black 0.45 r22 y12, accent 0.18 r18 y10"; color: "white" }
        ContinuousRectangle {
            width: 320; height: 120; radius: 22
            color: "#2a2a36"
            strokeColor: Qt.rgba(1, 1, 1, 0.1); strokeWidth: 1
            shadows: [
                { color: Qt.rgba(0, 0, 0, 0.45), radius: 22, x: 0, y: 12 },
                { color: Qt.rgba(1, 0.25, 0.55, 0.18), radius: 18, x: 0, y: 10 }
            ]
        }

        Text { text: "Button: accent 0.6 r10 y6 (a strong coloured glow)"; color: "white" }
        Capsule {
            width: 220; height: 50
            color: "#0a84ff"
            shadows: [{ color: Qt.rgba(0.04, 0.52, 1, 0.6), radius: 10, x: 0, y: 6 }]
            Text {
                anchors.centerIn: parent
                text: "CONTINUE"
                color: "white"
                font: AppFont.font(15, AppFont.Heavy)
            }
        }

        Text { text: "Text: black 0.8 r1 y1, orange 0.9 r8"; color: "white" }
        Shadowed {
            shadows: [
                { color: Qt.rgba(0, 0, 0, 0.8), radius: 1, x: 0, y: 1 },
                { color: Qt.rgba(1, 0.55, 0, 0.9), radius: 8, x: 0, y: 0 }
            ]
            Text {
                text: "GOAL!"
                color: "white"
                font: AppFont.font(48, AppFont.Black)
            }
        }
    }
}
