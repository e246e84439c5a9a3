import QtQuick
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// A system symbol by name ("xmark.circle.fill"), drawn from the bundled icon font and fitted to a
// square of `size` points. An unknown name draws a question mark in a circle. A letter symbol
// ("g.circle.fill") is a filled circle as wide as `size` with the letter cut out of it.
Text {
    id: root

    property string systemName
    property real size: 17
    readonly property string cutOutLetter: Symbols.cutOutLetter(systemName)

    width: size
    height: size
    text: Symbols.glyph(systemName)
    font.family: Symbols.fontFamily
    // The icon font's circle is 20 of its 24 units wide.
    font.pixelSize: Math.max(1, Math.round(cutOutLetter !== "" ? size * 24 / 20 : size))
    color: "white"
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter

    Text {
        id: letter
        anchors.fill: parent
        visible: false
        text: root.cutOutLetter
        color: "white"
        font: AppFont.font(root.size * 0.62, AppFont.Bold)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
    layer.enabled: cutOutLetter !== ""
    layer.effect: GE.OpacityMask {
        invert: true
        maskSource: letter
    }
}
