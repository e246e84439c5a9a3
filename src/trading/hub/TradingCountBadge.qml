import QtQuick
import Ostrel.Ui
import Ostrel.Trading

// The red count badge: the count up to 99, hidden below 1.
Capsule {
    id: root

    property int count: 0
    readonly property int shown: TradingHubFormat.badgeCount(count)

    visible: shown > 0
    width: Math.max(17, label.implicitWidth + 10)
    height: 17
    color: Qt.rgba(0.88, 0.05, 0.05, 1)

    Text {
        id: label
        anchors.centerIn: parent
        text: String(root.shown)
        color: "white"
        font: AppFont.font(9, AppFont.Black)
        textFormat: Text.PlainText
    }
}
