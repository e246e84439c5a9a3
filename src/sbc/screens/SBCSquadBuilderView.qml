import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.Cards

// The builder of one SBC squad: header, chips, the pitch or the slot grid, the controls, the
// card picker, the requirement sheet and the toast.
Rectangle {
    id: root

    required property QtObject model
    readonly property bool tablet: width >= 700
    readonly property color accent: model.accent

    color: "#07080c"
    Component.onCompleted: model.appear()

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: root.tablet ? 22 : 14
        anchors.rightMargin: root.tablet ? 22 : 14
        anchors.topMargin: root.tablet ? 28 : 36
        anchors.bottomMargin: 10
        spacing: root.tablet ? 7 : 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                objectName: "builderBackButton"
                width: 44
                height: 44
                radius: 22
                color: Qt.rgba(0, 0, 0, 0.46)
                border.color: Qt.rgba(1, 1, 1, 0.12)
                // The screen stays until the submission's answer.
                opacity: root.model.isSubmitting ? 0.5 : 1
                SymbolIcon {
                    anchors.centerIn: parent
                    systemName: "chevron.left"
                    size: 18
                    color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !root.model.isSubmitting
                    onClicked: root.model.close()
                }
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: root.model.squadName
                    color: "white"
                    font: AppFont.font(root.tablet ? 22 : 20, AppFont.Heavy)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: (root.tablet ? 22 : 20) * 0.72
                    elide: Text.ElideRight
                }
                Text {
                    text: root.model.setName
                    color: Qt.rgba(1, 1, 1, 0.64)
                    font: AppFont.font(11, AppFont.Semibold)
                }
            }
        }

        Row {
            id: chipRow
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            spacing: 8
            Repeater {
                model: root.model.chips
                delegate: Rectangle {
                    required property var modelData
                    width: (chipRow.width - 2 * chipRow.spacing) / 3
                    height: 48
                    radius: 14
                    color: Qt.rgba(0, 0, 0, 0.45)
                    border.color: Qt.rgba(modelData.accent.r, modelData.accent.g, modelData.accent.b, 0.5)
                    Column {
                        anchors.centerIn: parent
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.title
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font: AppFont.font(10, AppFont.Semibold)
                        }
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 4
                            SymbolIcon {
                                systemName: modelData.icon
                                size: 13
                                color: modelData.accent
                            }
                            Text {
                                text: modelData.value
                                color: modelData.accent
                                font: AppFont.font(15, AppFont.Heavy)
                            }
                        }
                    }
                }
            }
        }

        Item {
            id: squadArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 820
            Layout.alignment: Qt.AlignHCenter

            ProgressSpinner {
                objectName: "builderLoading"
                anchors.centerIn: parent
                visible: root.model.isLoading
                size: 28
            }

            Column {
                objectName: "builderError"
                anchors.centerIn: parent
                width: parent.width
                spacing: 10
                visible: !root.model.isLoading && root.model.hasError
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    systemName: "exclamationmark.triangle.fill"
                    size: 28
                    color: "orange"
                }
                Text {
                    width: parent.width - 48
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.model.errorMessage
                    color: "white"
                    font: AppFont.font(16, AppFont.Semibold)
                }
            }

            // The pitch artwork with the slots over it: all the space on a phone, a centred
            // frame of the artwork's shape (at most 600 wide) on a tablet.
            SBCPitchAssetPanel {
                visible: !root.model.isLoading && !root.model.hasError && root.model.usesPitchLayout
                readonly property real ratio: 1.7768331562167907
                width: root.tablet ? Math.min(parent.width, 600, parent.height / ratio) : parent.width
                height: root.tablet ? Math.min(width * ratio, parent.height) : parent.height
                anchors.centerIn: parent
                accent: root.accent
                isPad: root.tablet
                SBCPitchView {
                    objectName: "builderPitch"
                    anchors.fill: parent
                    slots: root.model.slots
                    layout: root.model
                    accent: root.accent
                    tablet: root.tablet
                    regularWidth: root.tablet
                    onTapSlot: index => root.model.tapSlot(index)
                }
            }

            Rectangle {
                objectName: "builderGrid"
                visible: !root.model.isLoading && !root.model.hasError && !root.model.usesPitchLayout
                anchors.fill: parent
                radius: 28
                color: Qt.rgba(0, 0, 0, 0.22)
                border.color: Qt.rgba(1, 1, 1, 0.08)
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 18
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            text: root.model.texts.challengeSlots
                            color: "white"
                            font: AppFont.font(18, AppFont.Heavy)
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            text: root.model.texts.tapToReplace
                            color: Qt.rgba(1, 1, 1, 0.62)
                            font: AppFont.font(12, AppFont.Semibold)
                        }
                    }
                    GridView {
                        id: slotGrid
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        readonly property int columns: 3
                        cellWidth: Math.min(width / columns, 170)
                        cellHeight: cellWidth * 1.38 + 12
                        model: root.model.slots
                        delegate: Item {
                            required property var modelData
                            width: slotGrid.cellWidth
                            height: slotGrid.cellHeight
                            SBCSlotTile {
                                anchors.fill: parent
                                anchors.leftMargin: 7
                                anchors.rightMargin: 7
                                anchors.bottomMargin: 12
                                slot: parent.modelData
                                tablet: root.tablet
                                onTapped: index => root.model.tapSlot(index)
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.maximumWidth: 820
            Layout.alignment: Qt.AlignHCenter
            implicitHeight: controls.implicitHeight + (root.tablet ? 16 : 20)
            radius: root.tablet ? 26 : 24
            color: Qt.rgba(0, 0, 0, 0.48)
            border.color: Qt.rgba(1, 1, 1, 0.10)

            ColumnLayout {
                id: controls
                anchors.fill: parent
                anchors.margins: root.tablet ? 8 : 10
                spacing: root.tablet ? 8 : 10

                RowLayout {
                    spacing: 10
                    Layout.fillWidth: true
                    SBCButton {
                        objectName: "autoButton"
                        Layout.fillWidth: true
                        symbol: "slider.horizontal.3"
                        label: root.model.isAutoBuilding ? root.model.texts.building
                                                         : root.model.texts.auto
                        accent: root.accent
                        enabled: root.model.canAutoBuild
                        onClicked: root.model.startAutoBuild()
                    }
                    SBCButton {
                        objectName: "resetButton"
                        Layout.fillWidth: true
                        symbol: "arrow.counterclockwise"
                        label: root.model.texts.reset
                        accent: root.accent
                        enabled: root.model.canReset
                        onClicked: root.model.resetDraft()
                    }
                }
                RowLayout {
                    spacing: 10
                    Layout.fillWidth: true
                    SBCButton {
                        objectName: "conditionsButton"
                        Layout.fillWidth: true
                        symbol: "list.bullet"
                        label: root.model.texts.conditions + " " + root.model.passingCount + "/"
                               + root.model.requirementRows.length
                        accent: root.accent
                        onClicked: root.model.showRequirementsSheet = true
                    }
                    SBCButton {
                        objectName: "completeButton"
                        Layout.fillWidth: true
                        visible: root.model.allRequirementsMet
                        symbol: "checkmark.seal.fill"
                        label: root.model.texts.complete
                        accent: "#34C759"
                        enabled: root.model.canSubmit
                        onClicked: root.model.submitSquad()
                    }
                }
            }
        }
    }

    // The picker: a full-screen cover on a tablet, a sheet elsewhere; closing either clears the
    // slot being filled.
    FullScreenCover {
        objectName: "pickerCover"
        visible: root.tablet && !!(root.model && root.model.pickerViewModel)
        Loader {
            anchors.fill: parent
            active: root.tablet && !!(root.model && root.model.pickerViewModel)
            sourceComponent: SBCCardPickerView {
                model: root.model.pickerViewModel
            }
        }
    }

    Sheet {
        objectName: "pickerSheet"
        detents: ["large"]
        backgroundColor: "black"
        visible: !root.tablet && !!(root.model && root.model.pickerViewModel)
        // A window that grows into a tablet moves the picker to the cover; only a dismissal
        // on a phone ends it.
        onClosed: if (!root.tablet) root.model.closePicker()
        Loader {
            anchors.fill: parent
            active: !root.tablet && !!(root.model && root.model.pickerViewModel)
            sourceComponent: SBCCardPickerView {
                model: root.model.pickerViewModel
            }
        }
    }

    Sheet {
        objectName: "requirementsSheet"
        detents: ["large"]
        backgroundColor: "black"
        visible: root.model.showRequirementsSheet
        onClosed: root.model.showRequirementsSheet = false

        Item {
            anchors.fill: parent
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 14
                text: root.model.texts.conditionsTitle
                color: "white"
                font: AppFont.font(17, AppFont.Bold)
            }
            Text {
                objectName: "requirementsDone"
                anchors.left: parent.left
                anchors.leftMargin: 16
                y: 14
                text: root.model.texts.done
                color: root.accent
                font: AppFont.font(17, AppFont.Semibold)
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: root.model.showRequirementsSheet = false
                }
            }
            Flickable {
                anchors.fill: parent
                anchors.topMargin: 48
                contentHeight: rows.implicitHeight + 32
                clip: true
                Column {
                    id: rows
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 14
                    Repeater {
                        model: root.model.requirementRows
                        delegate: Rectangle {
                            required property var modelData
                            width: rows.width
                            height: rowContent.implicitHeight + 28
                            radius: 22
                            color: Qt.rgba(1, 1, 1, 0.06)
                            border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.35)
                            Row {
                                id: rowContent
                                x: 14
                                y: 14
                                spacing: 12
                                SymbolIcon {
                                    y: 2
                                    systemName: modelData.passes ? "checkmark.circle.fill" : "xmark.circle.fill"
                                    size: 18
                                    color: modelData.passes ? "#34C759" : "#FF453A"
                                }
                                Column {
                                    spacing: 4
                                    width: rows.width - 72
                                    Text {
                                        width: parent.width
                                        wrapMode: Text.Wrap
                                        text: modelData.title
                                        color: "white"
                                        font: AppFont.font(16, AppFont.Heavy)
                                    }
                                    Text {
                                        width: parent.width
                                        wrapMode: Text.Wrap
                                        visible: modelData.detail !== ""
                                        text: modelData.detail
                                        color: Qt.rgba(1, 1, 1, 0.7)
                                        font: AppFont.font(12, AppFont.Regular)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Presence {
        id: toastPresence
        objectName: "builderToast"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: WindowMetrics.safeAreaTop + (root.tablet ? 42 : 34)
        width: Math.min(parent.width - 32, 620)
        height: toast.implicitHeight
        shown: root.model.showsToast
        edge: Qt.TopEdge
        response: 0.4
        dampingFraction: 0.9
        hideSeconds: 0.25
        // The text on screen, kept while the card leaves.
        property string shownMessage: root.model.toastMessage
        property string shownStyle: root.model.toastStyle
        Connections {
            target: root.model
            function onToastChanged() {
                if (root.model.showsToast) {
                    toastPresence.shownMessage = root.model.toastMessage
                    toastPresence.shownStyle = root.model.toastStyle
                }
            }
        }
        SBCToastView {
            id: toast
            width: toastPresence.width
            message: toastPresence.shownMessage
            style: toastPresence.shownStyle
        }
    }
}
