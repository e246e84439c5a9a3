import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The pills under a swap's name: coins, XP and the packs' total, each only from 1 up. Player
// rewards never show here.
Row {
    id: root

    // A SwapsViewModel, for the number texts.
    required property QtObject viewModel
    required property var swap
    property bool compact: false
    readonly property var rewards: swap && swap.rewards ? swap.rewards : ({})
    readonly property int coins: rewards.coins || 0
    readonly property int xp: rewards.xp || 0
    readonly property int packTotal: (rewards.packs || []).reduce((sum, p) => sum + (p.count || 0), 0)

    spacing: compact ? 7 : 10

    SwapRewardMiniPill {
        objectName: "coinsPill"
        anchors.verticalCenter: parent.verticalCenter
        visible: root.coins >= 1
        text: root.viewModel.compactRewardCount(root.coins)
        CoinAssetImage { size: root.compact ? 14 : 16 }
    }
    SwapRewardMiniPill {
        objectName: "xpPill"
        anchors.verticalCenter: parent.verticalCenter
        visible: root.xp >= 1
        text: root.xp + " XP"
        XPAssetImage { size: root.compact ? 14 : 16 }
    }
    SwapRewardMiniPill {
        objectName: "packsPill"
        anchors.verticalCenter: parent.verticalCenter
        visible: root.packTotal >= 1
        text: root.packTotal + " Pack"
        SwapPackArtwork { size: root.compact ? 18 : 20; title: "Gold Pack" }
    }
}
