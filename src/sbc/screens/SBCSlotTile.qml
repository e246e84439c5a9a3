import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// One slot of the builder: the card's tile, or an empty holder with the slot's position, and
// its chemistry. A tap asks for the picker.
Item {
    id: root

    required property var slot
    property color accent: "white"
    signal tapped(int index)

    implicitWidth: 72
    implicitHeight: 100

    Rectangle {
        anchors.fill: parent
        visible: root.slot.item === undefined || root.slot.item === null
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.35)
        border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.5)
        border.width: 1

        Column {
            anchors.centerIn: parent
            spacing: 4
            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                systemName: root.slot.filled ? "questionmark" : "plus"
                size: 18
                color: "white"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.slot.position !== undefined ? root.slot.position
                                                       : String(root.slot.index + 1)
                color: Qt.rgba(1, 1, 1, 0.7)
                font: AppFont.font(11, AppFont.Semibold)
            }
        }
    }

    LightCardTile {
        anchors.fill: parent
        visible: root.slot.item !== undefined && root.slot.item !== null
        item: visible ? root.slot.item : null
    }

    Rectangle {
        visible: root.slot.filled
        anchors.right: parent.right
        anchors.top: parent.top
        width: 20
        height: 20
        radius: 10
        color: root.slot.chemistry >= 3 ? "#34C759" : root.slot.chemistry > 0 ? "#FF9F0A" : "#8E8E93"
        Text {
            anchors.centerIn: parent
            text: String(root.slot.chemistry)
            color: "black"
            font: AppFont.font(11, AppFont.Heavy)
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped(root.slot.index)
    }
}
