import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui

// A row's main button: symbol and title on a mint capsule, faded while disabled.
C.AbstractButton {
    id: root

    property string title
    property string systemName
    property bool isDisabled: false

    enabled: !isDisabled
    opacity: isDisabled ? 0.42 : 1
    implicitHeight: label.implicitHeight + 20
    Accessible.name: title

    background: Capsule {
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0.82, 1.0, 0.78, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.56, 0.86, 0.62, 1) }
        }
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                systemName: root.systemName
                size: 11
                color: Qt.rgba(0, 0, 0, 0.9)
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                color: Qt.rgba(0, 0, 0, 0.9)
                font: AppFont.font(14, AppFont.Heavy)
            }
        }
    }
}
