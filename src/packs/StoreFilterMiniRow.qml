import QtQuick
import Ostrel.Ui

// The colour keys a pack draws from as small chips (texts already shortened to the row's
// count); nothing at all without one. Each chip keeps its whole text: one that does not fit
// beside the chips before it starts the next line, and only a chip wider than `width` itself
// shrinks to three quarters of its size before it is cut.
Item {
    id: root

    property var chips: []
    readonly property real spacing: 6
    readonly property real padding: 8
    readonly property font chipFont: AppFont.font(9, AppFont.Heavy)
    // Three quarters of the chips' size (a fractional size is held in points).
    readonly property int smallestPixelSize:
        Math.max(1, Math.round(0.75 * (chipFont.pixelSize > 0 ? chipFont.pixelSize
                                                              : chipFont.pointSize * 96 / 72)))
    readonly property real chipHeight: metrics.height + 10
    // Measured from the texts alone: a chip's width never waits on another chip being made.
    readonly property var fullWidths: chips.map(text => Math.ceil(metrics.advanceWidth(text)) + 1
                                                        + 2 * padding)
    // Per chip {x, y, width}, in reading order.
    readonly property var places: {
        const placed = [];
        const room = Math.max(0, width);
        let x = 0;
        let y = 0;
        for (const full of fullWidths) {
            const chipWidth = Math.min(full, room);
            if (x > 0 && x + chipWidth > room) {
                x = 0;
                y += chipHeight + spacing;
            }
            placed.push({x: x, y: y, width: chipWidth});
            x += chipWidth + spacing;
        }
        return placed;
    }

    visible: chips.length > 0
    implicitWidth: fullWidths.reduce((sum, w) => sum + w, 0)
                   + spacing * Math.max(0, fullWidths.length - 1)
    implicitHeight: visible && places.length > 0 ? places[places.length - 1].y + chipHeight : 0
    height: implicitHeight

    FontMetrics {
        id: metrics
        font: root.chipFont
    }

    Item {
        id: chipRow
        anchors.fill: parent

        Repeater {
            model: root.chips

            Item {
                id: cell
                required property var modelData
                required property int index
                objectName: "filterChip_" + index
                readonly property var place: root.places[index] || ({x: 0, y: 0, width: 0})
                x: place.x
                y: place.y
                width: place.width
                height: root.chipHeight
                Capsule {
                    anchors.fill: parent
                    color: Qt.rgba(0, 0, 0, 0.28)
                    strokeColor: Qt.rgba(1, 1, 1, 0.1)
                    strokeWidth: 1
                }
                Text {
                    objectName: "filterChipText"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    width: Math.max(0, cell.width - 2 * root.padding)
                    horizontalAlignment: Text.AlignHCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: root.smallestPixelSize
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: cell.modelData
                    color: Qt.rgba(1, 1, 1, 0.9)
                    font: root.chipFont
                }
            }
        }
    }
}
