import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The store's full-screen backdrop: the bundle picture filling the area (a dark diagonal
// gradient without it), a veil and a vertical shade. It takes no touches.
Item {
    id: root

    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined

    BundlePicture {
        id: pictureSource
        name: "storeDenseBackdrop"
        folder: "appImages"
    }

    enabled: false

    Rectangle {
        anchors.fill: parent
        visible: pictureSource.missing
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "black" }
            GradientStop { position: 0.5; color: Qt.rgba(0.02, 0.09, 0.08, 1) }
            GradientStop { position: 1; color: "black" }
        }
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
        color: Qt.rgba(0, 0, 0, 0.36)
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.70) }
            GradientStop { position: 0.33; color: Qt.rgba(0, 0, 0, 0.08) }
            GradientStop { position: 0.67; color: Qt.rgba(0, 0, 0, 0.52) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.82) }
        }
    }
}
