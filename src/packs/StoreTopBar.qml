import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The store's header: room for the floating close button, the title, the coin chip and the
// refresh button.
Item {
    id: root

    property string coinText
    signal refresh()

    implicitHeight: 50

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 2 + 50 + 12
        anchors.verticalCenter: parent.verticalCenter
        Text {
            text: qsTr("Store")
            color: "white"
            font: AppFont.font(28, AppFont.Heavy)
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        StoreCoinChip {
            anchors.verticalCenter: parent.verticalCenter
            text: root.coinText
        }
        C.AbstractButton {
            objectName: "storeRefresh"
            width: 50
            height: 50
            Accessible.name: "Refresh"
            onClicked: root.refresh()
            background: Rectangle {
                radius: 25
                color: Qt.rgba(0, 0, 0, 0.48)
                border.color: Qt.rgba(1, 1, 1, 0.14)
                border.width: 1
            }
            contentItem: Item {
                SymbolIcon {
                    anchors.centerIn: parent
                    systemName: "arrow.clockwise"
                    size: 19
                    color: "white"
                }
            }
        }
    }
}
