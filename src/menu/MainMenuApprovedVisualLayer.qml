import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Menu
import Ostrel.Packs

// The drawn artwork of a hero panel or tile without a picture, chosen by `visual`: fanned preview
// cards (with card backs in empty slots), a stack of pack cards, a completion ring, a ball or a
// symbol, each in a hero and a tile size.
Item {
    id: root

    property string visual: "cards"
    property color accent: "cyan"
    property var packs: []
    property var latestItems: []
    property var imageData: ({})
    property real collectionPercent: 0
    property bool isHero: false

    readonly property color gold: Qt.rgba(0.86, 0.66, 0.30, 1)
    readonly property real cardWidth: isHero ? 112 : 74
    readonly property bool showsCards: ["cards", "squad", "trading", "market", "collection"]
                                       .indexOf(visual) >= 0
    readonly property bool showsPacks: visual === "packs" || visual === "lightning"

    // Three fanned cards: slot i at a turn of (8 i - 8) degrees.
    Item {
        objectName: "cardFan"
        anchors.centerIn: parent
        width: root.cardWidth
        height: root.cardWidth * 1.45
        visible: root.showsCards

        Repeater {
            model: 3

            Item {
                required property int index
                readonly property var entry: index < root.latestItems.length ? root.latestItems[index] : null
                width: root.cardWidth
                height: root.cardWidth * 1.45
                x: root.cardWidth * (index - 1) * 0.42
                y: -6 * index + 8
                rotation: 8 * index - 8

                LightCardTile {
                    anchors.fill: parent
                    visible: parent.entry !== null
                    item: parent.entry ? parent.entry.item : null
                    imageData: parent.entry ? root.imageData[parent.entry.id] : undefined
                }
                // Card back.
                ContinuousRectangle {
                    anchors.fill: parent
                    visible: parent.entry === null
                    radius: 14
                    fillGradient: UnitLinearGradient {
                        startPoint: Qt.point(0, 0)
                        endPoint: Qt.point(1, 1)
                        GradientStop { position: 0; color: "black" }
                        GradientStop { position: 0.4; color: Qt.rgba(0.08, 0.09, 0.10, 1) }
                        GradientStop { position: 0.7; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.2) }
                        GradientStop { position: 1; color: "black" }
                    }
                    ContinuousRectangle {
                        anchors.fill: parent
                        anchors.margins: 5
                        radius: 12
                        strokeColor: Qt.rgba(root.gold.r, root.gold.g, root.gold.b, 0.58)
                        strokeWidth: 1.1
                    }
                    MainMenuApprovedLinework {
                        anchors.fill: parent
                        anchors.margins: 10
                        strokeColor: Qt.rgba(1, 1, 1, 0.08)
                    }
                }
            }
        }
    }

    // Three pack cards: a pack's artwork where one is known, a gold placeholder otherwise.
    Item {
        objectName: "packStack"
        anchors.centerIn: parent
        width: root.cardWidth
        height: root.cardWidth * 1.28
        visible: root.showsPacks

        Repeater {
            model: 3

            Item {
                required property int index
                readonly property var pack: index < root.packs.length ? root.packs[index] : null
                width: root.cardWidth
                height: root.cardWidth * 1.28
                x: root.cardWidth * (index - 1) * 0.32
                y: -5 * index
                rotation: 7 * index - 7

                PackImageView {
                    anchors.fill: parent
                    visible: parent.pack !== null
                    imagePath: parent.pack ? parent.pack.imageUrl : undefined
                }
                ContinuousRectangle {
                    anchors.fill: parent
                    visible: parent.pack === null
                    radius: 12
                    fillGradient: UnitLinearGradient {
                        startPoint: Qt.point(0, 0)
                        endPoint: Qt.point(1, 1)
                        GradientStop { position: 0; color: "black" }
                        GradientStop { position: 0.35; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.38) }
                        GradientStop { position: 0.7; color: Qt.rgba(root.gold.r, root.gold.g, root.gold.b, 0.72) }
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

    // The completion ring of the collection.
    Item {
        objectName: "collectionRing"
        visible: root.visual === "collection"
        readonly property real side: root.isHero ? 112 : 66
        width: side
        height: side
        x: root.width / 2 - side / 2 + (root.isHero ? -96 : -48)
        y: root.height / 2 - side / 2 + (root.isHero ? 40 : 28)

        ProgressRing {
            anchors.fill: parent
            lineWidth: root.isHero ? 9 : 6
            trackColor: Qt.rgba(1, 1, 1, 0.11)
            progressColor: root.accent
            progress: MainMenuRules.unitProgress(root.collectionPercent / 100)
        }
        Text {
            anchors.centerIn: parent
            text: MainMenuRules.percentText(root.collectionPercent)
            color: "white"
            font: AppFont.font(root.isHero ? 24 : 15, AppFont.Black)
        }
    }

    // The ball of the games.
    Rectangle {
        objectName: "gameBall"
        visible: root.visual === "games"
        anchors.centerIn: parent
        readonly property real diameter: root.isHero ? 148 : 88
        width: diameter
        height: diameter
        radius: diameter / 2
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.24) }
            GradientStop { position: 0.5; color: Qt.rgba(0.05, 0.06, 0.07, 1) }
            GradientStop { position: 1; color: "black" }
        }
        border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.5)
        border.width: 2

        Repeater {
            model: 5
            Rectangle {
                required property int index
                anchors.centerIn: parent
                width: parent.diameter * 0.78
                height: 1
                rotation: 36 * index
                color: Qt.rgba(1, 1, 1, 0.13)
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: parent.diameter * 0.28
            height: width
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.45)
        }
    }

    // The symbols of the trading, lightning and settings artwork.
    SymbolIcon {
        objectName: "visualSymbol"
        readonly property var symbols: ({trading: "arrow.triangle.2.circlepath", lightning: "bolt.fill",
                                         settings: "gearshape.fill"})
        visible: symbols[root.visual] !== undefined
        systemName: visible ? symbols[root.visual] : ""
        size: root.visual === "settings" ? (root.isHero ? 94 : 58)
                                         : root.visual === "lightning" ? (root.isHero ? 82 : 44)
                                                                       : (root.isHero ? 58 : 32)
        color: root.visual === "lightning" ? Qt.rgba(0.96, 0.74, 0.24, 1)
             : root.visual === "settings" ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.8)
                                          : Qt.rgba(root.gold.r, root.gold.g, root.gold.b, 0.82)
        x: root.width / 2 - width / 2 + (root.visual === "settings" ? 0 : (root.isHero ? -72 : -46))
        y: root.height / 2 - height / 2 + (root.visual === "settings" ? 0 : (root.isHero ? 42 : 26))
    }
}
