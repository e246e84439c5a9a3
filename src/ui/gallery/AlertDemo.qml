import QtQuick
import Ostrel.Ui

// An alert with a cancel and a destructive action side by side.
Rectangle {
    color: "#0b1020"

    AlertDialog {
        id: alert
        title: "Delete account?"
        message: "This removes your club, cards and coins. It cannot be undone."
        actions: [{ text: "Cancel", role: "cancel" }, { text: "Delete", role: "destructive" }]
    }

    Component.onCompleted: alert.open()
}
