import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The player's coins in the lightning round's header.
Item {
    id: root

    property string coinsText

    // A huge balance shrinks to 70 %, then is cut, inside the width the header gives the pill.
    implicitWidth: balance.implicitWidth + 18 + row.spacing + 24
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
            id: balance
            textFormat: Text.PlainText
            objectName: "coinBalance"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, root.width - 18 - row.spacing - 24))
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.floor(13 * 0.7)
            elide: Text.ElideRight
            text: root.coinsText
            color: "white"
            font: AppFont.font(13, AppFont.Heavy)
        }
    }
}
