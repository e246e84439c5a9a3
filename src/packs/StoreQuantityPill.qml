import QtQuick
import Ostrel.Ui

// How many saved packs of one kind the player holds.
Item {
    id: root

    property string text
    // A count beyond 32 bits is still a count: not an int.
    property real quantity: 0
    // The icon (13) and spacing (6) beside the count, and 10 on each side.
    readonly property real chrome: 13 + 6 + 20

    // The pill grows with its count: a figure is never cut.
    implicitWidth: Math.max(count.implicitWidth + chrome,
                            quantity >= 100 ? 66 : quantity >= 10 ? 58 : 52)
    implicitHeight: content.implicitHeight + 14

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.28)
        strokeColor: Qt.rgba(1, 1, 1, 0.1)
        strokeWidth: 1
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 13
            height: 13
            systemName: "tray.full.fill"
            size: 11
            color: Qt.rgba(1, 1, 1, 0.9)
        }
        Text {
            textFormat: Text.PlainText
            id: count
            objectName: "quantityText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: "white"
            font: AppFont.font(13, AppFont.Heavy)
        }
    }
}
