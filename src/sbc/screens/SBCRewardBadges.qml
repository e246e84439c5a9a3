import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Sbc

// One line of small capsule badges: coins, XP, packs (with the first pack's picture) and players.
Row {
    id: root

    property var rewards: ({})
    // Accepted for the callers; the badges keep their own colours.
    property color accent: "cyan"
    property bool isPad: false
    readonly property var badges: SbcViewRules.rewardBadges(rewards)
    readonly property real fontSize: isPad ? 13 : 10

    spacing: 5

    Repeater {
        model: root.badges
        delegate: Item {
            id: badge
            required property var modelData
            readonly property real padX: root.isPad ? 9 : 6
            readonly property real padY: root.isPad ? 5 : 3
            implicitWidth: content.implicitWidth + 2 * padX
            implicitHeight: content.implicitHeight + 2 * padY
            width: implicitWidth
            height: implicitHeight

            Capsule {
                anchors.fill: parent
                color: Qt.rgba(1, 1, 1, 0.08)
            }
            Loader {
                id: content
                anchors.centerIn: parent
                sourceComponent: badge.modelData.kind === "packs" ? packBadge : symbolBadge
            }
            Component {
                id: symbolBadge
                Row {
                    spacing: 3
                    RewardAssetIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: badge.modelData.symbol
                        size: root.isPad ? 14 : 10
                        color: badge.modelData.tint
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: badge.modelData.text
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: root.fontSize
                        font.weight: Font.DemiBold
                    }
                }
            }
            Component {
                id: packBadge
                SBCPackBadgeContent {
                    spacing: 4
                    isPad: root.isPad
                    pack: ({name: badge.modelData.packName, imageURL: badge.modelData.packImageURL})
                    label: badge.modelData.text
                }
            }
        }
    }
}
