import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Qt5Compat.GraphicalEffects as GE

// A picture of the bundle's "appImages" folder filling a rounded rectangle of `radius` (or a
// circle), grown by `bleed` on every side before the clip; a plain dark shape when the bundle
// lacks it. It takes no touches.
Item {
    id: root

    enum FillMode { Crop, Stretch }

    property string name
    property real radius: 0
    property bool circle: false
    property real pictureOpacity: 1
    property int fillMode: SwapGeneratedArtwork.Crop
    property real bleed: 0
    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined
    readonly property real shapeRadius: circle ? Math.min(width, height) / 2 : radius

    BundlePicture {
        id: pictureSource
        name: root.name
        folder: "appImages"
    }

    enabled: false

    Item {
        id: clipped
        anchors.fill: parent
        visible: root.hasPicture
        opacity: root.pictureOpacity
        layer.enabled: root.hasPicture
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: clipped.width
                height: clipped.height
                radius: root.shapeRadius
                color: "black"
            }
        }

        DecodedImage {
            objectName: "artworkPicture"
            x: -root.bleed
            y: -root.bleed
            width: root.width + 2 * root.bleed
            height: root.height + 2 * root.bleed
            fillMode: root.fillMode === SwapGeneratedArtwork.Stretch ? DecodedImage.Stretch
                                                                     : DecodedImage.Fill
            Binding on image {
                when: root.hasPicture
                value: root.picture
            }
        }
    }

    ContinuousRectangle {
        objectName: "artworkFallback"
        anchors.fill: parent
        visible: pictureSource.missing
        radius: root.shapeRadius
        color: Qt.rgba(0.05, 0.08, 0.08, 0.92)
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
    }
}
