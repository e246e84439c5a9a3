import QtQuick
import Ostrel.Ui

// The indeterminate progress indicator: twelve spokes turning, fading towards the tail.
Item {
    id: root

    property color color: "white"
    property real size: 20
    property bool running: visible

    implicitWidth: size
    implicitHeight: size

    Item {
        id: wheel
        anchors.fill: parent

        Repeater {
            model: 12
            delegate: Rectangle {
                required property int index
                x: (root.size - width) / 2
                y: 0
                width: Math.max(2, root.size * 0.09)
                height: root.size * 0.28
                radius: width / 2
                color: root.color
                opacity: 1 - index / 14
                transform: Rotation {
                    origin.x: width / 2
                    origin.y: root.size / 2
                    angle: -index * 30
                }
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.running && !Motion.reduceMotion
        }
    }
}
