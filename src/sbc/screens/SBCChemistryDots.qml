import QtQuick
import Ostrel.Ui

// A card's chemistry (clamped to 0...3) as three dots on a dark pill, lit green from the top.
Capsule {
    id: root

    property int chemistry: 0
    readonly property int lit: Math.max(0, Math.min(3, chemistry))

    implicitWidth: 15
    implicitHeight: 41
    color: Qt.rgba(0, 0, 0, 0.5)
    strokeColor: Qt.rgba(1, 1, 1, 0.14)
    strokeWidth: 0.8

    Column {
        anchors.centerIn: parent
        spacing: 4
        Repeater {
            model: 3
            delegate: Rectangle {
                required property int index
                objectName: "chemistryDot" + index
                width: 7
                height: 7
                radius: 3.5
                color: index < root.lit ? "#34C759" : Qt.rgba(1, 1, 1, 0.92)
                border.color: Qt.rgba(0, 0, 0, 0.35)
                border.width: 0.5
            }
        }
    }
}
