import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The player's coins in the lightning round's header.
Item {
    id: root

    property string coinsText

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 16

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(1, 1, 1, 0.09)
        strokeColor: Qt.rgba(1, 1, 1, 0.1)
        strokeWidth: 1
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7

        CoinAssetImage {
            anchors.verticalCenter: parent.verticalCenter
            size: 18
        }
        Text {
            textFormat: Text.PlainText
            objectName: "coinBalance"
            anchors.verticalCenter: parent.verticalCenter
            text: root.coinsText
            color: "white"
            font: AppFont.font(13, AppFont.Heavy)
        }
    }
}
