import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The backdrop of the signed-out screens, edge to edge: the dark background picture (covering,
// cropped), a vertical shade and a teal glow near the top. It takes no touches.
Item {
    id: root

    readonly property var picture: pictureSource.image

    BundlePicture {
        id: pictureSource
        name: "LoginDarkBackground"
    }

    enabled: false

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    DecodedImage {
        anchors.fill: parent
        visible: root.picture !== undefined
        fillMode: DecodedImage.Fill
        Binding on image {
            when: root.picture !== undefined
            value: root.picture
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.18) }
            GradientStop { position: 0.5; color: Qt.rgba(0.02, 0.08, 0.12, 0.12) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.72) }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        color: "black"
        fillGradient: UnitRadialGradient {
            center: Qt.point(0.5, 0.18)
            startRadius: 20
            endRadius: 460
            GradientStop { position: 0; color: Qt.rgba(0.02, 0.68, 0.82, 0.18) }
            GradientStop { position: 1; color: Qt.rgba(0.02, 0.68, 0.82, 0) }
        }
    }
}
