import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The launch splash: black, the splash picture filling the screen at 96 % (framed to the window
// and clipped on compact width), and a white spinner in the centre.
Item {
    id: root

    readonly property var picture: pictureSource.image
    readonly property bool regularWidth: WindowMetrics.isRegularWidth

    BundlePicture {
        id: pictureSource
        name: "SplashImage"
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    Item {
        anchors.fill: parent
        clip: !root.regularWidth

        DecodedImage {
            objectName: "splashImage"
            anchors.fill: parent
            visible: root.picture !== undefined
            fillMode: DecodedImage.Fill
            scale: 0.96
            Binding on image {
                when: root.picture !== undefined
                value: root.picture
            }
        }
    }
    Column {
        anchors.centerIn: parent
        spacing: 16

        ProgressSpinner {
            color: "white"
        }
    }
}
