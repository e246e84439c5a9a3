import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The lobby's error banner: a warning triangle in the tint and the message on a faint tint.
ContinuousRectangle {
    id: root

    property string message
    property color tint: H2HLobbyPalette.red

    implicitHeight: row.implicitHeight + 20
    radius: 16
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
    strokeColor: Qt.rgba(tint.r, tint.g, tint.b, 0.2)
    strokeWidth: 1

    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 24
        spacing: 10
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            systemName: "exclamationmark.triangle.fill"
            size: 12
            color: root.tint
        }
        H2HText {
            objectName: "errorMessage"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 22
            wrapMode: Text.WordWrap
            text: root.message
            color: Qt.rgba(1, 1, 1, 0.9)
            font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
        }
    }
}
