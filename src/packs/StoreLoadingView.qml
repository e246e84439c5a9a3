import QtQuick
import Ostrel.Ui

// A list's loading state: a spinner over its label.
Item {
    id: root

    property string label
    property real topInset: 0

    implicitHeight: column.implicitHeight + 40 + topInset

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        y: 40 + root.topInset
        spacing: 10
        ProgressSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            color: "white"
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            color: Qt.rgba(1, 1, 1, 0.7)
            font: AppFont.font(13, AppFont.Semibold)
        }
    }
}
