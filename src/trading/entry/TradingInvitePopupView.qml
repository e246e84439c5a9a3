import QtQuick
import Ostrel.Ui

// The incoming trade-invite card: who invites, with Decline and Accept. It never hides itself;
// every tap reaches its signal.
Item {
    id: root

    property string inviterName
    signal accept()
    signal decline()

    component InvitePromptButton: MouseArea {
        property string title
        property color fill
        height: label.implicitHeight + 20
        ContinuousRectangle {
            anchors.fill: parent
            radius: 12
            color: parent.fill
        }
        Text {
            id: label
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: parent.title
            color: "white"
            font: AppFont.styled(AppFont.Body, 17)
        }
    }

    // Modal: the dimmed screen takes no touches and does nothing.
    MouseArea {
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }
    ContinuousRectangle {
        id: card
        anchors.centerIn: parent
        width: parent.width - 48
        height: column.implicitHeight + 48
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.85)

        Column {
            id: column
            anchors.centerIn: parent
            width: card.width - 48
            spacing: 16

            Text {
                objectName: "inviteTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Trade Invite")
                color: "white"
                font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("You have been invited to a trade with")
                color: Qt.rgba(1, 1, 1, 0.8)
                font: AppFont.styled(AppFont.Subheadline, 15)
                width: Math.min(implicitWidth, parent.width)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                objectName: "inviterName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.inviterName
                color: "white"
                font: AppFont.styled(AppFont.Title3, 20, AppFont.Semibold)
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            // Both buttons are declared, each in its own half: the card never shows one alone.
            Item {
                width: parent.width
                height: declineButton.height
                InvitePromptButton {
                    id: declineButton
                    objectName: "declineButton"
                    anchors.left: parent.left
                    width: (parent.width - 12) / 2
                    title: qsTr("Decline")
                    fill: Qt.rgba(1, 1, 1, 0.12)
                    onClicked: root.decline()
                }
                InvitePromptButton {
                    objectName: "acceptButton"
                    anchors.right: parent.right
                    width: (parent.width - 12) / 2
                    title: qsTr("Accept")
                    fill: Qt.rgba(0.2, 0.78, 0.35, 0.85)
                    onClicked: root.accept()
                }
            }
        }
    }
}
