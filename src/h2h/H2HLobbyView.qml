import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The head-to-head lobby for now: the first saved squad, one quick-match button and the match
// screen over it for the match that comes back.
Item {
    id: root

    required property QtObject model

    H2HGeneratedBackdrop {
        anchors.fill: parent
        imageName: "h2hPlaybackBackdrop"
        accent: MatchStyle.green
    }

    MatchHeaderButton {
        objectName: "lobbyCloseButton"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.topMargin: WindowMetrics.safeAreaTop + 8
        systemName: "xmark"
        onClicked: root.model.close()
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Head-to-Head"
            color: "white"
            font: AppFont.font(28, AppFont.Black)
        }
        Text {
            objectName: "lobbySquad"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.model.activeSquadSummary ? "Squad: " + root.model.activeSquadSummary.name
                                                : "No squad selected"
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: MatchStyle.secondaryText
            font: AppFont.font(15, AppFont.Semibold)
        }
        Item {
            objectName: "quickMatchButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 280)
            height: 54
            opacity: root.model.canFindOpponent ? 1 : 0.5
            ContinuousRectangle {
                anchors.fill: parent
                radius: 18
                color: MatchStyle.green
            }
            Row {
                anchors.centerIn: parent
                spacing: 8
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    systemName: "sportscourt.fill"
                    size: 16
                    color: Qt.rgba(0, 0, 0, 0.82)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Find Opponent"
                    color: Qt.rgba(0, 0, 0, 0.82)
                    font: AppFont.font(17, AppFont.Heavy)
                }
            }
            ProgressSpinner {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                visible: root.model.isSearchingRandom
            }
            TapHandler {
                onTapped: root.model.findOpponent()
            }
        }
        Text {
            objectName: "lobbyError"
            visible: !!root.model.incomingError
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.model.incomingError || ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Qt.rgba(0.72, 0.26, 0.27, 1)
            font: AppFont.font(14, AppFont.Semibold)
        }
    }

    FullScreenCover {
        objectName: "matchCover"
        visible: !!(root.model && root.model.matchViewModel)
        backgroundColor: "black"

        Loader {
            id: matchLoader
            // The last match shown: the cover lets go of it before it goes null.
            property QtObject held: null
            anchors.fill: parent
            active: !!(root.model && root.model.matchViewModel) && held === root.model.matchViewModel
            Binding on held {
                when: !!(root.model && root.model.matchViewModel)
                value: root.model.matchViewModel
                restoreMode: Binding.RestoreNone
            }
            sourceComponent: H2HMatchView {
                model: matchLoader.held
            }
        }
    }
}
