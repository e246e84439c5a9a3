import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The team builder's dark stadium backdrop: the "mySquadBackdrop" picture (else a three-stop dark
// gradient) under a darkening gradient and an accent glow. It takes no touches.
Item {
    id: root

    property color accent: Qt.rgba(0.22, 0.68, 0.58, 1)
    readonly property var picture: pictureSource.image

    BundlePicture {
        id: pictureSource
        name: "mySquadBackdrop"
        folder: "appImages"
    }

    enabled: false

    DecodedImage {
        anchors.fill: parent
        visible: root.picture !== undefined
        fillMode: DecodedImage.Fill
        Binding on image {
            when: root.picture !== undefined
            value: root.picture
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        visible: pictureSource.missing
        fillGradient: UnitLinearGradient {
            GradientStop { position: 0; color: Qt.rgba(0.01, 0.03, 0.04, 1) }
            GradientStop { position: 0.5; color: Qt.rgba(0.02, 0.08, 0.07, 1) }
            GradientStop { position: 1; color: "black" }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitLinearGradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.84) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.25) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.88) }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitRadialGradient {
            center: Qt.point(0.5, 0.58)
            startRadius: 20
            endRadius: 0.72 * Math.max(root.width, root.height)
            GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.18) }
            GradientStop { position: 0.5; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.05) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
