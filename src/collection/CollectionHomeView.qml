import QtQuick
import Ostrel.Ui

// The full-screen collection: the collection screen under a small header with a back button and
// "My Collection". `model` is a PlayerCollectionViewModel; the back button closes the screen.
Item {
    id: root

    required property QtObject model

    signal closeRequested()

    PlayerCollectionView {
        objectName: "playerCollectionView"
        anchors.fill: parent
        model: root.model
    }

    Item {
        objectName: "collectionHomeHeader"
        x: 16
        y: 12
        width: parent.width - 32
        height: 44

        Rectangle {
            id: backButton
            objectName: "collectionHomeBackButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.35)

            SymbolIcon {
                anchors.centerIn: parent
                systemName: "chevron.left"
                size: 20
                color: "white"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    root.closeRequested();
                    root.model.close();
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: root.model.texts.title
            color: "white"
            font.pixelSize: 17
            font.weight: Font.Bold
        }
    }
}
