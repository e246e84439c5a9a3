import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The row of quantity chips sharing the width equally; it reports taps and keeps no selection
// of its own.
Row {
    id: root

    property int selected: 1
    property color accent: "white"
    property var options: [1, 5, 10, 15]
    signal select(int option)

    spacing: 8

    Repeater {
        id: chips
        model: root.options

        C.AbstractButton {
            id: chip
            required property var modelData
            readonly property bool isSelected: root.selected === modelData

            objectName: "openerQuantity_" + modelData
            width: chips.count > 0 ? (root.width - root.spacing * (chips.count - 1)) / chips.count : 0
            height: label.implicitHeight + 16
            Accessible.name: label.text
            onClicked: root.select(modelData)

            background: Capsule {
                color: chip.isSelected ? root.accent : Qt.rgba(1, 1, 1, 0.07)
                strokeColor: chip.isSelected ? Qt.rgba(1, 1, 1, 0.24) : Qt.rgba(1, 1, 1, 0.09)
                strokeWidth: 1
            }
            contentItem: Item {
                Text {
                    textFormat: Text.PlainText
                    id: label
                    anchors.centerIn: parent
                    text: qsTr("x%1").arg(chip.modelData)
                    color: chip.isSelected ? "black" : Qt.rgba(1, 1, 1, 0.74)
                    font: AppFont.font(12, AppFont.Heavy)
                }
            }
        }
    }
}
