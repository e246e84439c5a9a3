import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Sbc

// One pitch slot: the placed card (drawn by the card renderer when the player list knows it,
// else by its full image), or the empty-slot holder; the position on the card's bottom edge and
// the chemistry dots of a filled slot.
Item {
    id: root

    required property var slot
    required property QtObject layout
    property color accent: "white"
    readonly property bool filled: slot.cardId !== ""
    readonly property bool known: slot.item !== undefined && slot.item !== null
    readonly property bool isCompact: width < 72
    readonly property size cardSize: layout.pitchCardSize(Qt.size(width, height))
    readonly property real cornerRadius: Math.max(cardSize.width * 0.19, 10)
    signal tapped()

    Item {
        id: cardLayer
        width: root.cardSize.width
        height: root.cardSize.height
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom

        SBCEmptySlotHolder {
            anchors.fill: parent
            visible: !root.filled
            accent: root.accent
        }

        // The small card image, as the renderer's face.
        SBCCardThumbModel {
            id: face
            cardId: root.filled && root.known ? root.slot.cardId : ""
            active: root.filled && root.known && root.visible
        }

        ContinuousRectangle {
            anchors.fill: parent
            visible: root.filled && root.known
            radius: root.cornerRadius
            color: Qt.rgba(0, 0, 0, 0.22)
            strokeColor: Qt.rgba(1, 1, 1, 0.14)
            strokeWidth: 1
            PlayerFaceCardView {
                anchors.fill: parent
                anchors.margins: Math.max(root.cardSize.width * 0.045, 2)
                item: root.known ? root.slot.item : ({})
                faceImageData: face.data
                showStats: true
                nameScaleMultiplier: root.isCompact ? 0.78 : 0.92
                positionScaleMultiplier: 1
                statsScaleMultiplier: root.isCompact ? 0.70 : 0.84
                statsSpacingMultiplier: 0.58
            }
        }

        SBCCardThumbFull {
            anchors.fill: parent
            visible: root.filled && !root.known
            cardId: root.filled && !root.known ? root.slot.cardId : ""
            radius: root.cornerRadius
        }

        SBCPositionBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.bottom
            anchors.verticalCenterOffset: root.isCompact ? -2 : -3
            text: root.slot.position !== undefined ? root.slot.position : ""
            compact: root.isCompact
        }
    }

    SBCChemistryDots {
        visible: root.filled
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        chemistry: root.slot.chemistry !== undefined ? root.slot.chemistry : 0
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
