import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The hero's art: "tradingHubHeroDesk", else a dark diagonal gradient.
Item {
    id: root

    readonly property var picture: pictureSource.image

    BundlePicture {
        id: pictureSource
        name: "tradingHubHeroDesk"
        folder: "appImages"
    }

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
            GradientStop { position: 0.5; color: Qt.rgba(0.04, 0.12, 0.1, 1) }
            GradientStop { position: 1; color: "black" }
        }
    }
}
