import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// A pack's artwork from its address on a dark rounded tile; the pack view's placeholder
// without one.
Item {
    id: root

    property var imageUrl

    implicitWidth: 52
    implicitHeight: 52

    ContinuousRectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.35)
        strokeColor: Qt.rgba(1, 1, 1, 0.15)
        strokeWidth: 1
    }
    PackImageView {
        anchors.fill: parent
        anchors.margins: 6
        imagePath: root.imageUrl
        contentMode: Image.PreserveAspectFit
        showsPlaceholder: true
        placeholderSystemName: "shippingbox.fill"
    }
}
