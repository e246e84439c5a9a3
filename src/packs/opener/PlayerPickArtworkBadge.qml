import QtQuick
import Ostrel.Ui

// The small capsule label in the corners of a player-pick pack's artwork.
Item {
    id: root

    property string title
    property color tint: "white"
    property color foreground: "black"
    property real maximumWidth: 160

    implicitWidth: Math.min(label.implicitWidth, maximumWidth - 20) + 20
    implicitHeight: label.implicitHeight + 10

    Capsule {
        anchors.fill: parent
        color: root.tint
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
    }
    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.maximumWidth - 20)
        text: root.title
        textFormat: Text.PlainText
        color: root.foreground
        font.pixelSize: 10
        font.weight: Font.Black
        font.letterSpacing: 0.7
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10 * 0.72
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
