import QtQuick
import Ostrel.Ui

// A card's rating on a dark capsule that straddles the card's bottom edge.
Item {
    id: root

    property string ratingText: "-"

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
        text: root.ratingText
        color: "white"
        font.pixelSize: 13
        font.weight: Font.Black
    }
}
