import QtQuick
import Ostrel.Ui

// One section of a legal text: the heading over its body, which is shown as written (blank lines
// and "•" list lines kept) and wraps onto as many lines as it needs.
Column {
    id: root

    property string heading
    property string body

    spacing: 6

    Text {
        width: root.width
        text: root.heading
        color: "white"
        font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
    }
    Text {
        width: root.width
        text: root.body
        color: Qt.rgba(235 / 255, 235 / 255, 245 / 255, 0.6)
        font: AppFont.styled(AppFont.Subheadline, 15)
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
    }
}
