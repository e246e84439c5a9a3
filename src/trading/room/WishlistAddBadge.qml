import QtQuick
import Ostrel.Ui

// The green "ADD" capsule of a card that can be added to the wishlist.
Item {
    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0.2, 0.78, 0.35, 1)
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: qsTr("ADD")
        color: "black"
        font: AppFont.styled(AppFont.Caption2, 11, AppFont.Bold)
    }
}
