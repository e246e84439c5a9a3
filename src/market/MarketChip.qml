import QtQuick
import Ostrel.Ui

// A short label on a capsule outlined in its own colour.
Capsule {
    id: root

    property string text
    property color textColor: Qt.rgba(1, 1, 1, 0.88)
    property color fillColor: Qt.rgba(1, 1, 1, 0.14)

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    color: fillColor
    strokeColor: Qt.rgba(textColor.r, textColor.g, textColor.b, textColor.a * 0.18)
    strokeWidth: 1

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        color: root.textColor
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
}
