import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// Twelve scraps of confetti that fall through the area and are pulled back up every 2.02 s; the
// pieces and the loop belong to the reveal's model; the loop runs while this exists.
Item {
    id: root

    required property QtObject model

    Component.onCompleted: root.model.startConfetti(width)
    Component.onDestruction: if (root.model) root.model.stopConfetti()

    Repeater {
        model: root.model.confettiPieces
        delegate: Rectangle {
            id: piece
            required property var modelData
            readonly property bool falling: root.model.confettiAnimate
            // 0 above the top edge, 1 below the bottom one.
            property real progress: 0

            objectName: "confettiPiece"
            width: 6
            height: 12
            color: modelData.color
            rotation: modelData.rotation
            x: modelData.x - width / 2
            y: -40 + (root.height + 120) * progress - height / 2
            opacity: 0.95 * progress

            onFallingChanged: {
                move.stop();
                move.to = falling ? 1 : 0;
                move.start();
            }
            SequentialAnimation {
                id: move
                property alias to: step.to
                PauseAnimation { duration: Math.round(piece.modelData.delay * 1000) }
                Timed {
                    id: step
                    target: piece
                    property: "progress"
                    curve: Timed.EaseOut
                    seconds: piece.modelData.duration
                }
            }
        }
    }
}
