import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// One pack's artwork over a coloured glow: the fanned cards of a player pick, the colour art of
// a colour-pick pack, else the pack's own image. `pack` is a pack item (PackOpenerViewRules).
Item {
    id: root

    property var pack: ({})
    property color accent: "white"
    // Carried for the callers; the drawing does not depend on it.
    property real cornerRadius: 16
    property bool showsPlayerPickLabels: false

    readonly property string artworkKind: pack && pack.isPlayerPick ? "playerPick"
                                          : pack && pack.colorKey ? "colorPick" : "image"

    implicitWidth: 120
    implicitHeight: 150

    // Glow and ring, both blurred ellipses around the card.
    Blur {
        anchors.fill: parent
        radius: 18
        transform: Scale {
            origin.x: root.width / 2
            origin.y: root.height / 2
            xScale: 1.22
            yScale: 0.82
        }
        ContinuousRectangle {
            width: root.width
            height: root.height
            radius: Math.min(width, height) / 2
            fillGradient: UnitRadialGradient {
                startRadius: 10
                endRadius: 180
                GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.42) }
                GradientStop { position: 0.5; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }
    Blur {
        anchors.fill: parent
        radius: 7
        transform: Scale {
            origin.x: root.width / 2
            origin.y: root.height / 2
            xScale: 0.92
            yScale: 0.62
        }
        Rectangle {
            width: root.width
            height: root.height
            radius: Math.min(width, height) / 2
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.22)
        }
    }

    Shadowed {
        anchors.fill: parent
        shadows: [{color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.34), radius: 20, x: 0, y: 10},
                  {color: Qt.rgba(0, 0, 0, 0.44), radius: 18, x: 0, y: 14}]

        Loader {
            width: root.width
            height: root.height
            sourceComponent: root.artworkKind === "playerPick" ? playerPick
                             : root.artworkKind === "colorPick" ? colorPick : image
        }
    }

    Component {
        id: playerPick
        PlayerPickArtworkCard {
            pack: root.pack
            accent: root.accent
            showsLabels: root.showsPlayerPickLabels
        }
    }
    Component {
        id: colorPick
        Item {
            ColorPickCardOverlay {
                anchors.fill: parent
                anchors.margins: 4
                colorKey: root.pack.colorKey
                showsRibbon: true
            }
        }
    }
    Component {
        id: image
        Item {
            PackImageView {
                anchors.fill: parent
                anchors.margins: 2
                imagePath: root.pack ? root.pack.imageUrl : undefined
                contentMode: Image.PreserveAspectFit
                showsPlaceholder: true
                placeholderSystemName: "shippingbox.fill"
                fallbackTitle: root.pack ? root.pack.displayName : undefined
                fallbackAccent: root.accent
            }
        }
    }
}
