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
        id: packList
        model: root.model.packRowModel

        StoreDensePackRow {
            required property var modelData
            width: root.width
            visible: !root.model.isLoadingPacks
            row: modelData
            onBuy: root.model.buy(modelData.id)
            onSaveForLater: root.model.saveForLater(modelData.id)
        }
    }
    StoreEmptyView {
        width: parent.width
        visible: !root.model.isLoadingPacks && packList.count === 0
        label: root.model.texts.noPacks
    }
}
