import QtQuick
import Ostrel.Ui

// The dark panel behind drawn artwork: a deep gradient, an accent wash and faint linework.
Item {
    id: root

    property color accent: "cyan"

    ContinuousRectangle {
        anchors.fill: parent
        radius: 26
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0.025, 0.032, 0.038, 0.96) }
            GradientStop { position: 0.5; color: Qt.rgba(0.06, 0.08, 0.088, 0.88) }
            GradientStop { position: 1; color: Qt.rgba(0.01, 0.014, 0.018, 0.98) }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 26
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.13) }
            GradientStop { position: 0.5; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0.88, 0.66, 0.28, 0.08) }
        }
    }
    MainMenuApprovedLinework {
        anchors.fill: parent
        anchors.margins: 8
    }
}
