import QtQuick

// The hub's three ways to a partner: "Quick", "Invites" and "Search".
Row {
    id: root

    property int invitesCount: 0
    property bool randomTradeLoading: false
    signal quick()
    signal search()
    signal openInvites()

    readonly property real tileWidth: (width - 2 * spacing) / 3

    spacing: 10

    TradingHubActionTile {
        objectName: "quickTile"
        width: root.tileWidth
        height: 112
        title: "Quick"
        systemName: "bolt.fill"
        enabled: !root.randomTradeLoading
        opacity: root.randomTradeLoading ? 0.55 : 1
        onClicked: root.quick()
    }
    TradingHubActionTile {
        objectName: "invitesTile"
        width: root.tileWidth
        height: 112
        title: "Invites"
        systemName: "envelope.fill"
        badgeCount: root.invitesCount
        onClicked: root.openInvites()
    }
    TradingHubActionTile {
        objectName: "searchTile"
        width: root.tileWidth
        height: 112
        title: "Search"
        systemName: "magnifyingglass"
        onClicked: root.search()
    }
}
