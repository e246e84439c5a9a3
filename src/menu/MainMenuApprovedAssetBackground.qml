import QtQuick
import Ostrel.Cards

// A bundle picture of "appImages" filling the item, cropped to it; clear when the bundle lacks it.
Item {
    id: root

    property string imageName
    readonly property var picture: imageName.length > 0 ? BundleIcons.image(imageName, "png", "appImages")
                                                        : undefined
    readonly property bool hasPicture: picture !== undefined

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
