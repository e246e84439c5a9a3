import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The lobby's card surface: a continuous rounded rectangle with a diagonal dark-green gradient.
ContinuousRectangle {
    fillGradient: UnitLinearGradient {
        startPoint: Qt.point(0, 0)
        endPoint: Qt.point(1, 1)
        GradientStop {
            position: 0
            color: Qt.rgba(H2HLobbyPalette.panelTop.r, H2HLobbyPalette.panelTop.g,
                           H2HLobbyPalette.panelTop.b, 0.9)
        }
        GradientStop {
            position: 1
            color: Qt.rgba(H2HLobbyPalette.panelBottom.r, H2HLobbyPalette.panelBottom.g,
                           H2HLobbyPalette.panelBottom.b, 0.94)
        }
    }
}
