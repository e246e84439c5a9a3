import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Ostrel.Ui
import Ostrel.Sbc

// The requirements button's face: SBC CONDITIONS with how many rows pass, on the slanted purple
// plate; a green seal once every row passes.
Item {
    id: root

    property int completed: 0
    property int total: 0
    property color accent: "cyan"
    property bool isPad: false
    readonly property var content: SbcViewRules.conditionsLabel(completed, total)
    readonly property bool allMet: content.allMet
    readonly property color mark: allMet ? "green" : Qt.rgba(0.58, 0.24, 1, 1)

    implicitHeight: Math.max(52, row.implicitHeight)

    Shadowed {
        anchors.fill: parent
        shadows: [{color: Qt.rgba(0.5, 0, 0.5, 0.26), radius: 12, x: 0, y: 7}]
        SBCSlantedButtonShape {
            width: root.width
            height: root.height
            slant: root.isPad ? 24 : 18
            strokeColor: Qt.rgba(0.6, 0.5, 1, 0.8)
            strokeWidth: 1.4
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: root.width
                y2: root.height
                GradientStop { position: 0; color: Qt.rgba(0.58, 0.08, 0.95, 0.96) }
                GradientStop { position: 0.5; color: Qt.rgba(0.24, 0.02, 0.48, 0.96) }
                GradientStop { position: 1; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.82) }
            }
        }
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: root.isPad ? 25 : 20
        anchors.rightMargin: root.isPad ? 25 : 20
        spacing: root.isPad ? 12 : 9

        SymbolIcon {
            objectName: "conditionsSymbol"
            Layout.preferredWidth: root.isPad ? 24 : 20
            systemName: root.allMet ? "checkmark.seal.fill" : "list.bullet.clipboard.fill"
            size: root.isPad ? 19 : 16
            color: root.mark
        }
        Column {
            spacing: -1
            Text {
                text: SbcViewRules.texts.conditionsTop
                textFormat: Text.PlainText
                color: "white"
                font: AppFont.font(root.isPad ? 18 : 15, AppFont.Heavy)
                maximumLineCount: 1
            }
            Text {
                text: SbcViewRules.texts.conditionsBottom
                textFormat: Text.PlainText
                color: "white"
                font: AppFont.font(root.isPad ? 12 : 10, AppFont.Heavy)
                maximumLineCount: 1
            }
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "conditionsCount"
            text: root.content.countText
            textFormat: Text.PlainText
            color: root.allMet ? "green" : Qt.rgba(1, 1, 1, 0.86)
            font: AppFont.font(root.isPad ? 14 : 12, AppFont.Heavy)
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: (root.isPad ? 14 : 12) * 0.7
        }
    }
}
