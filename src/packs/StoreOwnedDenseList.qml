import QtQuick
import Ostrel.Ui

// The "Saved" tab: one row per kind of saved pack, their loading state or their empty state.
Column {
    id: root

    required property QtObject model

    spacing: 12

    StoreLoadingView {
        width: parent.width
        visible: root.model.isLoadingOwned
        label: root.model.texts.loadingOwnedPacks
        topInset: 20
    }
    Repeater {
        id: groupList
        model: root.model.ownedRowModel

        StoreDenseOwnedPackRow {
            required property var modelData
            width: root.width
            visible: !root.model.isLoadingOwned
            row: modelData
            onOpen: root.model.openGroup(modelData.id)
        }
    }
    StoreEmptyView {
        width: parent.width
        visible: !root.model.isLoadingOwned && groupList.count === 0
        label: root.model.texts.noOwnedPacks
    }
}
