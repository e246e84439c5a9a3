import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Sbc

// A set's banner or pack art by address or server path, else its card image fitted, else a
// soft placeholder with a card symbol.
Item {
    id: root

    property string url
    property string fallbackCardId
    readonly property alias hasImage: model.hasImage
    readonly property alias isFallbackCard: model.isFallbackCard

    clip: true

    SBCBannerImageModel {
        id: model
        url: root.url
        fallbackCardId: root.fallbackCardId
    }

    DecodedImage {
        anchors.fill: parent
        visible: model.hasImage
        image: model.image
        fillMode: model.isFallbackCard ? DecodedImage.Fit : DecodedImage.Fill
    }
    Item {
        anchors.fill: parent
        visible: !model.hasImage
        ContinuousRectangle {
            anchors.fill: parent
            fillGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0)
                endPoint: Qt.point(1, 1)
                GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.15) }
                GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.05) }
            }
        }
        SymbolIcon {
            anchors.centerIn: parent
            systemName: "person.crop.rectangle"
            size: 22
            color: Qt.rgba(1, 1, 1, 0.7)
        }
    }
}
