import QtQuick
import Ostrel.Ui

// Stands for the head-to-head lobby until it is built: the stadium, a back button and the title.
Item {
    id: root

    signal closeRequested()

    GamesBackgroundView { anchors.fill: parent }

    HeaderBack {
        x: 16
        y: WindowMetrics.safeAreaTop + 12
    }
    Text {
        anchors.centerIn: parent
        text: qsTr("Head to Head")
        textFormat: Text.PlainText
        color: "white"
        font: AppFont.font(28, AppFont.Black)
    }

    component HeaderBack: Rectangle {
        objectName: "h2hStandInBack"
        width: 44
        height: 44
        radius: 22
        color: Qt.rgba(1, 1, 1, 0.08)
        border.color: Qt.rgba(1, 1, 1, 0.10)
        SymbolIcon {
            anchors.centerIn: parent
            systemName: "chevron.left"
            size: 16
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.closeRequested()
        }
    }
}
