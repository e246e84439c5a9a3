import QtQuick
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// A colour chip's frame: its content centred in 36 x 52, clipped to a rounded rectangle 8 and
// outlined brighter while selected.
Item {
    id: root

    property bool selected: false
    default property alias content: body.data

    implicitWidth: 36
    implicitHeight: 52

    Item {
        id: body
        anchors.fill: parent
        layer.enabled: true
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: body.width
                height: body.height
                radius: 8
                color: "black"
            }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 8
        strokeColor: Qt.rgba(1, 1, 1, root.selected ? 0.9 : 0.3)
        strokeWidth: root.selected ? 2 : 1
    }
}
