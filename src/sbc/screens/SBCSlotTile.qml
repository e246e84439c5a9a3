import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Sbc

// One slot of a squad shown as a list: the placed card's thumbnail or the empty holder, with the
// chemistry dots of a filled slot. 136 points high on a tablet, 128 elsewhere; a tap asks for
// the picker.
Item {
    id: root

    required property var slot
    property bool tablet: false
    readonly property bool filled: slot.cardId !== ""
    signal tapped(int index)

    implicitHeight: tablet ? 136 : 128

    ContinuousRectangle {
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(0, 0, 0, 0.24)
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
    }

    SBCCardThumb {
        anchors.fill: parent
        anchors.margins: 4
        visible: root.filled
        cardId: root.slot.cardId
        radius: 20
    }

    SBCEmptySlotHolder {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        visible: !root.filled
        accent: "#32ADE6"
    }

    SBCChemistryDots {
        visible: root.filled
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        chemistry: root.slot.chemistry !== undefined ? root.slot.chemistry : 0
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped(root.slot.index)
    }
}
