import QtQuick
import Ostrel.Ui

// A dark football about the item's origin (the drawing's centre): a sphere lit from the top
// leading corner, five seams and a dark centre.
Item {
    id: root

    property color accent: "cyan"
    property bool isHero: false

    readonly property real diameter: isHero ? 148 : 88

    ContinuousRectangle {
        objectName: "ballSphere"
        width: root.diameter
        height: root.diameter
        x: -width / 2
        y: -height / 2
        radius: width / 2
        fillGradient: UnitRadialGradient {
            center: Qt.point(0, 0)
            startRadius: 4
            endRadius: root.isHero ? 94 : 56
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.24) }
            GradientStop { position: 0.5; color: Qt.rgba(0.05, 0.06, 0.07, 1) }
            GradientStop { position: 1; color: "black" }
        }
        strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.5)
        strokeWidth: 2
        shadows: [{color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.2), radius: 18, x: 0, y: 0}]
    }
    Repeater {
        model: 5

        Rectangle {
            required property int index
            width: root.diameter * 0.78
            height: 1
            x: -width / 2
            y: -height / 2
            rotation: 36 * index
            color: Qt.rgba(1, 1, 1, 0.13)
        }
    }
    Rectangle {
        width: root.diameter * 0.28
        height: width
        x: -width / 2
        y: -height / 2
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.45)
    }
}
