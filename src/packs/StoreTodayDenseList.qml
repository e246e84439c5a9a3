import QtQuick
import Ostrel.Ui

// The top of the "Featured" tab, above its pack rows: the quantity selector and the loading
// state.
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
}
