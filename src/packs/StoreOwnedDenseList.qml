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
        model: root.model.isLoadingOwned ? [] : root.model.ownedRows

        StoreDenseOwnedPackRow {
            required property var modelData
            width: root.width
            row: modelData
            onOpen: root.model.openGroup(modelData.id)
        }
    }
    StoreEmptyView {
        width: parent.width
        visible: !root.model.isLoadingOwned && root.model.ownedRows.length === 0
        label: root.model.texts.noOwnedPacks
    }
}
