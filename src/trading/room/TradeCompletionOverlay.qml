import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Trading

// The full-screen celebration of a completed trade: "YOU SENT" on the left, "YOU RECEIVED" on
// the right, staged on a fixed timeline from the moment it is shown. Entries are
// {kind ("card" or "pack"), id, count}; `packInfo(id)` answers {id, name, imageUrl} or null,
// `playerName(id)` a card's display name. It has no controls.
Item {
    id: root

    property var leftEntries: []
    property var rightEntries: []
    property real leftCoins: 0
    property real rightCoins: 0
    property var packInfo: null
    property var playerName: null
}
