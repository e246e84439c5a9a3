import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Packs

// The framed panel atop the show-all grid: "BEST PULL" with the rating, the card large (with a
// glow ring unless effects are reduced), and the pack's TOTAL and NEW counts.
Item {
    id: root

    property var card: ({})
    property color accent: "cyan"
    // The card's own size inside the panel.
    property size size: Qt.size(220, 297)
    property int totalCount: 0
    property int newCount: 0
    property bool reduceEffects: false

    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 32

    function tinted(opacity) {
        return Qt.rgba(accent.r, accent.g, accent.b, opacity);
    }

    ContinuousRectangle {
        anchors.fill: parent
        radius: 28
        color: Qt.rgba(0, 0, 0, 0.28)
        strokeColor: root.tinted(0.18)
        strokeWidth: 1
        shadows: [{color: Qt.rgba(0, 0, 0, 0.35), radius: 20, x: 0, y: 12}]
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 28
        strokeColor: Qt.rgba(1, 1, 1, 0.10)
        strokeWidth: 1
    }

    Column {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 14

        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, rating.height)
            Text {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                text: "BEST PULL"
                color: "white"
                font: {
                    const tracked = AppFont.font(18, AppFont.Heavy);
                    tracked.letterSpacing = 0.8;
                    return tracked;
                }
            }
            Capsule {
                id: rating
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: ratingText.implicitWidth + 24
                height: ratingText.implicitHeight + 16
                color: Qt.rgba(0, 0, 0, 0.35)
                strokeColor: root.tinted(0.25)
                strokeWidth: 1
                Text {
                    textFormat: Text.PlainText
                    id: ratingText
                    objectName: "heroRating"
                    anchors.centerIn: parent
                    text: root.card.ratingText || "-"
                    color: "white"
                    font: AppFont.font(16, AppFont.Heavy)
                }
            }
        }

        Item {
            width: parent.width
            height: root.size.height + (root.reduceEffects ? 0 : 44)

            Blur {
                objectName: "glowRing"
                anchors.centerIn: parent
                width: root.size.width + 44
                height: root.size.height + 44
                visible: !root.reduceEffects
                radius: 14
                opacity: 0.65
                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 32
                    strokeWidth: 3
                    strokeGradient: UnitLinearGradient {
                        startPoint: Qt.point(0, 0)
                        endPoint: Qt.point(1, 1)
                        GradientStop { position: 0; color: root.tinted(0.95) }
                        GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.18) }
                        GradientStop { position: 1; color: root.tinted(0.55) }
                    }
                }
            }
            Shadowed {
                anchors.centerIn: parent
                width: root.size.width
                height: root.size.height
                shadows: [{color: Qt.rgba(0, 0, 0, 0.55), radius: 22, x: 0, y: 16}]
                PackOpenCardView {
                    objectName: "heroCard"
                    width: root.size.width
                    height: root.size.height
                    card: root.card
                    showNew: true
                    emphasizeOverlays: !root.reduceEffects
                    simplified: root.reduceEffects
                }
            }
        }

        Row {
            id: chips
            width: parent.width
            spacing: 10
            PackResultsHeroChip {
                objectName: "totalChip"
                width: (chips.width - chips.spacing) / 2
                label: "TOTAL"
                value: String(root.totalCount)
                accent: root.accent
            }
            PackResultsHeroChip {
                objectName: "newChip"
                width: (chips.width - chips.spacing) / 2
                label: "NEW"
                value: String(root.newCount)
                accent: root.accent
            }
        }
    }
}
