import QtQuick
import Ostrel.Ui

// An empty slot of the wishlist preview.
ContinuousRectangle {
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.06)
    strokeColor: Qt.rgba(1, 1, 1, 0.1)
    strokeWidth: 1

    SymbolIcon {
        anchors.centerIn: parent
        systemName: "person.crop.rectangle"
        size: 14
        color: Qt.rgba(1, 1, 1, 0.3)
    }
}
