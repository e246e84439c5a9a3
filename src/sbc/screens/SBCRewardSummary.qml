import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Sbc

// The builder's reward line: coloured pills with bare numbers for coins, XP, packs and players.
Row {
    id: root

    property var rewards: ({})

    spacing: 8

    Repeater {
        model: SbcViewRules.rewardSummary(root.rewards)
        delegate: Item {
            id: pill
            required property var modelData
            readonly property color tint: modelData.tint
            implicitWidth: row.implicitWidth + 16
            implicitHeight: row.implicitHeight + 10
            width: implicitWidth
            height: implicitHeight

            Capsule {
                anchors.fill: parent
                color: Qt.rgba(pill.tint.r, pill.tint.g, pill.tint.b, 0.12)
            }
            Row {
                id: row
                anchors.centerIn: parent
                spacing: 4
                RewardAssetIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    systemName: pill.modelData.symbol
                    size: 12
                    color: Qt.rgba(pill.tint.r, pill.tint.g, pill.tint.b, 0.9)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: pill.modelData.number
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.9)
                    font.pixelSize: 11
                    font.weight: Font.Bold
                }
            }
        }
    }
}
