import QtQuick
import Ostrel.Ui

// The "NEW" mark on a cyan capsule that straddles a card's top edge.
Item {
    id: root

    property string text

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 6

    Capsule {
        anchors.fill: parent
        color: "cyan"
        shadows: [{color: Qt.rgba(0, 1, 1, 0.5), radius: 4, x: 0, y: 0}]
    }
    Text {
        textFormat: Text.PlainText
        id: label
        anchors.centerIn: parent
        text: root.text
        color: "white"
        font.pixelSize: 9
        font.weight: Font.Black
    }
}
