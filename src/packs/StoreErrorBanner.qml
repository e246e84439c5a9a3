import QtQuick
import Ostrel.Ui

// The store's error line: the message in a red capsule; it takes no touches.
Item {
    id: root

    property string text

    enabled: false
    implicitWidth: label.implicitWidth + 28
    implicitHeight: label.implicitHeight + 20

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(1, 0.23, 0.19, 0.8)
    }
    Text {
        textFormat: Text.PlainText
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 28)
        text: root.text
        color: "white"
        font: AppFont.font(13, AppFont.Semibold)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
