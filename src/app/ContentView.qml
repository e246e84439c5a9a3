import QtQuick

// The root view. Until the signed-in and signed-out screens exist it shows the app's name.
Rectangle {
    id: root

    property QtObject managedObjectContext: null
    property QtObject networkMonitor: null

    color: "black"

    Text {
        anchors.centerIn: parent
        text: "Ostrel"
        color: "white"
        font.pixelSize: 34
        font.weight: Font.Bold
    }
}
