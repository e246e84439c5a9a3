import QtQuick
import Ostrel.Ui
import Ostrel.Menu

// Drawn about the item's origin (the drawing's centre): three fanned cards, slot i turned
// (8 i - 8) degrees at (0.46 w (i - 1), 8 |i - 1|), the middle card highest; a card back where no
// item is left.
Item {
    id: root

    property var items: []
    property var imageData: ({})
    property color accent: "cyan"
    property bool isHero: false

    readonly property real cardWidth: isHero ? 108 : 68
    readonly property real cardHeight: cardWidth * 1.38

    Repeater {
        model: 3

        Item {
            required property int index
            readonly property var entry: index < root.items.length ? root.items[index] : null
            objectName: "fanCard" + index
            width: root.cardWidth
            height: root.cardHeight
            x: root.cardWidth * (index - 1) * 0.46 - width / 2
            y: Math.abs(index - 1) * 8 - height / 2
            rotation: 8 * index - 8

            Shadowed {
                id: card
                readonly property var entry: parent.entry
                anchors.fill: parent
                shadows: [{color: Qt.rgba(0, 0, 0, 0.45), radius: 12, x: 0, y: 8}]

                MainMenuPreviewCardThumb {
                    width: card.width
                    height: card.height
                    visible: card.entry !== null
                    item: card.entry ? card.entry.item : null
                    imageData: card.entry ? root.imageData[card.entry.id] : undefined
                }
                MainMenuApprovedCardBack {
                    width: card.width
                    height: card.height
                    visible: card.entry === null
                    accent: root.accent
                }
            }
        }
    }
}
