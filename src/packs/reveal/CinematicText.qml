import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// The reveal's text style over any content: the palette's colour (the content's texts bind to
// `foreground`) and a thin drop shadow in its shadow colour. Fonts and sizes stay the caller's.
Shadowed {
    id: root

    property color foreground: "white"
    property color shadow: "black"

    shadows: [{color: root.shadow, radius: 1.2, x: 0, y: 1}]
}
