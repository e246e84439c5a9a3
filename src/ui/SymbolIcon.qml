import QtQuick
import Ostrel.Ui

// A system symbol by name ("xmark.circle.fill"), drawn from the bundled icon font and fitted to a
// square of `size` points. An unknown name draws a question mark in a circle.
Text {
    id: root

    property string systemName
    property real size: 17

    width: size
    height: size
    text: Symbols.glyph(systemName)
    font.family: Symbols.fontFamily
    font.pixelSize: Math.max(1, Math.round(size))
    color: "white"
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
