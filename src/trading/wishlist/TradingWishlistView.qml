import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Trading

// The player's own wishlist over TradingWishlistViewModel: the grid of wanted cards with their
// remove buttons, "ADD CARD" (the add screen in a cover) and Close / Save in the bar.
NavigationStack {
    id: root

    property TradingWishlistViewModel model: null
    readonly property color teal: Qt.rgba(0.28, 0.92, 0.88, 1)
    readonly property color addGreen: Qt.rgba(0.28, 0.92, 0.45, 1)

    Component.onCompleted: if (model) model.appear()
    Binding {
        target: root.model
        when: root.model !== null
        property: "isRegularWidth"
        value: root.width >= 700
    }

    initialItem: Component {
        NavigationPage {
            title: "Wishlist"
            barBackgroundColor: "black"
            leadingItem: Component {
                C.AbstractButton {
                    objectName: "wishlistCloseButton"
                    implicitWidth: closeLabel.implicitWidth
                    implicitHeight: 44
                    onClicked: root.model.close()
                    contentItem: Text {
                        id: closeLabel
                        text: "Close"
                        verticalAlignment: Text.AlignVCenter
                        color: "#0a84ff"
                        font.pixelSize: 17
                    }
                }
            }
            trailingItem: Component {
                C.AbstractButton {
                    objectName: "wishlistSaveButton"
                    implicitWidth: saveLabel.implicitWidth
                    implicitHeight: 44
                    enabled: root.model && !root.model.isSaving
                    onClicked: root.model.save()
                    contentItem: Text {
                        textFormat: Text.PlainText
                        id: saveLabel
                        text: root.model ? root.model.saveTitle : "Save"
                        verticalAlignment: Text.AlignVCenter
                        color: parent.enabled ? "#0a84ff" : Qt.rgba(1, 1, 1, 0.3)
                        font.pixelSize: 17
                    }
                }
            }

            Rectangle {
                anchors.fill: parent
                color: "black"
            }

            Column {
                anchors.fill: parent
                spacing: 16

                Item {
                    width: parent.width
                    height: 12 + 28
                    C.AbstractButton {
                        objectName: "wishlistHeaderClose"
                        x: 20
                        y: 12
                        implicitWidth: 28
                        implicitHeight: 28
                        onClicked: root.model.close()
                        contentItem: SymbolIcon {
                            systemName: "xmark.circle.fill"
                            size: 22
                            color: root.teal
                        }
                    }
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Wishlist"
                    color: "white"
                    font: AppFont.font(28, AppFont.Heavy)
                }

                GridView {
                    id: grid
                    objectName: "wishlistGrid"
                    readonly property int columns: root.model ? root.model.gridColumns : 3
                    x: 24
                    width: parent.width - 48
                    height: parent.height - y - addButton.height - 20 - 16
                    topMargin: 8
                    clip: true
                    cellWidth: width / columns
                    cellHeight: 150 + 14
                    model: root.model ? root.model.wishlistIds : []
                    C.ScrollBar.vertical: C.ScrollBar {}
                    delegate: Item {
                        required property string modelData
                        width: grid.cellWidth
                        height: grid.cellHeight
                        Item {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 110
                            height: 150
                            ContinuousRectangle {
                                anchors.fill: parent
                                radius: 12
                                color: Qt.rgba(1, 1, 1, 0.06)
                            }
                            CardThumbnail {
                                anchors.fill: parent
                                cardId: modelData
                                fill: true
                                radius: 12
                            }
                            C.AbstractButton {
                                objectName: "wishlistRemove_" + modelData
                                // On the top-right corner, off the card's rating.
                                x: parent.width - width + 6
                                y: -6
                                implicitWidth: 24
                                implicitHeight: 24
                                onClicked: root.model.removeCard(modelData)
                                background: Rectangle { radius: 12; color: Qt.rgba(0, 0, 0, 0.45) }
                                contentItem: SymbolIcon {
                                    systemName: "xmark.circle.fill"
                                    size: 22
                                    color: "#ff453a"
                                }
                            }
                        }
                    }
                }

                C.AbstractButton {
                    id: addButton
                    objectName: "wishlistAddCardButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(260, parent.width - 40)
                    height: addLabel.implicitHeight + 28
                    onClicked: root.model.openAddScreen()
                    background: Capsule { color: root.addGreen }
                    contentItem: Text {
                        id: addLabel
                        text: "ADD CARD"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: "black"
                        font.pixelSize: 17
                        font.weight: Font.Black
                    }
                }
            }

            Column {
                objectName: "wishlistLoading"
                anchors.centerIn: parent
                visible: root.model && root.model.isLoading
                spacing: 8
                ProgressSpinner { anchors.horizontalCenter: parent.horizontalCenter }
                Text {
                    text: "Loading wishlist..."
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 15
                }
            }
        }
    }

    FullScreenCover {
        id: addCover
        visible: !!(root.model && root.model.addViewModel)
        onClosed: if (root.model) root.model.closeAddScreen()
        ScreenLoader {
            id: addLoader
            anchors.fill: parent
            screenModel: root.model ? root.model.addViewModel : null
            sourceComponent: TradingWishlistAddView { model: addLoader.held }
        }
    }
}
