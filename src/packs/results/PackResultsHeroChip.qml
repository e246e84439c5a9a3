import QtQuick
import Ostrel.Ui

// A label and a number on a dark capsule outlined in the accent.
Item {
    id: root

    property string label
    property string value
    property color accent: "cyan"

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 20

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16)
        strokeWidth: 1
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            color: Qt.rgba(1, 1, 1, 0.72)
            font: {
                const tracked = AppFont.font(12, AppFont.Heavy);
                tracked.letterSpacing = 0.6;
                return tracked;
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "chipValue"
            anchors.verticalCenter: parent.verticalCenter
            text: root.value
            color: "white"
            font: AppFont.font(14, AppFont.Heavy)
        }
    }
}
