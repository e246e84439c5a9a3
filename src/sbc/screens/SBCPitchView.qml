import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The eleven slots of a pitch squad, each centred at its fractions of the pitch; the pitch draws
// no background. A tap on a slot reports its index.
Item {
    id: root

    required property var slots
    // The builder's model: it holds the slot geometry.
    required property QtObject layout
    property color accent: "white"
    property bool tablet: false
    property bool regularWidth: false
    readonly property size slotSize: layout.pitchSlotSize(width, tablet, regularWidth)
    signal tapSlot(int index)

    Repeater {
        model: root.slots
        delegate: SBCPitchSlotButton {
            required property var modelData
            objectName: "pitchSlot" + modelData.index
            slot: modelData
            accent: root.accent
            layout: root.layout
            width: root.slotSize.width
            height: root.slotSize.height
            x: modelData.x * root.width - width / 2
            y: modelData.y * root.height - height / 2
            onTapped: root.tapSlot(modelData.index)
        }
    }
}
