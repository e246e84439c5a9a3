import QtQuick
import Ostrel.Ui

// The trading screens' warning toast; its users place it and decide how long it stays.
Item {
    id: root

    property string message
    readonly property real cardWidth: Math.min(420, width - 36)

    implicitWidth: 420 + 36
    implicitHeight: card.height

    ContinuousRectangle {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.cardWidth, row.implicitWidth + 28)
        height: Math.max(row.implicitHeight, 18) + 22
        radius: 16
        color: Qt.rgba(0, 0, 0, 0.86)
        strokeColor: Qt.rgba(1, 1, 1, 0.16)
        strokeWidth: 1
        shadows: [{ color: Qt.rgba(0, 0, 0, 0.35), radius: 18, x: 0, y: 10 }]

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 10
            SymbolIcon {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                systemName: "exclamationmark.triangle.fill"
                size: 15
                color: Qt.rgba(1, 0.78, 0.34, 1)
            }
            Text {
                objectName: "toastText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.cardWidth - 28 - icon.width - 10)
                text: root.message
                color: "white"
                font: AppFont.font(14, AppFont.Semibold)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
    }
}
