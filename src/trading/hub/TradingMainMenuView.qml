import QtQuick
import Ostrel.Ui
import Ostrel.Ads
import Ostrel.Trading

// The trading hub: backdrop, the scrolling sections, the toast, the bottom banner, the
// connecting overlay and what the hub presents (its sheets, overlays and pushed screens).
Item {
    id: root

    required property QtObject model
    readonly property var metrics: TradingHubFormat.layout(width, content.height, topInset)
    property real topInset: WindowMetrics.safeAreaTop

    Component.onCompleted: model.appear()
    Component.onDestruction: if (model) model.disappear()

    Item {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: banner.top

        TradingBackdropView {
            anchors.fill: parent
            isPad: root.metrics.isWide
        }
        Flickable {
            id: scroller
            objectName: "hubScroll"
            anchors.fill: parent
            contentWidth: width
            contentHeight: sections.implicitHeight + root.metrics.topPadding + 32
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: sections
                x: (scroller.width - width) / 2
                y: root.metrics.topPadding
                width: root.metrics.contentWidth
                spacing: root.metrics.spacing

                TradingHubTopBar {
                    width: parent.width
                    coins: root.model.coins
                    invitesCount: root.model.shownInvitesCount
                    onClose: root.model.close()
                    onRefresh: root.model.refresh()
                    onOpenInvites: root.model.setInvitesShown(true)
                }
                TradingHeroPanel {
                    objectName: "heroPanel"
                    width: parent.width
                    height: root.metrics.heroHeight
                    displayName: root.model.resolvedDisplayName
                    badgeEmoji: root.model.badgeEmoji
                    onEditBadge: root.model.setBadgePickerShown(true)
                }
                TradingPrimaryActionsRow {
                    width: parent.width
                    invitesCount: root.model.shownInvitesCount
                    randomTradeLoading: root.model.randomTradeLoading
                    onQuick: root.model.startRandomTrade()
                    onSearch: root.model.setUsernamePromptShown(true)
                    onOpenInvites: root.model.setInvitesShown(true)
                }
                TradingLowerPanels {
                    width: parent.width
                    isPad: root.metrics.isWide
                    wishlistPreviewIds: root.model.debugMode ? [] : root.model.wishlistPreviewIds
                    statusMessage: root.model.shownStatusMessage
                    onWishlist: root.model.setWishlistShown(true)
                    onStatus: root.model.setMessageEditorShown(true)
                }
                TradingInlineError {
                    objectName: "entryError"
                    width: parent.width
                    visible: root.model.errorMessage.length > 0
                    message: root.model.errorMessage
                }
                TradingInlineError {
                    objectName: "messageError"
                    width: parent.width
                    visible: root.model.messageUpdateError.length > 0
                    message: root.model.messageUpdateError
                }
                TradingInlineError {
                    objectName: "searchError"
                    width: parent.width
                    visible: root.model.searchInviteError.length > 0
                    message: root.model.searchInviteError
                }
            }
        }
        TradingWarningToast {
            objectName: "hubToast"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            y: visible ? root.topInset + 12 : -height
            visible: root.model.toastMessage.length > 0
            message: root.model.toastMessage
            opacity: visible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
    }
    Item {
        id: banner
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.model.showsBanner ? 50 : 0
        clip: true
        Rectangle {
            anchors.fill: parent
            color: "black"
        }
        Loader {
            anchors.fill: parent
            active: root.model.showsBanner
            sourceComponent: AdMobBannerView {
                adUnitID: root.model.bannerAdUnitID
            }
        }
    }
    LoadingCard {
        objectName: "hubConnecting"
        anchors.centerIn: content
        visible: root.model.isLoading
        caption: qsTr("Connecting to trading...")
    }
    TradingHubPresentations {
        anchors.fill: parent
        model: root.model
    }
}
