import QtQuick
import Ostrel.Ui

// Segmented pickers, text fields (empty, focused with text, secure), progress indicators and
// the drag indicator.
Rectangle {
    color: "black"

    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14

        Text { text: "Segmented pickers"; color: "white" }
        SegmentedPicker { width: 350; segments: ["Packs", "Players", "Coins"]; currentIndex: 0 }
        SegmentedPicker { width: 350; segments: ["Sent", "Incoming"]; currentIndex: 1 }

        Text { text: "Text fields: placeholder, focused, secure"; color: "white" }
        AppTextField { width: 350; placeholderText: "Email" }
        AppTextField {
            id: focusedField
            width: 350
            text: "kickoff@example.com"
            Component.onCompleted: forceActiveFocus()
        }
        AppTextField { width: 350; secure: true; text: "secret"; placeholderText: "Password" }

        Text { text: "Progress: spinners, bars at 0, 0.4 and 1"; color: "white" }
        Row {
            spacing: 24
            ProgressSpinner { size: 20 }
            ProgressSpinner { size: 37; color: "#8e8e93" }
        }
        LinearProgress { width: 350; value: 0 }
        LinearProgress { width: 350; value: 0.4 }
        LinearProgress { width: 350; value: 1; tint: "#30d158" }

        Text { text: "Drag indicator"; color: "white" }
        DragIndicator {}
    }
}
