import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// A card's small image fitted into the tile, or a placeholder symbol; in review placeholder mode
// the placeholder card art with the card's details drawn over it.
Item {
    id: root

    property var item: ({})
    property var imageData: undefined
    property bool reviewPlaceholderMode: false
    // The placeholder card art's bytes, used in review placeholder mode without `imageData`.
    property var placeholderImageData: undefined

    readonly property var resolvedImageData: imageData !== undefined && imageData !== null
                                             ? imageData
                                             : (reviewPlaceholderMode ? placeholderImageData
                                                                      : undefined)

    clip: true

    ContinuousRectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.06)
    }
    DecodedImage {
        id: picture

        anchors.fill: parent
        anchors.margins: 6
        visible: status === DecodedImage.Ready
        fillMode: DecodedImage.Fit
        imageData: root.resolvedImageData
    }
    SymbolIcon {
        anchors.centerIn: parent
        visible: picture.status === DecodedImage.NoPicture
        systemName: "person.crop.square.fill"
        size: 22
        color: Qt.rgba(1, 1, 1, 0.55)
    }
    ReviewOwnedCardDetailsOverlay {
        anchors.fill: parent
        visible: root.reviewPlaceholderMode
        item: root.item
    }
}
