import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.H2H

// The result over a dimmed screen: "FULL TIME", the final score, the man of the match, the goal
// list and "Done", the only way off the card. A goal list too long for the screen scrolls, so
// the card always fits and "Done" stays in reach.
Item {
    id: root

    required property QtObject model
    property bool isRegular: false
    function pick(regular, compact) { return isRegular ? regular : compact }

    FontMetrics {
        id: goalFont
        font: AppFont.font(12, AppFont.Medium)
    }

    // The dimming layer takes every touch that misses the card.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.70)
        MouseArea { anchors.fill: parent }
    }

    Item {
        id: card
        objectName: "fullTimeCard"
        readonly property real outerMargin: 24
        readonly property real padding: 32
        // Everything of the card but the goal list, with the gaps between the items.
        readonly property real fixedHeight: tag.implicitHeight + scoreRow.implicitHeight
                                            + (motm.visible ? motm.implicitHeight + content.spacing : 0)
                                            + doneButton.implicitHeight + 8
                                            + content.spacing * (goals.visible ? 3 : 2)
        readonly property real maximumHeight: root.height - 2 * outerMargin
        anchors.centerIn: parent
        width: Math.min(root.width - 2 * outerMargin,
                        Math.max(content.implicitWidth, 280) + 2 * padding)
        height: Math.min(fixedHeight + (goals.visible ? goals.implicitHeight : 0),
                         maximumHeight - 2 * padding) + 2 * padding

        MatchCardBackground {
            anchors.fill: parent
            shadows: [{ color: Qt.rgba(0, 0, 0, 0.50), radius: 30, x: 0, y: 0 }]
        }

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: card.padding
            spacing: 20

            MatchTag {
                id: tag
                Layout.alignment: Qt.AlignHCenter
                text: "FULL TIME"
                color: MatchStyle.green
            }
            RowLayout {
                id: scoreRow
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: content.width
                spacing: root.pick(36, 24)
                component TeamScore: ColumnLayout {
                    id: teamScore
                    property string name
                    property string score
                    spacing: 4
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: teamScore.name
                        textFormat: Text.PlainText
                        color: "white"
                        font: AppFont.font(root.pick(20, 16), AppFont.Bold)
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.floor(root.pick(20, 16) * 0.6)
                    }
                    // A server's huge score shrinks, then is cut, within its half of the card.
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: teamScore.score
                        color: "white"
                        font: AppFont.font(root.pick(64, 56), AppFont.Black)
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.floor(root.pick(64, 56) * 0.4)
                    }
                }
                TeamScore {
                    objectName: "finalHome"
                    name: root.model.homeTeamName
                    score: root.model.finalHomeScoreText
                }
                Text {
                    text: "\u2013"
                    color: Qt.rgba(1, 1, 1, 0.3)
                    font: AppFont.font(root.pick(42, 36), AppFont.Bold)
                }
                TeamScore {
                    objectName: "finalAway"
                    name: root.model.awayTeamName
                    score: root.model.finalAwayScoreText
                }
            }
            Item {
                id: motm
                objectName: "manOfTheMatch"
                visible: root.model.manOfTheMatch !== ""
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: content.width
                implicitWidth: motmRow.implicitWidth + 32
                implicitHeight: motmRow.implicitHeight + 16
                Capsule {
                    anchors.fill: parent
                    color: Qt.rgba(MatchStyle.amber.r, MatchStyle.amber.g, MatchStyle.amber.b, 0.12)
                }
                Row {
                    id: motmRow
                    anchors.centerIn: parent
                    spacing: 8
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: "star.fill"
                        size: 17
                        color: MatchStyle.amber
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Man of the Match: " + root.model.manOfTheMatch
                        textFormat: Text.PlainText
                        color: MatchStyle.amber
                        font: AppFont.font(14, AppFont.Bold)
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
            }
            // A list of server length: only the lines in view are made.
            ListView {
                id: goals
                objectName: "goalList"
                readonly property real lineHeight: goalFont.height
                visible: count > 0
                Layout.fillWidth: true
                Layout.leftMargin: 40
                Layout.rightMargin: 40
                implicitHeight: visible ? count * lineHeight + (count - 1) * spacing : 0
                Layout.preferredHeight: Math.max(0, Math.min(implicitHeight,
                    card.maximumHeight - 2 * card.padding - card.fixedHeight))
                model: root.model.goalLines
                spacing: 4
                clip: true
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                delegate: Text {
                    required property var modelData
                    width: goals.width
                    height: goals.lineHeight
                    horizontalAlignment: modelData.isHomeTeam ? Text.AlignLeft : Text.AlignRight
                    text: modelData.text
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font: goalFont.font
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Item {
                id: doneButton
                objectName: "doneButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                implicitWidth: doneRow.implicitWidth + 80
                implicitHeight: doneRow.implicitHeight + 28
                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 18
                    fillGradient: UnitLinearGradient {
                        startPoint: Qt.point(0, 0.5)
                        endPoint: Qt.point(1, 0.5)
                        GradientStop { position: 0; color: MatchStyle.green }
                        GradientStop {
                            position: 1
                            color: Qt.rgba(MatchStyle.green.r, MatchStyle.green.g, MatchStyle.green.b, 0.78)
                        }
                    }
                }
                Row {
                    id: doneRow
                    anchors.centerIn: parent
                    spacing: 8
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Done"
                        color: Qt.rgba(0, 0, 0, 0.82)
                        font: AppFont.font(16, AppFont.Heavy)
                    }
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: "checkmark"
                        size: 12
                        color: Qt.rgba(0, 0, 0, 0.82)
                    }
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root.model.closeMatch()
                }
            }
        }
    }
}
