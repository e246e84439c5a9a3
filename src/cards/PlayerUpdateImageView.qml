import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// One card of the players-update toast: its image, else the player's initials.
Shadowed {
    id: root

    property real size: 80
    property bool isCenter: false
    property bool hasImage: false
    property var image
    property string fallbackText: "?"
    property color cyan: "cyan"

    width: size
    height: size
    scale: isCenter ? 1.08 : 1.0
    shadows: [
        {color: Qt.rgba(0, 0, 0, 0.38), radius: 7, x: 0, y: 5},
        isCenter ? {color: Qt.rgba(cyan.r, cyan.g, cyan.b, 0.22), radius: 10, x: 0, y: 0}
                 : {color: Qt.rgba(cyan.r, cyan.g, cyan.b, 0.1), radius: 6, x: 0, y: 0}
    ]

    Item {
        width: root.size
        height: root.size
        DecodedImage {
            anchors.fill: parent
            anchors.margins: root.size * 0.005
            visible: root.hasImage
            Binding on image {
                when: root.hasImage
                value: root.image
            }
            fillMode: DecodedImage.Fit
        }
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: !root.hasImage
            text: root.fallbackText
            color: Qt.rgba(1, 1, 1, 0.85)
            font.pixelSize: 20
            font.bold: true
        }
    }
}
