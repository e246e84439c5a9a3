import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Sbc

// A card thumbnail of the SBC screens: the card's small image (the full one with `full`), fitted
// with a margin when small and filling the frame when large, else a soft placeholder. It takes
// the size its parent gives it.
Item {
    id: root

    property string cardId
    property bool full: false
    property real radius: 0
    readonly property alias thumb: picture

    clip: true

    SBCCardThumbModel {
        id: picture
        cardId: root.cardId
        full: root.full
        active: root.visible
    }

    ContinuousRectangle {
        anchors.fill: parent
        visible: !picture.hasImage
        radius: root.radius
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.12) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.04) }
        }
        SymbolIcon {
            anchors.centerIn: parent
            systemName: "person.crop.square.fill"
            size: 22
            color: Qt.rgba(1, 1, 1, 0.7)
        }
    }

    DecodedImage {
        anchors.fill: parent
        anchors.margins: picture.fills ? 0 : 6
        visible: picture.hasImage
        image: picture.image
        fillMode: picture.fills ? DecodedImage.Fill : DecodedImage.Fit
    }
}
