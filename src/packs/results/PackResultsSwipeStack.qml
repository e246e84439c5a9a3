import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Packs

// The swipe view of the results: one card at a time, lowest rated first, flicked away right, up
// or down; the hint, the counter and the show-all button below it. Position, offset and mode
// live in the results model.
Item {
    id: root

    // PackResultsViewModel.
    required property QtObject model
    property color accent: "cyan"
    property bool regularWidth: false
    // What the show-all button's material blurs.
    property Item backdrop: null

    readonly property var cards: model.swipeCards
    readonly property bool hasCards: cards.length > 0
    readonly property size cardSize: model.swipeCardSize(width, regularWidth)
    readonly property var shownCard: hasCards ? cards[model.shownIndex] : ({})

    Column {
        id: column
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 16

        Item {
            id: cardArea
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.cardSize.width
            height: root.cardSize.height

            ContinuousRectangle {
                objectName: "emptyPlaceholder"
                anchors.fill: parent
                visible: !root.hasCards
                radius: 18
                color: Qt.rgba(0, 0, 0, 0.25)
                Text {
                    anchors.centerIn: parent
                    text: "No cards to reveal"
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font: AppFont.font(14, AppFont.Semibold)
                }
            }

            Item {
                id: flying
                width: parent.width
                height: parent.height
                visible: root.hasCards

                property real response: 0.26
                property real dampingFraction: 0.86
                property bool animates: false

                function moveTo(offset, motion) {
                    animates = motion !== PackResultsViewModel.Immediate && !Motion.reduceMotion;
                    if (motion === PackResultsViewModel.FollowFinger) {
                        response = 0.26;
                        dampingFraction = 0.86;
                    } else if (motion === PackResultsViewModel.FlyAway) {
                        response = 0.35;
                        dampingFraction = 0.8;
                    } else {
                        response = 0.35;
                        dampingFraction = 0.85;
                    }
                    x = offset.x;
                    y = offset.y;
                }

                Behavior on x {
                    enabled: flying.animates
                    Spring { response: flying.response; dampingFraction: flying.dampingFraction; epsilon: 0.25 }
                }
                Behavior on y {
                    enabled: flying.animates
                    Spring { response: flying.response; dampingFraction: flying.dampingFraction; epsilon: 0.25 }
                }

                Connections {
                    target: root.model
                    function onDragOffsetChanged() {
                        flying.moveTo(root.model.dragOffset, root.model.dragMotion);
                    }
                }

                // A new identity makes a new card view.
                Repeater {
                    model: root.hasCards ? [root.model.shownCardIdentity] : []
                    delegate: PackOpenCardView {
                        objectName: "swipeCard"
                        width: flying.width
                        height: flying.height
                        card: root.shownCard
                        showNew: root.shownCard.isNew === true
                        emphasizeOverlays: false
                        simplified: false
                    }
                }

                DragHandler {
                    id: drag
                    enabled: root.hasCards
                    target: null
                    dragThreshold: 10
                    property point last: Qt.point(0, 0)
                    onTranslationChanged: {
                        if (!active)
                            return;
                        last = Qt.point(translation.x, translation.y);
                        root.model.dragChanged(last.x, last.y);
                    }
                    onActiveChanged: {
                        if (active) {
                            last = Qt.point(0, 0);
                            return;
                        }
                        root.model.dragEnded(last.x, last.y, root.width, root.height);
                    }
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "swipeHint"
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 4
            text: root.hasCards ? "Swipe to reveal the next card" : "No cards to reveal"
            color: Qt.rgba(1, 1, 1, 0.82)
            font: AppFont.font(13, AppFont.Semibold)
        }
        Text {
            textFormat: Text.PlainText
            objectName: "swipeCounter"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.hasCards
            text: root.model.counterText
            color: Qt.rgba(1, 1, 1, 0.7)
            font: AppFont.font(12, AppFont.Bold)
        }

        C.AbstractButton {
            id: showAllButton
            objectName: "showAllButton"
            x: 24
            width: column.width - 48
            height: showAllRow.implicitHeight + 24
            Accessible.name: "SHOW ALL (" + root.cards.length + ")"
            onClicked: root.model.showAllCards()

            background: Item {
                MaterialBackground {
                    anchors.fill: parent
                    radius: 16
                    thickness: MaterialBackground.UltraThin
                    backdrop: root.backdrop
                }
                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 16
                    strokeColor: Qt.rgba(1, 1, 1, 0.12)
                    strokeWidth: 1
                }
                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 16
                    strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16)
                    strokeWidth: 1
                }
            }
            contentItem: Item {
                Row {
                    id: showAllRow
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: "square.grid.2x2.fill"
                        size: 14
                        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.95)
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: "SHOW ALL (" + root.cards.length + ")"
                        color: "white"
                        font: {
                            const tracked = AppFont.font(14, AppFont.Heavy);
                            tracked.letterSpacing = 0.6;
                            return tracked;
                        }
                    }
                }
                SymbolIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    systemName: "chevron.up"
                    size: 12
                    color: Qt.rgba(1, 1, 1, 0.65)
                }
            }
        }
    }
}
