import QtQuick
import Ostrel.Ui

// An action menu opened under its button, with symbols, a disabled and a destructive action.
Rectangle {
    color: "#0b1020"

    Capsule {
        id: button
        x: 120
        y: 120
        width: 150
        height: 40
        color: Qt.rgba(1, 1, 1, 0.12)
        Row {
            anchors.centerIn: parent
            spacing: 6
            Text { text: "Sort"; color: "white"; font: AppFont.font(15, AppFont.Bold) }
            SymbolIcon { systemName: "arrow.up.arrow.down"; size: 16; color: "white" }
        }
    }

    ActionMenu {
        id: menu
        actions: [{ text: "Rating", systemName: "star.fill" },
                  { text: "Newest", systemName: "clock" },
                  { text: "Name", systemName: "list.bullet", enabled: false },
                  { text: "Delete Team", systemName: "trash", role: "destructive" }]
    }

    Component.onCompleted: menu.show(button)
}
