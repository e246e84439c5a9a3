import QtQuick
import Ostrel.Ui

// The gallery window: one demo at a time, chosen with the arrows in the bar at the top.
Window {
    id: window

    readonly property var demos: ["Shapes", "Gradients", "Shadows", "BlurMaterial", "Blend",
        "Symbols", "AppFont", "Controls", "Presence", "Toast", "Sheet", "FixedSheet",
        "FullScreenCover", "Navigation", "Alert", "ConfirmationDialog", "Menu"]
    property int current: 0

    width: 390
    height: 844
    visible: true
    color: "black"
    title: "Ostrel UI gallery: " + demos[current]

    Binding {
        target: WindowMetrics
        property: "window"
        value: window
    }

    Loader {
        anchors.fill: parent
        anchors.topMargin: 44
        source: Qt.resolvedUrl(window.demos[window.current] + "Demo.qml")
    }

    Rectangle {
        width: parent.width
        height: 44
        color: "#1c1c1e"

        SymbolIcon {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            systemName: "chevron.left"
            size: 28
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: window.current = (window.current + window.demos.length - 1)
                          % window.demos.length
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: window.demos[window.current]
            color: "white"
            font: AppFont.font(17, AppFont.Bold)
        }
        SymbolIcon {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            systemName: "chevron.right"
            size: 28
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: window.current = (window.current + 1) % window.demos.length }
        }
    }
}
