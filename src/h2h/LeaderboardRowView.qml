import QtQuick
import Ostrel.Ui

// One row of a board: rank badge, name over detail, score at the right; a faint fill for the
// signed-in user's row.
Item {
    id: root

    // {rank, name, detail, score}
    property var row
    property bool isCurrentUser

    implicitHeight: Math.max(badge.implicitHeight, texts.implicitHeight) + 22

    ContinuousRectangle {
        objectName: "rowFill"
        anchors.fill: parent
        radius: 15
        color: root.isCurrentUser ? Qt.rgba(1, 1, 1, 0.065) : "transparent"
    }
    RankBadge {
        id: badge
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        height: implicitHeight
        rank: root.row ? root.row.rank : 0
        rankText: root.row && root.row.rankText !== undefined ? root.row.rankText : "-"
    }
    Column {
        id: texts
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: score.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            objectName: "rowName"
            width: parent.width
            text: root.row ? root.row.name : ""
            color: "white"
            font: AppFont.font(16, AppFont.Black)
            elide: Text.ElideMiddle
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Text {
            width: parent.width
            text: root.row ? root.row.detail : ""
            color: Qt.rgba(1, 1, 1, 0.56)
            font: AppFont.font(12, AppFont.Bold)
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
    Text {
        id: score
        objectName: "rowScore"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        // At most half the row, shrinking to 70 % before it is cut.
        width: Math.min(implicitWidth, root.width / 2)
        text: root.row ? root.row.score : ""
        color: "white"
        font: AppFont.font(15, AppFont.Black)
        horizontalAlignment: Text.AlignRight
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: font.pointSize * 0.7
        minimumPixelSize: font.pixelSize * 0.7
        maximumLineCount: 1
        textFormat: Text.PlainText
    }
}
