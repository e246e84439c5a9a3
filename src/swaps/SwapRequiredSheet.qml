import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// "Required Cards": every card a swap consumes with how many extras the user holds, and the
// button that puts the missing ones on the wishlist, with its result above the grid.
SwapSheetFrame {
    id: root

    required property QtObject viewModel
    property var swap: null
    readonly property bool regularWidth: WindowMetrics.window ? WindowMetrics.isRegularWidth
                                                              : width >= 700
    readonly property var feedbackMessage: viewModel.requiredSheetFeedback
    readonly property var requiredCards: swap && swap.requiredCards ? swap.requiredCards : []

    title: root.viewModel.texts.requiredCardsTitle
    doneText: root.viewModel.texts.done

    body: Component {
        Column {
            readonly property real innerWidth: width - 32
            readonly property real minColumn: root.regularWidth ? 140 : 110
            readonly property int columns: Math.max(1, Math.floor((innerWidth + 12) / (minColumn + 12)))
            padding: 16
            spacing: 12

            ArenaPanel {
                objectName: "feedbackPanel"
                visible: root.feedbackMessage !== undefined && root.feedbackMessage !== null
                width: parent.innerWidth
                height: feedbackText.implicitHeight + 24
                accent: Qt.rgba(0, 1, 1, 0.7)
                cornerRadius: 18
                Text {
                    id: feedbackText
                    objectName: "feedbackText"
                    x: 12
                    y: 12
                    width: parent.width - 24
                    text: visible ? root.feedbackMessage : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Qt.rgba(1, 1, 1, 0.9)
                    font: AppFont.font(12, AppFont.Semibold)
                }
            }
            Grid {
                id: grid
                width: parent.innerWidth
                columns: parent.columns
                columnSpacing: 12
                rowSpacing: 12
                readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns

                Repeater {
                    model: root.requiredCards
                    delegate: Item {
                        required property var modelData
                        width: grid.cellWidth
                        height: cell.implicitHeight
                        SwapRequiredCard {
                            id: cell
                            anchors.horizontalCenter: parent.horizontalCenter
                            viewModel: root.viewModel
                            cardId: modelData.cardID
                            needed: modelData.count
                            covered: modelData.covered
                            extrasText: modelData.extrasText
                            cardSize: root.regularWidth ? Qt.size(120, 172) : Qt.size(104, 150)
                        }
                    }
                }
            }
        }
    }

    bottomBar: Component {
        Item {
            implicitHeight: addButton.implicitHeight + 22
            ArenaCTAButton {
                id: addButton
                objectName: "addMissingToWishlistButton"
                x: 16
                y: 10
                width: parent.width - 32
                accent: "cyan"
                cornerRadius: 18
                text: ""
                onClicked: root.viewModel.addSelectedMissingToWishlist()
                Row {
                    anchors.centerIn: parent
                    spacing: 10
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: "plus.circle.fill"
                        size: 14
                        color: "white"
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.viewModel.texts.addMissingToWishlist
                        color: "white"
                        font: AppFont.font(13, AppFont.Heavy)
                    }
                }
            }
        }
    }
}
