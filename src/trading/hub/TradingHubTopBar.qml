import QtQuick
import Ostrel.Ui
import Ostrel.Trading

// The capsule bar at the top of the hub: back, "Trading", coins, refresh and the invites bell.
Item {
    id: root

    property real coins: 0
    property int invitesCount: 0
    signal close()
    signal refresh()
    signal openInvites()

    implicitHeight: 54

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.52)
        strokeColor: Qt.rgba(1, 1, 1, 0.1)
        strokeWidth: 1
    }
    TradingIconButton {
        id: back
        objectName: "hubClose"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        systemName: "chevron.left"
        onClicked: root.close()
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        TradingCoinChip {
            coins: root.coins
        }
        TradingIconButton {
            objectName: "hubRefresh"
            systemName: "arrow.clockwise"
            onClicked: root.refresh()
        }
        TradingIconButton {
            objectName: "hubBell"
            systemName: "bell.fill"
            onClicked: root.openInvites()
            TradingCountBadge {
                objectName: "bellBadge"
                x: parent.width - width / 2 - 4
                y: -3
                count: root.invitesCount
            }
        }
    }
    Text {
        anchors.left: back.right
        anchors.right: trailing.left
        anchors.margins: 10
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Trading")
        color: "white"
        font: AppFont.font(20, AppFont.Black)
        elide: Text.ElideRight
    }
}
