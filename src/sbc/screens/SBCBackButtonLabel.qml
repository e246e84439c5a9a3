import QtQuick
import Ostrel.Ui

// The back button's face of the SBC list and set screens: a heavy chevron on a thin material
// circle with a faint white outline.
Item {
    id: root

    property Item backdrop: null

    implicitWidth: symbol.size + 20
    implicitHeight: symbol.size + 20

    MaterialBackground {
        anchors.fill: parent
        radius: width / 2
        thickness: MaterialBackground.UltraThin
        backdrop: root.backdrop
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: width / 2
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
    }
    SymbolIcon {
        id: symbol
        anchors.centerIn: parent
        systemName: "chevron.left"
        size: 16
        color: "white"
    }
}
