import QtQuick
import Ostrel.Ui
import QtQuick.Shapes as S

// A rounded rectangle with continuous corners, filled with a colour or a gradient, optionally
// stroked (centred on the outline, with a colour or a gradient) and casting stacked shadows.
// Gradients of this kit (UnitLinearGradient, UnitRadialGradient) are sized to
// the rectangle; Shapes' own gradients work in its pixel coordinates.
//   shadows: [{color: Qt.rgba(0, 0, 0, 0.45), radius: 22, x: 0, y: 12}, ...]
Item {
    id: root

    property real radius: 0
    property color color: "transparent"
    property S.ShapeGradient fillGradient: null
    property color strokeColor: "transparent"
    property S.ShapeGradient strokeGradient: null
    property real strokeWidth: 0
    property var shadows: []

    readonly property bool stroked: strokeWidth > 0
                                    && (strokeGradient !== null || strokeColor.a > 0)
    readonly property real outset: outline.outset

    ContinuousOutline {
        id: outline

        width: root.width
        height: root.height
        radius: root.radius
        strokeWidth: root.stroked ? root.strokeWidth : 0
    }

    Binding {
        target: root.fillGradient
        property: "size"
        value: outline.size
        when: root.fillGradient !== null && root.fillGradient.size !== undefined
    }
    Binding {
        target: root.strokeGradient
        property: "size"
        value: outline.size
        when: root.strokeGradient !== null && root.strokeGradient.size !== undefined
    }

    Repeater {
        model: root.shadows
        delegate: ShadowLayer {
            required property var modelData
            x: -root.outset
            y: -root.outset
            width: root.width + 2 * root.outset
            height: root.height + 2 * root.outset
            source: shape
            shadow: modelData
        }
    }

    S.Shape {
        id: shape

        anchors.fill: parent
        // Shapes are drawn without antialiasing unless multisampled.
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true
        // No layer.sourceRect of the stroke's bounds: Qt 6.4 draws such a layer squeezed into the
        // item's own box, which drew a stroked rectangle shrunk by its outset.

        S.ShapePath {
            strokeColor: "transparent"
            strokeWidth: -1
            // A gradient is drawn only over a fill colour that is not transparent.
            fillColor: root.fillGradient ? "white" : root.color
            fillGradient: root.fillGradient
            PathSvg { path: outline.path }
        }
        S.ShapePath {
            strokeColor: "transparent"
            strokeWidth: -1
            fillRule: S.ShapePath.OddEvenFill
            fillColor: !root.stroked ? "transparent" : root.strokeGradient ? "white"
                                                                            : root.strokeColor
            fillGradient: root.stroked ? root.strokeGradient : null
            PathSvg { path: outline.strokePath }
        }
    }
}
