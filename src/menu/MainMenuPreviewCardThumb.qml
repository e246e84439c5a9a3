import QtQuick
import Ostrel.Cards
import Ostrel.Menu

// One card of a preview: its loaded picture fitted in the frame, or the card drawn from its data
// when there is no picture or it does not decode.
Item {
    id: root

    property var item: null
    property var imageData: undefined
    readonly property var picture: MainMenuRules.decodedImage(imageData)
    readonly property bool showsPicture: MainMenuRules.hasPicture(picture)

    DecodedImage {
        objectName: "thumbPicture"
        anchors.fill: parent
        visible: root.showsPicture
        image: root.picture
        fillMode: DecodedImage.Fit
    }
    LightCardTile {
        objectName: "thumbCard"
        anchors.fill: parent
        visible: !root.showsPicture
        item: root.item
    }
}
