import QtQuick
import Ostrel.Ui

// A round header button of the match screen: a heavy white symbol on a dark disc with a ring.
Item {
    id: root

    property string systemName
    signal clicked

    implicitWidth: 42
    implicitHeight: 42

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.30)
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
    }
    SymbolIcon {
        anchors.centerIn: parent
        systemName: root.systemName
        size: 14
        font.weight: Font.Black
    }
    TapHandler {
        // Takes the press for itself: with the default passive grab the press went on to what lay
        // beneath the cover too (the hub's back button under the match's close button).
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.clicked()
    }
}
