import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// A 78-point tile of an accent gradient with a symbol in dark ink.
ContinuousRectangle {
    id: root

    property string systemName
    property color accent: "white"

    width: 78
    height: 78
    radius: 24
    fillGradient: UnitLinearGradient {
        startPoint: Qt.point(0, 0)
        endPoint: Qt.point(1, 1)
        GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.88) }
        GradientStop { position: 1; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.46) }
    }

    SymbolIcon {
        anchors.centerIn: parent
        systemName: root.systemName
        size: 28
        color: H2HLobbyPalette.ink
    }
}
