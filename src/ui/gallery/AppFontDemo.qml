import QtQuick
import Ostrel.Ui

// appFont: every weight (the lighter ones take the condensed medium face, semibold and heavier
// the bold face), a text style at two text-size settings, and colour emoji.
Rectangle {
    color: "black"

    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 6

        Repeater {
            model: [["ultraLight", AppFont.UltraLight], ["thin", AppFont.Thin],
                    ["light", AppFont.Light], ["regular", AppFont.Regular],
                    ["medium", AppFont.Medium], ["semibold", AppFont.Semibold],
                    ["bold", AppFont.Bold], ["heavy", AppFont.Heavy], ["black", AppFont.Black]]
            delegate: Text {
                textFormat: Text.PlainText
                required property var modelData
                text: "appFont(22, " + modelData[0] + ") 1234 Mbappé"
                color: "white"
                font: AppFont.font(22, modelData[1])
            }
        }

        Item { width: 1; height: 8 }
        Text { text: "15 pt, no text style"; color: "white"; font: AppFont.font(15) }
        Text { text: "Sizes 10.5, 12, 34"; color: "white"; font: AppFont.font(10.5) }
        Text { text: "Rating 91"; color: "#e8b04b"; font: AppFont.font(34, AppFont.Heavy) }

        Item { width: 1; height: 8 }
        Text { text: "Body style at the default text size"; color: "white"
            font: AppFont.styled(AppFont.Body, 17) }

        Item { width: 1; height: 8 }
        Text { text: "Flags and reactions"; color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 13 }
        Text { text: "🇧🇷 🇫🇷 🇩🇪 🇦🇷 🏴󠁧󠁢󠁥󠁮󠁧󠁿 🇪🇸"; font.pixelSize: 30 }
        Text { text: "👍 🔥 😂 😮 ❤️ 🎉 ⚽️"; font.pixelSize: 30 }
    }
}
