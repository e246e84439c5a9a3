import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The trading screens' backdrop: "tradingmenubackground", else a dark diagonal gradient.
Item {
    id: root

    readonly property var picture: pictureSource.image

    BundlePicture {
        id: pictureSource
        name: "tradingmenubackground"
        extension: "jpg"
        folder: "appImages"
    }

    enabled: false
    clip: true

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
            GradientStop { position: 0.5; color: Qt.rgba(0.02, 0.05, 0.07, 1) }
            GradientStop { position: 1; color: "black" }
        }
    }
}
