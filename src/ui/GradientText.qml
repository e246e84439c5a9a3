import QtQuick
import Ostrel.Ui
import QtQuick.Shapes as S
import Qt5Compat.GraphicalEffects as GE

// Text filled with a gradient over its own box, with optional stacked shadows of its glyphs.
//   GradientText { text: "NEW PLAYERS"; gradient: UnitLinearGradient { GradientStop {...} } }
Item {
    id: root

    property alias text: label.text
    property alias font: label.font
    property alias horizontalAlignment: label.horizontalAlignment
    property alias verticalAlignment: label.verticalAlignment
    property alias elide: label.elide
    property alias wrapMode: label.wrapMode
    property alias maximumLineCount: label.maximumLineCount
    property alias fontSizeMode: label.fontSizeMode
    property alias minimumPointSize: label.minimumPointSize
    property alias minimumPixelSize: label.minimumPixelSize
    property alias lineHeight: label.lineHeight
    property S.ShapeGradient gradient: null
    property var shadows: []

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        anchors.fill: parent
        color: "white"
        textFormat: Text.PlainText
        visible: false
    }

    Repeater {
        model: root.shadows
        delegate: ShadowLayer {
            required property var modelData
            anchors.fill: parent
            source: label
            shadow: modelData
        }
    }

    ContinuousRectangle {
        id: fill
        anchors.fill: parent
        color: "white"
        fillGradient: root.gradient
    }
    EffectSource {
        id: fillTexture
        sourceItem: fill
    }

    GE.OpacityMask {
        anchors.fill: parent
        source: fillTexture
        maskSource: label
    }
}
