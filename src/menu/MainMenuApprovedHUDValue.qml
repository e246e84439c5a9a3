import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// One figure of the HUD: its icon and the formatted value, shrinking to fit instead of wrapping,
// then cut with an ellipsis, so that it never crosses the dividers beside it.
Item {
    id: root

    property string icon: "coin"
    property string value: ""

    Row {
        anchors.centerIn: parent
        spacing: 8

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.icon === "coin" ? coinIcon : xpIcon
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - 28)
            text: root.value
            color: "white"
            font: AppFont.font(14, AppFont.Black)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 14 * 0.58
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    Component { id: coinIcon; CoinAssetImage { size: 20 } }
    Component { id: xpIcon; XPAssetImage { size: 20 } }
}
