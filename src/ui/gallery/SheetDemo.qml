import QtQuick
import Ostrel.Ui

// A sheet with a half-height and a full-height detent and the drag indicator, open at its
// half-height detent over a screen.
Rectangle {
    color: "#0b1020"

    Text {
        x: 20
        y: 60
        text: "The screen behind"
        color: "white"
        font: AppFont.font(28, AppFont.Bold)
    }

    Sheet {
        id: sheet
        detents: ["medium", "large"]
        showsDragIndicator: true

        Column {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 12
            Text { text: "Friends & Invites"; color: "white"; font: AppFont.font(20, AppFont.Bold) }
            Text {
                width: parent.width
                text: "Drag between half and full height, swipe down to dismiss."
                color: Qt.rgba(1, 1, 1, 0.7)
                wrapMode: Text.WordWrap
            }
        }
    }

    Component.onCompleted: sheet.open()
}
