import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The daily reward picture, filling the space it is given; black 38 % when the bundle lacks it.
Item {
    id: root

    readonly property var picture: BundleIcons.image("dailyRewardsObjects", "png", "appImages")
    readonly property bool hasPicture: picture !== undefined

    Rectangle {
        anchors.fill: parent
        visible: !root.hasPicture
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
