import QtQuick

// The filtered cards of one page in `columns` columns of the item width, 12 points apart.
Grid {
    id: root

    property var cards: []
    property real availableWidth: 0
    property int columns: 3
    readonly property real itemWidth: CollectionRules.gridItemWidth(availableWidth, columns)

    width: availableWidth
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
