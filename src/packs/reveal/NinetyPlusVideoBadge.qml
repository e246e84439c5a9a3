import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Qt5Compat.GraphicalEffects as GE

// One 28-point badge of a walkout overlay: the picture fitted in, a faint square when it was not
// found, a transparent space when the card has no id. badge: {present, hasImage}.
Item {
    id: root

    required property var badge
    property var image

    implicitWidth: 28
    implicitHeight: 28

    Item {
        anchors.fill: parent
        visible: root.badge.present
        layer.enabled: visible
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: root.width
                height: root.height
                radius: 6
                color: "black"
            }
        }

        Rectangle {
            anchors.fill: parent
            visible: !root.badge.hasImage
            color: Qt.rgba(1, 1, 1, 0.08)
        }
        Loader {
            anchors.fill: parent
            active: root.badge.hasImage
            sourceComponent: DecodedImage {
                image: root.image
                fillMode: DecodedImage.Fit
            }
        }
    }
}
