import QtQuick
import Ostrel.Ui

// A rank: the gold, silver or bronze trophy for 1 to 3, else a plate with the rank ("-" for
// none).
Item {
    id: root

    property int rank
    // The rank as drawn, shortened whole to fit the plate.
    property string rankText: rank >= 1 ? String(rank) : "-"
    readonly property var trophies: ({
        1: {name: "leaderboard_trophy_gold", glow: 0.10},
        2: {name: "leaderboard_trophy_silver", glow: 0.14},
        3: {name: "leaderboard_trophy_bronze", glow: 0.08},
    })
    readonly property var trophy: trophies[rank]

    implicitWidth: 44
    implicitHeight: 42

    Shadowed {
        objectName: "rankTrophy"
        anchors.centerIn: parent
        width: 40
        height: 40
        visible: root.trophy !== undefined
        shadows: root.trophy ? [{color: Qt.rgba(1, 1, 1, root.trophy.glow), radius: 8, x: 0, y: 3}]
                             : []
        LeaderboardTrophyImage {
            anchors.fill: parent
            imageName: root.trophy ? root.trophy.name : ""
        }
    }
    ContinuousRectangle {
        objectName: "rankPlate"
        anchors.centerIn: parent
        width: 34
        height: 28
        visible: root.trophy === undefined
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.055)
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
        Text {
            objectName: "rankText"
            anchors.centerIn: parent
            // A long rank shrinks inside the plate; the shortened figures all fit.
            width: parent.width - 4
            horizontalAlignment: Text.AlignHCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 7
            text: root.rankText
            color: Qt.rgba(1, 1, 1, 0.68)
            font: AppFont.font(12, AppFont.Black)
            textFormat: Text.PlainText
        }
    }
}
