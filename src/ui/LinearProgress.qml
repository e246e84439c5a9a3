import QtQuick
import Ostrel.Ui

// A determinate progress bar: a capsule track filled from the leading end to `value` (0...1).
Item {
    id: root

    property real value: 0
    property color tint: "#0a84ff"
    property color trackColor: Qt.rgba(1, 1, 1, 0.15)

    readonly property real clampedValue: Math.max(0, Math.min(1, value))

    implicitWidth: 200
    implicitHeight: 4

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.trackColor
    }
    Rectangle {
        width: root.width * root.clampedValue
        height: parent.height
        radius: height / 2
        color: root.tint
    }
}
