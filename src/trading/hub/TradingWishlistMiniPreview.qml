import QtQuick
import Ostrel.Ui
import Ostrel.Trading

// Three slots of the wishlist (thumbnails or empty slots) and the "+n" overflow badge.
Item {
    id: root

    property var cardIds: []
    property bool isPad: false
    readonly property var preview: TradingHubFormat.wishlistPreview(cardIds)
    readonly property real slotWidth: isPad ? 58 : 42
    readonly property real slotHeight: isPad ? 78 : 58

    implicitWidth: row.implicitWidth
    implicitHeight: slotHeight

    Row {
        id: row
        spacing: root.isPad ? 10 : 7
        Repeater {
            model: 3
            Item {
                id: slot
                required property int index
                readonly property string cardId: root.preview.slotIds[index]
                width: root.slotWidth
                height: root.slotHeight

                TradingMiniCardSlot {
                    anchors.fill: parent
                    visible: slot.cardId.length === 0
                }
                CardThumbnail {
                    anchors.fill: parent
                    visible: slot.cardId.length > 0
                    cardId: slot.cardId
                    radius: 8
                }
                ContinuousRectangle {
                    anchors.fill: parent
                    visible: slot.cardId.length > 0
                    radius: 8
                    strokeColor: Qt.rgba(1, 1, 1, 0.12)
                    strokeWidth: 1
                }
            }
        }
    }
    Item {
        anchors.right: row.right
        anchors.bottom: row.bottom
        visible: root.preview.overflow > 0
        width: overflowText.implicitWidth + 14
        height: overflowText.implicitHeight + 8
        Capsule {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.68)
        }
        Text {
            textFormat: Text.PlainText
            id: overflowText
            objectName: "wishlistOverflow"
            anchors.centerIn: parent
            text: "+" + root.preview.overflow
            color: "white"
            font: AppFont.font(10, AppFont.Black)
        }
    }
}
