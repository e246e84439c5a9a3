import QtQuick
import Ostrel.Ui

// Content with insertion and removal transitions (fade, scale from 0.96 about the top, move from
// the top edge, scale from 0.8 with a fade): shown on the left, hidden on the right (nothing
// drawn). Tap a square to toggle it in the gallery.
Rectangle {
    color: "#0b1020"

    Column {
        anchors.centerIn: parent
        spacing: 24

        Repeater {
            model: [["fade", true, 1, 0], ["scale 0.96 + fade", true, 0.96, 0],
                    ["move from top", false, 1, Qt.TopEdge], ["scale 0.8 + fade", true, 0.8, 0]]
            delegate: Row {
                id: row

                required property var modelData

                spacing: 24

                Text {
                    textFormat: Text.PlainText
                    width: 140
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData[0]
                    color: "white"
                }
                Repeater {
                    model: [true, false]
                    delegate: Item {
                        id: cell

                        required property bool modelData
                        property bool shown: modelData

                        width: 70
                        height: 70

                        Rectangle {
                            anchors.fill: parent
                            color: "transparent"
                            border.color: Qt.rgba(1, 1, 1, 0.15)
                        }
                        Presence {
                            anchors.fill: parent
                            shown: cell.shown
                            fade: row.modelData[1]
                            scaleFrom: row.modelData[2]
                            scaleOrigin: Item.Top
                            edge: row.modelData[3]
                            ContinuousRectangle { anchors.fill: parent; radius: 16; color: "#0a84ff" }
                        }
                        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: cell.shown = !cell.shown }
                    }
                }
            }
        }
    }
}
