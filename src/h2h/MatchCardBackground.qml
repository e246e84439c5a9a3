import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The match screen's card background: a diagonal panel gradient with a faint white ring.
ContinuousRectangle {
    radius: 24
    strokeColor: Qt.rgba(1, 1, 1, 0.10)
    strokeWidth: 1
    fillGradient: UnitLinearGradient {
        startPoint: Qt.point(0, 0)
        endPoint: Qt.point(1, 1)
        GradientStop {
            position: 0
            color: Qt.rgba(MatchStyle.panelLight.r, MatchStyle.panelLight.g,
                           MatchStyle.panelLight.b, 0.90)
        }
        GradientStop {
            position: 1
            color: Qt.rgba(MatchStyle.panelDark.r, MatchStyle.panelDark.g,
                           MatchStyle.panelDark.b, 0.94)
        }
    }
}
