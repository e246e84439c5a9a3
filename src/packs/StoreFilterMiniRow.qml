import QtQuick
import Ostrel.Ui

// The colour keys a pack draws from as small chips (texts already shortened to the row's
// count); nothing at all without one. The chips keep to `width`: while they do not all fit, the
// narrower ones keep their full width and the others share what is left alike, their texts
// shrinking to three quarters of their size before they are cut.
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
    // Measured from the texts alone: a chip's width never waits on another chip being made.
    readonly property var fullWidths: chips.map(text => Math.ceil(metrics.advanceWidth(text)) + 1
                                                        + 2 * padding)
    readonly property var chipWidths: {
        const widths = fullWidths.slice();
        const narrowestFirst = widths.map((_, i) => i)
                                     .sort((a, b) => fullWidths[a] - fullWidths[b]);
        let left = Math.max(0, width - spacing * Math.max(0, widths.length - 1));
        let sharing = widths.length;
        for (const i of narrowestFirst) {
            widths[i] = Math.min(fullWidths[i], left / sharing);
            left -= widths[i];
            --sharing;
        }
        return widths;
    }

    visible: chips.length > 0
    implicitWidth: chipRow.implicitWidth
    implicitHeight: visible ? chipRow.implicitHeight : 0
    height: implicitHeight

    FontMetrics {
        id: metrics
        font: root.chipFont
    }

    Row {
        id: chipRow
        spacing: root.spacing

        Repeater {
            model: root.chips

            Item {
                id: cell
                required property var modelData
                required property int index
                objectName: "filterChip_" + index
                width: root.chipWidths[index] || 0
                height: metrics.height + 10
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
