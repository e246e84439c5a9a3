import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.H2H

// The full-screen replay of one head-to-head match over its model (H2HMatchViewModel): header,
// scoreboard, timeline, key moments and the events feed, the goal flash and the full-time card.
// Coming on screen starts the replay from the kick-off; going away stops it.
Item {
    id: root

    required property QtObject model
    // Off: every change shows at once (pictures of a state).
    property bool animated: true
    readonly property bool isRegular: WindowMetrics.window ? WindowMetrics.isRegularWidth
                                                          : width >= 700
    function pick(regular, compact) { return isRegular ? regular : compact }

    Component.onCompleted: model.startPlayback()
    Component.onDestruction: if (model) model.stopPlaybackTimer()

    H2HGeneratedBackdrop {
        anchors.fill: parent
        imageName: "h2hPlaybackBackdrop"
        accent: MatchStyle.green
    }

    ColumnLayout {
        id: column
        objectName: "matchColumn"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: WindowMetrics.safeAreaTop + root.pick(16, 8)
        anchors.bottomMargin: WindowMetrics.safeAreaBottom + 12
        width: root.isRegular ? Math.min(980, root.width - 2 * 28) : root.width - 2 * 16
        spacing: root.pick(14, 10)

        // Header: close, the status pill midway, play/pause.
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(42, pill.implicitHeight)
            MatchHeaderButton {
                objectName: "closeButton"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                systemName: "xmark"
                onClicked: root.model.closeMatch()
            }
            Item {
                id: pill
                objectName: "statusPill"
                anchors.centerIn: parent
                implicitWidth: pillColumn.implicitWidth + 28
                implicitHeight: pillColumn.implicitHeight + 16
                width: implicitWidth
                height: implicitHeight
                Capsule {
                    anchors.fill: parent
                    color: Qt.rgba(0, 0, 0, 0.32)
                    strokeColor: Qt.rgba(1, 1, 1, 0.10)
                    strokeWidth: 1
                }
                Column {
                    id: pillColumn
                    anchors.centerIn: parent
                    spacing: 2
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 7
                        Rectangle {
                            id: liveDot
                            anchors.verticalCenter: parent.verticalCenter
                            width: 7
                            height: 7
                            radius: 3.5
                            color: root.model.matchEnded ? Qt.rgba(1, 1, 1, 0.48) : "#ff453a"
                            opacity: root.model.dramaticSlowMo ? 1 : 0.68
                            Behavior on opacity {
                                enabled: root.animated
                                Timed { curve: Timed.EaseInOut; seconds: 0.8 }
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "statusLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.model.matchEnded ? "FULL TIME" : "LIVE MATCH"
                            color: root.model.matchEnded ? Qt.rgba(1, 1, 1, 0.72)
                                                         : Qt.rgba(1, 0.271, 0.227, 0.95)
                            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Heavy)
                            Component.onCompleted: font.letterSpacing = 1.6
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Head-to-Head"
                        color: "white"
                        font: AppFont.font(16, AppFont.Black)
                    }
                }
            }
            MatchHeaderButton {
                objectName: "playPauseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                systemName: root.model.isPlaying ? "pause.fill" : "play.fill"
                onClicked: root.model.togglePlayPause()
            }
        }

        MatchScoreboard {
            animated: root.animated
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            model: root.model
            isRegular: root.isRegular
        }

        // The timeline card.
        Item {
            Layout.fillWidth: true
            implicitHeight: timeline.implicitHeight + 24
            ContinuousRectangle {
                anchors.fill: parent
                radius: 18
                color: Qt.rgba(0, 0, 0, 0.30)
                strokeColor: Qt.rgba(1, 1, 1, 0.08)
                strokeWidth: 1
            }
            MatchTimelineBar {
                id: timeline
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: root.pick(18, 14)
                anchors.rightMargin: root.pick(18, 14)
                model: root.model
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 8 }

        MatchKeyMomentArea {
            animated: root.animated
            Layout.fillWidth: true
            model: root.model
            isRegular: root.isRegular
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 8 }

        MatchEventFeed {
            animated: root.animated
            Layout.fillWidth: true
            Layout.preferredHeight: root.pick(260, 180)
            model: root.model
            ContinuousRectangle {
                anchors.fill: parent
                radius: 16
                strokeColor: Qt.rgba(1, 1, 1, 0.09)
                strokeWidth: 1
            }
        }
    }

    // The goal flash lets touches through to the buttons below.
    Rectangle {
        objectName: "goalFlash"
        anchors.fill: parent
        color: "white"
        opacity: root.model.pulseGoal ? 0.30 : 0
        visible: opacity > 0
        Behavior on opacity {
            enabled: root.animated
            Timed {
                curve: Timed.EaseOut
                seconds: root.model.pulseGoal ? 0.15 : 0.4
            }
        }
    }

    // Made when the match ends, not with the screen, and kept while it fades out.
    Loader {
        objectName: "fullTimeOverlay"
        anchors.fill: parent
        active: root.model.showEndCard || opacity > 0
        sourceComponent: MatchFullTimeCard {
            model: root.model
            isRegular: root.isRegular
        }
        visible: opacity > 0
        opacity: root.model.showEndCard ? 1 : 0
        scale: root.model.showEndCard ? 1 : 0.8
        Behavior on opacity {
            enabled: root.animated
            Spring { response: 0.5; dampingFraction: 0.8 }
        }
        Behavior on scale {
            enabled: root.animated
            Spring { response: 0.5; dampingFraction: 0.8 }
        }
    }
}
