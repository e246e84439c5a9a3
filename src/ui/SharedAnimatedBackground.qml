import QtQuick
import Ostrel.Ui

// A full-bleed backdrop that cycles through two-colour diagonal gradients, cross-fading from
// each palette to the next. The phase comes from the clock alone, so every instance is in step.
Item {
    id: root

    // Palettes in cycle order, each a list of colours spread evenly over one gradient.
    property var palettes: phase.standardPalettes

    SharedAnimatedBackgroundPhase {
        id: phase
        paletteCount: root.palettes ? root.palettes.length : 0
    }

    Component {
        id: stopComponent
        GradientStop {}
    }

    // One palette from the top-leading to the bottom-trailing corner, its colours evenly spaced.
    component DiagonalGradient: ContinuousRectangle {
        id: shape
        property var colors: []

        anchors.fill: parent
        radius: 0
        fillGradient: UnitLinearGradient {
            id: gradient
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            stops: {
                const list = []
                const count = shape.colors ? shape.colors.length : 0
                for (let i = 0; i < count; ++i) {
                    list.push(stopComponent.createObject(gradient, {
                        position: count === 1 ? 0 : i / (count - 1),
                        color: shape.colors[i]
                    }))
                }
                return list
            }
        }
    }

    DiagonalGradient {
        objectName: "basePalette"
        visible: phase.paletteCount > 0
        colors: phase.paletteCount > 0 ? root.palettes[phase.index] : []
    }
    DiagonalGradient {
        objectName: "nextPalette"
        visible: phase.paletteCount > 0
        opacity: phase.fraction
        colors: phase.paletteCount > 0 ? root.palettes[phase.next] : []
    }
}
