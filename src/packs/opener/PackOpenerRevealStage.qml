import QtQuick
import Ostrel.Ui
import Ostrel.Packs
import Qt5Compat.GraphicalEffects as GE

// The large rounded stage of the selected pack: its artwork lit from below, the card count and
// price chips; a faint box symbol when there is no pack.
Item {
    id: root

    // A pack item, or null for none.
    property var pack: null
    property color accent: "white"
    property var metrics: ({})
    property string cards
    property string priceLabel

    readonly property bool pad: metrics.isPad === true
    readonly property real s: metrics.scale !== undefined ? metrics.scale : 1
    readonly property real stageHeight: PackOpenerViewRules.stageHeight(pad, metrics.height !== undefined ? metrics.height : 0)
    readonly property real artworkWidth: Math.min((metrics.contentWidth || 0) * (pad ? 0.34 : 0.48),
                                                  stageHeight * (pad ? 0.5 : 0.56))
    readonly property real artworkHeight: Math.min(s * (pad ? 275 : 210), stageHeight * (pad ? 0.72 : 0.76))

    implicitHeight: stageHeight

    ContinuousRectangle {
        anchors.fill: parent
        radius: 28
        shadows: [{color: Qt.rgba(0, 0, 0, 0.34), radius: 22, x: 0, y: 14}]
        color: Qt.rgba(0, 0, 0, 0.34)
    }

    Item {
        id: clipped
        anchors.fill: parent
        layer.enabled: true
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: clipped.width
                height: clipped.height
                radius: 28
                color: "black"
            }
        }

        ContinuousRectangle {
            anchors.fill: parent
            radius: 28
            fillGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0)
                endPoint: Qt.point(1, 1)
                GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.07) }
                GradientStop { position: 0.5; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.10) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.26) }
            }
        }

        Blur {
            radius: 24
            width: 0.98 * root.stageHeight
            height: 0.34 * root.stageHeight
            x: (root.width - width) / 2
            y: (root.height - height) / 2 + 0.22 * root.stageHeight
            Rectangle {
                width: 0.98 * root.stageHeight
                height: 0.34 * root.stageHeight
                radius: height / 2
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16)
            }
        }

        Item {
            objectName: "stageArtwork"
            visible: root.pack !== null && root.pack !== undefined
            width: root.artworkWidth
            height: root.artworkHeight
            x: (root.width - width) / 2
            y: 8 + (root.height - 8 - height) / 2
            clip: true
            PackArtworkCard {
                anchors.fill: parent
                pack: root.pack || ({})
                accent: root.accent
                cornerRadius: 28
                showsPlayerPickLabels: false
            }
        }
        SymbolIcon {
            objectName: "stagePlaceholder"
            visible: !root.pack
            anchors.centerIn: parent
            systemName: "shippingbox.fill"
            size: 58
            color: Qt.rgba(1, 1, 1, 0.3)
        }

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.58) }
            }
        }

        Row {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 14
            spacing: 8
            PackRevealStageChip {
                objectName: "stageCardsChip"
                visible: root.cards !== ""
                systemName: "square.grid.2x2.fill"
                text: root.cards + " cards"
            }
            PackRevealStageChip {
                objectName: "stagePriceChip"
                systemName: "bitcoinsign.circle.fill"
                text: root.priceLabel
            }
        }
    }

    ContinuousRectangle {
        anchors.fill: parent
        radius: 28
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
    }
}
