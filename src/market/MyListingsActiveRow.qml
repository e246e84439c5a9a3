import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// One active listing of the current tab: its card, name, price, id, status, time left and the
// cancel button. `row` is one entry of the model's `activeRows`.
Rectangle {
    id: root

    required property var row
    signal cancelRequested()

    height: Math.max(86, details.implicitHeight) + 20
    radius: 10
    color: Qt.rgba(1, 1, 1, 0.08)

    LightCardTile {
        x: 10; y: 10
        width: 58; height: 86
        item: root.row.item || null
        imageData: root.row.imageData
    }

    Column {
        id: details
        x: 78; y: 10
        width: root.width - 88
        spacing: 6

        Item {
            width: parent.width
            height: nameText.implicitHeight
            Text {
                id: nameText
                width: parent.width - priceText.implicitWidth - 8
                text: root.row.name
                color: "white"
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Semibold)
            }
            Text {
                id: priceText
                anchors.right: parent.right
                text: root.row.price
                color: "#63e6be"
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Bold)
            }
        }
        Text {
            width: parent.width
            text: root.row.cardID
            color: Qt.rgba(1, 1, 1, 0.75)
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Caption, 12)
        }
        Item {
            width: parent.width
            height: statusText.implicitHeight
            Text {
                id: statusText
                width: parent.width - expiresText.implicitWidth - 8
                text: "Status: " + root.row.status
                color: Qt.rgba(1, 1, 1, 0.75)
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption, 12)
            }
            Text {
                id: expiresText
                anchors.right: parent.right
                text: root.row.expires
                color: Qt.rgba(1, 1, 1, 0.75)
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption, 12)
            }
        }
        Rectangle {
            objectName: "cancelListingButton"
            width: cancelLabel.implicitWidth + 20
            height: cancelLabel.implicitHeight + 14
            radius: height / 2
            color: Qt.rgba(1, 0.23, 0.19, 0.75)
            Row {
                id: cancelLabel
                anchors.centerIn: parent
                spacing: 6
                ProgressSpinner {
                    visible: !!root.row.canceling
                    size: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: root.row.canceling ? "Canceling..." : "Cancel Listing"
                    color: "white"
                    textFormat: Text.PlainText
                    font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: !root.row.canceling
                onClicked: root.cancelRequested()
            }
        }
    }
}
