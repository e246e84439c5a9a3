import QtQuick
import Ostrel.Ui

// A small symbol and label of a pack row.
Row {
    id: root

    property string icon
    property string text
    // A longer label goes on to a second line, whole: it may hold a figure.
    property real maximumWidth: Infinity

    spacing: 5

    SymbolIcon {
        id: symbol
        anchors.verticalCenter: parent.verticalCenter
        systemName: root.icon
        size: 10
        color: Qt.rgba(1, 1, 1, 0.68)
    }
    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, Math.max(0, root.maximumWidth - symbol.width - root.spacing))
        wrapMode: Text.Wrap
        text: root.text
        color: Qt.rgba(1, 1, 1, 0.68)
        font: AppFont.font(11, AppFont.Bold)
    }
}
