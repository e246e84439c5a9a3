import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The pack opener's still backdrop: the bundle's reveal artwork filling the screen (a solid dark
// fill without it) under a vertical shade and a glow in the accent. It takes no touches.
Item {
    id: root

    property color accent: Qt.rgba(0.2, 0.8, 0.9, 1)
    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined

    BundlePicture {
        id: pictureSource
        name: "packOpenerRevealBackdrop"
        folder: "appImages"
    }

    enabled: false
    clip: true
    layer.enabled: true

    Rectangle {
        objectName: "solidBase"
        anchors.fill: parent
        visible: pictureSource.missing
        color: Qt.rgba(0.03, 0.05, 0.09, 1)
    }
    DecodedImage {
        objectName: "backdropArtwork"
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
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.72) }
            GradientStop { position: 1 / 3; color: Qt.rgba(0, 0, 0, 0.08) }
            GradientStop { position: 2 / 3; color: Qt.rgba(0, 0, 0, 0.62) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.84) }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitRadialGradient {
            startRadius: 20
            endRadius: 520
            GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.14) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
