import QtQuick
import Ostrel.Ui
import Ostrel.Trading

// The trade room in a compact width: the two offers side by side in narrow columns with the
// compact rail between them, the confirm bar along the bottom and the reactions on top. The
// split of the width follows the stored layout settings (read as defaults when absent or absurd).
// The row scrolls when a section has grown past the space above the bar.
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
    property real leadingInset: WindowMetrics.safeAreaLeft
    property real trailingInset: WindowMetrics.safeAreaRight
    // The room's own area lies between these insets (the navigation bar, the bottom safe area).
    property real contentTopInset: 0
    property real contentBottomInset: 0

    signal removeRequested(string id)
    signal addCardRequested()
    signal addPackRequested()
    signal emojiTapped()
    signal wishlistTapped()
    signal coinsTapped()
    signal messageTapped()
    signal confirmTapped()

    TradeRoomPhoneLayoutSettings {
        id: tune
    }

    readonly property var geometry: TradeRoomLayout.phoneGeometry(
                                        width, leadingInset, trailingInset, tune.pad,
                                        tune.spacing, tune.railW, tune.ratio, tune.topPad)
    readonly property point youAnchor: Qt.point(geometry.youAnchor.x, geometry.youAnchor.y)
    readonly property point partnerAnchor: Qt.point(geometry.partnerAnchor.x,
                                                    geometry.partnerAnchor.y)

    TradeRoomBackdrop {
        anchors.fill: parent
    }

    Flickable {
        id: offers
        objectName: "offersScroll"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: root.contentTopInset
        anchors.bottom: confirmBar.top
        contentWidth: width
        contentHeight: row.height + tune.topPad
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true

        Row {
            id: row
            objectName: "phoneRow"
            x: root.leadingInset + tune.pad
            y: tune.topPad
            spacing: tune.spacing

            TradeRoomOfferColumnPhone {
                objectName: "ownColumn"
                width: root.geometry.left
                title: root.youTitle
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
            Item {
                width: tune.railW
                height: rail.height + 8
                TradeRoomActionRail {
                    id: rail
                    objectName: "actionRail"
                    y: 8
                    width: parent.width
                    vertical: true
                    isCompact: true
                    partnerHasMessage: root.partnerHasMessage
                    canEditOffer: root.canEditOffer
                    onEmojiTapped: root.emojiTapped()
                    onWishlistTapped: root.wishlistTapped()
                    onCoinsTapped: root.coinsTapped()
                    onMessageTapped: root.messageTapped()
                }
            }
            TradeRoomOfferColumnPhone {
                objectName: "partnerColumn"
                width: root.geometry.right
                title: root.partnerTitle
                badgeEmoji: root.partnerBadge
                coins: root.partnerCoins
                confirmed: root.partnerConfirmed
                tint: "#64d2ff"
                entries: root.partnerEntries
                isEditable: false
                packInfo: root.packInfo
            }
        }
    }

    TradeRoomConfirmBar {
        id: confirmBar
        objectName: "phoneConfirmBar"
        x: root.leadingInset + tune.pad
        y: root.height - height - 10 - root.contentBottomInset
        width: Math.max(0, root.width - root.leadingInset - root.trailingInset - 2 * tune.pad)
        label: root.confirmLabel
        enabled: root.canEditOffer
        youConfirmed: root.youConfirmed
        partnerConfirmed: root.partnerConfirmed
        onClicked: root.confirmTapped()
    }

    TradeRoomReactionsOverlay {
        objectName: "reactionsOverlay"
        anchors.fill: parent
        anchors.topMargin: root.contentTopInset
        anchors.bottomMargin: root.contentBottomInset
        events: root.reactionEvents
        youAnchor: root.youAnchor
        partnerAnchor: root.partnerAnchor
    }
}
