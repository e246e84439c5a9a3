import QtQuick
import Ostrel.Cards

// One card of a preview: its loaded picture fitted in the frame, or the card drawn from its data
// when there is no picture or it does not decode.
Item {
    id: root

    property var item: null
    property var imageData: undefined

    DecodedImage {
        id: picture

        objectName: "thumbPicture"
        anchors.fill: parent
        visible: status === DecodedImage.Ready
        imageData: root.imageData
        fillMode: DecodedImage.Fit
    }
    LightCardTile {
        objectName: "thumbCard"
        anchors.fill: parent
        visible: picture.status === DecodedImage.NoPicture
        item: root.item
    }
}
