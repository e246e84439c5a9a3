import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Trading

// The wishlist add screen over TradingWishlistAddViewModel: the ownership, search and rating
// filters over the grid of card tiles, the colour chips behind the palette button and "Done".
NavigationStack {
    id: root

    property TradingWishlistAddViewModel model: null
    readonly property color green: "#30d158"

    Binding {
        target: root.model
        when: root.model !== null
        property: "isRegularWidth"
        value: root.width >= 700
    }

    initialItem: Component {
        NavigationPage {
            title: "Add Cards"
            barBackgroundColor: "black"
            trailingItem: Component {
                C.AbstractButton {
                    objectName: "wishlistAddDone"
                    implicitWidth: doneLabel.implicitWidth
                    implicitHeight: 44
                    onClicked: root.model.done()
                    contentItem: Text {
                        id: doneLabel
                        text: "Done"
                        verticalAlignment: Text.AlignVCenter
                        color: "#0a84ff"
                        font.pixelSize: 17
                    }
                }
            }

            WishlistAddBackground { anchors.fill: parent }

            Column {
                anchors.fill: parent
                spacing: 16

                Column {
                    x: 16
                    width: parent.width - 32
                    spacing: 10
                    topPadding: 8

                    SegmentedPicker {
                        objectName: "ownershipPicker"
                        width: parent.width
                        segments: root.model ? root.model.ownershipFilters : []
                        currentIndex: root.model ? root.model.ownershipFilters.indexOf(root.model.ownershipFilter) : 0
                        onActivated: index => root.model.ownershipFilter = root.model.ownershipFilters[index]
                    }
                    AppTextField {
                        objectName: "wishlistSearchField"
                        width: parent.width
                        implicitHeight: 36
                        placeholderText: "Search by name or rating"
                        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        text: root.model ? root.model.searchText : ""
                        onTextEdited: root.model.searchText = text
                    }
                    Row {
                        width: parent.width
                        spacing: 8
                        AppTextField {
                            objectName: "wishlistMinField"
                            width: (parent.width - 8) / 2
                            implicitHeight: 36
                            placeholderText: "Min"
                            inputMethodHints: Qt.ImhDigitsOnly
                            text: root.model ? root.model.ratingMinText : ""
                            onTextEdited: root.model.ratingMinText = text
                        }
                        AppTextField {
                            objectName: "wishlistMaxField"
                            width: (parent.width - 8) / 2
                            implicitHeight: 36
                            placeholderText: "Max"
                            inputMethodHints: Qt.ImhDigitsOnly
                            text: root.model ? root.model.ratingMaxText : ""
                            onTextEdited: root.model.ratingMaxText = text
                        }
                    }
                }

                GridView {
                    id: grid
                    objectName: "wishlistAddGrid"
                    readonly property int columns: root.model ? root.model.gridColumns : 3
                    // Each cell carries the 12 points after its tile; the last one's spill
                    // past the right padding.
                    readonly property real tileWidth: cellWidth - 12
                    x: 16
                    width: parent.width - 32 + 12
                    height: parent.height - y
                    bottomMargin: 20
                    clip: true
                    cellWidth: width / columns
                    cellHeight: tileWidth * 29 / 20 + 12
                    model: root.model ? root.model.tiles : []
                    C.ScrollBar.vertical: C.ScrollBar {}
                    delegate: C.AbstractButton {
                        required property var modelData
                        objectName: "wishlistAddTile_" + modelData.id
                        width: grid.tileWidth
                        height: grid.tileWidth * 29 / 20
                        enabled: !modelData.onList
                        opacity: modelData.onList ? 0.5 : 1
                        onClicked: root.model.addPlayer(modelData.id)
                        contentItem: Item {
                            ContinuousRectangle {
                                anchors.fill: parent
                                radius: 12
                                color: Qt.rgba(1, 1, 1, 0.06)
                            }
                            CardThumbnail {
                                anchors.fill: parent
                                cardId: modelData.id
                                fill: false
                                radius: 12
                            }
                            Capsule {
                                x: 6
                                anchors.bottom: parent.bottom
                                anchors.bottomMargin: 6
                                width: Math.min(nameText.implicitWidth + 12, parent.width - 12)
                                height: nameText.implicitHeight + 12
                                color: Qt.rgba(0, 0, 0, 0.6)
                                Text {
                                    id: nameText
                                    anchors.centerIn: parent
                                    width: Math.min(implicitWidth, parent.width - 12)
                                    text: modelData.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: "white"
                                    font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
                                }
                            }
                            Capsule {
                                visible: modelData.owned
                                anchors.right: parent.right
                                anchors.rightMargin: 6
                                y: 6
                                width: ownedText.implicitWidth + 12
                                height: ownedText.implicitHeight + 6
                                color: Qt.rgba(0.19, 0.82, 0.35, 0.9)
                                Text {
                                    id: ownedText
                                    anchors.centerIn: parent
                                    text: "Owned"
                                    color: "black"
                                    font: AppFont.styled(AppFont.Caption2, 11, AppFont.Bold)
                                }
                            }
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

                ColorFilterBar {
                    objectName: "wishlistColorChips"
                    visible: root.model && root.model.showColorPicker
                    anchors.right: parent.right
                    maximumWidth: 280
                    options: root.model ? root.model.colorOptions : []
                    selectedColor: root.model ? root.model.selectedColor : undefined
                    onPicked: key => root.model.selectColor(key)
                }
                C.AbstractButton {
                    objectName: "wishlistColorButton"
                    anchors.right: parent.right
                    Accessible.name: "Filter by color"
                    onClicked: root.model.toggleColorPicker()
                    contentItem: ColorFilterButtonLabel {}
                    background: null
                }
            }
        }
    }
}
