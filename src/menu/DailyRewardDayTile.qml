import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Menu

// One day of the daily reward sheet's seven-day strip, in one of three looks: past (a check
// mark), current (green accents) or upcoming (dimmed). Sized by the sheet's offered width.
Item {
    id: root

    property int day: 1
    property bool hasPack: false
    property bool isCurrent: false
    property bool isPast: false
    property string amountText: ""
    property real offeredWidth: 390

    readonly property bool isPad: DailyRewardRules.isPad(offeredWidth)
    readonly property color green: Qt.rgba(0.72, 0.86, 0.66, 1)

    width: DailyRewardRules.tileWidth(offeredWidth)
    height: DailyRewardRules.tileHeight(offeredWidth)

    ContinuousRectangle {
        anchors.fill: parent
        radius: 14
        color: root.isCurrent ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.38)
        strokeColor: root.isCurrent ? Qt.rgba(0.72, 0.86, 0.66, 0.72) : Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: root.isCurrent ? 1.4 : 1
    }

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 5

        Item {
            objectName: "tileIcon"
            width: parent.width
            height: root.isPad ? 26 : 21
            opacity: root.isCurrent || root.isPast ? 1 : 0.48

            SymbolIcon {
                anchors.centerIn: parent
                visible: root.isPast || root.hasPack
                systemName: root.isPast ? "checkmark.circle.fill" : "shippingbox.fill"
                size: root.isPad ? 22 : 17
                color: root.isPast ? Qt.rgba(0.64, 0.83, 0.60, 1)
                                   : root.isCurrent ? root.green : Qt.rgba(1, 1, 1, 0.42)
            }
            CoinAssetImage {
                anchors.centerIn: parent
                visible: !root.isPast && !root.hasPack
                size: root.isPad ? 22 : 17
            }
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: String(root.day)
            color: root.isCurrent ? "white"
                                  : root.isPast ? Qt.rgba(1, 1, 1, 0.58) : Qt.rgba(1, 1, 1, 0.38)
            font: AppFont.font(root.isPad ? 17 : 13, AppFont.Black)
        }
        Text {
            textFormat: Text.PlainText
            objectName: "tileAmount"
            width: parent.width - 4
            x: 2
            horizontalAlignment: Text.AlignHCenter
            text: root.amountText
            color: root.isCurrent ? root.green
                                  : root.isPast ? Qt.rgba(1, 1, 1, 0.42) : Qt.rgba(1, 1, 1, 0.28)
            font: AppFont.font(root.isPad ? 11 : 9, AppFont.Heavy)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.max(1, (root.isPad ? 11 : 9) * 0.65)
            maximumLineCount: 1
            // A figure that still does not fit is cut as a whole, inside the tile's border.
            elide: Text.ElideRight
        }
    }
}
