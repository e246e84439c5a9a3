import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// A row's small symbol button on a faint capsule, faded while disabled.
C.AbstractButton {
    id: root

    property string systemName
    property bool isDisabled: false

    enabled: !isDisabled
    opacity: isDisabled ? 0.38 : 1
    implicitWidth: 42
    implicitHeight: 34

    background: Capsule {
        color: Qt.rgba(1, 1, 1, 0.08)
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            systemName: root.systemName
            size: 13
            color: Qt.rgba(1, 1, 1, 0.84)
        }
    }
}
