import QtQuick
import Ostrel.Ui

// The back of a card in an empty fan slot: a dark gradient, a gold frame and the linework.
Item {
    id: root

    property color accent: "cyan"
    readonly property color gold: Qt.rgba(0.86, 0.66, 0.30, 1)

    ContinuousRectangle {
        anchors.fill: parent
        radius: 14
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: "black" }
            GradientStop { position: 1 / 3; color: Qt.rgba(0.08, 0.09, 0.10, 1) }
            GradientStop { position: 2 / 3; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.2) }
            GradientStop { position: 1; color: "black" }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        anchors.margins: 5
        radius: 12
        strokeColor: Qt.rgba(root.gold.r, root.gold.g, root.gold.b, 0.58)
        strokeWidth: 1.1
    }
    MainMenuApprovedLinework {
        anchors.fill: parent
        anchors.margins: 10
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
    }
}
