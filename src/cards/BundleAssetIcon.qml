import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// A picture of the app bundle's "appImages" folder, fitted into `size` x `size`; the system
// symbol `fallbackSystemName` when the bundle lacks it.
Item {
    id: root

    property string name
    property string fallbackSystemName
    property real size: 24
    readonly property var picture: pictureSource.image

    BundlePicture {
        id: pictureSource
        name: root.name
        folder: "appImages"
    }

    width: size
    height: size

    DecodedImage {
        anchors.fill: parent
        visible: root.picture !== undefined
        fillMode: DecodedImage.Fit
        Binding on image {
            when: root.picture !== undefined
            value: root.picture
        }
    }
    SymbolIcon {
        anchors.fill: parent
        visible: pictureSource.missing
        systemName: root.fallbackSystemName
        size: root.size
    }
}
