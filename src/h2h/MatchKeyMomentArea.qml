import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.H2H

// The centre of the match screen: the clock pill, then the key-moment card of the event being
// presented (or the idle card that says whether the match plays), then the commentary line.
Column {
    id: root

    required property QtObject model
    // Off: every change shows at once (pictures of a state).
    property bool animated: true
    property bool isRegular: false
    function pick(regular, compact) { return isRegular ? regular : compact }
    readonly property var shown: model.showingEvent

    spacing: 10

    Item {
        objectName: "matchClockPill"
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: clockRow.implicitWidth + 28
        implicitHeight: clockRow.implicitHeight + 18
        width: implicitWidth
        height: implicitHeight
        Capsule {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.30)
            strokeColor: Qt.rgba(1, 1, 1, 0.10)
            strokeWidth: 1
        }
        Row {
            id: clockRow
            anchors.centerIn: parent
            spacing: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "MATCH CLOCK"
                color: MatchStyle.secondaryText
                font: AppFont.styled(AppFont.Caption2, 11, AppFont.Heavy)
                Component.onCompleted: font.letterSpacing = 1.5
            }
            Text {
                textFormat: Text.PlainText
                objectName: "matchClockText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.clockText
                color: "white"
                font: AppFont.font(20, AppFont.Black)
                Component.onCompleted: font.features = { "tnum": 1 }
            }
            MatchTag {
                objectName: "keyMomentTag"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.model.dramaticSlowMo
                text: "KEY MOMENT"
                color: MatchStyle.amber
            }
        }
    }

    Item {
        id: cardSlot
        width: root.width
        height: root.shown ? keyCard.height : idleCard.height

        Item {
            id: keyCard
            objectName: "keyMomentCard"
            visible: !!root.shown
            readonly property color accent: root.shown ? root.shown.accentColor : "white"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(root.pick(520, 350), cardSlot.width - 2 * root.pick(0, 12))
            height: keyContent.implicitHeight + 2 * root.pick(22, 18)
            scale: root.model.eventCardScale
            opacity: root.model.eventCardOpacity
            Behavior on scale {
                enabled: root.animated && root.model.eventCardScale > 0.5
                Spring { response: 0.35; dampingFraction: 0.7 }
            }
            Behavior on opacity {
                enabled: root.animated
                Timed { curve: Timed.EaseOut; seconds: 0.5 }
            }

            MatchCardBackground {
                anchors.fill: parent
                shadows: [{ color: Qt.rgba(0, 0, 0, 0.38), radius: 18, x: 0, y: 10 }]
            }
            ContinuousRectangle {
                anchors.fill: parent
                radius: 24
                strokeColor: Qt.rgba(keyCard.accent.r, keyCard.accent.g, keyCard.accent.b, 0.28)
                strokeWidth: 1.4
            }
            ColumnLayout {
                id: keyContent
                anchors.fill: parent
                anchors.margins: root.pick(22, 18)
                spacing: 14
                RowLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    ContinuousRectangle {
                        implicitWidth: 54
                        implicitHeight: 54
                        radius: 18
                        color: Qt.rgba(keyCard.accent.r, keyCard.accent.g, keyCard.accent.b, 0.18)
                        SymbolIcon {
                            anchors.centerIn: parent
                            systemName: root.shown ? root.shown.symbolName : ""
                            size: 22
                            color: keyCard.accent
                        }
                    }
                    ColumnLayout {
                        spacing: 4
                        Layout.fillWidth: true
                        Text {
                            objectName: "keyMomentTitle"
                            Layout.fillWidth: true
                            text: root.shown ? root.shown.title : ""
                            textFormat: Text.PlainText
                            color: "white"
                            font: AppFont.font(root.pick(25, 21), AppFont.Black)
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "keyMomentTeam"
                            Layout.fillWidth: true
                            text: root.shown ? root.shown.teamName : ""
                            textFormat: Text.PlainText
                            color: MatchStyle.secondaryText
                            font: AppFont.styled(AppFont.Caption, 12, AppFont.Heavy)
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                    }
                    MatchTag {
                        text: root.shown ? root.shown.minuteText : ""
                        color: keyCard.accent
                    }
                }
                ColumnLayout {
                    objectName: "keyMomentPlayerLines"
                    visible: !!root.shown && root.shown.playerName !== ""
                    spacing: 4
                    Layout.fillWidth: true
                    Text {
                        objectName: "keyMomentPlayer"
                        Layout.fillWidth: true
                        text: root.shown ? root.shown.playerName : ""
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.94)
                        font: AppFont.font(root.pick(18, 16), AppFont.Heavy)
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.floor(root.pick(18, 16) * 0.75)
                    }
                    Text {
                        objectName: "keyMomentAssist"
                        Layout.fillWidth: true
                        visible: !!root.shown && root.shown.assistPlayerName !== ""
                        text: root.shown ? "Assist: " + root.shown.assistPlayerName : ""
                        textFormat: Text.PlainText
                        color: MatchStyle.secondaryText
                        font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                    }
                }
            }
        }

        Item {
            id: idleCard
            objectName: "idleStatusCard"
            visible: !root.shown
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(root.pick(420, 320), cardSlot.width)
            height: idleContent.implicitHeight + 2 * root.pick(22, 18)
            MatchCardBackground {
                anchors.fill: parent
            }
            Column {
                id: idleContent
                anchors.centerIn: parent
                width: parent.width - 2 * root.pick(22, 18)
                spacing: 8
                // An ended match is not paused: play cannot resume it.
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    systemName: root.model.matchEnded ? "checkmark.circle.fill"
                                : root.model.isPlaying ? "sportscourt.fill" : "pause.fill"
                    size: 24
                    color: root.model.matchEnded || root.model.isPlaying ? MatchStyle.green
                                                                         : MatchStyle.amber
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "idleTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.model.matchEnded ? "Full time"
                          : root.model.isPlaying ? "Match in play" : "Paused"
                    color: "white"
                    font: AppFont.font(root.pick(20, 17), AppFont.Black)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "idleHint"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.model.matchEnded ? "The match has ended."
                          : root.model.isPlaying ? "Key moments will appear here."
                                                 : "Tap play to resume the match."
                    color: MatchStyle.secondaryText
                    font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
                }
            }
        }
    }

    Text {
        objectName: "commentaryLine"
        visible: root.model.commentaryText !== ""
        width: root.width - 40
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.model.commentaryText
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        maximumLineCount: 3
        elide: Text.ElideRight
        fontSizeMode: Text.VerticalFit
        minimumPixelSize: Math.floor(root.pick(16, 14) * 0.82)
        color: Qt.rgba(1, 1, 1, 0.86)
        font: AppFont.font(root.pick(16, 14), AppFont.Semibold)
        opacity: root.model.commentaryOpacity
        Behavior on opacity {
            enabled: root.animated
            Timed {
                curve: root.model.commentaryOpacity > 0 ? Timed.EaseIn : Timed.EaseOut
                seconds: root.model.commentaryOpacity > 0 ? 0.3 : 0.5
            }
        }
    }
}
