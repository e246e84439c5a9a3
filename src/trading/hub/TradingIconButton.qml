import QtQuick
import Ostrel.Ui

// A round symbol button of the hub's top bar.
MouseArea {
    id: root

    property string systemName

    implicitWidth: 38
    implicitHeight: 38

    ContinuousRectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.52)
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
    }
    SymbolIcon {
        anchors.centerIn: parent
        systemName: root.systemName
        size: 15
        color: "white"
    }
}
