import QtQuick
import Ostrel.Ui

// Card texts in the card's palette, with its two shadows: one around the glyphs and a tight
// one at 60 % of the shadow's opacity. Cast once for the whole group of texts.
Shadowed {
    id: root

    required property color shadowColor

    shadows: [
        {color: root.shadowColor, radius: 1.4, x: 0, y: 1},
        {color: Qt.rgba(root.shadowColor.r, root.shadowColor.g, root.shadowColor.b,
                        root.shadowColor.a * 0.6), radius: 0.5, x: 0, y: 0}
    ]
}
