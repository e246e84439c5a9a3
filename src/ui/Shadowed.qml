import QtQuick
import Ostrel.Ui

// Any content (text, icons, groups) casting stacked shadows, each drawn from the content's own
// silhouette: shadows: [{color, radius, x, y}, ...]. The shadows cover the content's box, so
// size this item to its content (it takes its content's implicit size by default).
Item {
    id: root

    property var shadows: []
    default property alias content: contentItem.data

    implicitWidth: contentItem.childrenRect.x + contentItem.childrenRect.width
    implicitHeight: contentItem.childrenRect.y + contentItem.childrenRect.height

    Repeater {
        model: root.shadows
        delegate: ShadowLayer {
            required property var modelData
            anchors.fill: parent
            source: contentItem
            shadow: modelData
        }
    }

    Item {
        id: contentItem
        anchors.fill: parent
    }
}
