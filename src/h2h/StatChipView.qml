import QtQuick
import Ostrel.Ui

// One small stat chip of a game-mode card: a caption and an emphasised value on a dark capsule.
// `tint` is the caller's accent; the chip looks the same whatever it is. Narrowed, the value is
// cut in the middle.
Item {
    id: root

    property string label
    property string value
    property color tint: "white"

    readonly property real naturalWidth: labelText.implicitWidth + 6 + valueText.implicitWidth + 20

    implicitWidth: naturalWidth
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 16

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.38)
        strokeColor: Qt.rgba(1, 1, 1, 0.18)
        strokeWidth: 1
    }
    Row {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            id: labelText
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.72)
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
        Text {
            id: valueText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, root.width - 20 - 6 - labelText.implicitWidth))
            text: root.value
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 12
            font.weight: Font.Bold
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
    }
}
