import QtQuick
import Ostrel.Ui

// A capsule track with a glowing fill of `tint` over the share `progress` (clamped to 0...1).
Item {
    id: root

    property real progress: 0
    property color tint: "cyan"
    readonly property real fraction: isNaN(progress) || progress <= 0 ? 0 : Math.min(progress, 1)

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.58)
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
    }
    Capsule {
        objectName: "progressFill"
        visible: width > 0
        width: root.width * root.fraction
        height: root.height
        shadows: [{color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.35), radius: 5, x: 0, y: 0}]
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0.5)
            endPoint: Qt.point(1, 0.5)
            GradientStop { position: 0; color: root.tint }
            GradientStop { position: 1; color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.72) }
        }
    }
}
