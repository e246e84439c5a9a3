import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// Artwork of the bundle's "appImages" folder filling the item, centred and cropped; without it a
// dark diagonal gradient. Clipped to the item either way.
Item {
    id: root

    property string imageName
    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined

    BundlePicture {
        id: pictureSource
        name: root.imageName
        folder: "appImages"
    }

    clip: true

    DecodedImage {
        anchors.fill: parent
        visible: root.hasPicture
        fillMode: DecodedImage.Fill
        Binding on image {
            when: root.hasPicture
            value: root.picture
        }
    }
    ContinuousRectangle {
        objectName: "assetFallback"
        anchors.fill: parent
        visible: pictureSource.missing
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(0.025, 0.032, 0.038, 1) }
            GradientStop { position: 0.5; color: Qt.rgba(0.06, 0.08, 0.07, 1) }
            GradientStop { position: 1; color: "black" }
        }
    }
}
