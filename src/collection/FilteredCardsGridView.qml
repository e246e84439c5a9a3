import QtQuick
import Ostrel.Collection

// The filtered cards of one page in `columnCount` columns of the item width, 12 points apart.
Grid {
    id: root

    property var cards: []
    property real availableWidth: 0
    property int columnCount: 3
    readonly property real itemWidth: CollectionRules.gridItemWidth(availableWidth, columnCount)

    width: availableWidth
    columns: columnCount
    columnSpacing: 12
    rowSpacing: 12
    horizontalItemAlignment: Grid.AlignHCenter

    Repeater {
        model: root.cards

        FilteredCollectionCardView {
            required property var modelData
            objectName: "filteredCard_" + modelData.id
            width: root.itemWidth
            height: root.itemWidth * 29 / 20
            card: modelData
        }
    }
}
