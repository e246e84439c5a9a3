import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.H2H

// The layers both head-to-head backdrops draw, back to front: the artwork scaled to fill (the
// two dark fallback colours without it), a black veil, a radial glow of the accent and a
// vertical shade of three blacks. Takes no touches.
Item {
    id: root

    property string imageName
    property color accent: "white"
    property real veilOpacity: 0.56
    property point glowCenter: Qt.point(0.24, 0.18)
    property real glowStartRadius: 20
    property real glowEndFactor: 0.7
    property var shadeOpacities: [0.44, 0.20, 0.78]
    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined

    BundlePicture {
        id: pictureSource
        name: root.imageName
        folder: "appImages"
    }

    clip: true
    enabled: false

    H2HAssetImage {
        objectName: "backdropFallback"
        anchors.fill: parent
        visible: pictureSource.missing
        name: ""
        fallbackColors: [H2HLobbyPalette.fallbackDark, H2HLobbyPalette.fallbackGreen]
    }
    DecodedImage {
        anchors.fill: parent
        visible: root.hasPicture
        fillMode: DecodedImage.Fill
        Binding on image {
            when: root.hasPicture
            value: root.picture
        }
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, root.veilOpacity)
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitRadialGradient {
            center: root.glowCenter
            startRadius: root.glowStartRadius
            endRadius: Math.max(root.width, root.height) * root.glowEndFactor
            GradientStop {
                position: 0
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.12)
            }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, root.shadeOpacities[0]) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, root.shadeOpacities[1]) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, root.shadeOpacities[2]) }
        }
    }
}
