import QtQuick
import Ostrel.Ui

// A small capsule label of the reveal stage: a symbol and a text.
Item {
    id: root

    property string systemName
    property string text

    // The chip grows with its text: a figure is never cut.
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 14

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            systemName: root.systemName
            size: 11
            color: Qt.rgba(1, 1, 1, 0.86)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.86)
            font: AppFont.font(12, AppFont.Heavy)
            maximumLineCount: 1
        }
    }
}
