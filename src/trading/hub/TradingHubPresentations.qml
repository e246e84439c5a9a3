import QtQuick
import Ostrel.Ui
import Ostrel.Trading

// What the hub presents over itself: the trade room of a match or an accepted invite.
Item {
    id: root

    required property QtObject model

    Loader {
        objectName: "hubTradeRoom"
        anchors.fill: parent
        active: !!(root.model && root.model.roomId.length > 0)
        sourceComponent: TradingRoomView {
            roomId: root.model.roomId
            onClose: root.model.closeRoom()
        }
    }
}
