import QtQuick
import Ostrel.Ui
import Ostrel.Packs
import Ostrel.Cards

// The dark backdrop behind the reveal: the reveal picture of the app bundle, blurred less when
// effects are reduced, under a darkening gradient and a vignette; drawn as one layer.
Item {
    id: root

    property bool reduced: false
    readonly property var picture: pictureSource.image

    BundlePicture {
        id: pictureSource
        name: "PackRevealBackground"
    }

    layer.enabled: true

    Blur {
        anchors.fill: parent
        radius: root.reduced ? 2 : 6
        opacity: 0.55

        DecodedImage {
            width: root.width
            height: root.height
            visible: root.picture !== undefined
            fillMode: DecodedImage.Fill
            Binding on image {
                when: root.picture !== undefined
                value: root.picture
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.15) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.86) }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitRadialGradient {
            startRadius: 120
            endRadius: 860
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.88) }
        }
    }
}
