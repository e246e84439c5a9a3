import QtQuick
import Ostrel.Ui

// Hands `sourceItem` to an effect and keeps it off the screen. Use it instead of making the
// source invisible: an invisible item leaves the layers inside it (every kit shape has one)
// undrawn, so the effect would see nothing.
ShaderEffectSource {
    hideSource: true
    visible: false
    width: sourceItem ? sourceItem.width : 0
    height: sourceItem ? sourceItem.height : 0
}
