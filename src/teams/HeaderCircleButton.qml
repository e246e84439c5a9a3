import QtQuick
import Ostrel.Ui

// A round header button of the squad screens: a symbol on a filled circle, with an optional rim.
Item {
    id: root

    property string systemName
    property color fill: Qt.rgba(0, 0, 0, 0.44)
    property color symbolColor: "white"
    property color rim: "transparent"
    property real diameter: 44
    property real symbolSize: 20
    property bool busy: false

    signal tapped()

    width: diameter
    height: diameter

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.fill
        border.color: root.rim
        border.width: root.rim.a > 0 ? 1 : 0
    }
    SymbolIcon {
        anchors.centerIn: parent
        visible: !root.busy
        systemName: root.systemName
        size: root.symbolSize
        color: root.symbolColor
    }
    ProgressSpinner {
        anchors.centerIn: parent
        visible: root.busy
        color: "white"
    }
    MouseArea {
        anchors.fill: parent
        enabled: !root.busy
        onClicked: root.tapped()
    }
}
