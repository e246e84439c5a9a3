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
        onTapped: root.clicked()
    }
}
