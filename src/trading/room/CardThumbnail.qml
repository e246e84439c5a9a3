import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Trading
import Qt5Compat.GraphicalEffects as GE

// A card's full image at thumbnail size, loaded by itself; a placeholder (the card colour's
// gradient while the record is known) until then, and a dark tile while faces are hidden.
Item {
    id: root

    property string cardId
    // The content mode: fill (cut at the edges) or fit.
    property bool fill: true
    // Corners rounded to this radius (continuous), 0: square.
    property real radius: 0
    // The small image, for dense lists.
    property bool small: false
    // The rating drawn over the image's own at a size read at thumbnail size: white, bold, on a
    // dark plate, as the card faces' rating reads against their art.
    property bool showsRating: false
    readonly property bool smallData: loader.imageDataSize > 0 && loader.imageDataSize <= 20480

    clip: true
    layer.enabled: radius > 0
    layer.effect: GE.OpacityMask {
        maskSource: ContinuousRectangle {
            width: root.width
            height: root.height
            radius: root.radius
            color: "black"
        }
    }

    CardThumbnailLoader {
        id: loader
        cardId: root.cardId
        small: root.small
        onCardIdChanged: if (root.visible) appear()
    }
    Component.onCompleted: loader.appear()

    Rectangle {
        anchors.fill: parent
        visible: loader.facesHidden
        color: Qt.rgba(0, 0, 0, 0.35)
    }
    DecodedImage {
        anchors.fill: parent
        anchors.margins: root.smallData ? 6 : 0
        visible: !loader.facesHidden && loader.hasImage
        image: loader.image
        fillMode: root.smallData || !root.fill ? DecodedImage.Fit : DecodedImage.Fill
    }
    Item {
        anchors.fill: parent
        visible: !loader.facesHidden && !loader.hasImage

        Rectangle {
            anchors.fill: parent
            visible: root.small || !loader.hasPlayerColor
            color: root.small ? Qt.rgba(0, 0, 0, 0.2) : Qt.rgba(0.5, 0.5, 0.5, 0.2)
        }
        ContinuousRectangle {
            anchors.fill: parent
            visible: !root.small && loader.hasPlayerColor
            fillGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0)
                endPoint: Qt.point(1, 1)
                GradientStop {
                    position: 0
                    color: Qt.rgba(loader.playerBaseColor.r, loader.playerBaseColor.g,
                                   loader.playerBaseColor.b, 0.6)
                }
                GradientStop {
                    position: 1
                    color: Qt.rgba(loader.playerBaseColor.r, loader.playerBaseColor.g,
                                   loader.playerBaseColor.b, 0.25)
                }
            }
        }
        ProgressSpinner {
            anchors.centerIn: parent
            visible: loader.isLoading
            size: 16
        }
    }

    Rectangle {
        objectName: "thumbnailRating"
        visible: root.showsRating && !loader.facesHidden && loader.ratingText.length > 0
        x: Math.round(root.width * 0.06)
        y: Math.round(root.height * 0.05)
        width: ratingLabel.implicitWidth + 8
        height: ratingLabel.implicitHeight + 2
        radius: 5
        color: Qt.rgba(0, 0, 0, 0.62)
        Text {
            id: ratingLabel
            anchors.centerIn: parent
            text: loader.ratingText
            color: "white"
            font: AppFont.font(Math.max(12, Math.round(root.height * 0.16)), AppFont.Heavy)
            textFormat: Text.PlainText
        }
    }
}
