import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The placeholder card of the tokens tab.
ArenaPanel {
    id: root

    accent: "cyan"
    cornerRadius: 22
    implicitHeight: column.implicitHeight + 36

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 10
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            systemName: "sparkles"
            size: 22
            color: "cyan"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "TOKENS"
            color: "white"
            font: AppFont.font(14, AppFont.Heavy)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Coming soon."
            color: Qt.rgba(1, 1, 1, 0.75)
            font: AppFont.font(12, AppFont.Semibold)
        }
    }
}
