import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The daily reward sheet's full-screen background: the bundle picture of its layout class
// filling the area (a solid dark colour when the bundle lacks it), darkened, under a vertical
// shade. It takes no touches.
Item {
    id: root

    property bool isPad: false
    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined

    BundlePicture {
        id: pictureSource
        name: root.isPad ? "dailyRewardsBackdropPad" : "dailyRewardsBackdropPhone"
        folder: "appImages"
    }

    enabled: false

    Rectangle {
        anchors.fill: parent
        visible: pictureSource.missing
        color: Qt.rgba(0.02, 0.025, 0.025, 1)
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
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.38)
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.52) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.12) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.72) }
        }
    }
}
