import QtQuick
import Ostrel.Ui

// The wide layout's column of swaps, built lazily; a tap selects a swap (`selected`). Pulling
// past the top asks for a reload (`refreshRequested`).
Item {
    id: root

    required property QtObject viewModel
    property var swaps: []
    property string focusedSwapId
    property string applyingSwapId
    property bool refreshing: false

    signal selected(var swap)
    signal refreshRequested()

    ListView {
        id: list
        objectName: "sidebarList"
        anchors.fill: parent
        spacing: 12
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        footer: Item { width: 1; height: 24 }
        model: root.swaps

        delegate: SwapSidebarRow {
            required property var modelData
            width: ListView.view.width
            viewModel: root.viewModel
            swap: modelData
            isSelected: root.focusedSwapId !== "" && root.focusedSwapId === modelData.id
            isApplying: root.applyingSwapId !== "" && root.applyingSwapId === modelData.id
            onClicked: root.selected(modelData)
        }
    }

    PullToRefresh {
        width: parent.width
        flickable: list
        refreshing: root.refreshing
        onTriggered: root.refreshRequested()
    }
}
