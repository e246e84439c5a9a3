import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// A head-to-head screen's backdrop: the named artwork scaled to fill (a dark gradient when the
// bundle lacks it), a black veil, a faint glow of the accent colour and a dark vertical fade.
Item {
    id: root

    property string imageName
    property color accent: "white"
    readonly property var picture: BundleIcons.image(imageName, "png", "appImages")
    readonly property bool hasPicture: picture !== undefined

    clip: true

    H2HAssetImage {
        anchors.fill: parent
        visible: !root.hasPicture
        name: ""
        fallbackColors: [Qt.rgba(0.02, 0.04, 0.04, 1), Qt.rgba(0.05, 0.1, 0.08, 1)]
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
        color: Qt.rgba(0, 0, 0, 0.56)
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitRadialGradient {
            endRadius: Math.max(root.width, root.height) * 0.6
            GradientStop {
                position: 0
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.12)
            }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.10) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.0) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.55) }
        }
    }
}
