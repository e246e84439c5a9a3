import QtQuick
import Ostrel.Ui

// The colour filter button's face: the palette symbol on a dark circle.
Item {
    implicitWidth: 20 + 20
    implicitHeight: 20 + 20

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.6)
    }
    SymbolIcon {
        anchors.centerIn: parent
        systemName: "paintpalette.fill"
        size: 20
        color: "white"
    }
}
