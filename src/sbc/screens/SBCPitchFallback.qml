import QtQuick
import Ostrel.Ui

// A pitch drawn from shapes: a green gradient, eight mowing stripes, the touchline, the centre
// circle, the halfway line and a glow of the accent.
Item {
    id: root

    property color accent: "cyan"

    clip: true

    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitLinearGradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0.12, 0.08, 1) }
            GradientStop { position: 0.5; color: Qt.rgba(0.01, 0.20, 0.13, 1) }
            GradientStop { position: 1; color: Qt.rgba(0, 0.09, 0.07, 1) }
        }
    }
    Row {
        anchors.fill: parent
        Repeater {
            model: 8
            Rectangle {
                required property int index
                width: root.width / 8
                height: root.height
                color: Qt.rgba(1, 1, 1, index % 2 === 0 ? 0.035 : 0.014)
            }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        anchors.margins: 18
        radius: 18
        strokeColor: Qt.rgba(1, 1, 1, 0.16)
        strokeWidth: 1.2
    }
    ContinuousRectangle {
        objectName: "centreCircle"
        anchors.centerIn: parent
        width: 180
        height: 180
        radius: 90
        strokeColor: Qt.rgba(1, 1, 1, 0.13)
        strokeWidth: 1.2
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: Qt.rgba(1, 1, 1, 0.10)
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitRadialGradient {
            startRadius: 10
            endRadius: 420
            GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.12) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
