import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The pills under a swap's name, as the model lists them: coins, XP and the packs' total, each
// only from 1 up. Player rewards never show here.
Row {
    id: root

    required property var swap
    property bool compact: false

    spacing: compact ? 7 : 10

    Component {
        id: coinIcon
        CoinAssetImage { size: root.compact ? 14 : 16 }
    }
    Component {
        id: xpIcon
        XPAssetImage { size: root.compact ? 14 : 16 }
    }
    Component {
        id: packIcon
        SwapPackArtwork { size: root.compact ? 18 : 20; title: "Gold Pack" }
    }

    Repeater {
        model: root.swap && root.swap.rewardPills ? root.swap.rewardPills : []
        delegate: SwapRewardMiniPill {
            required property var modelData
            objectName: modelData.kind + "Pill"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            text: modelData.text

            Loader {
                sourceComponent: modelData.kind === "coins" ? coinIcon
                               : modelData.kind === "xp" ? xpIcon : packIcon
            }
        }
    }
}
