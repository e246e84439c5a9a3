import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The wishlist add screen's backdrop: the bundle's "wishlistbackground" picture filling the
// space, else black.
Item {
    id: root

    readonly property var picture: pictureSource.image

    BundlePicture {
        id: pictureSource
        name: "wishlistbackground"
        extension: "jpg"
        folder: "appImages"
    }

    enabled: false
    clip: true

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
}
