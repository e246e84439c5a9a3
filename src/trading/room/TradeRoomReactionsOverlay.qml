import QtQuick
import Ostrel.Ui
import Ostrel.Trading

// The layer over the whole room where each reaction floats up from its sender's anchor and fades
// out. `events` is the room's list of {id, side ("you" or "partner"), emoji, timestampMs},
// oldest first; each id is one bubble. It takes no touches.
Item {
    id: root

    property var events: []
    property point youAnchor: Qt.point(0, 0)
    property point partnerAnchor: Qt.point(0, 0)

    enabled: false
}
