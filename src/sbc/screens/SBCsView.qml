import QtQuick
import QtQuick.Layouts
import Ostrel.Ui

// The SBC sets; a tapped set opens its squads, a tapped squad its builder.
Rectangle {
    id: root

    required property QtObject model

    color: "#07080c"
    Component.onCompleted: model.appear()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        anchors.topMargin: 36
        spacing: 12

        RowLayout {
            spacing: 10
            Rectangle {
                objectName: "sbcsBackButton"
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
                    onClicked: root.model.close()
                }
            }
            Text {
                text: "SBCs"
                color: "white"
                font: AppFont.font(24, AppFont.Heavy)
            }
        }

        ProgressSpinner {
            Layout.alignment: Qt.AlignHCenter
            visible: root.model.isLoading && root.model.sets.length === 0
        }
        Text {
            Layout.fillWidth: true
            visible: root.model.errorMessage !== "" && root.model.sets.length === 0
            text: root.model.errorMessage
            color: "orange"
            wrapMode: Text.Wrap
            font: AppFont.font(15, AppFont.Semibold)
        }
        Text {
            visible: !root.model.isLoading && root.model.errorMessage === ""
                     && root.model.sets.length === 0
            text: root.model.emptyText
            color: Qt.rgba(1, 1, 1, 0.7)
            font: AppFont.font(15, AppFont.Semibold)
        }

        ListView {
            objectName: "sbcSetList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 10
            clip: true
            model: root.model.sets
            delegate: Rectangle {
                required property var modelData
                objectName: "sbcSet_" + modelData.id
                width: ListView.view.width
                height: 72
                radius: 18
                color: Qt.rgba(modelData.accent.r, modelData.accent.g, modelData.accent.b, 0.22)
                border.color: Qt.rgba(modelData.accent.r, modelData.accent.g, modelData.accent.b, 0.6)
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 16
                    width: parent.width - 32
                    spacing: 3
                    Text {
                        text: modelData.name
                        color: "white"
                        font: AppFont.font(17, AppFont.Heavy)
                    }
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        text: modelData.completedCount + "/" + modelData.squadCount + "  " + modelData.subtitle
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font: AppFont.font(12, AppFont.Semibold)
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.model.selectSet(modelData.id)
                }
            }
        }
    }

    FullScreenCover {
        objectName: "sbcSetCover"
        visible: root.model.selectedSet !== undefined
        SBCSetDetailView {
            anchors.fill: parent
            model: root.model
            set: root.model.selectedSet || null
        }
    }
}
