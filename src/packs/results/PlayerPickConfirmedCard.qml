import QtQuick
import Qt5Compat.GraphicalEffects as GE
import Ostrel.Ui

// The chosen card, enlarged in the middle of the screen once the pick is confirmed.
Item {
    id: root

    required property var candidate
    property var image
    property bool reviewPlaceholderMode: false
    property real cardWidth: 1
    property real cardHeight: 1.5
    property real enlargement: 1
    property string newBadgeText

    width: cardWidth
    height: cardHeight
    scale: enlargement

    Item {
        anchors.fill: parent

        ShadowLayer {
            anchors.fill: parent
            source: art
            shadow: ({color: Qt.rgba(0, 1, 1, 0.3), radius: 20, x: 0, y: 0})
        }
        PlayerPickCardFront {
            id: art
            anchors.fill: parent
            candidate: root.candidate
            image: root.image
            reviewPlaceholderMode: root.reviewPlaceholderMode
            layer.enabled: true
            layer.effect: GE.OpacityMask {
                maskSource: ContinuousRectangle {
                    width: art.width
                    height: art.height
                    radius: 10
                    color: "black"
                }
            }
        }
        PlayerPickNewBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -6
            visible: root.candidate.isNew
            text: root.newBadgeText
        }
        PlayerPickRatingPill {
            anchors.horizontalCenter: parent.horizontalCenter
            y: root.height - height + 10
            ratingText: root.candidate.ratingText || "-"
        }
    }
}
