import QtQuick
import QtQuick.Layouts
import Ostrel.Ui

// The squads of one set, each done or open; a tapped open squad opens its builder.
Rectangle {
    id: root

    required property QtObject model
    required property var set
    readonly property color accent: set ? set.accent : "white"

    color: "#07080c"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        anchors.topMargin: 36
        spacing: 12

        RowLayout {
            spacing: 10
            Rectangle {
                objectName: "sbcSetBackButton"
                width: 44
                height: 44
                radius: 22
                color: Qt.rgba(1, 1, 1, 0.08)
                border.color: Qt.rgba(1, 1, 1, 0.12)
                SymbolIcon {
                    anchors.centerIn: parent
                    systemName: "chevron.left"
                    size: 16
                    color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.model.closeSet()
                }
            }
            Text {
                text: root.set ? root.set.name : ""
                color: "white"
                font: AppFont.font(22, AppFont.Heavy)
            }
        }

        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 10
            clip: true
            model: root.set ? root.set.squads : []
            delegate: Rectangle {
                required property var modelData
                objectName: "sbcSquad_" + modelData.id
                width: ListView.view.width
                height: 64
                radius: 16
                color: Qt.rgba(0, 0, 0, 0.4)
                border.color: modelData.completed ? "#34C759"
                                                  : Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.6)
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 16
                    spacing: 3
                    Text {
                        text: modelData.name
                        color: "white"
                        font: AppFont.font(16, AppFont.Heavy)
                    }
                    Text {
                        text: modelData.rewardText
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font: AppFont.font(12, AppFont.Semibold)
                    }
                }
                Text {
                    objectName: "sbcSquadState_" + modelData.id
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.completed ? "Completed" : ""
                    color: "#34C759"
                    font: AppFont.font(13, AppFont.Heavy)
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !modelData.completed
                    onClicked: root.model.openSquad(modelData.id)
                }
            }
        }
    }

    FullScreenCover {
        objectName: "sbcBuilderCover"
        visible: root.model.builder !== null
        Loader {
            anchors.fill: parent
            active: root.model.builder !== null
            sourceComponent: SBCSquadBuilderView {
                model: root.model.builder
            }
        }
    }
}
