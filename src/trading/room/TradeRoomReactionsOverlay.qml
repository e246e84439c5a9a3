import QtQuick
import Ostrel.Ui
import Ostrel.Trading

// The layer over the whole room where each reaction floats up from its sender's anchor and fades
// out. `events` is the room's list of {key, id, side ("you" or "partner"), emoji, timestampMs},
// oldest first; each key (each id without keys) is one bubble. It takes no touches. `backdrop` is what the plates blur.
Item {
    id: root

    property var events: []
    property point youAnchor: Qt.point(0, 0)
    property point partnerAnchor: Qt.point(0, 0)
    property Item backdrop: null

    enabled: false

    TradeRoomReactionBubbles {
        id: bubbles
        events: root.events
        youAnchor: root.youAnchor
        partnerAnchor: root.partnerAnchor
    }

    Repeater {
        model: bubbles
        delegate: Item {
            id: bubble

            required property int index
            required property string emoji
            required property point centre
            required property real bubbleOpacity
            required property real bubbleScale

            objectName: "reactionBubble"
            z: index
            width: plate.width
            height: plate.height
            x: centre.x - width / 2
            y: centre.y - height / 2
            opacity: bubbleOpacity
            // About the overlay's centre, after the placement.
            transform: Scale {
                origin.x: root.width / 2 - bubble.x
                origin.y: root.height / 2 - bubble.y
                xScale: bubble.bubbleScale
                yScale: bubble.bubbleScale
            }

            ContinuousRectangle {
                anchors.fill: plate
                radius: 18
                shadows: [{ color: Qt.rgba(0, 0, 0, 0.35), radius: 18, x: 0, y: 10 }]
            }
            MaterialBackground {
                anchors.fill: plate
                radius: 18
                backdrop: root.backdrop
            }
            ContinuousRectangle {
                anchors.fill: plate
                radius: 18
                strokeColor: Qt.rgba(1, 1, 1, 0.18)
                strokeWidth: 1
            }
            Item {
                id: plate
                width: label.width + 20
                height: label.implicitHeight + 20
                Text {
                    id: label
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, 220)
                    text: bubble.emoji
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: "white"
                    font: AppFont.font(34)
                }
            }
        }
    }
}
