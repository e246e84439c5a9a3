import QtQuick
import Ostrel.Ui

// A card's rating on a dark capsule that straddles the card's bottom edge.
Item {
    id: root

    property int rating: 0

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.65)
    }
    Text {
        textFormat: Text.PlainText
        id: label
        anchors.centerIn: parent
        text: String(root.rating)
        color: "white"
        font.pixelSize: 13
        font.weight: Font.Black
    }
}
