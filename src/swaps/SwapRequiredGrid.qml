import QtQuick
import Ostrel.Ui

// The workspace's grid of a swap's required cards, each with how many of the needed copies the
// extras cover: as many columns of at least `minColumnWidth` as fit, at least one.
Grid {
    id: root

    required property QtObject viewModel
    required property var swap
    property size cardSize: Qt.size(116, 166)
    property real minColumnWidth: 142
    readonly property var requiredCards: swap && swap.requiredCards ? swap.requiredCards : []
    readonly property real columnWidth: (width - (columns - 1) * columnSpacing) / columns

    columns: Math.max(1, Math.floor((width + columnSpacing) / (minColumnWidth + columnSpacing)))
    columnSpacing: 12
    rowSpacing: 12

    Repeater {
        model: root.requiredCards
        delegate: Item {
            id: cell
            required property var modelData
            readonly property int needed: modelData.count
            readonly property int covered: modelData.covered

            width: root.columnWidth
            height: Math.max(184, cellColumn.implicitHeight + 16)

            Column {
                id: cellColumn
                anchors.centerIn: parent
                spacing: 8
                SwapCardPreview {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root.cardSize.width
                    height: root.cardSize.height
                    viewModel: root.viewModel
                    cardId: cell.modelData.cardID
                    cardCount: cell.needed
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "extrasText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, cell.width - 16)
                    text: cell.modelData.extrasText
                    color: cell.covered < cell.needed ? Qt.rgba(1, 0.32, 0.35, 1) : "white"
                    font: AppFont.font(12, AppFont.Heavy)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 12 * 0.72
                    maximumLineCount: 1
                }
            }
        }
    }
}
