import QtQuick
import Ostrel.Ui

// The text style over a walkout clip: content in the palette's foreground (set by the content)
// casting a shadow of radius 1.2 one point down and a tighter one at 0.6 of its opacity.
Shadowed {
    property color shadowColor: "black"

    shadows: [{color: shadowColor, radius: 1.2, x: 0, y: 1},
              {color: Qt.rgba(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * 0.6),
               radius: 0.6, x: 0, y: 0}]
}
