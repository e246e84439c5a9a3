import QtQuick
import Ostrel.Cards

// A bundle picture of "appImages" filling the item, cropped to it; clear when the bundle lacks it.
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
}
