import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Trading

// One trader's side of the trade room in the phone split: a two-row header (name and badge,
// then coins and the confirmation mark) over the card rows and the pack rows. Every section
// shows all its entries (at least three rows). Edits leave through signals; a tap on a
// thumbnail opens its preview.
Item {
    id: root

    property string title
    property string badgeEmoji
    property real coins: 0
    property bool confirmed: false
    property color tint: "#30d158"
    property var entries: []
    property bool isEditable: false
    property var packInfo: function(id) { return { id: id, name: id }; }

    signal removeRequested(string id)
    signal addCardRequested()
    signal addPackRequested()

    // {kind, id, imageUrl}: the entry being previewed, or null.
    property var preview: null

    readonly property var cardSlots: TradeRoomLayout.slots(entries, "card", isEditable)
    readonly property var packSlots: TradeRoomLayout.slots(entries, "pack", isEditable)
    readonly property color green: "#30d158"

    function tinted(alpha) { return Qt.rgba(tint.r, tint.g, tint.b, alpha); }
    function openPreview(entry) {
        const info = entry.kind === "pack" ? packInfo(entry.id) : null;
        preview = { kind: entry.kind, id: entry.id,
                    imageUrl: info && info.imageUrl ? info.imageUrl : undefined };
    }

    implicitWidth: 153
    implicitHeight: content.implicitHeight + 24

    ContinuousRectangle {
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(0.11, 0.11, 0.12, 0.45)
        strokeWidth: 1
        strokeGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: root.tinted(0.35) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.06) }
            GradientStop { position: 1; color: root.tinted(0.14) }
        }
        shadows: [{ color: root.tinted(0.1), radius: 14, x: 0, y: 10 }]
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
            color: Qt.rgba(1, 1, 1, 0.55)
            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
            textFormat: Text.PlainText
        }
    }

    Column {
        id: content
        x: 12
        y: 12
        width: Math.max(0, parent.width - 24)
        spacing: 10

        // Name row
        Row {
            width: parent.width
            spacing: 6
            Text {
                objectName: "columnTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - 4 - (badge.visible ? badge.width + 6 : 0))
                text: root.title
                color: "white"
                font: AppFont.font(16, AppFont.Heavy)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 14
                elide: Text.ElideMiddle
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Capsule {
                id: badge
                objectName: "badgeChip"
                anchors.verticalCenter: parent.verticalCenter
                visible: TradeRoomLayout.showsBadge(root.badgeEmoji)
                width: badgeText.width + 14
                height: badgeText.implicitHeight + 6
                color: Qt.rgba(0, 0, 0, 0.25)
                strokeColor: Qt.rgba(1, 1, 1, 0.1)
                strokeWidth: 1
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: root.badgeEmoji
                    color: "white"
                    font: AppFont.font(14)
                    maximumLineCount: 1
                    // Stored badges are short; anything longer stays on one line, cut.
                    width: Math.min(implicitWidth, 64)
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
            }
        }

        // Coins row, at the trailing edge
        Item {
            width: parent.width
            height: Math.max(pill.height, mark.height)
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Capsule {
                    id: pill
                    // The widest the pill may be beside the mark and the 6-point spacer.
                    readonly property real widest: Math.max(0, content.width - mark.width - 8 - 6)
                    anchors.verticalCenter: parent.verticalCenter
                    width: coinsRow.implicitWidth + 18
                    height: coinsRow.implicitHeight + 12
                    color: Qt.rgba(0, 0, 0, 0.22)
                    strokeColor: root.tinted(0.22)
                    strokeWidth: 1
                    Row {
                        id: coinsRow
                        anchors.centerIn: parent
                        spacing: 5
                        CoinAssetImage {
                            anchors.verticalCenter: parent.verticalCenter
                            size: 18
                        }
                        Text {
                            objectName: "columnCoins"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(0, Math.min(implicitWidth, pill.widest - 18 - 18 - 5))
                            text: TradeRoomLayout.formatCoins(root.coins)
                            color: "white"
                            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Bold)
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 8
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                        }
                    }
                }
                Rectangle {
                    id: mark
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12 + 14
                    height: width
                    radius: width / 2
                    color: Qt.rgba(0, 0, 0, 0.18)
                    SymbolIcon {
                        objectName: "columnConfirmedMark"
                        anchors.centerIn: parent
                        systemName: root.confirmed ? "hand.thumbsup.fill" : "hand.thumbsup"
                        size: 12
                        color: root.confirmed ? root.green : Qt.rgba(1, 1, 1, 0.35)
                    }
                }
            }
        }

        // Sections
        Column {
            width: parent.width
            spacing: 8
            Chip { text: "CARDS" }
            Column {
                objectName: "cardSection"
                width: parent.width
                spacing: 10
                Repeater {
                    model: KeyedListModel {
                        keyName: "key"
                        rows: root.cardSlots
                    }
                    delegate: slotCell
                }
            }
            Item { width: 1; height: 2 }
            Chip { text: "PACKS" }
            Column {
                objectName: "packSection"
                width: parent.width
                spacing: 10
                Repeater {
                    model: KeyedListModel {
                        keyName: "key"
                        rows: root.packSlots
                    }
                    delegate: slotCell
                }
            }
        }
    }

    Component {
        id: slotCell
        TradeRoomOfferSlotCell {
            required property var modelData
            width: content.width
            height: 78
            phone: true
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
            cardSize: Qt.size(280, 390)
            packSize: Qt.size(260, 260)
            onCloseRequested: root.preview = null
        }
    }
}
