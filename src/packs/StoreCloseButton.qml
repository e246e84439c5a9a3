import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The floating back button of the store.
C.AbstractButton {
    id: root

    width: 54
    height: 54
    Accessible.name: "Close"

    background: Item {
        ContinuousRectangle {
            anchors.fill: parent
            radius: 27
            color: Qt.rgba(0, 0, 0, 0.62)
            strokeColor: Qt.rgba(1, 1, 1, 0.18)
            strokeWidth: 1
            shadows: [{color: Qt.rgba(0, 0, 0, 0.30), radius: 12, x: 0, y: 8}]
        }
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            systemName: "chevron.left"
            size: 21
            color: "white"
        }
    }
}
