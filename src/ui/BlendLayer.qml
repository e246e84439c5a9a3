import QtQuick
import Ostrel.Ui
import Qt5Compat.GraphicalEffects as GE

// Its content blended onto `base` with `mode` ("screen", "multiply", "overlay", ... as in
// Qt5Compat's Blend), drawn as one layer of the base's size. Hide the base
// (visible: false): this item draws it. Chain blend layers by using one as the next one's base.
Item {
    id: root

    required property Item base
    property string mode: "screen"
    default property alias content: overlay.data

    Item {
        id: overlay
        anchors.fill: parent
        visible: false
    }

    GE.Blend {
        anchors.fill: parent
        source: root.base
        foregroundSource: overlay
        mode: root.mode
    }
}
