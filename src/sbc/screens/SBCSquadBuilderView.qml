import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.Cards

// The builder of one SBC squad over the squad backdrop: header with the squad's rewards, the
// stat chips, the pitch or the slot grid, the controls, the card picker, the requirement sheet
// and the toast.
Item {
    id: root

    required property QtObject model
    readonly property bool tablet: width >= 700
    readonly property color accent: model.accent
    readonly property real topPadding: tablet ? WindowMetrics.safeAreaTop + 14 : 36
    readonly property real bottomPadding: tablet ? WindowMetrics.safeAreaBottom + 6 : 10
    readonly property real availableHeight: Math.max(height - topPadding - bottomPadding, 560)

    Component.onCompleted: model.appear()

    SBCMySquadBackdrop {
        objectName: "builderBackdrop"
        anchors.fill: parent
        accent: root.accent
    }

    ColumnLayout {
        width: root.tablet ? Math.min(parent.width - 44, 820) : parent.width - 28
        x: (parent.width - width) / 2
        y: root.topPadding
        height: root.tablet ? Math.min(parent.height - root.topPadding - root.bottomPadding,
                                       root.availableHeight)
                            : parent.height - root.topPadding - root.bottomPadding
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
                SymbolIcon {
                    anchors.centerIn: parent
                    systemName: "chevron.left"
                    size: 18
                    color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.model.close()
                }
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Text {
                    objectName: "builderSquadName"
                    Layout.fillWidth: true
                    text: root.model.squadName
                    textFormat: Text.PlainText
                    color: "white"
                    font: AppFont.font(root.tablet ? 22 : 20, AppFont.Heavy)
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: (root.tablet ? 22 : 20) * 0.72
                    elide: Text.ElideRight
                }
                Text {
                    Layout.fillWidth: true
                    text: root.model.setName
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.64)
                    font: AppFont.font(11, AppFont.Semibold)
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
            SBCRewardSummary {
                objectName: "builderRewards"
                Layout.alignment: Qt.AlignVCenter
                rewards: root.model.rewards
            }
        }

        Row {
            id: chipRow
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: root.model.chips
                delegate: SBCBuilderStatChip {
                    required property var modelData
                    required property int index
                    objectName: "builderChip" + index
                    width: (chipRow.width - 2 * chipRow.spacing) / 3
                    height: implicitHeight
                    title: modelData.title
                    value: modelData.value
                    icon: modelData.icon
                    accent: modelData.accent
                    isPad: root.tablet
                }
            }
        }

        Item {
            id: squadArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Fixed on a tablet, unless the window is too short for the controls below it.
            Layout.maximumHeight: root.tablet ? Math.max(root.availableHeight - 218, 420)
                                              : Number.POSITIVE_INFINITY

            ProgressSpinner {
                objectName: "builderLoading"
                anchors.centerIn: parent
                visible: root.model.isLoading
                size: 28
                scale: 1.15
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
                    textFormat: Text.PlainText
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

            ContinuousRectangle {
                objectName: "builderGrid"
                visible: !root.model.isLoading && !root.model.hasError && !root.model.usesPitchLayout
                anchors.fill: parent
                radius: 28
                color: Qt.rgba(0, 0, 0, 0.22)
                strokeColor: Qt.rgba(1, 1, 1, 0.08)
                strokeWidth: 1
                ContinuousRectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    radius: 27
                    strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16)
                    strokeWidth: 1
                }
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 18
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            text: root.model.texts.challengeSlots
                            textFormat: Text.PlainText
                            color: "white"
                            font: AppFont.font(18, AppFont.Heavy)
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            text: root.model.texts.tapToReplace
                            textFormat: Text.PlainText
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
                        readonly property real columnSpacing: 14
                        readonly property real tileWidth: (width - (columns - 1) * columnSpacing) / columns
                        readonly property real tileHeight: root.tablet ? 136 : 128
                        cellWidth: Math.floor(width / columns)
                        cellHeight: tileHeight + 12
                        model: root.model.slots
                        delegate: Item {
                            required property var modelData
                            width: slotGrid.cellWidth
                            height: slotGrid.cellHeight
                            SBCSlotTile {
                                objectName: "builderSlotTile" + parent.modelData.index
                                // Columns 14 apart, edge to edge across the grid.
                                readonly property int column: parent.modelData.index % slotGrid.columns
                                x: column * (slotGrid.tileWidth + slotGrid.columnSpacing - slotGrid.cellWidth)
                                width: slotGrid.tileWidth
                                height: slotGrid.tileHeight
                                slot: parent.modelData
                                tablet: root.tablet
                                onTapped: index => root.model.tapSlot(index)
                            }
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: controls.implicitHeight + 2 * (root.tablet ? 8 : 10)

            SBCBuilderPanelFinish {
                anchors.fill: parent
                accent: root.accent
                radius: root.tablet ? 26 : 24
            }

            ColumnLayout {
                id: controls
                anchors.fill: parent
                anchors.margins: root.tablet ? 8 : 10
                spacing: root.tablet ? 8 : 10

                RowLayout {
                    spacing: 10
                    Layout.fillWidth: true
                    SBCSecondaryButtonStyle {
                        objectName: "autoButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        systemName: "slider.horizontal.3"
                        text: root.model.isAutoBuilding ? root.model.texts.building
                                                        : root.model.texts.auto
                        accent: root.accent
                        isPad: root.tablet
                        enabled: root.model.canAutoBuild
                        opacity: enabled ? 1 : 0.5
                        onClicked: root.model.startAutoBuild()
                    }
                    SBCSecondaryButtonStyle {
                        objectName: "resetButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        systemName: "arrow.counterclockwise"
                        text: root.model.texts.reset
                        accent: root.accent
                        isPad: root.tablet
                        enabled: root.model.canReset
                        opacity: enabled ? 1 : 0.5
                        onClicked: root.model.resetDraft()
                    }
                }
                Row {
                    id: finishRow
                    spacing: 10
                    Layout.fillWidth: true
                    readonly property real halfWidth: (width - spacing) / 2
                    SBCConditionsButtonLabel {
                        objectName: "conditionsButton"
                        width: completeButton.visible ? finishRow.halfWidth : finishRow.width
                        completed: root.model.passingCount
                        total: root.model.requirementCount
                        accent: root.accent
                        isPad: root.tablet
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.model.showRequirementsSheet = true
                        }
                    }
                    SBCCompleteButtonLabel {
                        id: completeButton
                        objectName: "completeButton"
                        // Comes in and goes with a scale from 0.96 and a fade.
                        property real shown: root.model.allRequirementsMet ? 1 : 0
                        Behavior on shown {
                            enabled: !Motion.reduceMotion
                            Timed { curve: Timed.EaseOut; seconds: 0.18 }
                        }
                        width: finishRow.halfWidth
                        visible: shown > 0
                        opacity: shown * (root.model.canSubmit ? 1 : 0.6)
                        scale: 0.96 + 0.04 * shown
                        isSubmitting: root.model.isSubmitting
                        accent: root.accent
                        isPad: root.tablet
                        MouseArea {
                            anchors.fill: parent
                            enabled: root.model.canSubmit
                            onClicked: root.model.submitSquad()
                        }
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
        ScreenLoader {
            id: tabletPickerLoader
            anchors.fill: parent
            screenModel: root.tablet && root.model ? root.model.pickerViewModel : null
            sourceComponent: SBCCardPickerView {
                model: tabletPickerLoader.held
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
        ScreenLoader {
            id: phonePickerLoader
            anchors.fill: parent
            screenModel: !root.tablet && root.model ? root.model.pickerViewModel : null
            sourceComponent: SBCCardPickerView {
                model: phonePickerLoader.held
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
                textFormat: Text.PlainText
                color: "white"
                font: AppFont.font(17, AppFont.Bold)
            }
            Text {
                objectName: "requirementsDone"
                anchors.left: parent.left
                anchors.leftMargin: 16
                y: 14
                text: root.model.texts.done
                textFormat: Text.PlainText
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
                        model: root.model.requirementRowModel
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
                                        textFormat: Text.PlainText
                                        color: "white"
                                        font: AppFont.font(16, AppFont.Heavy)
                                    }
                                    Text {
                                        width: parent.width
                                        wrapMode: Text.Wrap
                                        visible: modelData.detail !== ""
                                        text: modelData.detail
                                        textFormat: Text.PlainText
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
