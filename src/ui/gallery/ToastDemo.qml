import QtQuick
import Ostrel.Ui

// Toasts: with a symbol, a two-line message, and a hidden one (nothing drawn).
Rectangle {
    color: "#0b1020"

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 60
        spacing: 24

        Toast {
            anchors.horizontalCenter: parent.horizontalCenter
            message: "Draft reset."
            systemName: "checkmark.circle.fill"
            tint: "#30d158"
        }
        Toast {
            anchors.horizontalCenter: parent.horizontalCenter
            message: "Message removed. Profanity is not allowed in status messages."
            systemName: "exclamationmark.triangle.fill"
            tint: "#ffd60a"
        }
        Toast {
            anchors.horizontalCenter: parent.horizontalCenter
            message: ""
        }
        Text { text: "(a hidden toast above: nothing drawn)"; color: Qt.rgba(1, 1, 1, 0.5) }
    }
}
