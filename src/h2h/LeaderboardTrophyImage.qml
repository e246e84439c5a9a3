import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// A trophy picture of the bundle fitted into the item; the "trophy.fill" symbol in white at 72 %
// when the bundle lacks it.
Item {
    id: root

    property string imageName
    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined

    BundlePicture {
        id: pictureSource
        name: root.imageName
        folder: "appImages"
    }

    Accessible.ignored: true

    DecodedImage {
        anchors.fill: parent
        visible: root.hasPicture
        fillMode: DecodedImage.Fit
        Binding on image {
            when: root.hasPicture
            value: root.picture
        }
    }
    SymbolIcon {
        objectName: "trophySymbol"
        anchors.centerIn: parent
        visible: pictureSource.missing
        systemName: "trophy.fill"
        size: Math.min(root.width, root.height)
        color: Qt.rgba(1, 1, 1, 0.72)
    }
}
