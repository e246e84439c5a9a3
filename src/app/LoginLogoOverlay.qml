import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The brand header picture in a 330 x 245 frame, scaled by the stored scale (15.35 is natural
// size, kept within 0.92 ... 1.08), nudged by the stored offsets (times 0.08) and casting a soft
// shadow.
Item {
    id: root

    property real logoScale: 15.35
    property real offsetX: 0
    property real offsetY: 0

    readonly property real drawnScale: Math.max(0.92, Math.min(1.08, logoScale / 15.35))
    readonly property point drawnOffset: Qt.point(offsetX * 0.08, offsetY * 0.08)
    readonly property var picture: pictureSource.image

    BundlePicture {
        id: pictureSource
        name: "LoginBrandHeader"
    }

    implicitWidth: 330
    implicitHeight: 245
    enabled: false

    Shadowed {
        objectName: "logo"
        x: (root.width - width) / 2 + root.drawnOffset.x
        y: (root.height - height) / 2 + root.drawnOffset.y
        width: 330
        height: 245
        scale: root.drawnScale
        shadows: [{color: Qt.rgba(0, 0, 0, 0.45), radius: 14, x: 0, y: 8}]

        DecodedImage {
            width: 330
            height: 245
            visible: root.picture !== undefined
            fillMode: DecodedImage.Fit
            Binding on image {
                when: root.picture !== undefined
                value: root.picture
            }
        }
    }
}
