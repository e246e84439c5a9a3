import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// Content on a frosted arena panel: ultra-thin material, a white and an accent hairline, and a
// black and an accent shadow. Give it the item it floats over as `backdrop`.
Item {
    id: root

    property color accent: "cyan"
    property real cornerRadius: 16
    property Item backdrop: null
    default property alias content: contentItem.data

    implicitWidth: contentItem.childrenRect.width
    implicitHeight: contentItem.childrenRect.height

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: Qt.rgba(0, 0, 0, 0.01)
        shadows: [
            {color: Qt.rgba(0, 0, 0, 0.45), radius: 22, x: 0, y: 12},
            {color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.18), radius: 18, x: 0, y: 10}
        ]
    }
    MaterialBackground {
        anchors.fill: parent
        thickness: MaterialBackground.UltraThin
        backdrop: root.backdrop
        radius: root.cornerRadius
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        strokeColor: Qt.rgba(1, 1, 1, 0.1)
        strokeWidth: 1
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.18)
        strokeWidth: 1
    }
    Item {
        id: contentItem
        anchors.fill: parent
    }
}
