import QtQuick
import Ostrel.Ui

// A spinner over a caption on a dark rounded card, laid over a screen while it waits. Presses on
// the card stay on it, so none reaches the screen beneath.
Item {
    id: root

    property string caption
    property color captionColor: "white"
    property real cardOpacity: 0.75

    width: column.implicitWidth + 32
    height: column.implicitHeight + 32

    MouseArea {
        anchors.fill: parent
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(0, 0, 0, root.cardOpacity)
    }
    Column {
        id: column
        anchors.centerIn: parent
        spacing: 8
        ProgressSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            text: root.caption
            color: root.captionColor
            font: AppFont.styled(AppFont.Body, 17)
            textFormat: Text.PlainText
        }
    }
}
