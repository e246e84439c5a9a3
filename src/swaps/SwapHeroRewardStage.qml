import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// A swap's main reward drawn large: the first player card, else the first pack, else the coins;
// a swap that pays only XP has an empty stage. The caller gives the frame.
Item {
    id: root

    required property QtObject viewModel
    required property var swap
    property size cardSize: Qt.size(58, 83)
    property bool showsBackdrop: false
    readonly property var rewards: swap && swap.rewards ? swap.rewards : ({})
    readonly property var players: rewards.players || []
    readonly property var packs: rewards.packs || []
    readonly property int coins: rewards.coins || 0
    readonly property string shown: players.length > 0 ? "player"
                                                        : packs.length > 0 ? "pack"
                                                                           : coins > 0 ? "coins" : ""

    SwapGeneratedArtwork {
        anchors.fill: parent
        visible: root.showsBackdrop
        name: "swapsHeroStage"
        circle: true
    }

    Loader {
        anchors.centerIn: parent
        active: root.shown === "player"
        sourceComponent: Shadowed {
            shadows: [{color: Qt.rgba(0, 0, 0, 0.36), radius: 12, x: 0, y: 8}]
            SwapCardPreview {
                objectName: "heroCard"
                width: root.cardSize.width
                height: root.cardSize.height
                viewModel: root.viewModel
                cardId: root.players[0].cardID
                cardCount: root.players[0].count
            }
        }
    }
    Loader {
        anchors.centerIn: parent
        active: root.shown === "pack"
        sourceComponent: SwapPackArtwork {
            objectName: "heroPack"
            size: Math.min(root.cardSize.width * 1.18, root.cardSize.height * 0.82)
            title: root.packs[0].packID
        }
    }
    Loader {
        anchors.centerIn: parent
        active: root.shown === "coins"
        sourceComponent: Column {
            spacing: 6
            CoinAssetImage {
                anchors.horizontalCenter: parent.horizontalCenter
                size: root.cardSize.width * 0.55
            }
            Text {
                textFormat: Text.PlainText
                objectName: "heroCoins"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.viewModel.compactRewardCount(root.coins)
                color: "white"
                font: AppFont.font(15, AppFont.Heavy)
            }
        }
    }
}
