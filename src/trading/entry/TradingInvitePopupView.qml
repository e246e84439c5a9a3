import QtQuick
import Ostrel.Ui

// The incoming trade-invite card: who invites, with Decline and Accept. It never hides itself;
// every tap reaches its signal.
Item {
    id: root

    property string inviterName
    signal accept()
    signal decline()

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
            Row {
                width: parent.width
                spacing: 12
                Repeater {
                    model: [
                        {name: "declineButton", title: qsTr("Decline"), fill: Qt.rgba(1, 1, 1, 0.12)},
                        {name: "acceptButton", title: qsTr("Accept"), fill: Qt.rgba(0.2, 0.78, 0.35, 0.85)},
                    ]
                    MouseArea {
                        required property var modelData
                        required property int index
                        objectName: modelData.name
                        width: (column.width - 12) / 2
                        height: label.implicitHeight + 20
                        onClicked: index === 0 ? root.decline() : root.accept()
                        ContinuousRectangle {
                            anchors.fill: parent
                            radius: 12
                            color: parent.modelData.fill
                        }
                        Text {
                            textFormat: Text.PlainText
                            id: label
                            anchors.centerIn: parent
                            text: parent.modelData.title
                            color: "white"
                            font: AppFont.styled(AppFont.Body, 17)
                        }
                    }
                }
            }
        }
    }
}
