import QtQuick
import Ostrel.Ui

// The hub's dark card behind tiles and panels: a black tint, a faint outline and a soft shadow.
ContinuousRectangle {
    property real cornerRadius: 18
    property real fillOpacity: 0.54

    radius: cornerRadius
    color: Qt.rgba(0, 0, 0, fillOpacity)
    strokeColor: Qt.rgba(1, 1, 1, 0.11)
    strokeWidth: 1
    shadows: [{ color: Qt.rgba(0, 0, 0, 0.28), radius: 14, x: 0, y: 8 }]
}
