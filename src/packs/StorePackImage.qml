import QtQuick
import Ostrel.Packs

// Pack artwork at a fixed size, still.
Item {
    id: root

    property var imageUrl

    clip: true

    PackImageView {
        anchors.fill: parent
        imagePath: root.imageUrl
        contentMode: Image.PreserveAspectFit
        showsPlaceholder: true
        placeholderSystemName: "shippingbox.fill"
    }
}
