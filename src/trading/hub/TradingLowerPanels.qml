import QtQuick

// The hub's "Wishlist" and "Status" panels side by side.
Item {
    id: root

    property bool isPad: false
    property var wishlistPreviewIds: []
    property string statusMessage
    signal wishlist()
    signal status()

    readonly property real panelWidth: (width - 12) / 2

    implicitHeight: Math.max(wishlistPanel.implicitHeight, statusPanel.implicitHeight)

    TradingInfoPanel {
        id: wishlistPanel
        objectName: "wishlistPanel"
        width: root.panelWidth
        height: root.implicitHeight
        title: "Wishlist"
        onClicked: root.wishlist()
        TradingWishlistMiniPreview {
            cardIds: root.wishlistPreviewIds
            isPad: root.isPad
        }
    }
    TradingInfoPanel {
        id: statusPanel
        objectName: "statusPanel"
        x: root.panelWidth + 12
        width: root.panelWidth
        height: root.implicitHeight
        title: "Status"
        trailingSystemName: "pencil"
        onClicked: root.status()
        TradingStatusMiniPreview {
            width: statusPanel.width - 28
            message: root.statusMessage
        }
    }
}
