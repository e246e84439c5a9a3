import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// One archived match: result badge and time, the two teams, rating, chemistry and man of the
// match chips, the score and a replay hint. The whole card opens the replay.
ContinuousRectangle {
    id: root

    property var match: ({})
    property bool compact: true
    function pick(compactValue, regularValue) { return compact ? compactValue : regularValue }
    function colour(value, fallback) {
        if (typeof value === "string")
            return H2HLobbyPalette[value] !== undefined ? H2HLobbyPalette[value] : value;
        return value !== undefined ? value : fallback;
    }

    signal clicked()

    readonly property color resultColor: colour(match.letterColor, Qt.rgba(1, 1, 1, 0.75))
    readonly property string motm: match.motm || ""
    readonly property real padding: pick(12, 16)

    implicitHeight: Math.max(left.implicitHeight, right.implicitHeight) + 2 * padding
    radius: pick(18, 22)
    color: Qt.rgba(H2HLobbyPalette.insetTop.r, H2HLobbyPalette.insetTop.g,
                   H2HLobbyPalette.insetTop.b, 0.88)
    strokeColor: Qt.rgba(1, 1, 1, 0.07)
    strokeWidth: 1
    Accessible.role: Accessible.Button
    Accessible.name: match.title || ""

    Column {
        id: left
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding - right.width - 14
        spacing: 10

        Row {
            spacing: 8
            Capsule {
                objectName: "resultBadge"
                anchors.verticalCenter: parent.verticalCenter
                width: letter.implicitWidth + 20
                height: letter.implicitHeight + 14
                color: Qt.rgba(root.resultColor.r, root.resultColor.g, root.resultColor.b, 0.12)
                strokeColor: Qt.rgba(root.resultColor.r, root.resultColor.g, root.resultColor.b,
                                     0.3)
                strokeWidth: 1
                H2HText {
                    id: letter
                    objectName: "resultLetter"
                    anchors.centerIn: parent
                    text: root.match.letter || "R"
                    color: root.resultColor
                    font: AppFont.tracked(AppFont.styled(AppFont.Caption2, 11, AppFont.Heavy), 1.3)
                }
            }
            H2HText {
                objectName: "matchTime"
                anchors.verticalCenter: parent.verticalCenter
                text: root.match.timeText || ""
                color: H2HLobbyPalette.mutedWhite
                font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
            }
        }
        H2HText {
            objectName: "matchTitle"
            width: parent.width
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            text: root.match.title || ""
            font: AppFont.font(root.pick(18, 20), AppFont.Heavy)
        }
        Flow {
            width: parent.width
            spacing: 8
            H2HDetailChip {
                label: "OVR"
                value: root.match.ovrText || ""
                accent: H2HLobbyPalette.slate
                compact: root.compact
            }
            H2HDetailChip {
                label: "Chem"
                value: root.match.chemText || ""
                accent: H2HLobbyPalette.green
                compact: root.compact
            }
            H2HDetailChip {
                objectName: "motmChip"
                visible: root.motm !== ""
                label: "MOTM"
                value: root.motm
                accent: H2HLobbyPalette.goldLight
                compact: root.compact
            }
        }
    }

    Column {
        id: right
        anchors.right: parent.right
        anchors.rightMargin: root.padding
        y: root.padding
        // A server's huge score shrinks, then is cut, beside the teams, never over them.
        width: Math.min(Math.max(score.implicitWidth, replay.implicitWidth), root.width * 0.36)
        spacing: 10
        H2HText {
            id: score
            objectName: "matchScore"
            width: parent.width
            horizontalAlignment: Text.AlignRight
            minimumScale: 0.5
            text: root.match.scoreText || ""
            color: H2HLobbyPalette.gold
            font: AppFont.font(root.pick(26, 32), AppFont.Black)
        }
        Row {
            id: replay
            anchors.right: parent.right
            spacing: 6
            H2HText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Replay"
                color: Qt.rgba(1, 1, 1, 0.84)
                font: AppFont.styled(AppFont.Caption, 12, AppFont.Heavy)
            }
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                systemName: "play.fill"
                size: 11
                color: Qt.rgba(1, 1, 1, 0.84)
            }
        }
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.clicked()
    }
}
