import QtQuick
import Ostrel.Ui

// The dark glass panel behind the daily reward sheet's cards: the ultra-thin material over
// `backdrop`, under black 55 % and a faint outline, casting a soft shadow.
Item {
    id: root

    property real cornerRadius: 22
    property Item backdrop: null

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: Qt.rgba(0, 0, 0, 0.55)
        shadows: [{color: Qt.rgba(0, 0, 0, 0.36), radius: 18, x: 0, y: 10}]
    }
    MaterialBackground {
        anchors.fill: parent
        thickness: MaterialBackground.UltraThin
        backdrop: root.backdrop
        radius: root.cornerRadius
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: Qt.rgba(0, 0, 0, 0.55)
        strokeColor: Qt.rgba(1, 1, 1, 0.11)
        strokeWidth: 1
    }
}
