import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.Packs
import Ostrel.Sbc

// A set in the Packs segment: its name with the pack total, its cleaned subtitle, its odds line
// and a two-column grid of the reward packs it pays.
Item {
    id: root

    // A set row of the list's model ({name, subtitle, packTotalText}).
    property var set: ({})
    property color accent: "cyan"
    // [{packId, count, countText, name, imageURL}]
    property var packs: []
    property string oddsSummary
    property Item backdrop: null

    implicitHeight: column.implicitHeight + 28

    MaterialBackground {
        anchors.fill: parent
        radius: 16
        thickness: MaterialBackground.UltraThin
        backdrop: root.backdrop
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 16
        strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.22)
        strokeWidth: 1
    }
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: root.set.name || ""
                textFormat: Text.PlainText
                color: "white"
                font: AppFont.font(16, AppFont.Heavy)
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Item {
                implicitWidth: tag.implicitWidth + 16
                implicitHeight: tag.implicitHeight + 8
                Capsule {
                    anchors.fill: parent
                    color: Qt.rgba(1, 0.65, 0, 0.15)
                }
                Text {
                    id: tag
                    objectName: "packsTag"
                    anchors.centerIn: parent
                    text: (root.set.packTotalText || "") + SbcViewRules.texts.packsTag
                    textFormat: Text.PlainText
                    color: "orange"
                    font: AppFont.styled(AppFont.Caption, 12, AppFont.Bold)
                }
            }
        }
        Text {
            Layout.fillWidth: true
            visible: text !== ""
            text: root.set.subtitle || ""
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.62)
            font: AppFont.styled(AppFont.Caption, 12, AppFont.Regular)
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            Layout.fillWidth: true
            text: root.oddsSummary
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.82)
            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
            wrapMode: Text.Wrap
        }
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            rowSpacing: 8
            columnSpacing: 8
            Repeater {
                model: root.packs
                delegate: Item {
                    id: cell
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10
                    implicitHeight: 24 + 14
                    ContinuousRectangle {
                        anchors.fill: parent
                        radius: 10
                        color: Qt.rgba(1, 1, 1, 0.08)
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        spacing: 6
                        PackImageView {
                            clip: true
                            Layout.preferredWidth: 24
                            Layout.preferredHeight: 24
                            imagePath: cell.modelData.imageURL
                            contentMode: Image.PreserveAspectFit
                            placeholderSystemName: "shippingbox.fill"
                        }
                        Text {
                            Layout.fillWidth: true
                            text: cell.modelData.name
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.88)
                            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        Text {
                            text: "x" + cell.modelData.countText
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.8)
                            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Bold)
                        }
                    }
                }
            }
        }
    }
}
