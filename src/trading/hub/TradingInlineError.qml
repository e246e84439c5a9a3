import QtQuick
import Ostrel.Ui

// A red error line on a dark rounded card; it wraps onto as many lines as it needs.
Item {
    id: root

    property string message

    implicitHeight: label.implicitHeight + 18

    ContinuousRectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.54)
        strokeColor: Qt.rgba(1, 0.18, 0.18, 0.18)
        strokeWidth: 1
    }
    Text {
        id: label
        anchors.centerIn: parent
        width: parent.width - 24
        horizontalAlignment: Text.AlignHCenter
        text: root.message
        color: Qt.rgba(1, 0.56, 0.56, 1)
        font: AppFont.font(12, AppFont.Bold)
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
}
