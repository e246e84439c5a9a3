import QtQuick
import Ostrel.Ui

// A small symbol and label of a pack row.
Row {
    id: root

    property string icon
    property string text

    spacing: 5

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        systemName: root.icon
        size: 10
        color: Qt.rgba(1, 1, 1, 0.68)
    }
    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        color: Qt.rgba(1, 1, 1, 0.68)
        font: AppFont.font(11, AppFont.Bold)
    }
}
