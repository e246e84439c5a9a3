import QtQuick
import Ostrel.Ui

// One text of a card: the app font (regular asked for, so the condensed face) with the weight
// given here applied to the text.
Text {
    id: root

    property real size: 12
    property int weight: Font.ExtraBold

    // Whole pixels, so that a label that shrinks to fit steps by pixels.
    font: AppFont.weighted(AppFont.font(Math.max(1, Math.round(size)), AppFont.Regular), weight)
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    maximumLineCount: 1
}
