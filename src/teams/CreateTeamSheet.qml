import QtQuick
import Ostrel.Ui

// The new-team sheet at half height: a name field and a formation wheel, "Cancel" and "Create".
// Its fields are the list model's draft; "Create" does not close the sheet, the list does.
Sheet {
    id: root

    // The team list's model.
    property QtObject model

    detents: ["medium"]
    backgroundColor: Qt.rgba(0.06, 0.06, 0.12, 1)

    Item {
        anchors.fill: parent

        Item {
            id: bar
            width: parent.width
            height: 52
            Text {
                objectName: "createSheetCancel"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.texts.cancel
                color: "#0a84ff"
                font: AppFont.font(17, AppFont.Regular)
                textFormat: Text.PlainText
                MouseArea { anchors.fill: parent; onClicked: root.model.cancelCreate() }
            }
            Text {
                anchors.centerIn: parent
                text: root.model.texts.newTeam
                color: "white"
                font: AppFont.font(17, AppFont.Semibold)
                textFormat: Text.PlainText
            }
            Text {
                objectName: "createSheetCreate"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.texts.create
                color: "#0a84ff"
                font: AppFont.font(17, AppFont.Bold)
                textFormat: Text.PlainText
                MouseArea { anchors.fill: parent; onClicked: root.model.confirmCreate() }
            }
        }

        Column {
            anchors.top: bar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 16
            spacing: 8

            Text {
                text: root.model.texts.teamNameSection.toUpperCase()
                color: Qt.rgba(1, 1, 1, 0.5)
                font: AppFont.font(12, AppFont.Regular)
                textFormat: Text.PlainText
            }
            AppTextField {
                objectName: "createSheetName"
                width: parent.width
                placeholderText: root.model.texts.teamNamePlaceholder
                text: root.model.createName
                onTextEdited: root.model.createName = text
            }
            Item { width: 1; height: 8 }
            Text {
                text: root.model.texts.formationSection.toUpperCase()
                color: Qt.rgba(1, 1, 1, 0.5)
                font: AppFont.font(12, AppFont.Regular)
                textFormat: Text.PlainText
            }
            ContinuousRectangle {
                width: parent.width
                height: 120
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.06)
                WheelPicker {
                    objectName: "createSheetFormation"
                    anchors.fill: parent
                    model: root.model.formationNames
                    value: root.model.createFormation
                    onValueChanged: if (root.model.createFormation !== value)
                                        root.model.createFormation = value
                }
            }
        }
    }
}
