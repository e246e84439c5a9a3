import QtQuick
import Qt5Compat.GraphicalEffects as GE
import Ostrel.Ui
import Ostrel.Packs

// One candidate of the pick: face down until it is revealed, when it turns about its vertical
// axis to its face; lifted and ringed in cyan while it is the selection. A tap toggles it.
Item {
    id: root

    required property PlayerPickViewModel model
    required property int index
    required property var candidate
    property real cardWidth: 1
    property real cardHeight: 1.5

    readonly property bool revealed: model.revealedIndices.indexOf(index) >= 0
    readonly property bool selected: model.selectedIndex === index
    readonly property bool lifted: selected && model.isChoosing
    readonly property bool animated: !model.reduceEffects
    readonly property int flipMs: model.flipDuration * 1000

    objectName: "pickCard" + index
    width: cardWidth
    height: cardHeight
    z: selected ? 100 : index
    scale: lifted ? 1.06 : 1
    opacity: model.isConfirmed ? 0 : 1
    transform: Translate {
        y: root.lifted ? -8 : 0
        Behavior on y {
            enabled: root.animated
            Spring { response: 0.3; dampingFraction: 0.8; epsilon: 0.25 }
        }
    }

    Behavior on scale {
        enabled: root.animated
        Spring { response: 0.3; dampingFraction: 0.8 }
    }
    Behavior on opacity {
        enabled: root.animated
        Spring { response: 0.5; dampingFraction: 0.82 }
    }

    PlayerPickCardBack {
        anchors.fill: parent
        opacity: root.revealed ? 0 : 1
        transform: Rotation {
            origin.x: root.width / 2
            origin.y: root.height / 2
            axis { x: 0; y: 1; z: 0 }
            angle: root.revealed ? -180 : 0
            Behavior on angle {
                enabled: root.animated
                NumberAnimation { duration: root.flipMs; easing.type: Easing.InOutQuad }
            }
        }
        Behavior on opacity {
            enabled: root.animated
            NumberAnimation { duration: root.flipMs; easing.type: Easing.InOutQuad }
        }
    }

    PlayerPickCardFront {
        id: front
        anchors.fill: parent
        candidate: root.candidate
        image: root.model.cardImages[root.candidate.id]
        reviewPlaceholderMode: root.model.reviewPlaceholderMode
        opacity: root.revealed ? 1 : 0
        visible: opacity > 0
        layer.enabled: true
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: front.width
                height: front.height
                radius: 10
                color: "black"
            }
        }
        transform: Rotation {
            origin.x: root.width / 2
            origin.y: root.height / 2
            axis { x: 0; y: 1; z: 0 }
            angle: root.revealed ? 0 : 180
            Behavior on angle {
                enabled: root.animated
                NumberAnimation { duration: root.flipMs; easing.type: Easing.InOutQuad }
            }
        }
        Behavior on opacity {
            enabled: root.animated
            NumberAnimation { duration: root.flipMs; easing.type: Easing.InOutQuad }
        }
    }

    ContinuousRectangle {
        objectName: "pickSelectionRing"
        anchors.fill: parent
        radius: 10
        strokeColor: "cyan"
        strokeWidth: root.lifted ? 2.5 : 0
        shadows: root.lifted ? [{color: Qt.rgba(0, 1, 1, 0.5), radius: 10, x: 0, y: 0}] : []
        Behavior on strokeWidth {
            enabled: root.animated
            NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
        }
    }

    Presence {
        anchors.horizontalCenter: parent.horizontalCenter
        y: -6
        shown: root.revealed && root.candidate.isNew
        scaleFrom: 0.00001
        PlayerPickNewBadge {
            text: root.model.texts.newBadge
        }
    }

    Presence {
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.height - height + 10
        shown: root.revealed
        scaleFrom: 0.00001
        PlayerPickRatingPill {
            ratingText: root.candidate.ratingText || "-"
        }
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.model.toggleSelection(root.index)
    }
}
