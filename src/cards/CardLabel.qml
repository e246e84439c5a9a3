import QtQuick
import Ostrel.Ui

// One text of a card: the app font (regular asked for, so the condensed face) with the weight
// given here applied to the text.
Text {
    id: root

    property real size: 12
    property int weight: Font.Black
    readonly property font baseFont: AppFont.font(size, AppFont.Regular)

    font.family: baseFont.family
    font.pixelSize: Math.max(1, size)
    font.weight: weight
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    maximumLineCount: 1
}
