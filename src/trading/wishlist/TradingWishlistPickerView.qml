import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Trading

// The trade room's sheet of the partner's wishlist over TradingWishlistPickerViewModel: a grid
// of the wanted cards, each with "ADD" when the player owns two or more copies, else dimmed with
// "Need 2+ owned".
Item {
    id: root

    property TradingWishlistPickerViewModel model: null

    Component.onCompleted: if (model) model.appear()
    Component.onDestruction: if (model) model.disappear()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Column {
        anchors.fill: parent
        spacing: 12

        SheetDoneHeader {
            objectName: "pickerDoneHeader"
            x: 20
            y: 10
            width: parent.width - 40
            topPadding: 10
            onDone: root.model.close()
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Wishlist"
            color: "white"
            font: AppFont.font(28, AppFont.Bold)
        }

        Text {
            objectName: "pickerError"
            visible: root.model && root.model.errorMessage !== undefined
            x: 20
            width: parent.width - 40
            text: root.model && root.model.errorMessage !== undefined ? root.model.errorMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#ff453a"
            font: AppFont.styled(AppFont.Footnote, 13)
        }

        Text {
            textFormat: Text.PlainText
            objectName: "pickerEmptyText"
            visible: root.model && root.model.emptyText !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 24
            text: root.model ? root.model.emptyText : ""
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 17
        }

        GridView {
            id: grid
            objectName: "pickerGrid"
            visible: root.model && root.model.emptyText === ""
            readonly property real tileWidth: cellWidth - 14
            x: 20
            width: parent.width - 40 + 14
            height: parent.height - y
            bottomMargin: 20
            clip: true
            cellWidth: width / 3
            cellHeight: 150 + 6 + 16 + 6 + 14 + 16
            model: root.model ? root.model.cells : []
            C.ScrollBar.vertical: C.ScrollBar {}
            delegate: Column {
                required property var modelData
                width: grid.tileWidth
                spacing: 6

                Item {
                    width: parent.width
                    height: 150
                    CardThumbnail {
                        anchors.fill: parent
                        cardId: modelData.cardId
                        fill: true
                        radius: 12
                    }
                    ContinuousRectangle {
                        anchors.fill: parent
                        radius: 12
                        color: Qt.rgba(0, 0, 0, modelData.offerable ? 0 : 0.45)
                    }
                    C.AbstractButton {
                        objectName: "pickerAdd_" + modelData.cardId
                        visible: modelData.offerable
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        y: 6
                        onClicked: root.model.addAndClose(modelData.cardId)
                        contentItem: WishlistAddBadge {}
                        background: null
                    }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "white"
                    font: AppFont.styled(AppFont.Caption, 12)
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.ownedText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font: AppFont.styled(AppFont.Caption2, 11)
                }
            }
        }
    }
}
