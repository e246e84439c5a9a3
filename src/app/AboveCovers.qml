import QtQuick
import QtQuick.Controls as C

// A layer over every pop-up of its window (covers, sheets, dialogs), for what the root view shows
// above every screen. It takes no presses and no focus itself; only its children can.
Item {
    parent: C.Overlay.overlay
    anchors.fill: parent
    z: 1000
}
