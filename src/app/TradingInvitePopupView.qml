import QtQuick
import Ostrel.Ui

// The incoming trade-invite prompt: who invites, with Accept and Decline.
Item {
    id: root

    property string inviterName
    signal accept()
    signal decline()

    // The prompt is modal: the screen below takes no touches while it shows.
    MouseArea {
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    ContinuousRectangle {
        id: card

        anchors.centerIn: parent
        width: Math.min(320, root.width - 48)
        height: column.implicitHeight + 40
        radius: 20
        color: Qt.rgba(0.1, 0.1, 0.12, 0.97)
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
        shadows: [{ color: Qt.rgba(0, 0, 0, 0.45), radius: 20, x: 0, y: 10 }]

        Column {
            id: column

            anchors.centerIn: parent
            width: card.width - 40
            spacing: 14

            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                systemName: "arrow.left.arrow.right"
                size: 28
                color: Qt.rgba(0.4, 0.85, 0.95, 1)
            }
            Text {
                objectName: "inviteTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Trade invite"
                color: "white"
                font: AppFont.font(18, AppFont.Heavy)
            }
            Text {
                objectName: "inviterName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.inviterName + " wants to trade with you."
                color: Qt.rgba(1, 1, 1, 0.75)
                font: AppFont.font(14, AppFont.Semibold)
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12

                MouseArea {
                    objectName: "declineButton"
                    width: (column.width - 12) / 2
                    height: 44
                    onClicked: root.decline()
                    Capsule {
                        anchors.fill: parent
                        color: Qt.rgba(1, 1, 1, 0.1)
                    }
                    Text {
                        anchors.centerIn: parent
                        text: "Decline"
                        color: "white"
                        font: AppFont.font(15, AppFont.Bold)
                    }
                }
                MouseArea {
                    objectName: "acceptButton"
                    width: (column.width - 12) / 2
                    height: 44
                    onClicked: root.accept()
                    Capsule {
                        anchors.fill: parent
                        color: Qt.rgba(0.3, 0.78, 0.5, 1)
                    }
                    Text {
                        anchors.centerIn: parent
                        text: "Accept"
                        color: "black"
                        font: AppFont.font(15, AppFont.Bold)
                    }
                }
            }
        }
    }
}
