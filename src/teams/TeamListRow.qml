import QtQuick
import Ostrel.Ui

// A saved squad in the team list: its formation badge, name and "n/11 Players  •  formation"
// subtitle. A tap opens it; a long press (or right click) asks for its context menu.
Item {
    id: root

    // A `teams` row of the list's model: {id, name, formation, subtitle, filledCount}.
    required property var team
    readonly property color green: "#30d158"

    signal tapped()
    signal contextMenuRequested()

    implicitHeight: 56 + 28

    ContinuousRectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.08)
        strokeColor: Qt.rgba(1, 1, 1, 0.10)
        strokeWidth: 1
    }
    Row {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 14

        ContinuousRectangle {
            width: 56
            height: 56
            radius: 14
            color: Qt.rgba(0.188, 0.82, 0.345, 0.2)
            Text {
                anchors.centerIn: parent
                text: root.team.formation
                color: root.green
                font: AppFont.font(12, AppFont.Bold)
                textFormat: Text.PlainText
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 56 - 14 - 14 - 16
            spacing: 4
            Text {
                objectName: "teamRowName"
                width: parent.width
                text: root.team.name
                color: "white"
                font: AppFont.font(16, AppFont.Bold)
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Text {
                objectName: "teamRowSubtitle"
                width: parent.width
                text: root.team.subtitle
                color: Qt.rgba(1, 1, 1, 0.5)
                font: AppFont.font(13, AppFont.Regular)
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            systemName: "chevron.right"
            size: 16
            color: Qt.rgba(1, 1, 1, 0.4)
        }
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => mouse.button === Qt.RightButton ? root.contextMenuRequested()
                                                            : root.tapped()
        onPressAndHold: root.contextMenuRequested()
    }
}
