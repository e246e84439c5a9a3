import QtQuick
import Ostrel.Ui

// Screen and multiply blending, composed the way the arena backdrop layers them: a dark
// gradient under black, an accent glow blended with screen, a vertical shade with multiply.
// Beside it the same glow without blending for comparison.
Rectangle {
    color: "black"

    readonly property color accent: "#ff375f"

    Item {
        id: base
        width: parent.width
        height: parent.height * 0.6

        ContinuousRectangle {
            anchors.fill: parent
            fillGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0); endPoint: Qt.point(1, 1)
                GradientStop { position: 0; color: "black" }
                GradientStop { position: 0.5; color: Qt.rgba(0.02, 0.07, 0.10, 1) }
                GradientStop { position: 1; color: Qt.rgba(0.05, 0.02, 0.10, 1) }
            }
        }
        Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.45) }
    }

    BlendLayer {
        id: lit
        anchors.fill: base
        base: base
        mode: "screen"

        ContinuousRectangle {
            anchors.fill: parent
            fillGradient: UnitRadialGradient {
                center: Qt.point(0.25, 0.2)
                startRadius: 20
                endRadius: 0.85 * Math.max(lit.width, lit.height)
                GradientStop { position: 0; color: Qt.rgba(1, 0.22, 0.37, 0.55) }
                GradientStop { position: 0.5; color: Qt.rgba(1, 0.22, 0.37, 0.15) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0) }
            }
        }
    }

    BlendLayer {
        anchors.fill: base
        base: lit
        mode: "multiply"

        ContinuousRectangle {
            anchors.fill: parent
            fillGradient: UnitLinearGradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.65) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.15) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.75) }
            }
        }
    }

    // The base of both swatches; the blend layers take it off the screen.
    Item {
        id: swatchBase
        width: 160; height: 120
        Rectangle { anchors.fill: parent; color: "#2050a0" }
    }

    Row {
        y: parent.height * 0.62
        x: 20
        spacing: 20

        Column {
            spacing: 6
            Text { text: "screen"; color: "white" }
            BlendLayer {
                width: 160; height: 120
                base: swatchBase
                mode: "screen"
                Capsule { anchors.centerIn: parent; width: 120; height: 60; color: "#c04020" }
            }
        }
        Column {
            spacing: 6
            Text { text: "multiply"; color: "white" }
            BlendLayer {
                width: 160; height: 120
                base: swatchBase
                mode: "multiply"
                Capsule { anchors.centerIn: parent; width: 120; height: 60; color: "#f0c040" }
            }
        }
    }
}
