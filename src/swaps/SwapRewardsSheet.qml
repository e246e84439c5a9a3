import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// "Rewards": what one completion of a swap pays: coin and XP tiles, the pack and player totals,
// every pack reward as a chip and every player reward as a card.
SwapSheetFrame {
    id: root

    required property QtObject viewModel
    property var swap: null
    readonly property bool regularWidth: WindowMetrics.window ? WindowMetrics.isRegularWidth
                                                              : width >= 700
    readonly property var rewards: swap && swap.rewards ? swap.rewards : ({})
    readonly property int coins: rewards.coins || 0
    readonly property int xp: rewards.xp || 0
    readonly property var packs: rewards.packs || []
    readonly property var players: rewards.players || []
    readonly property bool single: players.length === 1

    title: root.viewModel.texts.rewardsTitle
    doneText: root.viewModel.texts.done

    body: Component {
        Column {
            readonly property real innerWidth: width - 36
            leftPadding: 18
            rightPadding: 18
            topPadding: 16
            bottomPadding: 16
            spacing: 18

            Row {
                id: header
                objectName: "rewardsHeader"
                visible: root.coins > 0 || root.xp > 0
                width: parent.innerWidth
                spacing: 16
                readonly property int tiles: (root.coins >= 1 ? 1 : 0) + (root.xp >= 1 ? 1 : 0)
                readonly property real tileWidth: tiles > 0 ? (width - (tiles - 1) * spacing) / tiles : 0

                Repeater {
                    model: [
                        {kind: "coins", symbol: "bitcoinsign.circle.fill", label: "COINS", amount: root.coins,
                         amountText: root.rewards.coinsText || ""},
                        {kind: "xp", symbol: "bolt.fill", label: "XP", amount: root.xp,
                         amountText: root.rewards.xpText || ""}
                    ].filter(tile => tile.amount >= 1)
                    delegate: ArenaPanel {
                        required property var modelData
                        objectName: modelData.kind + "Tile"
                        width: header.tileWidth
                        height: tileRow.implicitHeight + 20
                        accent: "cyan"
                        cornerRadius: 18
                        Row {
                            id: tileRow
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            RewardAssetIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                systemName: modelData.symbol
                                size: 20
                            }
                            Column {
                                spacing: 4
                                Text {
                                    textFormat: Text.PlainText
                                    text: modelData.label
                                    color: Qt.rgba(1, 1, 1, 0.7)
                                    font: AppFont.font(10, AppFont.Regular)
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: modelData.amountText
                                    color: "white"
                                    font: AppFont.weighted(AppFont.font(16, AppFont.Regular), Font.Bold)
                                }
                            }
                        }
                    }
                }
            }

            Column {
                visible: root.packs.length > 0 || root.players.length > 0
                spacing: 10
                RewardChip {
                    objectName: "packsChip"
                    visible: root.packs.length > 0
                    label: "Packs"
                    valueText: root.swap ? root.swap.packRewardCountText : ""
                }
                RewardChip {
                    objectName: "playersChip"
                    visible: root.players.length > 0
                    label: "Players"
                    valueText: root.swap ? root.swap.playerRewardCountText : ""
                }
            }

            Column {
                visible: root.packs.length > 0
                width: parent.innerWidth
                spacing: 12
                SectionTitle { text: root.viewModel.texts.packRewards }
                Grid {
                    id: packGrid
                    width: parent.width
                    columns: root.regularWidth ? 3 : 2
                    columnSpacing: 12
                    rowSpacing: 12
                    readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns
                    Repeater {
                        model: root.packs
                        delegate: Item {
                            required property var modelData
                            width: packGrid.cellWidth
                            height: chip.implicitHeight
                            RewardChip {
                                id: chip
                                objectName: "packRewardChip"
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: Math.min(implicitWidth, parent.width)
                                label: modelData.packID
                                valueText: modelData.countText
                            }
                        }
                    }
                }
            }

            Column {
                visible: root.players.length > 0
                width: parent.innerWidth
                spacing: 12
                SectionTitle { text: root.viewModel.texts.playerRewards }
                Grid {
                    id: playerGrid
                    width: parent.width
                    columns: root.single ? 1 : 2
                    columnSpacing: 16
                    rowSpacing: 12
                    readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns
                    readonly property size cardSize: root.single
                        ? (root.regularWidth ? Qt.size(180, 258) : Qt.size(170, 244))
                        : (root.regularWidth ? Qt.size(120, 170) : Qt.size(104, 148))
                    Repeater {
                        model: root.players
                        delegate: Item {
                            required property var modelData
                            width: playerGrid.cellWidth
                            height: playerGrid.cardSize.height + 2 * (root.single ? 8 : 4)
                            SwapCardPreview {
                                objectName: "playerReward"
                                anchors.centerIn: parent
                                width: playerGrid.cardSize.width
                                height: playerGrid.cardSize.height
                                viewModel: root.viewModel
                                cardId: modelData.cardID
                                cardCount: modelData.count
                                isInteractive: true
                            }
                        }
                    }
                }
            }
        }
    }

    component SectionTitle: Text {
        width: parent.width
        color: "white"
        font: AppFont.weighted(AppFont.font(14, AppFont.Regular), Font.Bold)
    }
}
