import QtQuick
import Ostrel.Ui

// Its content, blurred: `radius` is the standard deviation of the blur in points (0 draws the
// content as it is). The blur spreads past the item's edges.
Item {
    id: root

    property real radius: 0
    default property alias content: contentItem.data

    implicitWidth: contentItem.childrenRect.x + contentItem.childrenRect.width
    implicitHeight: contentItem.childrenRect.y + contentItem.childrenRect.height

    Item {
        id: contentItem
        anchors.fill: parent
    }

    EffectSource {
        id: texture
        sourceItem: contentItem
        hideSource: root.radius > 0
    }

    BlurEffect {
        anchors.fill: parent
        visible: root.radius > 0
        source: texture
        radius: root.radius
        transparentBorder: true
    }
}
