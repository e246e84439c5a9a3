import QtQuick
import Ostrel.Ui

// How many of a swap's required extras the user holds: a dark capsule track and a fill tinted
// `tint` fading to 0.72, `progress` (clamped to 0...1, not-a-number empty) of the width.
Item {
    id: root

    property real progress: 0
    property color tint: "#34c759"
    readonly property real fillFraction: isNaN(progress) ? 0 : Math.max(0, Math.min(1, progress))

    implicitHeight: 6

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.58)
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
    }
    Capsule {
        objectName: "progressFill"
        visible: width > 0
        width: root.width * root.fillFraction
        height: root.height
        color: root.tint
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0.5)
            endPoint: Qt.point(1, 0.5)
            GradientStop { position: 0; color: root.tint }
            GradientStop { position: 1; color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.72) }
        }
    }
}
