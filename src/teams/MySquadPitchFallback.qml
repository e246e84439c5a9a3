import QtQuick
import Ostrel.Ui

// The drawn stand-by pitch: a dark green gradient, mowing stripes, touchline, centre circle,
// halfway line and an accent glow at the centre.
Item {
    id: root

    property color accent: Qt.rgba(0.22, 0.68, 0.58, 1)

    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitLinearGradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0.12, 0.08, 1) }
            GradientStop { position: 0.5; color: Qt.rgba(0.01, 0.21, 0.13, 1) }
            GradientStop { position: 1; color: Qt.rgba(0, 0.10, 0.08, 1) }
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
        radius: 20
        strokeColor: Qt.rgba(1, 1, 1, 0.16)
        strokeWidth: 1.2
    }
    Rectangle {
        anchors.centerIn: parent
        width: 190
        height: 190
        radius: 95
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.13)
        border.width: 1.2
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
