import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// Drawn about the item's origin (the drawing's centre): three pack cards, slot i turned
// (7 i - 7) degrees at (0.32 w (i - 1), -5 i), a pack's artwork where one is known and a gold
// placeholder otherwise; a coin stack in front at (-0.64 w, 0.48 w).
Item {
    id: root

    property var packs: []
    property color accent: "cyan"
    property bool isHero: false

    readonly property real cardWidth: isHero ? 112 : 74
    readonly property color gold: Qt.rgba(0.86, 0.66, 0.30, 1)

    Repeater {
        model: 3

        Item {
            required property int index
            readonly property var pack: index < root.packs.length ? root.packs[index] : null
            objectName: "packCard" + index
            width: root.cardWidth
            height: root.cardWidth * 1.28
            x: root.cardWidth * (index - 1) * 0.32 - width / 2
            y: -5 * index - height / 2
            rotation: 7 * index - 7

            Shadowed {
                id: card
                readonly property var pack: parent.pack
                anchors.fill: parent
                shadows: [{color: Qt.rgba(0, 0, 0, 0.48), radius: 12, x: 0, y: 9}]

                PackImageView {
                    width: card.width
                    height: card.height
                    visible: card.pack !== null
                    imagePath: card.pack ? card.pack.imageUrl : undefined
                    contentMode: Image.PreserveAspectFit
                    showsPlaceholder: true
                    placeholderSystemName: "shippingbox.fill"
                }
                ContinuousRectangle {
                    width: card.width
                    height: card.height
                    visible: card.pack === null
                    radius: 12
                    fillGradient: UnitLinearGradient {
                        startPoint: Qt.point(0, 0)
                        endPoint: Qt.point(1, 1)
                        GradientStop { position: 0; color: "black" }
                        GradientStop { position: 1 / 3; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.38) }
                        GradientStop { position: 2 / 3; color: Qt.rgba(root.gold.r, root.gold.g, root.gold.b, 0.72) }
                        GradientStop { position: 1; color: "black" }
                    }
                    ContinuousRectangle {
                        anchors.fill: parent
                        anchors.margins: 5
                        radius: 10
                        strokeColor: Qt.rgba(root.gold.r, root.gold.g, root.gold.b, 0.55)
                        strokeWidth: 1
                    }
                }
            }
        }
    }
    MainMenuApprovedCoinStack {
        objectName: "packCoins"
        x: -0.64 * root.cardWidth
        y: 0.48 * root.cardWidth
    }
}
