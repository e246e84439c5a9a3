import QtQuick
import Ostrel.Ui

// A capsule button of the SBC screens: a symbol and a label on a tint of the accent.
Rectangle {
    id: root

    property string symbol
    property string label
    property color accent: "white"
    signal clicked()

    implicitHeight: 44
    radius: height / 2
    opacity: enabled ? 1 : 0.45
    color: Qt.rgba(accent.r, accent.g, accent.b, 0.22)
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.6)

    Row {
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            systemName: root.symbol
            size: 15
            color: "white"
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            color: "white"
            font: AppFont.font(15, AppFont.Heavy)
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        onClicked: root.clicked()
    }
}
