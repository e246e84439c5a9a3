import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The hub's backdrop: the device's art, else "tradingmenubackground", else a dark gradient,
// under two darkening layers. It takes no touches.
Item {
    id: root

    property bool isPad: false
    readonly property var picture: pictureSource.image

    BundlePicture {
        id: pictureSource
        name: root.isPad ? "tradingHubBackdropPad" : "tradingHubBackdropPhone"
        folder: "appImages"
        fallbacks: [{ name: "tradingmenubackground", extension: "jpg" }]
    }

    enabled: false

    DecodedImage {
        anchors.fill: parent
        visible: root.picture !== undefined
        fillMode: DecodedImage.Fill
        Binding on image {
            when: root.picture !== undefined
            value: root.picture
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        visible: pictureSource.missing
        fillGradient: UnitLinearGradient {
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
            GradientStop { position: 0; color: "black" }
            GradientStop { position: 0.5; color: Qt.rgba(0.02, 0.08, 0.07, 1) }
            GradientStop { position: 1; color: "black" }
        }
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.36)
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitLinearGradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.34) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.08) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.74) }
        }
    }
}
