import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.Cards

// The picker of one slot: the owned cards with a copy to spare for the slot's position, a
// search by name or id, the rating sort, and a grid of cards marked ADD or USED.
Rectangle {
    id: root

    required property QtObject model
    readonly property bool regularWidth: WindowMetrics.window ? WindowMetrics.isRegularWidth
                                                              : width >= 700
    readonly property int columns: model.columnCount(regularWidth)

    color: "black"
    Component.onCompleted: model.appear()

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: WindowMetrics.safeAreaTop
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 10
            Item { Layout.fillWidth: true }
            Capsule {
                objectName: "pickerDone"
                implicitWidth: doneText.implicitWidth + 28
                implicitHeight: doneText.implicitHeight + 12
                color: Qt.rgba(1, 1, 1, 0.12)
                Text {
                    textFormat: Text.PlainText
                    id: doneText
                    anchors.centerIn: parent
                    text: root.model.texts.done
                    color: "white"
                    font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.model.close()
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "pickerTitle"
            Layout.alignment: Qt.AlignHCenter
            text: root.model.title
            color: "white"
            font: AppFont.font(28, AppFont.Bold)
        }

        AppTextField {
            objectName: "pickerSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            cornerRadius: 16
            topPadding: 10
            bottomPadding: 10
            leftPadding: 16
            rightPadding: 16
            placeholderText: root.model.texts.searchPlaceholder
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            text: root.model.searchText
            onTextEdited: root.model.searchText = text
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: 10
            Text {
                textFormat: Text.PlainText
                objectName: "pickerShown"
                text: root.model.shownText
                color: Qt.rgba(1, 1, 1, 0.75)
                font: AppFont.styled(AppFont.Caption, 12)
            }
            Item { Layout.fillWidth: true }
            Capsule {
                objectName: "pickerSort"
                implicitWidth: sortText.implicitWidth + 24
                implicitHeight: sortText.implicitHeight + 16
                color: Qt.rgba(1, 1, 1, 0.12)
                Text {
                    textFormat: Text.PlainText
                    id: sortText
                    anchors.centerIn: parent
                    text: root.model.sortLabel
                    color: "white"
                    font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.model.toggleSort()
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                objectName: "pickerLoading"
                visible: root.model.isPreparingCandidates
                anchors.horizontalCenter: parent.horizontalCenter
                y: 24
                spacing: 8
                ProgressSpinner { anchors.horizontalCenter: parent.horizontalCenter }
                Text {
                    textFormat: Text.PlainText
                    text: root.model.texts.loading
                    color: "white"
                    font: AppFont.styled(AppFont.Subheadline, 15)
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "pickerEmpty"
                visible: !root.model.isPreparingCandidates && root.model.isEmpty
                x: 20
                y: 24
                width: parent.width - 40
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.model.texts.empty
                color: Qt.rgba(1, 1, 1, 0.75)
                font: AppFont.styled(AppFont.Subheadline, 15)
            }

            GridView {
                id: grid
                objectName: "pickerGrid"
                visible: !root.model.isPreparingCandidates && !root.model.isEmpty
                anchors.fill: parent
                anchors.leftMargin: 20 - 7
                anchors.rightMargin: 20 - 7
                clip: true
                bottomMargin: 20
                readonly property real cardWidth: width / root.columns - 14
                cellWidth: width / root.columns
                cellHeight: cardWidth / 0.6896551724137931 + 62 + 16
                model: root.model.visibleCandidates
                delegate: Item {
                    id: cell
                    required property var modelData
                    objectName: "pickerRow_" + modelData.id
                    width: grid.cellWidth
                    height: grid.cellHeight
                    opacity: modelData.pickable ? 1 : 0.55

                    Column {
                        x: 7
                        width: grid.cardWidth
                        spacing: 6
                        Item {
                            width: parent.width
                            height: width / 0.6896551724137931
                            SBCCardThumb {
                                anchors.fill: parent
                                cardId: cell.modelData.id
                                radius: 12
                            }
                            Capsule {
                                anchors.top: parent.top
                                anchors.right: parent.right
                                anchors.margins: 6
                                implicitWidth: badge.implicitWidth + 20
                                implicitHeight: badge.implicitHeight + 8
                                color: cell.modelData.pickable ? "#34C759" : "#8E8E93"
                                Text {
                                    textFormat: Text.PlainText
                                    id: badge
                                    anchors.centerIn: parent
                                    text: cell.modelData.badge
                                    color: "black"
                                    font: AppFont.styled(AppFont.Caption2, 11, AppFont.Bold)
                                }
                            }
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: cell.modelData.name
                            textFormat: Text.PlainText
                            color: "white"
                            font: AppFont.styled(AppFont.Caption, 12)
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: cell.modelData.subtitle
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font: AppFont.styled(AppFont.Caption2, 11)
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: cell.modelData.ownedText
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font: AppFont.styled(AppFont.Caption2, 11)
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: cell.modelData.pickable
                        onClicked: root.model.pick(cell.modelData.id)
                    }
                }
            }
        }
    }
}
