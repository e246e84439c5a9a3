import QtQuick
import Ostrel.Ui

// The top of the "Saved" tab, above its rows of saved packs: the loading state.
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
}
