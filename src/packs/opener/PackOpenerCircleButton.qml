import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The round icon button of the opener's action panel (odds, info).
C.AbstractButton {
    id: root

    property string systemName

    width: 38
    height: 38
    Accessible.name: systemName

    background: ContinuousRectangle {
        radius: 19
        color: Qt.rgba(1, 1, 1, 0.08)
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            systemName: root.systemName
            size: 14
            color: Qt.rgba(1, 1, 1, 0.86)
        }
    }
}
