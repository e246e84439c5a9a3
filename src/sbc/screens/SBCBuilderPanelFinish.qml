import QtQuick
import Ostrel.Ui

// The finish of the builder's panels, laid behind their content: a dark fill, a faint white
// outline and an accent line inset by one point.
Item {
    id: root

    property color accent: "cyan"
    property real radius: 17

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.radius
        color: Qt.rgba(0, 0, 0, 0.48)
        strokeColor: Qt.rgba(1, 1, 1, 0.10)
        strokeWidth: 1
    }
    ContinuousRectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: Math.max(0, root.radius - 1)
        strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.18)
        strokeWidth: 1
    }
}
