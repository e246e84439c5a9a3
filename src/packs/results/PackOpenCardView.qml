import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Packs

// One revealed card in whatever size it is given: the light artwork when `simplified`, else the
// full card face for a card with an item, else its own picture, else a spinner; a "NEW" badge
// in the top-trailing corner of a new card when `showNew`.
Item {
    id: root

    // A card map of PackResultsViewModel.
    property var card: ({})
    property bool showNew: false
    property bool emphasizeOverlays: false
    property bool simplified: false

    readonly property string drawing: simplified ? "lite"
                                                : card.hasItem ? "face"
                                                               : ownPicture.hasOwnImage ? "picture"
                                                                                        : "spinner"

    PackOpenCardLiteArtworkModel {
        id: ownPicture
        card: root.simplified ? ({}) : root.card
        fetches: false
    }

    Loader {
        anchors.fill: parent
        active: root.drawing === "lite"
        sourceComponent: PackOpenCardLiteArtwork {
            objectName: "liteArtwork"
            card: root.card
        }
    }
    PlayerFaceCardView {
        objectName: "fullCard"
        anchors.fill: parent
        visible: root.drawing === "face"
        item: visible ? root.card.item : ({})
        faceImageData: visible && root.card.hasImageData ? root.card.imageData : undefined
        debugEnabled: false
        showStats: true
        nameScaleMultiplier: 1.0
        positionScaleMultiplier: root.emphasizeOverlays ? 1.12 : 1.0
        statsScaleMultiplier: root.emphasizeOverlays ? 1.15 : 1.0
        statsSpacingMultiplier: root.emphasizeOverlays ? 0.95 : 1.0
        ratingScale: root.emphasizeOverlays ? 0.86 : 0.75
    }
    DecodedImage {
        objectName: "ownPicture"
        anchors.fill: parent
        anchors.margins: 6
        visible: root.drawing === "picture"
        fillMode: DecodedImage.Fit
        image: ownPicture.ownImage
    }
    ProgressSpinner {
        objectName: "spinner"
        anchors.centerIn: parent
        visible: root.drawing === "spinner"
        color: "white"
    }

    Capsule {
        objectName: "newBadge"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        visible: root.showNew && root.card.isNew === true
        width: newText.implicitWidth + 20
        height: newText.implicitHeight + 10
        color: Qt.rgba(1, 0.84, 0.04, 0.9)
        Text {
            id: newText
            anchors.centerIn: parent
            text: "NEW"
            color: "black"
            font: AppFont.styled(AppFont.Caption, 12, AppFont.Bold)
        }
    }
}
