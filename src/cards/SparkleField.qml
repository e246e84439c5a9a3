import QtQuick
import Ostrel.Ui

// Six fixed glints on the toast's backdrop.
Item {
    id: root

    property color cyan: "cyan"
    readonly property color gold: Qt.rgba(0.96, 0.72, 0.28, 1)
    readonly property var points: [
        {x: 0.10, y: 0.24, size: 3.0, opacity: 0.42, gold: true},
        {x: 0.18, y: 0.67, size: 2.0, opacity: 0.34, gold: false},
        {x: 0.29, y: 0.18, size: 2.4, opacity: 0.30, gold: false},
        {x: 0.71, y: 0.20, size: 2.8, opacity: 0.36, gold: true},
        {x: 0.83, y: 0.61, size: 2.2, opacity: 0.33, gold: false},
        {x: 0.91, y: 0.32, size: 3.0, opacity: 0.32, gold: true}
    ]

    Repeater {
        model: root.points
        delegate: Shadowed {
            required property var modelData
            readonly property color tint: modelData.gold ? root.gold : root.cyan
            readonly property color glow: modelData.gold ? Qt.rgba(1, 1, 0, 0.45)
                                                         : Qt.rgba(root.cyan.r, root.cyan.g,
                                                                   root.cyan.b, 0.45)
            x: modelData.x * root.width - modelData.size / 2
            y: modelData.y * root.height - modelData.size / 2
            width: modelData.size
            height: modelData.size
            shadows: [{color: glow, radius: 5, x: 0, y: 0}]
            Rectangle {
                width: modelData.size
                height: modelData.size
                radius: modelData.size / 2
                color: Qt.rgba(tint.r, tint.g, tint.b, modelData.opacity)
            }
        }
    }
}
