import QtQuick
import Ostrel.Ui

// A full-screen cover that can be swiped down, presented over a screen.
Rectangle {
    color: "#0b1020"

    FullScreenCover {
        id: cover
        interactiveDismiss: true
        backgroundColor: "#14061a"

        Column {
            anchors.centerIn: parent
            spacing: 12
            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                systemName: "shippingbox.fill"
                size: 64
                color: "#ffd60a"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Pack Opener"
                color: "white"
                font: AppFont.font(28, AppFont.Heavy)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Swipe down to close"
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }
    }

    Component.onCompleted: cover.open()
}
