import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards

// The cards of the last opening as a list, with their faces as they arrive, and a close
// button.
Rectangle {
    id: root

    property var cards: []
    signal closeRequested()

    color: Qt.rgba(0.02, 0.04, 0.06, 1)

    Text {
        id: title
        x: 20
        y: WindowMetrics.safeAreaTop + 20
        text: "Your cards"
        color: "white"
        font: AppFont.font(26, AppFont.Heavy)
    }
    C.AbstractButton {
        objectName: "storeResultsClose"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: WindowMetrics.safeAreaTop + 14
        width: 44
        height: 44
        Accessible.name: "Close"
        onClicked: root.closeRequested()
        contentItem: SymbolIcon {
            systemName: "xmark.circle.fill"
            size: 28
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }
    ListView {
        objectName: "storeResultsList"
        anchors.top: title.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        clip: true
        spacing: 8
        model: root.cards

        delegate: Item {
            id: card
            required property var modelData
            width: ListView.view.width
            height: 64

            Rectangle {
                anchors.fill: parent
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.06)
            }
            Rectangle {
                id: face
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 22
                color: Qt.rgba(1, 1, 1, 0.08)
                DecodedImage {
                    anchors.fill: parent
                    visible: card.modelData.hasImage
                    image: card.modelData.image
                    fillMode: DecodedImage.Fit
                }
            }
            Text {
                anchors.left: face.right
                anchors.leftMargin: 12
                anchors.right: badge.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: card.modelData.name
                color: "white"
                font: AppFont.font(15, AppFont.Bold)
                elide: Text.ElideRight
            }
            Row {
                id: badge
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.modelData.isNew
                    text: "NEW"
                    color: Qt.rgba(0.8, 1, 0.78, 1)
                    font: AppFont.font(11, AppFont.Heavy)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.modelData.rating
                    color: "white"
                    font: AppFont.font(18, AppFont.Heavy)
                }
            }
        }
    }
}
