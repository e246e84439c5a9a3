import QtQuick
import Ostrel.Ui

// The "Featured" tab: the quantity selector, then the packs on sale, their loading state or
// their empty state.
Column {
    id: root

    required property QtObject model

    spacing: 12

    StorePurchaseQuantitySelector {
        x: 2
        selected: root.model.purchaseQuantity
        options: root.model.quantityOptions()
        onSelect: option => root.model.purchaseQuantity = option
    }
    StoreLoadingView {
        width: parent.width
        visible: root.model.isLoadingPacks
        label: root.model.texts.loadingPacks
        topInset: 20
    }
    Repeater {
        model: root.model.isLoadingPacks ? [] : root.model.packRows

        StoreDensePackRow {
            required property var modelData
            width: root.width
            row: modelData
            onBuy: root.model.buy(modelData.id)
            onSaveForLater: root.model.saveForLater(modelData.id)
        }
    }
    StoreEmptyView {
        width: parent.width
        visible: !root.model.isLoadingPacks && root.model.packRows.length === 0
        label: root.model.texts.noPacks
    }
}
