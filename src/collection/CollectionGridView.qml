import QtQuick
import QtQuick.Controls as C
import Ostrel.Collection
import Ostrel.Ui

// The groups grid, scrolling: one tile per group in `columnCount` columns of the item width, 12
// points apart. Only the rows in view are made, each cell's tile over the frames after it shows
// (all 36 tiles at once, with their masks and rings, held the main thread for over 100 ms), and
// the view follows a new list of groups by their ids.
GridView {
    id: root

    property var groups: []
    // Group name -> its artwork (QImage), or undefined; each tile's own binding calls it, so that
    // the picture is held by the tile's property.
    property var groupImage: name => undefined
    property real availableWidth: 0
    property int columnCount: 3
    property string collectedText
    readonly property real itemWidth: CollectionRules.gridItemWidth(availableWidth, columnCount)
    readonly property real spacing: 12

    signal select(int index)
    signal tileShown(string name)

    // Each cell holds a tile and the spacing after it, the last column's reaching past the width.
    width: availableWidth + spacing
    cellWidth: itemWidth + spacing
    cellHeight: itemWidth + 42 + spacing
    clip: true
    bottomMargin: 20 - spacing
    C.ScrollBar.vertical: C.ScrollBar {}

    model: KeyedListModel {
        keyName: "id"
        rows: root.groups
    }
    delegate: Item {
        id: cell
        required property var modelData
        required property int index
        objectName: "groupTile_" + modelData.name
        width: root.itemWidth
        height: root.itemWidth + 42

        Loader {
            anchors.fill: parent
            asynchronous: true
            sourceComponent: CollectionGroupTile {
                group: cell.modelData
                itemWidth: root.itemWidth
                collectedText: root.collectedText
                groupImage: root.groupImage(cell.modelData.name)
                Component.onCompleted: root.tileShown(cell.modelData.name)
            }
        }
        // The cell takes the taps, its tile made or not.
        MouseArea {
            anchors.fill: parent
            onClicked: root.select(cell.index)
        }
    }
}
