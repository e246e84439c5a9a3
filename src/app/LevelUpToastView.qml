import QtQuick
import Ostrel.Ui

// The level-up toast: a level badge, "Level N reached" and either the coin and pack chips of the
// rewards or the XP progress. `payload` is the root model's levelUpToast map. It lets touches
// through to the screen below.
Item {
    id: root

    property var payload: ({})
    // "Level 5 reached", from the root model.
    property string title

    readonly property real level: payload.level || 0
    readonly property real coins: payload.coins || 0
    readonly property real packQty: payload.packQty || 0
    readonly property bool hasChips: coins > 0 || packQty > 0

    // The row fills up to 330 points, its content at the leading end.
    implicitWidth: 330
    implicitHeight: row.implicitHeight + 20

    component Chip: Capsule {
        id: chip

        property string systemName
        property string text

        width: chipRow.implicitWidth + 16
        height: chipRow.implicitHeight + 8
        color: Qt.rgba(1, 1, 1, 0.09)
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1

        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 5
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                systemName: chip.systemName
                size: 10
                color: Qt.rgba(1, 1, 1, 0.88)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                color: Qt.rgba(1, 1, 1, 0.88)
                font: AppFont.font(10, AppFont.Black)
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
    }

    ContinuousRectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.78)
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
        shadows: [{ color: Qt.rgba(0, 0, 0, 0.35), radius: 20, x: 0, y: 10 }]
    }

    Row {
        id: row

        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 28
        spacing: 12

        Item {
            objectName: "levelBadge"
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(0.78, 0.58, 0.27, 0.2)
                border.color: Qt.rgba(0.82, 0.62, 0.30, 1)
                border.width: 2
            }
            Text {
                textFormat: Text.PlainText
                objectName: "levelNumber"
                anchors.centerIn: parent
                // A long level shrinks inside the badge; the highest one fits.
                width: parent.width - 8
                horizontalAlignment: Text.AlignHCenter
                text: root.payload.levelText || ""
                color: "white"
                font: AppFont.font(14, AppFont.Black)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 7
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 38 - row.spacing
            spacing: 6

            Text {
                objectName: "levelTitle"
                width: Math.min(implicitWidth, parent.width)
                elide: Text.ElideRight
                text: root.title
                color: "white"
                font: AppFont.font(14, AppFont.Black)
                textFormat: Text.PlainText
            }
            Row {
                objectName: "rewardChips"
                visible: root.hasChips
                spacing: 6
                Chip {
                    visible: root.coins >= 1
                    systemName: "creditcard.fill"
                    text: root.payload.coinsText || ""
                }
                Chip {
                    visible: root.packQty >= 1
                    systemName: "shippingbox.fill"
                    text: root.payload.packLabel || ""
                }
            }
            Text {
                objectName: "xpLine"
                visible: !root.hasChips
                text: root.payload.xpText || ""
                color: Qt.rgba(1, 1, 1, 0.66)
                font: AppFont.font(11, AppFont.Bold)
                textFormat: Text.PlainText
            }
        }
    }
}
