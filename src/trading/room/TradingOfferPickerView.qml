import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Trading

// The offer picker sheet over TradingOfferPickerViewModel: "Done", the title, the Cards/Packs
// control, the search field (cards only), the grid of tiles with their "ADD" badges and the
// colour filter at the bottom-trailing corner.
Rectangle {
    id: root

    property TradingOfferPickerViewModel model: null
    readonly property bool cardsMode: !!(model && model.mode === "cards")

    color: "black"
    Component.onCompleted: if (model) model.appear()

    Column {
        id: header
        width: parent.width
        spacing: 12

        SheetDoneHeader {
            x: 20
            width: parent.width - 40
            topPadding: 10
            onDone: root.model.done()
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.model ? root.model.title : ""
            color: "white"
            font: AppFont.font(28, AppFont.Bold)
        }
        SegmentedPicker {
            objectName: "offerPickerMode"
            x: 20
            width: parent.width - 40
            Accessible.name: "Mode"
            segments: ["Cards", "Packs"]
            currentIndex: root.cardsMode ? 0 : 1
            onActivated: index => root.model.mode = index === 0 ? "cards" : "packs"
        }
        AppTextField {
            objectName: "offerPickerSearch"
            visible: root.cardsMode
            x: 20
            width: parent.width - 40
            implicitHeight: 40
            placeholderText: "Search by name or ID"
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            text: root.model ? root.model.searchText : ""
            onTextEdited: root.model.searchText = text
        }
    }

    Item {
        id: content
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width

        Column {
            objectName: "offerPickerEmpty"
            visible: !!(root.model && root.model.emptyText !== "")
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 24
            spacing: 8
            ProgressSpinner {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !!(root.model && root.model.isPreparingCards && root.cardsMode)
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.model ? root.model.emptyText : ""
                color: root.model && root.model.isPreparingCards ? "white" : Qt.rgba(1, 1, 1, 0.6)
                font: AppFont.styled(AppFont.Body, 17, AppFont.Regular)
            }
        }

        GridView {
            id: grid
            objectName: root.cardsMode ? "offerPickerCards" : "offerPickerPacks"
            visible: !!(root.model && root.model.emptyText === "")
            readonly property int columns: root.cardsMode ? 3 : 2
            // Each cell carries the 14 points after its tile; the last one's spill past the edge.
            readonly property real tileWidth: cellWidth - 14
            readonly property real artHeight: root.cardsMode ? tileWidth * 29 / 20 : tileWidth / 0.78
            x: 20
            width: parent.width - 40 + 14
            height: parent.height
            bottomMargin: 20
            clip: true
            cellWidth: width / columns
            cellHeight: artHeight + 44 + 16
            model: root.model ? (root.cardsMode ? root.model.cardTiles : root.model.packTiles) : []
            C.ScrollBar.vertical: C.ScrollBar {}
            delegate: Column {
                id: tile
                required property var modelData
                width: grid.tileWidth
                spacing: 6

                Item {
                    width: parent.width
                    height: grid.artHeight
                    ContinuousRectangle {
                        anchors.fill: parent
                        radius: 12
                        color: Qt.rgba(0, 0, 0, 0.25)
                    }
                    Loader {
                        anchors.fill: parent
                        active: root.cardsMode
                        sourceComponent: SmallCardThumbnail {
                            cardId: tile.modelData.id
                            fill: true
                            radius: 12
                        }
                    }
                    Loader {
                        anchors.fill: parent
                        active: !root.cardsMode
                        sourceComponent: PackThumbnail { imageUrl: tile.modelData.imageUrl }
                    }
                    MouseArea {
                        objectName: "offerPickerAdd_" + (root.cardsMode ? tile.modelData.id : tile.modelData.packId)
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 6
                        width: badge.implicitWidth
                        height: badge.implicitHeight
                        onClicked: root.cardsMode ? root.model.addCard(tile.modelData.id)
                                                  : root.model.addPack(tile.modelData.packId)
                        WishlistAddBadge { id: badge }
                    }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "white"
                    font: AppFont.styled(AppFont.Caption, 12, AppFont.Regular)
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.modelData.countText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font: AppFont.styled(AppFont.Caption2, 11, AppFont.Regular)
                }
            }
        }
    }

    Column {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        spacing: 8

        TradingOfferPickerColorStrip {
            objectName: "offerPickerColors"
            visible: !!(root.model && root.model.showsColorStrip)
            anchors.right: parent.right
            options: root.model ? root.model.colorOptions : []
            selectedColor: root.model ? root.model.selectedColor : undefined
            onPicked: key => root.model.selectColor(key)
            onPickedAll: root.model.selectAllColors()
        }
        C.AbstractButton {
            objectName: "offerPickerColorButton"
            anchors.right: parent.right
            Accessible.name: "Filter by color"
            onClicked: root.model.toggleColorPicker()
            contentItem: ColorFilterButtonLabel {}
            background: null
        }
    }
}
