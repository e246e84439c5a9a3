import QtQuick
import Ostrel.Ui

// The workspace's strip of reward tiles: coins and XP from 1 up, then every pack reward with its
// count. Player rewards are on the hero stage and in the rewards sheet instead.
Flickable {
    id: root

    // A SwapsViewModel, for the number texts.
    required property QtObject viewModel
    required property var swap
    readonly property var rewards: swap && swap.rewards ? swap.rewards : ({})
    readonly property int coins: rewards.coins || 0
    readonly property int xp: rewards.xp || 0

    implicitHeight: row.implicitHeight + 4
    contentWidth: row.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: row
        y: 2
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
            model: root.rewards.packs || []
            delegate: ContinuousRectangle {
                required property var modelData
                objectName: "carouselPack"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                width: 122
                height: 142
                radius: 18
                color: Qt.rgba(0, 0, 0, 0.28)

                Column {
                    anchors.centerIn: parent
                    spacing: 8
                    SwapPackArtwork {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 88
                        title: modelData.packID
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "x" + modelData.countText
                        color: "white"
                        font: AppFont.font(13, AppFont.Heavy)
                    }
                }
            }
        }
    }
}
