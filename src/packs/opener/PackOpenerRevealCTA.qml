import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// The opener's wide open button; `isLoading` only swaps the icon for a spinner, the caller
// disables it through `isDisabled`.
C.AbstractButton {
    id: root

    property string title
    property color accent: "white"
    property bool isLoading: false
    property bool isDisabled: false

    enabled: !isDisabled
    opacity: isDisabled ? 0.52 : 1
    implicitHeight: row.implicitHeight + 30
    Accessible.name: title

    background: Capsule {
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0.83, 1.0, 0.78, 1) }
            GradientStop { position: 1; color: root.accent }
        }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 24)
            spacing: 10

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                ProgressSpinner {
                    anchors.centerIn: parent
                    visible: root.isLoading
                    color: "black"
                    size: 18
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: !root.isLoading
                    systemName: "sparkles"
                    size: 15
                    color: Qt.rgba(0, 0, 0, 0.9)
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, row.parent.width - 52)
                text: root.title
                textFormat: Text.PlainText
                color: Qt.rgba(0, 0, 0, 0.9)
                font: AppFont.font(20, AppFont.Heavy)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
