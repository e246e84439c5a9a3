import QtQuick
import Ostrel.Ui

// The back of a pick card: a dark gradient card with a faint outline and a question mark.
ContinuousRectangle {
    id: root

    radius: 10
    fillGradient: UnitLinearGradient {
        startPoint: Qt.point(0, 0)
        endPoint: Qt.point(1, 1)
        GradientStop { position: 0; color: Qt.rgba(0.14, 0.14, 0.22, 1) }
        GradientStop { position: 1; color: Qt.rgba(0.08, 0.08, 0.14, 1) }
    }
    strokeWidth: 1
    strokeGradient: UnitLinearGradient {
        startPoint: Qt.point(0, 0)
        endPoint: Qt.point(1, 1)
        GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.2) }
        GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.05) }
    }

    SymbolIcon {
        anchors.centerIn: parent
        systemName: "questionmark"
        size: Math.max(1, root.width * 0.24)
        color: Qt.rgba(1, 1, 1, 0.2)
    }
}
