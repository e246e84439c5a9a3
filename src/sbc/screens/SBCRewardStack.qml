import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Packs
import Ostrel.Sbc

// The large reward column of an SBC set card: the first pack or two with their counts, then the
// coins (else the XP), then the player tile when no coins and no pack show.
Column {
    id: root

    // A reward map of the view models ({coins, xp, packs, players}).
    property var rewards: ({})
    property string fallbackCardId
    property color accent: "cyan"
    property bool compact: false
    property bool isPad: false
    readonly property var content: SbcViewRules.rewardStack(rewards, compact)
    readonly property real countSize: isPad ? 18 : (compact ? 13 : 15)

    spacing: compact ? 7 : 9

    Repeater {
        model: root.content.packs
        delegate: Column {
            required property var modelData
            readonly property real side: root.isPad ? 52 : (root.compact ? 34 : 40)
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            spacing: 3
            Accessible.name: modelData.accessibilityLabel

            PackImageView {
                clip: true
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.side
                height: parent.side
                imagePath: modelData.imageURL
                contentMode: Image.PreserveAspectFit
                placeholderSystemName: "shippingbox.fill"
                fallbackTitle: modelData.name
                fallbackAccent: root.accent
            }
            Text {
                objectName: "rewardStackPackCount"
                anchors.horizontalCenter: parent.horizontalCenter
                text: modelData.countText
                textFormat: Text.PlainText
                color: "white"
                font: AppFont.font(root.countSize, AppFont.Heavy)
            }
        }
    }
    Column {
        visible: root.content.coinsText !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 3
        Accessible.name: root.content.coinsLabel
        Shadowed {
            anchors.horizontalCenter: parent.horizontalCenter
            shadows: [{color: Qt.rgba(1, 1, 0, 0.22), radius: 6, x: 0, y: 2}]
            CoinAssetImage { size: root.isPad ? 46 : (root.compact ? 30 : 36) }
        }
        Text {
            objectName: "rewardStackCoins"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.content.coinsText
            textFormat: Text.PlainText
            color: "white"
            font: AppFont.font(root.countSize, AppFont.Heavy)
        }
    }
    Column {
        visible: root.content.xpText !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 3
        RewardAssetIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            systemName: "bolt.fill"
            size: root.compact ? 28 : 34
            color: "cyan"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.content.xpText
            textFormat: Text.PlainText
            color: "white"
            font: AppFont.font(root.compact ? 13 : 15, AppFont.Heavy)
        }
    }
    Column {
        visible: root.content.playerText !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 3
        Accessible.name: root.content.playerLabel
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.isPad ? 52 : (root.compact ? 34 : 40)
            height: root.isPad ? 62 : (root.compact ? 42 : 48)
            ContinuousRectangle {
                anchors.fill: parent
                radius: 8
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.18)
            }
            Loader {
                anchors.fill: parent
                anchors.margins: 3
                active: root.fallbackCardId !== ""
                sourceComponent: SBCBannerImage { fallbackCardId: root.fallbackCardId }
            }
            SymbolIcon {
                anchors.centerIn: parent
                visible: root.fallbackCardId === ""
                systemName: "person.fill"
                size: root.compact ? 18 : 22
                color: Qt.rgba(1, 1, 1, 0.82)
            }
        }
        Text {
            objectName: "rewardStackPlayers"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.content.playerText
            textFormat: Text.PlainText
            color: "white"
            font: AppFont.font(root.countSize, AppFont.Heavy)
        }
    }
}
