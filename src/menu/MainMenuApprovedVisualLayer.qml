import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Menu

// The drawn artwork of a hero panel or tile without a picture: one drawing chosen by `visual`,
// centred in the layer, in the hero or the tile size. Offsets are from the layer's centre.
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
    readonly property var drawings: ({
        packs: packStack, cards: cardFan, squad: squadBoard, games: gameBall, trading: tradeVisual,
        market: marketVisual, lightning: lightningVisual, collection: collectionVisual,
        settings: settingsSymbol
    })

    // A symbol centred at an offset, with its shadow or glow.
    component OffsetSymbol: Shadowed {
        property alias systemName: icon.systemName
        property alias size: icon.size
        property alias color: icon.color
        property real offsetX: 0
        property real offsetY: 0
        width: icon.width
        height: icon.height
        x: offsetX - width / 2
        y: offsetY - height / 2

        SymbolIcon { id: icon }
    }

    Loader {
        objectName: "drawing"
        x: root.width / 2
        y: root.height / 2
        sourceComponent: root.drawings[root.visual] || null
    }

    Component {
        id: packStack
        MainMenuApprovedPackStack {
            objectName: "packStack"
            packs: root.packs
            accent: root.accent
            isHero: root.isHero
        }
    }
    Component {
        id: cardFan
        MainMenuApprovedCardFan {
            objectName: "cardFan"
            items: root.latestItems
            imageData: root.imageData
            accent: root.accent
            isHero: root.isHero
        }
    }
    Component {
        id: squadBoard
        MainMenuApprovedSquadBoard {
            items: root.latestItems
            imageData: root.imageData
            accent: root.accent
            isHero: root.isHero
        }
    }
    Component {
        id: gameBall
        MainMenuApprovedGameBall {
            objectName: "gameBall"
            accent: root.accent
            isHero: root.isHero
        }
    }
    Component {
        id: tradeVisual
        Item {
            MainMenuApprovedCardFan {
                objectName: "cardFan"
                x: root.isHero ? 42 : 20
                items: root.latestItems
                imageData: root.imageData
                accent: root.accent
                isHero: root.isHero
            }
            OffsetSymbol {
                objectName: "visualSymbol"
                systemName: "arrow.triangle.2.circlepath"
                size: root.isHero ? 58 : 32
                color: Qt.rgba(root.gold.r, root.gold.g, root.gold.b, 0.82)
                shadows: [{color: Qt.rgba(0, 0, 0, 0.6), radius: 8, x: 0, y: 4}]
                offsetX: root.isHero ? -72 : -46
                offsetY: root.isHero ? 42 : 26
            }
        }
    }
    Component {
        id: marketVisual
        Item {
            MainMenuApprovedCardFan {
                objectName: "cardFan"
                x: root.isHero ? 30 : 18
                y: root.isHero ? -8 : -4
                items: root.latestItems
                imageData: root.imageData
                accent: root.accent
                isHero: root.isHero
            }
            MainMenuApprovedCoinStack {
                objectName: "marketCoins"
                x: root.isHero ? -92 : -52
                y: root.isHero ? 56 : 35
            }
        }
    }
    Component {
        id: lightningVisual
        Item {
            MainMenuApprovedPackStack {
                objectName: "packStack"
                x: root.isHero ? 34 : 18
                packs: root.packs
                accent: root.accent
                isHero: root.isHero
            }
            OffsetSymbol {
                objectName: "visualSymbol"
                systemName: "bolt.fill"
                size: root.isHero ? 82 : 44
                color: Qt.rgba(0.96, 0.74, 0.24, 1)
                shadows: [{color: Qt.rgba(0.96, 0.74, 0.24, 0.3), radius: 12, x: 0, y: 0}]
                offsetX: root.isHero ? -78 : -48
                offsetY: root.isHero ? -16 : -8
            }
        }
    }
    Component {
        id: collectionVisual
        Item {
            MainMenuApprovedCardFan {
                objectName: "cardFan"
                x: root.isHero ? 48 : 30
                items: root.latestItems
                imageData: root.imageData
                accent: root.accent
                isHero: root.isHero
            }
            Item {
                objectName: "collectionRing"
                readonly property real side: root.isHero ? 112 : 66
                width: side
                height: side
                x: (root.isHero ? -96 : -48) - side / 2
                y: (root.isHero ? 40 : 28) - side / 2

                ProgressRing {
                    anchors.fill: parent
                    lineWidth: root.isHero ? 9 : 6
                    trackColor: Qt.rgba(1, 1, 1, 0.11)
                    progressColor: root.accent
                    progress: MainMenuRules.unitProgress(root.collectionPercent / 100)
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: MainMenuRules.percentText(root.collectionPercent)
                    color: "white"
                    font: AppFont.font(root.isHero ? 24 : 15, AppFont.Black)
                }
            }
        }
    }
    Component {
        id: settingsSymbol
        OffsetSymbol {
            objectName: "visualSymbol"
            systemName: "gearshape.fill"
            size: root.isHero ? 94 : 58
            color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.8)
            shadows: [{color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.28), radius: 18, x: 0,
                       y: 0}]
        }
    }
}
