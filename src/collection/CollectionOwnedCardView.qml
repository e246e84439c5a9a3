import QtQuick
import Ostrel.Cards
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// One card of a group's detail grid: owned cards in colour with their copies, the rest greyed
// out under a tilted "NOT OWNED" badge that lets taps through to the tile.
Item {
    id: root

    // {id, count, owned, item, imageData}
    property var card: ({})
    property string notOwnedText
    readonly property bool owned: card.owned === true

    LightCardTile {
        id: tile
        anchors.fill: parent
        item: root.card.item || null
        imageData: root.card.imageData
        count: root.owned ? root.card.count : undefined
        isInteractive: root.owned
        opacity: root.owned ? 1 : 0.42
        layer.enabled: !root.owned
        // Saturation 0.12.
        layer.effect: GE.Desaturate {
            desaturation: 0.88
        }
    }

    Capsule {
        objectName: "notOwnedBadge"
        visible: !root.owned
        width: badgeText.implicitWidth + 28
        height: badgeText.implicitHeight + 10
        x: root.width * 0.5 - width / 2
        y: root.height * 0.58 - height / 2
        rotation: -18
        color: Qt.rgba(0, 0, 0, 0.76)
        strokeColor: Qt.rgba(1, 1, 1, 0.28)
        strokeWidth: 1

        Text {
            textFormat: Text.PlainText
            id: badgeText
            anchors.centerIn: parent
            text: root.notOwnedText
            color: Qt.rgba(1, 1, 1, 0.95)
            font: AppFont.font(12, AppFont.Heavy)
        }
    }
}
