import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Packs
import Qt5Compat.GraphicalEffects as GE

// The reveal's call to action: a dark glassy capsule as wide as it is given, 56 points high,
// with a glowing `accent` edge and a sweeping sheen; pressing tightens and brightens the glow
// and shrinks it by 2 %, and it springs back on release.
C.AbstractButton {
    id: root

    property color accent: "cyan"
    // 0 released, 1 pressed, sprung in between.
    property real press: pressed ? 1 : 0

    implicitHeight: 56
    height: 56
    scale: 1 - 0.02 * press

    Behavior on press {
        Spring { response: 0.22; dampingFraction: 0.7 }
    }

    background: Item {
        ContinuousRectangle {
            id: body
            anchors.fill: parent
            radius: height / 2
            strokeColor: Qt.rgba(1, 1, 1, 0.16)
            strokeWidth: 1
            fillGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0)
                endPoint: Qt.point(1, 1)
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.7) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.92) }
            }
            shadows: [{color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.35 + 0.1 * root.press),
                       radius: 22 - 4 * root.press, x: 0, y: 14}]
        }
        Blur {
            anchors.fill: parent
            radius: 10 - 4 * root.press
            opacity: 0.75 + 0.2 * root.press

            Capsule {
                objectName: "ctaEdge"
                width: body.width
                height: body.height
                strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.9)
                strokeWidth: 2
            }
        }
        CinematicSheen {
            anchors.fill: parent
            opacity: 0.9
        }
    }
}
