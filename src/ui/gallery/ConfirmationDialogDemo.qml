import QtQuick
import Ostrel.Ui

// A confirmation dialog with a title, two actions (one destructive) and a cancel action.
Rectangle {
    color: "#0b1020"

    ConfirmationDialog {
        id: dialog
        title: "Quick sell this card for 1,200 coins?"
        actions: [{ text: "Quick Sell", role: "destructive" }, { text: "List on Market" },
                  { text: "Cancel", role: "cancel" }]
    }

    Component.onCompleted: dialog.open()
}
