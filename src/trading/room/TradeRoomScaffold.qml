import QtQuick
import Ostrel.Ui
import Ostrel.Trading

// The live trade room's layout: in a compact width the phone split; otherwise the two offer
// columns with the action rail, stacked below 650 points and side by side from there, over the
// trading backdrop, with the reactions on top. The confirm bar is the phone split's only; in
// regular width the screen places its own. The offers scroll when a section has grown past the
// height.
Item {
    id: root

    property string youTitle
    property string partnerTitle
    property string youBadge
    property string partnerBadge
    property real youCoins: 0
    property real partnerCoins: 0
    property bool youConfirmed: false
    property bool partnerConfirmed: false
    property var youEntries: []
    property var partnerEntries: []
    property var packInfo: function(id) { return { id: id, name: id }; }
    property bool partnerHasMessage: false
    property string confirmLabel
    // False once the trade ended: no edits and no confirmation.
    property bool canEditOffer: true
    property var reactionEvents: []
    property bool compactSizeClass: WindowMetrics.window ? !WindowMetrics.isRegularWidth : width < 700
    // The room's own area lies between these insets (the navigation bar above, the bottom safe
    // area below): the offers and the reaction anchors are laid out in it, the backdrop still
    // fills everything.
    property real contentTopInset: 0
    property real contentBottomInset: 0
    // The screen's own confirm bar over the regular layout: the offers keep clear of it.
    property real screenBarSpace: 0

    signal removeRequested(string id)
    signal addCardRequested()
    signal addPackRequested()
    signal emojiTapped()
    signal wishlistTapped()
    signal coinsTapped()
    signal messageTapped()
    signal confirmTapped()

    readonly property real areaHeight: Math.max(0, height - contentTopInset - contentBottomInset)
    readonly property var layout: TradeRoomLayout.regularLayout(width, areaHeight)
    // Where each side's reactions start, in the room's area.
    readonly property point youAnchor: compactSizeClass && phoneLoader.item
                                       ? phoneLoader.item.youAnchor
                                       : Qt.point(layout.youAnchor.x, layout.youAnchor.y)
    readonly property point partnerAnchor: compactSizeClass && phoneLoader.item
                                           ? phoneLoader.item.partnerAnchor
                                           : Qt.point(layout.partnerAnchor.x, layout.partnerAnchor.y)

    Loader {
        id: phoneLoader
        anchors.fill: parent
        active: root.compactSizeClass
        sourceComponent: TradeRoomScaffoldPhoneCompactSplit {
            youTitle: root.youTitle
            partnerTitle: root.partnerTitle
            youBadge: root.youBadge
            partnerBadge: root.partnerBadge
            youCoins: root.youCoins
            partnerCoins: root.partnerCoins
            youConfirmed: root.youConfirmed
            partnerConfirmed: root.partnerConfirmed
            youEntries: root.youEntries
            partnerEntries: root.partnerEntries
            packInfo: root.packInfo
            partnerHasMessage: root.partnerHasMessage
            confirmLabel: root.confirmLabel
            canEditOffer: root.canEditOffer
            reactionEvents: root.reactionEvents
            contentTopInset: root.contentTopInset
            contentBottomInset: root.contentBottomInset
            onRemoveRequested: id => root.removeRequested(id)
            onAddCardRequested: root.addCardRequested()
            onAddPackRequested: root.addPackRequested()
            onEmojiTapped: root.emojiTapped()
            onWishlistTapped: root.wishlistTapped()
            onCoinsTapped: root.coinsTapped()
            onMessageTapped: root.messageTapped()
            onConfirmTapped: root.confirmTapped()
        }
    }

    Loader {
        anchors.fill: parent
        active: !root.compactSizeClass
        sourceComponent: regularLayout
    }

    Component {
        id: regularLayout
        Item {
            id: regular
            objectName: root.layout.isWide ? "wideArrangement" : "narrowArrangement"

            TradeRoomBackdrop {
                anchors.fill: parent
            }

            Flickable {
                id: offers
                objectName: "offersScroll"
                anchors.fill: parent
                anchors.topMargin: root.contentTopInset
                anchors.bottomMargin: root.contentBottomInset + root.screenBarSpace
                contentWidth: width
                contentHeight: Math.max(height, block.height)
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height
                clip: interactive

                Item {
                    id: block
                    width: offers.width
                    // The 90-point bottom padding lifts the centred offers above the middle.
                    height: arrangement.height + (root.layout.isWide ? 6 : 0) + 90
                    y: Math.max(0, (offers.height - height) / 2)

                    Loader {
                        id: arrangement
                        anchors.horizontalCenter: parent.horizontalCenter
                        sourceComponent: root.layout.isWide ? wideArrangement : narrowArrangement
                    }
                }
            }

            TradeRoomReactionsOverlay {
                objectName: "reactionsOverlay"
                anchors.fill: parent
                anchors.topMargin: root.contentTopInset
                anchors.bottomMargin: root.contentBottomInset
                events: root.reactionEvents
                youAnchor: Qt.point(root.layout.youAnchor.x, root.layout.youAnchor.y)
                partnerAnchor: Qt.point(root.layout.partnerAnchor.x, root.layout.partnerAnchor.y)
            }
        }
    }

    component OwnColumn: TradeRoomOfferColumn {
        objectName: "ownColumn"
        regularSizeClass: !root.compactSizeClass
        title: root.youTitle
        subtitle: "You"
        badgeEmoji: root.youBadge
        coins: root.youCoins
        confirmed: root.youConfirmed
        tint: "#30d158"
        entries: root.youEntries
        isEditable: root.canEditOffer
        packInfo: root.packInfo
        onRemoveRequested: id => root.removeRequested(id)
        onAddCardRequested: root.addCardRequested()
        onAddPackRequested: root.addPackRequested()
    }
    component PartnerColumn: TradeRoomOfferColumn {
        objectName: "partnerColumn"
        regularSizeClass: !root.compactSizeClass
        title: root.partnerTitle
        subtitle: "Partner"
        badgeEmoji: root.partnerBadge
        coins: root.partnerCoins
        confirmed: root.partnerConfirmed
        tint: "#64d2ff"
        entries: root.partnerEntries
        isEditable: false
        packInfo: root.packInfo
    }
    component Rail: TradeRoomActionRail {
        objectName: "actionRail"
        isCompact: false
        partnerHasMessage: root.partnerHasMessage
        canEditOffer: root.canEditOffer
        onEmojiTapped: root.emojiTapped()
        onWishlistTapped: root.wishlistTapped()
        onCoinsTapped: root.coinsTapped()
        onMessageTapped: root.messageTapped()
    }

    Component {
        id: narrowArrangement
        Column {
            width: Math.min(520, root.width - 28)
            spacing: 14
            OwnColumn { width: parent.width }
            Rail {
                anchors.horizontalCenter: parent.horizontalCenter
                vertical: false
            }
            PartnerColumn { width: parent.width }
        }
    }

    Component {
        id: wideArrangement
        Row {
            spacing: root.layout.spacing
            OwnColumn { width: root.layout.columnWidth }
            Item {
                width: root.layout.railWidth
                height: wideRail.height + 8
                Rail {
                    id: wideRail
                    y: 8
                    width: parent.width
                    vertical: true
                }
            }
            PartnerColumn { width: root.layout.columnWidth }
        }
    }
}
