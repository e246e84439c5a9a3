import QtQuick
import Ostrel.Trading

// The trade room's entry: the Mac variant when the app runs as a phone app on a Mac, else the
// phone and tablet screen. `model` is the room's view model; `close` asks the presenter to take
// the screen away.
Item {
    id: root

    property QtObject model: null
    // The room's id, for presenters that have no model yet: the screen then shows an empty room
    // and its Back button closes it.
    property string roomId
    property bool runsOnMac: TradeRoomLayout.isPhoneAppOnMac()

    signal close()

    Loader {
        anchors.fill: parent
        sourceComponent: root.runsOnMac ? macVariant : phoneVariant
    }

    Component {
        id: phoneVariant
        TradingRoomViewIOS {
            model: root.model
            onClose: root.close()
        }
    }
    Component {
        id: macVariant
        TradingRoomViewMac {
            model: root.model
            onClose: root.close()
        }
    }
}
