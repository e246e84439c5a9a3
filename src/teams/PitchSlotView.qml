import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// One squad slot on the pitch: the placed card through the card renderer, or the empty holder,
// with the position badge; the whole frame is the tap target.
Item {
    id: root

    // A `slots` row of the builder's model: {id, position, cardId, filled, item, imageData}.
    required property var slot
    property color accent: Qt.rgba(0.22, 0.68, 0.58, 1)

    signal tapped()

    readonly property real cardWidth: Math.min(height * 0.72, width)
    readonly property real cardHeight: Math.min(cardWidth / 0.72, height)
    readonly property bool compact: width < 70
    readonly property bool filled: slot.filled === true && slot.item !== undefined
    readonly property real cornerRadius: Math.max(cardWidth * 0.2, 10)

    Item {
        id: cardBox
        anchors.centerIn: parent
        width: root.cardWidth
        height: root.cardHeight

        ContinuousRectangle {
            anchors.fill: parent
            visible: root.filled
            radius: root.cornerRadius
            color: Qt.rgba(0, 0, 0, 0.22)
            strokeColor: Qt.rgba(1, 1, 1, 0.14)
            strokeWidth: 1
        }
        // A fresh renderer per card id, so one card's decoded images never show for another.
        Loader {
            id: face
            anchors.fill: parent
            anchors.margins: Math.max(root.cardWidth * 0.045, 2)
            active: root.filled
            sourceComponent: faceComponent
            readonly property string cardKey: root.filled ? String(root.slot.cardId) : ""
            onCardKeyChanged: {
                sourceComponent = null
                sourceComponent = faceComponent
            }
        }
        Component {
            id: faceComponent
            PlayerFaceCardView {
                item: root.slot.item
                faceImageData: root.slot.imageData
                debugEnabled: false
                showStats: true
                nameScaleMultiplier: root.compact ? 0.86 : 1.0
                positionScaleMultiplier: 1.0
                statsScaleMultiplier: root.compact ? 0.82 : 0.95
                statsSpacingMultiplier: 0.64
            }
        }
        MySquadEmptySlotHolder {
            anchors.fill: parent
            visible: !root.filled
            accent: root.accent
        }
        MySquadPositionBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: root.compact ? 2 : 3
            width: implicitWidth
            height: implicitHeight
            maximumWidth: root.cardWidth
            text: root.slot.position
            compact: root.compact
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
