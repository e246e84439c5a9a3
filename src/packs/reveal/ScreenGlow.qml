import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// A soft glow in `color` over the whole area: a disc as wide as the longer side, breathing
// between its two settings every 1.4 s.
Item {
    id: root

    property color color: "cyan"
    // 0 at rest, 1 at the height of the pulse.
    property real swing: 0
    readonly property real diameter: Math.max(width, height)

    opacity: 0.7 + 0.3 * swing

    SequentialAnimation on swing {
        loops: Animation.Infinite
        running: root.visible
        Timed { to: 1; seconds: 1.4 }
        Timed { to: 0; seconds: 1.4 }
    }

    ContinuousRectangle {
        objectName: "glowDisc"
        x: (root.width - root.diameter) / 2
        y: (root.height - root.diameter) / 2
        width: root.diameter
        height: root.diameter
        radius: root.diameter / 2
        fillGradient: UnitRadialGradient {
            startRadius: 20
            endRadius: 0.6 * root.diameter
            GradientStop { position: 0; color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.18 + 0.12 * root.swing) }
            GradientStop { position: 0.5; color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.06) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
