import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The running log of fired events, oldest first: a header with the count and a list whose new
// rows slide in from the bottom while the list scrolls to the newest.
Item {
    id: root

    required property QtObject model
    // Off: every change shows at once (pictures of a state).
    property bool animated: true
    readonly property QtObject events: model.timelineEvents

    clip: true

    ContinuousRectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(0, 0, 0, 0.36)
    }

    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 12
        height: title.implicitHeight
        Text {
            id: title
            text: "MATCH EVENTS"
            color: MatchStyle.secondaryText
            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Heavy)
            Component.onCompleted: font.letterSpacing = 1.6
        }
        Text {
            textFormat: Text.PlainText
            objectName: "eventCount"
            anchors.right: parent.right
            text: root.events.count
            color: MatchStyle.green
            font: AppFont.styled(AppFont.Caption2, 11, AppFont.Black)
        }
    }

    Text {
        objectName: "eventFeedHint"
        visible: root.events.count === 0
        anchors.top: header.bottom
        anchors.topMargin: 8 + 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10 + 14
        anchors.rightMargin: 10 + 14
        text: "Events will appear as the match unfolds."
        color: MatchStyle.secondaryText
        font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
        wrapMode: Text.WordWrap
    }

    ListView {
        id: list
        objectName: "eventFeedList"
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 6
        clip: true
        model: root.events
        boundsBehavior: Flickable.StopAtBounds

        add: Transition {
            enabled: root.animated
            ParallelAnimation {
                Timed { property: "opacity"; from: 0; to: 1; curve: Timed.EaseOut; seconds: 0.3 }
                Timed { property: "y"; from: list.height; curve: Timed.EaseOut; seconds: 0.3 }
            }
        }

        delegate: Item {
            id: row
            required property string minuteText
            required property string symbolName
            required property color accentColor
            required property bool isHomeTeam
            required property string commentary
            required property bool isHighlighted
            width: ListView.view.width
            height: Math.max(rowContent.implicitHeight, 16) + 8

            ContinuousRectangle {
                anchors.fill: parent
                radius: 8
                color: row.isHighlighted
                       ? Qt.rgba(row.accentColor.r, row.accentColor.g, row.accentColor.b, 0.08)
                       : "transparent"
            }
            Row {
                id: rowContent
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 8
                spacing: 10
                readonly property real fixedWidth: 30 + 20 + 6 + 3 * spacing
                Text {
                    textFormat: Text.PlainText
                    width: 30
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: row.minuteText
                    color: Qt.rgba(1, 1, 1, 0.5)
                    font: AppFont.font(12, AppFont.Heavy)
                    Component.onCompleted: font.features = { "tnum": 1 }
                }
                Item {
                    width: 20
                    height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    SymbolIcon {
                        anchors.centerIn: parent
                        systemName: row.symbolName
                        size: 12
                        color: row.accentColor
                    }
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: row.isHomeTeam
                           ? Qt.rgba(MatchStyle.blue.r, MatchStyle.blue.g, MatchStyle.blue.b, 0.8)
                           : Qt.rgba(MatchStyle.amber.r, MatchStyle.amber.g, MatchStyle.amber.b, 0.8)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: rowContent.width - rowContent.fixedWidth
                    text: row.commentary
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font: AppFont.font(12, AppFont.Medium)
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }

        onCountChanged: {
            if (count === 0) return;
            scrollToNewest.restart();
        }
        // Waits a turn so the new row has its height before the list scrolls to it.
        Timer {
            id: scrollToNewest
            interval: 0
            onTriggered: {
                const from = list.contentY;
                list.positionViewAtEnd();
                const to = list.contentY;
                list.contentY = from;
                if (!root.animated) {
                    list.contentY = to;
                    return;
                }
                scrollAnimation.to = to;
                scrollAnimation.restart();
            }
        }
        Timed {
            id: scrollAnimation
            target: list
            property: "contentY"
            curve: Timed.EaseOut
            seconds: 0.3
        }
    }
}
