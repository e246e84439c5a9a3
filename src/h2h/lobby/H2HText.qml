import QtQuick

// A plain text of the lobby; `minimumScale` below 1 lets one line shrink to that share of its
// size before it is cut.
Text {
    property real minimumScale: 1

    textFormat: Text.PlainText
    color: "white"
    elide: Text.ElideRight
    fontSizeMode: minimumScale < 1 ? Text.HorizontalFit : Text.FixedSize
    minimumPixelSize: Math.max(1, Math.floor(font.pixelSize * minimumScale))
    minimumPointSize: Math.max(1, Math.floor(font.pointSize * minimumScale))
}
