import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards

// "REWARD CLAIMED" over a dimmed screen after a swap was applied: the swap's name, a strip of
// what it paid (coins, XP, one cell per pack, the first six new cards) and COLLECT and share.
// Only the two buttons act; the dim layer swallows every other touch.
Item {
    id: root

    required property QtObject viewModel
    required property var claim
    readonly property int coins: claim.coins || 0
    readonly property int xp: claim.xp || 0
    readonly property var packs: claim.packs || []
    readonly property var newCards: (claim.newCardIds || []).slice(0, 6)
    readonly property bool nothingPaid: coins <= 0 && xp <= 0 && packs.length === 0
                                        && (claim.newCardIds || []).length === 0

    signal collect()
    signal share()

    Rectangle {
        x: -WindowMetrics.safeAreaLeft
        y: -WindowMetrics.safeAreaTop
        width: parent.width + WindowMetrics.safeAreaLeft + WindowMetrics.safeAreaRight
        height: parent.height + WindowMetrics.safeAreaTop + WindowMetrics.safeAreaBottom
        color: Qt.rgba(0, 0, 0, 0.68)
        MouseArea {
            anchors.fill: parent
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        id: card
        objectName: "claimCard"
        anchors.centerIn: parent
        width: Math.min(560, root.width - 36)
        height: Math.min(500, Math.min(root.height - 36, content.implicitHeight + 44))

        ContinuousRectangle {
            anchors.fill: parent
            radius: 30
            color: Qt.rgba(0, 0, 0, 0.01)
            shadows: [{color: Qt.rgba(0, 0, 0, 0.45), radius: 26, x: 0, y: 18}]
        }
        SwapGeneratedArtwork {
            anchors.fill: parent
            name: "swapsRewardPopup"
            radius: 30
            fillMode: SwapGeneratedArtwork.Crop
        }
        ContinuousRectangle {
            anchors.fill: parent
            radius: 30
            color: Qt.rgba(0, 0, 0, 0.12)
            strokeColor: Qt.rgba(1, 1, 1, 0.12)
            strokeWidth: 1
        }

        Column {
            id: content
            x: 22
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 44
            spacing: 16

            Column {
                width: parent.width
                spacing: 5
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.viewModel.texts.rewardClaimed
                    color: "white"
                    font: AppFont.font(24, AppFont.Heavy)
                }
                Text {
                    objectName: "claimSwapName"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, parent.width)
                    horizontalAlignment: Text.AlignHCenter
                    text: root.claim.swapName
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.74)
                    font: AppFont.font(14, AppFont.Semibold)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 14 * 0.72
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }

            Flickable {
                id: strip
                objectName: "claimStrip"
                width: parent.width
                height: 150
                contentWidth: stripRow.implicitWidth + 8
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                // Centred while it fits, scrolling from the leading end once it does not.
                contentX: 0
                leftMargin: Math.max(0, (width - contentWidth) / 2)

                Row {
                    id: stripRow
                    x: 4
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12

                    SwapRewardTile {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.coins >= 1
                        width: 116
                        kind: "coins"
                        valueText: root.viewModel.rewardTileValueText("coins", root.coins)
                    }
                    SwapRewardTile {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.xp >= 1
                        width: 116
                        kind: "xp"
                        valueText: root.viewModel.rewardTileValueText("xp", root.xp)
                    }
                    Repeater {
                        model: root.packs
                        delegate: ContinuousRectangle {
                            required property var modelData
                            objectName: "claimPack"
                            width: 124
                            height: 150
                            radius: 18
                            color: Qt.rgba(0, 0, 0, 0.28)
                            Column {
                                anchors.centerIn: parent
                                spacing: 8
                                SwapPackArtwork {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    size: 92
                                    title: modelData.packID
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: root.viewModel.texts.onePack
                                    color: "white"
                                    font: AppFont.font(12, AppFont.Heavy)
                                }
                            }
                        }
                    }
                    Repeater {
                        model: root.newCards
                        delegate: ContinuousRectangle {
                            required property var modelData
                            objectName: "claimCardCell"
                            width: 124
                            height: 150
                            radius: 18
                            color: Qt.rgba(0, 0, 0, 0.28)
                            SwapCardPreview {
                                anchors.centerIn: parent
                                width: 92
                                height: 132
                                viewModel: root.viewModel
                                cardId: modelData
                                cardCount: 1
                            }
                        }
                    }
                    ContinuousRectangle {
                        objectName: "swapCompleteCell"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.nothingPaid
                        width: 180
                        height: 120
                        radius: 18
                        color: Qt.rgba(0, 0, 0, 0.28)
                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: root.viewModel.texts.swapComplete
                            color: "white"
                            font: AppFont.font(16, AppFont.Heavy)
                        }
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 12
                ArenaCTAButton {
                    objectName: "collectButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 48 - parent.spacing
                    text: root.viewModel.texts.collect
                    accent: Qt.rgba(0.9, 0.73, 0.27, 1)
                    cornerRadius: 18
                    onClicked: root.collect()
                }
                C.AbstractButton {
                    objectName: "shareButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    background: Rectangle {
                        radius: 24
                        color: Qt.rgba(0, 0, 0, 0.34)
                        border.color: Qt.rgba(1, 1, 1, 0.12)
                        border.width: 1
                    }
                    contentItem: SymbolIcon {
                        systemName: "square.and.arrow.up"
                        size: 17
                        color: "white"
                    }
                    onClicked: root.share()
                }
            }
        }
    }
}
