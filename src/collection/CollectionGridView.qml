import QtQuick
import Ostrel.Collection
import Ostrel.Ui

// The groups grid: one tile per group in `columnCount` columns of the item width, 12 points apart.
Grid {
    id: root

    property var groups: []
    property var groupImages: ({})
    property real availableWidth: 0
    property int columnCount: 3
    property string collectedText
    readonly property real itemWidth: CollectionRules.gridItemWidth(availableWidth, columnCount)

    signal select(int index)
    signal tileShown(string name)

    width: availableWidth
    columns: columnCount
    columnSpacing: 12
    rowSpacing: 12
    horizontalItemAlignment: Grid.AlignHCenter

    Repeater {
        model: root.groups

        CollectionGroupTile {
            required property var modelData
            required property int index
            objectName: "groupTile_" + modelData.name
            group: modelData
            itemWidth: root.itemWidth
            collectedText: root.collectedText
            groupImage: root.groupImages[modelData.name]
            onTapped: root.select(index)
            Component.onCompleted: root.tileShown(modelData.name)
        }
    }
}
