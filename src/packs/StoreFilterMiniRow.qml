import QtQuick
import Ostrel.Ui

// The colour keys a pack draws from as small chips (texts already shortened to the row's
// count); nothing at all without one.
Row {
    id: root

    property var chips: []

    visible: chips.length > 0
    height: visible ? implicitHeight : 0
    spacing: 6

    Repeater {
        model: root.chips

        Item {
            required property var modelData
            width: chip.implicitWidth + 16
            height: chip.implicitHeight + 10
            Capsule {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.28)
                strokeColor: Qt.rgba(1, 1, 1, 0.1)
                strokeWidth: 1
            }
            Text {
                textFormat: Text.PlainText
                id: chip
                anchors.centerIn: parent
                text: parent.modelData
                color: Qt.rgba(1, 1, 1, 0.9)
                font: AppFont.font(9, AppFont.Heavy)
            }
        }
    }
}
