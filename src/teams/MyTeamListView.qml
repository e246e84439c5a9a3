import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// "My Teams": the saved squads as rows on the arena backdrop, with the new-team sheet, a context
// menu to delete a squad and the team builder as a full-screen cover.
Item {
    id: root

    // The screen's MyTeamListViewModel.
    property QtObject model
    readonly property color green: "#30d158"
    property string menuTeamId

    ArenaBackdrop {
        anchors.fill: parent
        accent: root.green
        baseImageName: "dscBackground"
        baseImageSubdirectory: "appImages"
        baseImageExtensions: ["jpg", "png"]
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: WindowMetrics.safeAreaTop + 10
        anchors.bottomMargin: 12
        spacing: 14

        Item {
            id: header
            width: parent.width
            height: 48
            HeaderCircleButton {
                objectName: "teamListBack"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                systemName: "chevron.left"
                fill: Qt.rgba(0, 0, 0, 0.35)
                onTapped: root.model.close()
            }
            Text {
                anchors.centerIn: parent
                text: root.model.texts.title
                color: "white"
                font: AppFont.font(20, AppFont.Bold)
                textFormat: Text.PlainText
            }
            HeaderCircleButton {
                objectName: "teamListAdd"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                systemName: "plus"
                fill: Qt.rgba(0.188, 0.82, 0.345, 0.5)
                onTapped: root.model.openCreate()
            }
        }

        Item {
            width: parent.width
            height: parent.height - header.height - parent.spacing

            Column {
                objectName: "teamListEmpty"
                anchors.centerIn: parent
                visible: root.model.isEmpty
                spacing: 16
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    systemName: "person.3.fill"
                    size: 48
                    color: Qt.rgba(1, 1, 1, 0.4)
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.texts.emptyTitle
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font: AppFont.font(18, AppFont.Semibold)
                    textFormat: Text.PlainText
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, root.width - 48)
                    text: root.model.texts.emptyMessage
                    color: Qt.rgba(1, 1, 1, 0.4)
                    font: AppFont.font(14, AppFont.Regular)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                }
                Capsule {
                    objectName: "teamListCreateTeam"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: createLabel.implicitWidth + 48
                    height: createLabel.implicitHeight + 24
                    color: root.green
                    Text {
                        id: createLabel
                        anchors.centerIn: parent
                        text: root.model.texts.createTeam
                        color: "black"
                        font: AppFont.font(16, AppFont.Bold)
                        textFormat: Text.PlainText
                    }
                    MouseArea { anchors.fill: parent; onClicked: root.model.openCreate() }
                }
            }

            ListView {
                objectName: "teamListRows"
                anchors.fill: parent
                visible: !root.model.isEmpty
                clip: true
                spacing: 12
                model: root.model.teams
                delegate: TeamListRow {
                    required property var modelData
                    x: 16
                    width: ListView.view.width - 32
                    team: modelData
                    onTapped: root.model.openTeam(modelData.id)
                    onContextMenuRequested: {
                        root.menuTeamId = modelData.id
                        rowMenu.show(this)
                    }
                }
            }
        }
    }

    ActionMenu {
        id: rowMenu
        actions: [{text: root.model.texts.delete, systemName: "trash", role: "destructive"}]
        onTriggered: root.model.deleteTeam(root.menuTeamId)
    }

    CreateTeamSheet {
        objectName: "createTeamSheet"
        model: root.model
        visible: root.model.showCreate
        onClosed: if (root.model.showCreate) root.model.cancelCreate()
    }

    FullScreenCover {
        objectName: "teamBuilderCover"
        visible: root.model.builder !== null

        ScreenLoader {
            id: builderLoader
            anchors.fill: parent
            screenModel: root.model.builder
            sourceComponent: MyTeamBuilderView {
                model: builderLoader.held
            }
        }
    }
}
