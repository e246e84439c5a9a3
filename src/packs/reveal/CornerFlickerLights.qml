import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// Two light discs of `color` at the top corners, flickering every 0.5 s; drawn as one layer.
Item {
    id: root

    property color color: "cyan"
    property real swing: 0

    layer.enabled: true

    SequentialAnimation on swing {
        loops: Animation.Infinite
        running: root.visible
        Timed { to: 1; seconds: 0.5 }
        Timed { to: 0; seconds: 0.5 }
    }

    Repeater {
        model: [40, root.width - 40]
        delegate: Rectangle {
            required property real modelData
            objectName: "cornerLight"
            x: modelData - 50
            y: -10
            width: 100
            height: 100
            radius: 50
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.35 + 0.5 * root.swing)
        }
    }
}
