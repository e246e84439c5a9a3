import QtQuick
import Ostrel.Ui

// A small reward pill: an icon (the default children) and a text on a dark capsule.
Capsule {
    id: root

    property string text
    default property alias icon: iconSlot.data

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 10
    color: Qt.rgba(0, 0, 0, 0.32)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        Item {
            id: iconSlot
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.92)
            font: AppFont.font(10, AppFont.Heavy)
            maximumLineCount: 1
        }
    }
}
