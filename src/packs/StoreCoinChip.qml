import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The coin balance of the top bar in a dark capsule.
Item {
    id: root

    property string text

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 44

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.54)
        strokeColor: Qt.rgba(0.72, 0.86, 0.62, 0.22)
        strokeWidth: 1
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7
        CoinAssetImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
        }
        Text {
            textFormat: Text.PlainText
            objectName: "storeCoinText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: "white"
            font: AppFont.font(16, AppFont.Heavy)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
        }
    }
}
