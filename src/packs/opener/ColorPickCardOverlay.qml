import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Packs

// The artwork of a colour-pick pack: the background art of its card colour (a faint card-shaped
// panel until it is there, or when it cannot be had) and, on request, a tilted "100%" ribbon in
// the colour's tint.
Item {
    id: root

    property string colorKey
    property bool showsRibbon: true

    readonly property alias model: overlay

    implicitWidth: 120
    implicitHeight: 147

    ColorPickCardOverlayModel {
        id: overlay
        colorKey: root.colorKey
    }

    DecodedImage {
        anchors.fill: parent
        visible: overlay.hasImage
        image: overlay.image
        fillMode: DecodedImage.Fit
    }

    // The card's proportions, 1 : 1.226, fitted inside the space.
    ContinuousRectangle {
        readonly property real aspect: 1 / 1.226
        visible: !overlay.hasImage
        anchors.centerIn: parent
        width: Math.min(root.width, root.height * aspect)
        height: width / aspect
        radius: 14
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0.5, 0)
            endPoint: Qt.point(0.5, 1)
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.08) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.03) }
        }
    }

    Item {
        id: ribbon
        objectName: "colorPickRibbon"
        visible: root.showsRibbon
        readonly property real fontSize: PackOpenerViewRules.ribbonFontSize(root.width)
        readonly property color tint: overlay.ribbonTint
        readonly property color highlight: overlay.ribbonHighlight
        // The tilted text's box; on a small tile the text shrinks to stay on its own card.
        readonly property real spreadWidth: width * 0.914 + height * 0.407
        readonly property real spreadHeight: width * 0.407 + height * 0.914
        width: face.implicitWidth
        height: face.implicitHeight
        x: 0.49 * root.width - width / 2
        y: 0.53 * root.height - height / 2
        rotation: -24
        scale: spreadWidth > 0 && spreadHeight > 0
               ? Math.min(1, 0.94 * root.width / spreadWidth, 0.94 * root.height / spreadHeight)
               : 1

        Text {
            x: 5
            y: 7
            text: "100%"
            color: Qt.rgba(0, 0, 0, 0.34)
            font: face.font
        }
        GradientText {
            id: face
            text: "100%"
            font.pixelSize: ribbon.fontSize
            font.weight: Font.Black
            shadows: [{color: Qt.rgba(ribbon.tint.r, ribbon.tint.g, ribbon.tint.b, 0.28), radius: 10, x: 0, y: 5}]
            gradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0)
                endPoint: Qt.point(1, 1)
                GradientStop {
                    position: 0
                    color: Qt.rgba(ribbon.highlight.r, ribbon.highlight.g, ribbon.highlight.b, 0.98)
                }
                GradientStop {
                    position: 1
                    color: Qt.rgba(ribbon.tint.r, ribbon.tint.g, ribbon.tint.b, 0.92)
                }
            }
        }
        Blur {
            anchors.fill: parent
            radius: 0.6
            Text {
                text: "100%"
                color: Qt.rgba(1, 1, 1, 0.18)
                font: face.font
            }
        }
    }
}
