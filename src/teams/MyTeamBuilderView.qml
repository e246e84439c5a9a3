import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The team builder: the squad on the pitch under a header and three stat pills, the
// "Formation" and check buttons, the formation overlay, the owned card picker and the team
// actions. Every rule and edit is the model's; this file lays them out.
Item {
    id: root

    // The screen's MyTeamBuilderViewModel.
    property QtObject model
    readonly property color builderAccent: Qt.rgba(0.22, 0.68, 0.58, 1)
    readonly property bool isPad: model.isPad
    readonly property var palette: ({green: "#30d158", orange: "#ff9f0a", yellow: "#ffd60a",
                                     white: "#ffffff"})

    function pick(phone, pad) {
        return isPad ? pad : phone
    }
    function accentNamed(name) {
        return palette[name] !== undefined ? palette[name] : palette.white
    }

    Component.onCompleted: model.appear()
    Component.onDestruction: if (model) model.disappear()

    MySquadBackdrop {
        anchors.fill: parent
        accent: root.builderAccent
    }

    Column {
        id: column
        anchors.fill: parent
        anchors.topMargin: WindowMetrics.safeAreaTop + root.pick(8, 10)
        anchors.bottomMargin: root.pick(10, 16)
        spacing: root.pick(10, 14)

        Item {
            id: header
            width: parent.width
            height: root.pick(46, 50) + 2 * root.pick(4, 6)

            Rectangle {
                anchors.fill: parent
                anchors.topMargin: -column.anchors.topMargin
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.86) }
                    GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.54) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.06) }
                }
            }
            HeaderCircleButton {
                objectName: "builderBack"
                anchors.left: parent.left
                anchors.leftMargin: root.pick(14, 24)
                anchors.verticalCenter: parent.verticalCenter
                diameter: root.pick(46, 50)
                symbolSize: root.pick(21, 23)
                systemName: "chevron.left"
                symbolColor: Qt.rgba(1, 1, 1, 0.95)
                rim: Qt.rgba(1, 1, 1, 0.13)
                onTapped: root.model.close()
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: root.pick(14, 24)
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                HeaderCircleButton {
                    objectName: "builderShield"
                    diameter: root.pick(46, 50)
                    symbolSize: root.pick(18, 20)
                    systemName: root.model.shieldIcon
                    symbolColor: root.accentNamed(root.model.ownershipValid ? "green" : "orange")
                    rim: Qt.rgba(1, 1, 1, 0.13)
                    busy: root.model.validatingOwnership
                    onTapped: root.model.startOwnershipValidation()
                }
                HeaderCircleButton {
                    objectName: "builderActions"
                    diameter: root.pick(46, 50)
                    symbolSize: root.pick(18, 20)
                    systemName: "ellipsis"
                    symbolColor: Qt.rgba(1, 1, 1, 0.94)
                    rim: Qt.rgba(1, 1, 1, 0.13)
                    onTapped: root.model.showTeamActions = true
                }
            }
            Text {
                objectName: "builderTeamName"
                anchors.centerIn: parent
                width: Math.min(root.pick(210, 520), implicitWidth)
                height: root.pick(26, 30) * 1.3
                text: root.model.name
                color: "white"
                font: AppFont.font(root.pick(26, 30), AppFont.Heavy)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: root.pick(26, 30) * 0.65
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
            }
        }

        Row {
            id: pills
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, root.isPad ? 760 : parent.width) - 20
            spacing: 8
            readonly property real pillWidth: (width - 16) / 3

            MySquadStatPill {
                objectName: "squadPill"
                width: pills.pillWidth
                title: root.model.texts.squad
                value: root.model.squadValueText
                detail: root.model.ownershipStatusText
                icon: root.model.squadIcon
                accent: root.accentNamed(root.model.squadAccent)
                interactive: true
                onTapped: root.model.startOwnershipValidation()
            }
            MySquadStatPill {
                objectName: "ratingPill"
                width: pills.pillWidth
                title: root.model.texts.rating
                value: String(root.model.averageRating)
                detail: root.model.starsText
                icon: "star.fill"
                accent: root.accentNamed(root.model.ratingAccent)
            }
            MySquadStatPill {
                objectName: "chemPill"
                width: pills.pillWidth
                title: root.model.texts.chem
                value: root.model.chemistryValueText
                detail: root.model.chemistrySummary
                icon: "bolt.fill"
                accent: root.accentNamed(root.model.chemistryAccent)
            }
        }

        Item {
            id: pitchArea
            objectName: "pitchArea"
            x: root.pick(10, 24)
            width: parent.width - 2 * x
            height: column.height - header.height - pills.height - bottomBar.height
                    - 3 * column.spacing
            onWidthChanged: root.model.setPitchArea(width, height)
            onHeightChanged: root.model.setPitchArea(width, height)
            Component.onCompleted: root.model.setPitchArea(width, height)

            ProgressSpinner {
                anchors.centerIn: parent
                visible: root.model.isLoading
                scale: 1.15
                color: "white"
            }

            MySquadPitchPanel {
                id: pitchPanel
                objectName: "pitchPanel"
                anchors.centerIn: parent
                visible: !root.model.isLoading
                width: root.model.pitch.width || 0
                height: root.model.pitch.height || 0
                accent: root.builderAccent
                isPad: root.isPad

                Repeater {
                    model: root.model.slots
                    PitchSlotView {
                        required property var modelData
                        required property int index
                        readonly property var place: (root.model.pitch.slots || [])[index]
                        objectName: "pitchSlot_" + modelData.id
                        slot: modelData
                        accent: root.builderAccent
                        width: root.model.pitch.slotWidth || 0
                        height: root.model.pitch.slotHeight || 0
                        x: (place ? place.x : pitchPanel.width / 2) - width / 2
                        y: (place ? place.y : pitchPanel.height / 2) - height / 2
                        onTapped: root.model.selectSlot(modelData.id)
                    }
                }
            }
        }

        Item {
            id: bottomBar
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, root.isPad ? 760 : parent.width) - 20
            height: buttons.implicitHeight + 24

            ContinuousRectangle {
                anchors.fill: parent
                radius: 26
                color: Qt.rgba(0, 0, 0, 0.72)
                strokeColor: Qt.rgba(1, 1, 1, 0.11)
                strokeWidth: 1
            }
            Row {
                id: buttons
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12
                MySquadSecondaryButton {
                    objectName: "formationButton"
                    width: (buttons.width - 12) / 2
                    height: parent.height
                    accent: root.builderAccent
                    text: root.model.texts.formation
                    systemName: "square.grid.3x3.middle.filled"
                    onClicked: root.model.showFormationPicker = true
                }
                MySquadPrimaryButton {
                    id: checkButton
                    objectName: "checkButton"
                    width: (buttons.width - 12) / 2
                    accent: root.builderAccent
                    enabled: root.model.checkButtonEnabled
                    text: root.model.checkButtonText
                    onClicked: root.model.startOwnershipValidation()
                    contentItem: Item {
                        implicitHeight: checkLabel.implicitHeight
                        Row {
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, parent.width)
                            spacing: 8
                            ProgressSpinner {
                                visible: root.model.validatingOwnership
                                anchors.verticalCenter: parent.verticalCenter
                                color: "white"
                                size: 16
                            }
                            SymbolIcon {
                                visible: !root.model.validatingOwnership
                                anchors.verticalCenter: parent.verticalCenter
                                systemName: root.model.checkButtonIcon
                                size: 16
                                color: "white"
                            }
                            Text {
                                id: checkLabel
                                anchors.verticalCenter: parent.verticalCenter
                                text: checkButton.text
                                font: checkButton.font
                                color: "white"
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 15 * 0.78
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }
        }
    }

    FormationPickerOverlay {
        objectName: "formationOverlay"
        anchors.fill: parent
        visible: opacity > 0
        opacity: root.model.showFormationPicker ? 1 : 0
        scale: root.model.showFormationPicker ? 1 : 0.96
        Behavior on opacity { enabled: !Motion.reduceMotion; Timed { seconds: 0.12; curve: Timed.EaseOut } }
        Behavior on scale { enabled: !Motion.reduceMotion; Timed { seconds: 0.12; curve: Timed.EaseOut } }
        current: root.model.formation
        formationNames: root.model.formationNames
        onSelected: name => root.model.selectFormation(name)
        onCloseRequested: root.model.showFormationPicker = false
    }

    ScreenLoader {
        id: pickerLoader
        objectName: "ownedCardPicker"
        anchors.fill: parent
        screenModel: root.model.picker
        sourceComponent: OwnedCardPickerView {
            model: pickerLoader.held
        }
    }

    ConfirmationDialog {
        objectName: "teamActionsDialog"
        title: root.model.texts.teamActions
        visible: root.model.showTeamActions
        actions: [{text: root.model.texts.clearSquad, role: "destructive"},
                  {text: root.model.texts.deleteTeam, role: "destructive"},
                  {text: root.model.texts.cancel, role: "cancel"}]
        onActionTriggered: index => {
            root.model.showTeamActions = false
            if (index === 0)
                root.model.showClearSquadConfirm = true
            else if (index === 1)
                root.model.showDeleteTeamConfirm = true
        }
        onClosed: root.model.showTeamActions = false
    }
    AlertDialog {
        objectName: "clearSquadAlert"
        title: root.model.texts.clearSquadTitle
        message: root.model.texts.clearSquadMessage
        visible: root.model.showClearSquadConfirm
        actions: [{text: root.model.texts.cancel, role: "cancel"},
                  {text: root.model.texts.clear, role: "destructive"}]
        onActionTriggered: index => {
            root.model.showClearSquadConfirm = false
            if (index === 1)
                root.model.clearSquad()
        }
        onClosed: root.model.showClearSquadConfirm = false
    }
    AlertDialog {
        objectName: "deleteTeamAlert"
        title: root.model.texts.deleteTeamTitle
        message: root.model.texts.deleteTeamMessage
        visible: root.model.showDeleteTeamConfirm
        actions: [{text: root.model.texts.cancel, role: "cancel"},
                  {text: root.model.texts.delete, role: "destructive"}]
        onActionTriggered: index => {
            root.model.showDeleteTeamConfirm = false
            if (index === 1)
                root.model.deleteTeam()
        }
        onClosed: root.model.showDeleteTeamConfirm = false
    }
}
