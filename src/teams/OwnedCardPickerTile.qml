import QtQuick
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// One offered card of the picker: its thumbnail in a 20 : 29 frame with rounded corners and a
// faint outline.
Item {
    id: root

    property var item: ({})
    property var imageData: undefined
    property bool reviewPlaceholderMode: false
    property var placeholderImageData: undefined

    implicitHeight: width * 29 / 20

    Item {
        id: frame
        anchors.centerIn: parent
        width: Math.min(root.width, root.height * 20 / 29)
        height: width * 29 / 20
        layer.enabled: true
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: frame.width
                height: frame.height
                radius: 12
                color: "black"
            }
        }
        OwnedCardThumbnail {
            anchors.fill: parent
            item: root.item
            imageData: root.imageData
            reviewPlaceholderMode: root.reviewPlaceholderMode
            placeholderImageData: root.placeholderImageData
        }
    }
    ContinuousRectangle {
        anchors.fill: frame
        radius: 12
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
    }
}
