import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The daily reward picture, filling the space it is given; black 38 % when the bundle lacks it.
Item {
    id: root

    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined

    BundlePicture {
        id: pictureSource
        name: "dailyRewardsObjects"
        folder: "appImages"
    }

    Rectangle {
        anchors.fill: parent
        visible: pictureSource.missing
        color: Qt.rgba(0, 0, 0, 0.38)
    }
    DecodedImage {
        anchors.fill: parent
        visible: root.hasPicture
        fillMode: DecodedImage.Fill
        Binding on image {
            when: root.hasPicture
            value: root.picture
        }
    }
}
