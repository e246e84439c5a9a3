import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// One invite of the invites screen: the avatar and name of the other trader, the age line and
// the row's controls ("join", "sentBadge" or "answers", from the row map).
Item {
    id: root

    required property var row
    signal join(string roomId)
    signal respond(string inviteId, string action)
    signal openWishlist(string inviteId)

    readonly property color green: "#30d158"
    readonly property color red: "#ff453a"

    implicitHeight: 68.5

    Row {
        x: 16
        width: parent.width - 32
        height: 68
        spacing: 12

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            color: Qt.rgba(root.row.avatarColor.r, root.row.avatarColor.g, root.row.avatarColor.b, 0.2)
            Text {
                anchors.centerIn: parent
                text: root.row.initials
                textFormat: Text.PlainText
                color: root.row.avatarColor
                font.pixelSize: 15
                font.weight: Font.Bold
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 56 - controls.width - 12
            spacing: 3
            Text {
                width: parent.width
                text: root.row.name
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                text: root.row.age
                textFormat: Text.PlainText
                color: "#8e8e93"
                font.pixelSize: 12
            }
        }

        Row {
            id: controls
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.row.controls === "sentBadge" ? 12 : 8

            InviteCapsuleLabel {
                objectName: "inviteJoinButton"
                visible: root.row.controls === "join"
                title: "Join"
                horizontalPadding: 16
                onClicked: root.join(root.row.roomId)
            }

            Capsule {
                objectName: "inviteStatusBadge"
                visible: root.row.controls === "sentBadge" || root.row.controls === "statusBadge"
                anchors.verticalCenter: parent.verticalCenter
                readonly property color tint: root.row.statusIsPending ? "#ff9f0a" : "#8e8e93"
                width: badgeText.implicitWidth + 16
                height: badgeText.implicitHeight + 8
                color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: root.row.statusText
                    textFormat: Text.PlainText
                    color: parent.tint
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
            }
            RoundSymbolButton {
                objectName: "inviteCancelButton"
                visible: root.row.controls === "sentBadge"
                diameter: 30
                systemName: "xmark"
                symbolColor: "#8e8e93"
                fill: Qt.rgba(1, 1, 1, 0.08)
                onClicked: root.respond(root.row.inviteId, "canceled")
            }

            RoundSymbolButton {
                objectName: "inviteWishlistButton"
                visible: root.row.controls === "answers"
                diameter: 32
                systemName: "list.bullet"
                symbolSize: 13
                symbolColor: Qt.rgba(1, 1, 1, 0.7)
                fill: Qt.rgba(1, 1, 1, 0.08)
                onClicked: root.openWishlist(root.row.inviteId)
            }
            RoundSymbolButton {
                objectName: "inviteDeclineButton"
                visible: root.row.controls === "answers"
                diameter: 32
                systemName: "xmark"
                symbolColor: Qt.rgba(root.red.r, root.red.g, root.red.b, 0.9)
                fill: Qt.rgba(root.red.r, root.red.g, root.red.b, 0.12)
                onClicked: root.respond(root.row.inviteId, "declined")
            }
            InviteCapsuleLabel {
                objectName: "inviteAcceptButton"
                visible: root.row.controls === "answers"
                title: "Accept"
                horizontalPadding: 14
                onClicked: root.respond(root.row.inviteId, "accepted")
            }
        }
    }

    Rectangle {
        x: 72
        y: 68
        width: parent.width - 72
        height: 0.5
        color: Qt.rgba(1, 1, 1, 0.06)
    }
}
