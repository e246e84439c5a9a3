import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// A symbol on a filled circle, as the invite rows' small buttons draw it.
C.AbstractButton {
    id: root

    property real diameter: 32
    property string systemName
    property real symbolSize: 12
    property color symbolColor: "white"
    property color fill: Qt.rgba(1, 1, 1, 0.08)

    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    implicitWidth: diameter
    implicitHeight: diameter
    background: Rectangle { radius: root.diameter / 2; color: root.fill }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            systemName: root.systemName
            size: root.symbolSize
            color: root.symbolColor
        }
    }
}
