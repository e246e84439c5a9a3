import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.Cards

// One squad of a set: an accent bar, the name with its done mark or chevron, the cleaned
// subtitle and the reward chips, on a material card whose background dims when disabled.
Item {
    id: root

    // A squad row of the set detail model.
    required property var squad
    property color accent: "white"
    property bool tablet: false
    readonly property bool isCompleted: squad.completed
    readonly property bool isDisabled: squad.disabled
    readonly property color green: "#34C759"

    implicitHeight: Math.max(content.implicitHeight + (tablet ? 36 : 24), tablet ? 126 : 0)

    MaterialBackground {
        anchors.fill: parent
        radius: 14
        opacity: root.isDisabled ? 0.5 : 1
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 14
        strokeColor: root.isCompleted ? Qt.rgba(0.2, 0.78, 0.35, 0.2) : Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: root.tablet ? 18 : 12
        anchors.rightMargin: root.tablet ? 18 : 12
        anchors.topMargin: root.tablet ? 18 : 12
        anchors.bottomMargin: root.tablet ? 18 : 12
        spacing: root.tablet ? 16 : 12

        ContinuousRectangle {
            Layout.preferredWidth: root.tablet ? 6 : 4
            Layout.fillHeight: true
            Layout.topMargin: root.tablet ? 5 : 4
            Layout.bottomMargin: root.tablet ? 5 : 4
            radius: 2
            color: root.isCompleted ? root.green : root.accent
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: root.tablet ? 9 : 6

            RowLayout {
                Layout.fillWidth: true
                spacing: root.tablet ? 10 : 8
                Text {
                    Layout.fillWidth: true
                    text: root.squad.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "white"
                    font: AppFont.font(root.tablet ? 22 : 15, AppFont.Heavy)
                }
                Row {
                    objectName: "squadDone_" + root.squad.id
                    visible: root.isCompleted
                    spacing: 4
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: "checkmark.circle.fill"
                        size: root.tablet ? 16 : 12
                        color: root.green
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "DONE"
                        color: root.green
                        font: AppFont.font(root.tablet ? 13 : 10, AppFont.Heavy)
                    }
                }
                SymbolIcon {
                    visible: !root.isCompleted
                    systemName: "chevron.right"
                    size: root.tablet ? 17 : 12
                    color: Qt.rgba(1, 1, 1, 0.35)
                }
            }
            Text {
                Layout.fillWidth: true
                visible: root.squad.subtitle !== ""
                text: root.squad.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, 0.5)
                font: AppFont.font(root.tablet ? 15 : 11, AppFont.Semibold)
            }
            SBCSquadRewardRow {
                chips: root.squad.rewardChips
                tablet: root.tablet
            }
        }
    }
}
