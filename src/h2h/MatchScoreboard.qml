import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.H2H

// The two sides with their ratings and, between them, the score revealed so far; a goal's side
// springs up to 130 % while its flash is on.
Item {
    id: root

    required property QtObject model
    // Off: every change shows at once (pictures of a state).
    property bool animated: true
    property bool isRegular: false
    function pick(regular, compact) { return isRegular ? regular : compact }

    implicitHeight: row.implicitHeight + 2 * pick(18, 14)

    MatchCardBackground {
        anchors.fill: parent
        shadows: [{ color: Qt.rgba(0, 0, 0, 0.30), radius: 18, x: 0, y: 10 }]
    }

    component TeamColumn: ColumnLayout {
        id: column
        property string name
        property color sideColor
        property string ratingText
        property bool trailing: false
        spacing: 5
        Text {
            Layout.fillWidth: true
            text: column.name
            textFormat: Text.PlainText
            color: "white"
            font: AppFont.font(root.pick(17, 13), AppFont.Black)
            horizontalAlignment: column.trailing ? Text.AlignRight : Text.AlignLeft
            maximumLineCount: 1
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.floor(root.pick(17, 13) * 0.56)
        }
        Row {
            Layout.alignment: column.trailing ? Qt.AlignRight : Qt.AlignLeft
            spacing: 6
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 7
                radius: 3.5
                color: column.sideColor
            }
            Text {
                text: column.ratingText
                textFormat: Text.PlainText
                color: MatchStyle.secondaryText
                font: AppFont.styled(AppFont.Caption2, 11, AppFont.Heavy)
            }
        }
    }

    component ScoreNumber: Text {
        property bool flashing: false
        textFormat: Text.PlainText
        color: "white"
        font: AppFont.font(root.pick(54, 42), AppFont.Black)
        scale: flashing ? 1.3 : 1.0
        Behavior on scale {
            enabled: root.animated
            Spring { response: 0.3; dampingFraction: 0.5 }
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: root.pick(24, 12)
        anchors.rightMargin: root.pick(24, 12)
        anchors.topMargin: root.pick(18, 14)
        anchors.bottomMargin: root.pick(18, 14)
        spacing: 0

        TeamColumn {
            objectName: "homeColumn"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            name: root.model.homeTeamName
            sideColor: MatchStyle.blue
            ratingText: root.model.homeRatingText
        }
        Item {
            objectName: "scoreBox"
            implicitWidth: scoreRow.implicitWidth + 2 * root.pick(20, 8)
            implicitHeight: scoreRow.implicitHeight + 2 * root.pick(12, 10)
            ContinuousRectangle {
                anchors.fill: parent
                radius: root.pick(22, 18)
                color: Qt.rgba(0, 0, 0, 0.34)
                strokeColor: Qt.rgba(MatchStyle.green.r, MatchStyle.green.g, MatchStyle.green.b, 0.24)
                strokeWidth: 1
            }
            Row {
                id: scoreRow
                anchors.centerIn: parent
                spacing: root.pick(20, 12)
                ScoreNumber {
                    objectName: "homeScore"
                    text: root.model.displayedHomeScoreText
                    flashing: root.model.scoreFlashHome
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u2013"
                    color: Qt.rgba(1, 1, 1, 0.4)
                    font: AppFont.font(root.pick(36, 28), AppFont.Bold)
                }
                ScoreNumber {
                    objectName: "awayScore"
                    text: root.model.displayedAwayScoreText
                    flashing: root.model.scoreFlashAway
                }
            }
        }
        TeamColumn {
            objectName: "awayColumn"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            name: root.model.awayTeamName
            sideColor: MatchStyle.amber
            ratingText: root.model.awayRatingText
            trailing: true
        }
    }
}
