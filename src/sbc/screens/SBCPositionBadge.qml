import QtQuick
import Ostrel.Ui

// A slot's position in gold on a dark capsule; the compact badge is smaller.
Item {
    id: root

    property string text
    property bool compact: false
    readonly property real fontSize: compact ? 8 : 10

    implicitWidth: label.implicitWidth + 2 * (compact ? 7 : 9)
    implicitHeight: label.implicitHeight + 2 * (compact ? 3 : 4)

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.7)
        strokeColor: Qt.rgba(1, 1, 1, 0.14)
        strokeWidth: 1
    }
    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 2 * (root.compact ? 7 : 9))
        text: root.text
        textFormat: Text.PlainText
        color: Qt.rgba(1, 0.84, 0.13, 1)
        font: AppFont.font(root.fontSize, AppFont.Heavy)
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: root.fontSize * 0.7
    }
}
