import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Trading

// The badge picker over TradingBadgePickerViewModel, a page of the sheet's navigation stack:
// the current badge with "Clear Badge", the flag grid and the custom badge field.
NavigationPage {
    id: root

    property TradingBadgePickerViewModel model: null
    readonly property color rowBackground: "#1c1c1e"
    readonly property color secondary: Qt.rgba(0.92, 0.92, 0.96, 0.6)

    title: "Badge"
    barBackgroundColor: "black"
    leadingItem: Component {
        C.AbstractButton {
            objectName: "badgeCloseButton"
            implicitWidth: closeLabel.implicitWidth
            implicitHeight: 44
            onClicked: if (root.model) root.model.close()
            contentItem: Text {
                id: closeLabel
                text: "Close"
                verticalAlignment: Text.AlignVCenter
                color: "#0a84ff"
                font.pixelSize: 17
            }
        }
    }

    Component.onCompleted: if (model) model.appear()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Flickable {
        anchors.fill: parent
        contentHeight: sections.implicitHeight + 40
        clip: true

        Column {
            id: sections
            x: 16
            y: 20
            width: parent.width - 32
            spacing: 24

            // The current badge.
            ContinuousRectangle {
                width: parent.width
                height: 88
                radius: 10
                color: root.rowBackground
                Column {
                    anchors.fill: parent
                    Item {
                        width: parent.width
                        height: 44
                        Text {
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Current"
                            color: "white"
                            font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Semibold)
                        }
                        Text {
                            objectName: "currentBadge"
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.model ? root.model.currentBadgeText : ""
                            textFormat: Text.PlainText
                            color: "white"
                            font: AppFont.styled(AppFont.Title3, 20)
                        }
                    }
                    Rectangle { x: 16; width: parent.width - 16; height: 0.5; color: Qt.rgba(1, 1, 1, 0.12) }
                    C.AbstractButton {
                        objectName: "clearBadgeButton"
                        width: parent.width
                        height: 43.5
                        enabled: root.model && root.model.canClearBadge
                        onClicked: root.model.clearBadge()
                        contentItem: Text {
                            leftPadding: 16
                            text: "Clear Badge"
                            verticalAlignment: Text.AlignVCenter
                            color: parent.enabled ? "#ff453a" : Qt.rgba(1, 1, 1, 0.3)
                            font.pixelSize: 17
                        }
                    }
                }
            }

            // The flag grid.
            Column {
                width: parent.width
                spacing: 8
                Text {
                    x: 16
                    text: "PICK A FLAG"
                    color: root.secondary
                    font.pixelSize: 13
                }
                ContinuousRectangle {
                    width: parent.width
                    height: grid.implicitHeight + 12 + 24
                    radius: 10
                    color: root.rowBackground
                    Grid {
                        id: grid
                        readonly property int cellsPerRow: Math.max(1, Math.floor((width + 12) / (56 + 12)))
                        readonly property real cellWidth: Math.min(80, (width - (cellsPerRow - 1) * 12) / cellsPerRow)
                        x: 16
                        y: 18
                        width: parent.width - 32
                        columns: cellsPerRow
                        columnSpacing: 12
                        rowSpacing: 12
                        Repeater {
                            model: root.model ? root.model.commonFlags : []
                            delegate: C.AbstractButton {
                                required property string modelData
                                required property int index
                                objectName: "flag_" + index
                                width: grid.cellWidth
                                height: 44
                                onClicked: root.model.pickFlag(modelData)
                                background: ContinuousRectangle {
                                    radius: 14
                                    color: Qt.rgba(0.92, 0.92, 0.96, 0.6 * 0.12)
                                }
                                contentItem: Text {
                                    text: modelData
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    font: AppFont.styled(AppFont.Title2, 22)
                                }
                            }
                        }
                    }
                }
            }

            // The custom badge.
            Column {
                width: parent.width
                spacing: 8
                Text {
                    x: 16
                    text: "CUSTOM"
                    color: root.secondary
                    font.pixelSize: 13
                }
                ContinuousRectangle {
                    width: parent.width
                    height: 88
                    radius: 10
                    color: root.rowBackground
                    Column {
                        anchors.fill: parent
                        C.TextField {
                            id: customField
                            objectName: "customBadgeField"
                            x: 16
                            width: parent.width - 32
                            height: 44
                            placeholderText: "Paste a flag emoji (e.g. \u{1F1EC}\u{1F1E7})"
                            placeholderTextColor: Qt.rgba(1, 1, 1, 0.3)
                            color: "white"
                            font.pixelSize: 17
                            background: null
                            padding: 0
                            text: root.model ? root.model.custom : ""
                            onTextEdited: root.model.custom = text
                        }
                        Rectangle { x: 16; width: parent.width - 16; height: 0.5; color: Qt.rgba(1, 1, 1, 0.12) }
                        C.AbstractButton {
                            objectName: "saveCustomBadgeButton"
                            width: parent.width
                            height: 43.5
                            enabled: root.model && root.model.canSaveCustomBadge
                            onClicked: root.model.saveCustomBadge()
                            contentItem: Text {
                                leftPadding: 16
                                text: "Save Custom Badge"
                                verticalAlignment: Text.AlignVCenter
                                color: parent.enabled ? "#0a84ff" : Qt.rgba(1, 1, 1, 0.3)
                                font.pixelSize: 17
                            }
                        }
                    }
                }
            }
        }
    }
}
