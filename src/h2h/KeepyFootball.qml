import QtQuick
import Ostrel.Ui

// The keepy-uppy ball, drawn in whatever square it is given: a lit white sphere with the
// football symbol and a faint rim.
Item {
    id: root

    ContinuousRectangle {
        anchors.fill: parent
        radius: Math.min(width, height) / 2
        fillGradient: UnitRadialGradient {
            center: Qt.point(0, 0)
            startRadius: 2
            endRadius: 46
            GradientStop { position: 0; color: "white" }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.94) }
            GradientStop { position: 1; color: Qt.rgba(0.78, 0.80, 0.76, 1) }
        }
    }
    SymbolIcon {
        anchors.centerIn: parent
        systemName: "soccerball"
        size: 34
        color: Qt.rgba(0, 0, 0, 0.82)
    }
    Rectangle {
        anchors.fill: parent
        radius: Math.min(width, height) / 2
        color: "transparent"
        border.color: Qt.rgba(0, 0, 0, 0.16)
        border.width: 1
    }
}
