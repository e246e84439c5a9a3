import QtQuick
import Ostrel.Ui

// The grabber bar at the top of a sheet.
Rectangle {
    implicitWidth: 36
    implicitHeight: 5
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.3)
}
