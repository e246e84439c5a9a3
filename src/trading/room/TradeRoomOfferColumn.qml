import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Trading

// One trader's side of the trade room in regular width: name, side label, badge, coins and the
// confirmation mark over the card and pack sections. Every section shows all its entries (at
// least three places). Edits leave through signals; a tap on an entry opens its preview.
Item {
    id: root

    property string title
    property string subtitle
    property string badgeEmoji
    property real coins: 0
    property bool confirmed: false
    property color tint: "#30d158"
    property var entries: []
    property bool isEditable: false
    property var packInfo: function(id) { return { id: id, name: id }; }
    property bool regularSizeClass: WindowMetrics.window ? WindowMetrics.isRegularWidth : false

    signal removeRequested(string id)
    signal addCardRequested()
    signal addPackRequested()

    // {kind, id, imageUrl}: the entry being previewed, or null.
    property var preview: null

    readonly property var cardSlots: TradeRoomLayout.slots(entries, "card", isEditable)
    readonly property var packSlots: TradeRoomLayout.slots(entries, "pack", isEditable)
    readonly property real slotHeight: regularSizeClass ? 150 : 120
    readonly property color green: "#30d158"

    function tinted(alpha) { return Qt.rgba(tint.r, tint.g, tint.b, alpha); }
    function openPreview(entry) {
        const info = entry.kind === "pack" ? packInfo(entry.id) : null;
        preview = { kind: entry.kind, id: entry.id,
                    imageUrl: info && info.imageUrl ? info.imageUrl : undefined };
    }

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 28

    ContinuousRectangle {
        anchors.fill: parent
        radius: 24
        color: Qt.rgba(0.11, 0.11, 0.12, 0.45)
        strokeWidth: 1
        strokeGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: root.tinted(0.45) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.06) }
            GradientStop { position: 1; color: root.tinted(0.18) }
        }
        shadows: [{ color: root.tinted(0.1), radius: 18, x: 0, y: 12 }]
    }

    component Chip: Capsule {
        property alias text: chipText.text
        width: chipText.implicitWidth + 20
        height: chipText.implicitHeight + 12
        color: Qt.rgba(0, 0, 0, 0.18)
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
        Text {
            id: chipText
            anchors.centerIn: parent
            color: Qt.rgba(1, 1, 1, 0.6)
            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
            textFormat: Text.PlainText
        }
    }

    Column {
        id: content
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 12

        // Header
        Item {
            width: parent.width
            height: Math.max(nameBlock.implicitHeight, trailing.implicitHeight)

            Column {
                id: nameBlock
                width: parent.width - trailing.width - 10
                spacing: 4
                Row {
                    spacing: 8
                    width: parent.width
                    Text {
                        objectName: "columnTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 8 : 0))
                        text: root.title
                        color: "white"
                        font: AppFont.font(18, AppFont.Heavy)
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                    Capsule {
                        id: badge
                        objectName: "badgeChip"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: TradeRoomLayout.showsBadge(root.badgeEmoji)
                        width: badgeText.width + 16
                        height: badgeText.implicitHeight + 8
                        color: Qt.rgba(0, 0, 0, 0.25)
                        strokeColor: Qt.rgba(1, 1, 1, 0.1)
                        strokeWidth: 1
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: root.badgeEmoji
                            color: "white"
                            font: AppFont.font(16)
                            maximumLineCount: 1
                            // Stored badges are short; anything longer stays on one line, cut.
                            width: Math.min(implicitWidth, 64)
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                    }
                }
                Text {
                    text: root.subtitle.toUpperCase()
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
                    textFormat: Text.PlainText
                }
            }

            Row {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Capsule {
                    anchors.verticalCenter: parent.verticalCenter
                    width: coinsRow.implicitWidth + 20
                    height: coinsRow.implicitHeight + 14
                    color: Qt.rgba(0, 0, 0, 0.22)
                    strokeColor: root.tinted(0.25)
                    strokeWidth: 1
                    Row {
                        id: coinsRow
                        anchors.centerIn: parent
                        spacing: 6
                        CoinAssetImage {
                            anchors.verticalCenter: parent.verticalCenter
                            size: 18
                        }
                        Text {
                            objectName: "columnCoins"
                            anchors.verticalCenter: parent.verticalCenter
                            text: TradeRoomLayout.formatCoins(root.coins)
                            color: "white"
                            font: AppFont.styled(AppFont.Caption, 12, AppFont.Bold)
                            textFormat: Text.PlainText
                        }
                    }
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14 + 16
                    height: width
                    radius: width / 2
                    color: Qt.rgba(0, 0, 0, 0.18)
                    SymbolIcon {
                        objectName: "columnConfirmedMark"
                        anchors.centerIn: parent
                        systemName: root.confirmed ? "hand.thumbsup.fill" : "hand.thumbsup"
                        size: 14
                        color: root.confirmed ? root.green : Qt.rgba(1, 1, 1, 0.35)
                    }
                }
            }
        }

        // Sections
        Item {
            width: parent.width
            height: Math.max(cardsChip.height, packsChip.height)
            Chip { id: cardsChip; text: "CARDS" }
            Chip { id: packsChip; anchors.right: parent.right; text: "PACKS" }
        }
        Row {
            width: parent.width
            spacing: 12
            Repeater {
                // The two sections stay; their slots follow the offer by key.
                model: 2
                delegate: Column {
                    id: section
                    required property int index
                    objectName: index === 0 ? "cardSection" : "packSection"
                    width: (content.width - 12) / 2
                    spacing: 12
                    Repeater {
                        model: KeyedListModel {
                            keyName: "key"
                            rows: section.index === 0 ? root.cardSlots : root.packSlots
                        }
                        delegate: TradeRoomOfferSlotCell {
                            required property var modelData
                            width: section.width
                            height: root.slotHeight
                            slot: modelData
                            isEditable: root.isEditable
                            tint: root.tint
                            packInfo: root.packInfo
                            onPreviewRequested: entry => root.openPreview(entry)
                            onRemoveRequested: id => root.removeRequested(id)
                            onAddRequested: modelData.type === "addPack" ? root.addPackRequested()
                                                                         : root.addCardRequested()
                        }
                    }
                }
            }
        }
    }

    Sheet {
        objectName: "columnPreviewSheet"
        visible: root.preview !== null
        detents: ["large"]
        backgroundColor: "black"
        onClosed: root.preview = null
        TradeRoomPreviewSheet {
            anchors.fill: parent
            item: root.preview
            tint: root.tint
            onCloseRequested: root.preview = null
        }
    }
}
