import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The SBC screens' full-screen backdrop: the "mySquadBackdrop" picture (else a dark green
// gradient), a darkening wash and a glow of the accent. It takes no touches.
Item {
    id: root

    property color accent: "cyan"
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
            GradientStop { position: 0; color: "black" }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0.13, 0.10, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.02, 0.04, 0.08, 1) }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitLinearGradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.44) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.12) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.56) }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitRadialGradient {
            startRadius: 20
            endRadius: 520
            GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
