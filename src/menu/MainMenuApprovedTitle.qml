import QtQuick

// The title of a hero panel or tile: up to two lines that wrap before they shrink (down to
// `minimumPixelSize`), and exactly as high as the lines it draws, so a one-line title takes one
// line of the layout.
Item {
    id: root

    property alias text: label.text
    property alias font: label.font
    property alias color: label.color
    property alias minimumPixelSize: label.minimumPixelSize

    implicitWidth: label.implicitWidth
    implicitHeight: label.paintedHeight

    Text {
        id: label
        objectName: "titleLabel"
        width: root.width
        // The room of two full-size lines; the text fits itself into it.
        height: 2 * metrics.height
        textFormat: Text.PlainText
        maximumLineCount: 2
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
    }
    FontMetrics {
        id: metrics
        font: label.font
    }
}
