import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// One reward as a tile: its icon, value and label on a dark rounded panel. `kind` is "coins",
// "xp", "packs" or "players"; `valueText` is the tile's value text for the kind and amount.
Item {
    id: root

    property string kind: "coins"
    property string valueText
    property bool compact: false
    readonly property string label: ({coins: "COINS", xp: "XP", packs: "PACKS",
                                      players: "PLAYERS"})[kind] || ""

    implicitWidth: 116
    implicitHeight: column.implicitHeight + 2 * (compact ? 9 : 12)

    ContinuousRectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(0, 0, 0, 0.38)
        strokeColor: Qt.rgba(1, 1, 1, 0.09)
        strokeWidth: 1
    }

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: root.compact ? 5 : 8

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: icon.width
            height: icon.height

            Item {
                id: icon
                width: root.kind === "packs" ? (root.compact ? 32 : 42)
                                             : root.kind === "players" ? (root.compact ? 22 : 28)
                                                                      : (root.compact ? 24 : 30)
                height: width
            }
            CoinAssetImage {
                visible: root.kind === "coins"
                size: icon.width
            }
            XPAssetImage {
                visible: root.kind === "xp"
                size: icon.width
            }
            SwapPackArtwork {
                visible: root.kind === "packs"
                size: icon.width
                title: "Gold Pack"
            }
            SymbolIcon {
                visible: root.kind === "players"
                systemName: "person.crop.rectangle.stack.fill"
                size: icon.width
                color: Qt.rgba(0.93, 0.74, 0.28, 1)
            }
        }
        Text {
            objectName: "tileValue"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.valueText
            textFormat: Text.PlainText
            color: "white"
            font: AppFont.font(root.compact ? 14 : 17, AppFont.Heavy)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.max(1, (root.compact ? 14 : 17) * 0.72)
            maximumLineCount: 1
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.label
            color: Qt.rgba(1, 1, 1, 0.72)
            font: AppFont.font(root.compact ? 9 : 10, AppFont.Heavy)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.max(1, (root.compact ? 9 : 10) * 0.7)
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
