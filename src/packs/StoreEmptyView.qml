import QtQuick
import Ostrel.Ui

// A list's empty state.
Item {
    id: root

    property string label

    implicitHeight: text.implicitHeight + 40

    Text {
        textFormat: Text.PlainText
        id: text
        anchors.horizontalCenter: parent.horizontalCenter
        y: 40
        text: root.label
        color: Qt.rgba(1, 1, 1, 0.7)
        font: AppFont.font(14, AppFont.Semibold)
    }
}
