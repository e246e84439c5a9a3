import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Trading

// The coin balance of the top bar: the coin icon and the short coin text.
Item {
    id: root

    property real coins: 0

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 38

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.48)
        strokeColor: Qt.rgba(0.74, 0.61, 0.29, 0.28)
        strokeWidth: 1
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        CoinAssetImage {
            anchors.verticalCenter: parent.verticalCenter
            size: 16
        }
        Text {
            objectName: "coinText"
            anchors.verticalCenter: parent.verticalCenter
            text: TradingHubFormat.formattedCoins(root.coins)
            color: "white"
            font: AppFont.font(13, AppFont.Heavy)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            textFormat: Text.PlainText
        }
    }
}
