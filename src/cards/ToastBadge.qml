import QtQuick
import Ostrel.Ui

// A badge of the players-update toast: white title on a capsule tinted with `tint`.
Item {
    id: root

    required property string title
    required property color tint
    required property real fontSize
    required property real horizontalPadding
    required property real verticalPadding

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: label.implicitHeight + 2 * verticalPadding

    Capsule {
        anchors.fill: parent
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.25) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.06) }
        }
        strokeColor: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.48)
        strokeWidth: 1
    }
    Text {
        textFormat: Text.PlainText
        id: label
        anchors.centerIn: parent
        text: root.title
        color: "white"
        font.pixelSize: Math.max(1, root.fontSize)
        font.weight: Font.Black
        font.letterSpacing: 0.8
    }
}
