import QtQuick
import Ostrel.Ui
import Ostrel.Packs
import Ostrel.Cards

// One chip of the identity rain: a dark rounded square edged in `accent` holding a badge of the
// app bundle, or an accent dot when the bundle lacks the badge.
Item {
    id: root

    property string filename
    property string subdirectory
    property real size: 24
    property color accent: "cyan"
    readonly property var picture: BundleIcons.image(filename, "png", subdirectory)

    width: size
    height: size

    ContinuousRectangle {
        anchors.fill: parent
        radius: 0.3 * root.size
        color: Qt.rgba(0, 0, 0, 0.34)
        strokeColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.52)
        strokeWidth: 1
        shadows: [{color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.22), radius: 10, x: 0, y: 5}]
    }
    DecodedImage {
        anchors.fill: parent
        anchors.margins: 0.14 * root.size
        visible: root.picture !== undefined
        fillMode: DecodedImage.Fit
        Binding on image {
            when: root.picture !== undefined
            value: root.picture
        }
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 0.28 * root.size
        visible: root.picture === undefined
        radius: width / 2
        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.75)
    }
}
