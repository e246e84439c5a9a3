import QtQuick
import Ostrel.Ui

// The one or two odds lines of the action panel: `lines` is {mode: "color" or "rarity", line1,
// line2}, either line absent; nothing shows without lines.
Item {
    id: root

    property var lines: null
    property real scale: 1

    readonly property bool hasLine1: !!lines && !!lines.line1
    readonly property bool hasLine2: !!lines && !!lines.line2

    visible: hasLine1 || hasLine2
    implicitHeight: visible ? column.implicitHeight : 0

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 2
        Text {
            objectName: "oddsLine1"
            visible: root.hasLine1
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.hasLine1 ? root.lines.line1 : ""
            textFormat: Text.PlainText
            color: root.lines && root.lines.mode === "rarity" ? Qt.rgba(1, 0.8, 0, 0.85)
                                                             : Qt.rgba(1, 1, 1, 0.82)
            font: AppFont.font(Math.max(11 * root.scale, 10), AppFont.Semibold)
        }
        Text {
            objectName: "oddsLine2"
            visible: root.hasLine2
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.hasLine2 ? root.lines.line2 : ""
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.5)
            font: AppFont.font(Math.max(10 * root.scale, 9), AppFont.Medium)
        }
    }
}
