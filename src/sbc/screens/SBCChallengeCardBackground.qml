import QtQuick
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// The dark card an SBC set stands on: a deep gradient with an accent wash, a darker trailing
// side, the line pattern and a teal-to-gold outline; a completed set gets a weaker wash and a
// firmer outline.
Item {
    id: root

    property color accent: "cyan"
    property bool completed: false
    property bool isPad: false
    readonly property real radius: isPad ? 26 : 24

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.radius
        shadows: [{color: Qt.rgba(0, 0, 0, 0.42), radius: 18, x: 0, y: 12},
                  {color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.12), radius: 14, x: 0, y: 0}]
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.86) }
            GradientStop { position: 0.5; color: Qt.rgba(0.03, 0.10, 0.10, 0.90) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.94) }
        }
    }
    Item {
        id: clipped
        anchors.fill: parent
        layer.enabled: true
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: clipped.width
                height: clipped.height
                radius: root.radius
                color: "black"
            }
        }
        ContinuousRectangle {
            anchors.fill: parent
            fillGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0)
                endPoint: Qt.point(1, 1)
                GradientStop {
                    position: 0
                    color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, root.completed ? 0.20 : 0.34)
                }
                GradientStop { position: 0.5; color: Qt.rgba(0.03, 0.72, 0.70, 0.12) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            anchors.right: parent.right
            width: root.isPad ? 184 : 142
            height: parent.height
            color: Qt.rgba(0, 0, 0, 0.38)
        }
        SBCCardPattern {
            anchors.fill: parent
            opacity: 0.42
            accent: root.accent
            isPad: root.isPad
        }
    }
    ContinuousRectangle {
        objectName: "cardOutline"
        anchors.fill: parent
        radius: root.radius
        strokeWidth: root.completed ? 1.4 : 1.2
        strokeGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0.05, 0.86, 0.83, 0.88) }
            GradientStop { position: 0.5; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.56) }
            GradientStop { position: 1; color: Qt.rgba(0.78, 0.61, 0.22, 0.36) }
        }
    }
}
