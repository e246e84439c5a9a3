import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The "Packs" row of quantity buttons; it reports taps and keeps no selection of its own.
Row {
    id: root

    property int selected: 1
    property var options: [1, 5, 10, 15]
    signal select(int option)

    spacing: 8

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "Packs"
        color: Qt.rgba(1, 1, 1, 0.72)
        font: AppFont.font(11, AppFont.Heavy)
    }
    Repeater {
        model: root.options

        C.AbstractButton {
            id: option
            required property var modelData
            readonly property bool isSelected: root.selected === modelData

            objectName: "storeQuantity_" + modelData
            width: Math.max(34, label.implicitWidth + 16)
            height: label.implicitHeight + 14
            Accessible.name: label.text
            onClicked: root.select(modelData)

            background: Capsule {
                fillGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0)
                    endPoint: Qt.point(1, 1)
                    GradientStop {
                        position: 0
                        color: option.isSelected ? Qt.rgba(0.82, 1, 0.78, 1) : Qt.rgba(0, 0, 0, 0.56)
                    }
                    GradientStop {
                        position: 1
                        color: option.isSelected ? Qt.rgba(0.54, 0.8, 0.58, 1) : Qt.rgba(0.08, 0.13, 0.16, 0.88)
                    }
                }
                strokeColor: option.isSelected ? Qt.rgba(1, 1, 1, 0.45) : Qt.rgba(1, 1, 1, 0.14)
                strokeWidth: 1
                shadows: option.isSelected ? [{color: Qt.rgba(0.66, 0.88, 0.58, 0.2), radius: 9, x: 0, y: 5}] : []
            }
            contentItem: Item {
                Text {
                    textFormat: Text.PlainText
                    id: label
                    anchors.centerIn: parent
                    text: "x" + option.modelData
                    color: option.isSelected ? Qt.rgba(0, 0, 0, 0.86) : Qt.rgba(1, 1, 1, 0.84)
                    font: AppFont.font(11, AppFont.Heavy)
                }
            }
        }
    }
}
