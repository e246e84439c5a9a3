import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The large picture of an offered card or pack, for the preview sheet of an offer column: a
// dark gradient, the close control at the top and the image in the middle.
Item {
    id: root

    // {kind: "card"|"pack", id, imageUrl}
    property var item: null
    property color tint: "#30d158"
    property size cardSize: Qt.size(300, 420)
    property size packSize: Qt.size(280, 280)

    signal closeRequested()

    readonly property bool isPack: !!(item && item.kind === "pack")

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.85) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.65) }
        }
    }

    C.AbstractButton {
        objectName: "previewCloseButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        width: 36
        height: 36
        onClicked: root.closeRequested()
        background: Rectangle {
            radius: 18
            color: Qt.rgba(1, 1, 1, 0.1)
            border.color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 1
        }
        contentItem: Item {
            SymbolIcon {
                anchors.centerIn: parent
                systemName: "xmark"
                size: 14
                color: "white"
            }
        }
    }

    Item {
        id: picture
        anchors.centerIn: parent
        width: root.isPack ? root.packSize.width : root.cardSize.width
        height: root.isPack ? root.packSize.height : root.cardSize.height

        ContinuousRectangle {
            anchors.fill: parent
            radius: 26
            color: "black"
            shadows: [{ color: Qt.rgba(0, 0, 0, 0.55), radius: 30, x: 0, y: 18 }]
        }
        Loader {
            anchors.fill: parent
            active: root.item !== null
            sourceComponent: root.isPack ? packPicture : cardPicture
        }
        ContinuousRectangle {
            anchors.fill: parent
            radius: 26
            strokeColor: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.35)
            strokeWidth: 2
        }
    }

    Component {
        id: cardPicture
        CardThumbnail {
            cardId: root.item ? root.item.id : ""
            fill: false
            radius: 26
        }
    }
    Component {
        id: packPicture
        PackThumbnail {
            imageUrl: root.item ? root.item.imageUrl : undefined
        }
    }
}
