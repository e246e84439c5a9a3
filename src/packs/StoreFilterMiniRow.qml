import QtQuick
import Ostrel.Ui

// The colour keys a pack draws from as small chips (texts already shortened to the row's
// count); nothing at all without one. The chips stay inside `width`: the first is cut at its end
// when it alone is too wide, and a later one that does not fit is left out with those after it.
Item {
    id: root

    property var chips: []
    readonly property real spacing: 6

    visible: chips.length > 0
    implicitWidth: chipRow.implicitWidth
    implicitHeight: visible ? chipRow.implicitHeight : 0
    height: implicitHeight

    Row {
        id: chipRow
        spacing: root.spacing

        Repeater {
            id: chipRepeater
            model: root.chips

            Item {
                id: cell
                required property var modelData
                required property int index
                readonly property real fullWidth: chip.implicitWidth + 16
                // Where the chip would start with every chip before it drawn in full.
                readonly property real leading: {
                    let x = 0;
                    for (let i = 0; i < index; ++i) {
                        const before = chipRepeater.itemAt(i);
                        if (before) x += before.fullWidth + root.spacing;
                    }
                    return x;
                }
                objectName: "filterChip_" + index
                visible: index === 0 || leading + fullWidth <= root.width
                width: index === 0 ? Math.min(fullWidth, root.width) : fullWidth
                height: chip.implicitHeight + 10
                Capsule {
                    anchors.fill: parent
                    color: Qt.rgba(0, 0, 0, 0.28)
                    strokeColor: Qt.rgba(1, 1, 1, 0.1)
                    strokeWidth: 1
                }
                Text {
                    id: chip
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    width: Math.max(0, Math.min(implicitWidth, cell.width - 16))
                    elide: Text.ElideRight
                    text: cell.modelData
                    color: Qt.rgba(1, 1, 1, 0.9)
                    font: AppFont.font(9, AppFont.Heavy)
                }
            }
        }
    }
}
