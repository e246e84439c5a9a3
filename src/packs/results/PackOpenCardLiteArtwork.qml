import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Packs

// The light picture of a revealed card: its fetched and downsampled small card image once it is
// decoded, else its own picture inset by 6 points, else a spinner on a dark rounded tile.
Item {
    id: root

    property var card: ({})
    readonly property alias loader: artwork

    PackOpenCardLiteArtworkModel {
        id: artwork
        card: root.card
        active: root.visible
    }

    DecodedImage {
        objectName: "resolvedArtwork"
        anchors.fill: parent
        visible: artwork.hasResolvedImage
        fillMode: DecodedImage.Fit
        image: artwork.resolvedImage
    }
    DecodedImage {
        objectName: "ownArtwork"
        anchors.fill: parent
        anchors.margins: 6
        visible: !artwork.hasResolvedImage && artwork.hasOwnImage
        fillMode: DecodedImage.Fit
        image: artwork.ownImage
    }
    ContinuousRectangle {
        objectName: "artworkPlaceholder"
        anchors.fill: parent
        visible: !artwork.hasResolvedImage && !artwork.hasOwnImage
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.25)
        ProgressSpinner {
            anchors.centerIn: parent
            color: "white"
        }
    }
}
