import QtQuick
import Ostrel.Ui

// A sheet of one fixed detent of 240 points that cannot be swiped away.
Rectangle {
    color: "#0b1020"

    Sheet {
        id: sheet
        detents: [240]
        showsDragIndicator: true
        interactiveDismissDisabled: true

        Column {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 12
            Text { text: "Search by username"; color: "white"; font: AppFont.font(20, AppFont.Bold) }
            AppTextField { width: parent.width; placeholderText: "Username" }
        }
    }

    Component.onCompleted: sheet.open()
}
