import QtQuick
import Ostrel.Ui

// A capsule tag: the text in its colour over a 13 % fill and a 24 % ring of the same colour.
Item {
    id: root

    property string text
    property color color: "white"

    implicitWidth: label.implicitWidth + 18
    implicitHeight: label.implicitHeight + 10

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a * 0.13)
        strokeColor: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a * 0.24)
        strokeWidth: 1
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        color: root.color
        font: AppFont.styled(AppFont.Caption2, 11, AppFont.Black)
        Component.onCompleted: font.letterSpacing = 1.1
        maximumLineCount: 1
    }
}
