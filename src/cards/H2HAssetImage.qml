import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// Artwork of the app bundle's "appImages" folder by name, stretched to the item (the caller
// sizes it to the aspect it wants); when the bundle lacks it, a gradient of `fallbackColors`
// from the top-leading to the bottom-trailing corner.
Item {
    id: root

    property string name
    property var fallbackColors: []
    // How the picture meets the item: stretched (the default) or DecodedImage.Fill to keep its
    // aspect and cover the item (clip the item to cut what overflows).
    property int fillMode: DecodedImage.Stretch
    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined

    BundlePicture {
        id: pictureSource
        name: root.name
        folder: "appImages"
    }

    DecodedImage {
        anchors.fill: parent
        visible: root.hasPicture
        fillMode: root.fillMode
        Binding on image {
            when: root.hasPicture
            value: root.picture
        }
    }

    Component {
        id: stopComponent
        GradientStop {}
    }

    ContinuousRectangle {
        anchors.fill: parent
        visible: pictureSource.missing && root.fallbackColors.length > 0
        fillGradient: UnitLinearGradient {
            id: fallback
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            stops: {
                const colors = root.fallbackColors;
                const last = Math.max(colors.length - 1, 1);
                return colors.map((color, index) => stopComponent.createObject(
                                      fallback, { position: index / last, color: color }));
            }
        }
    }
}
