import QtQuick
import Ostrel.Ui
import Ostrel.Trading

// What the hub presents over itself: the random search cover, the waiting overlay, the search
// sheet, the two editor sheets, the own wishlist, the pushed Friends & Invites screen and the
// trade room of a match or an accepted invite. Each presented model is held until its view has
// let go of it.
Item {
    id: root

    required property QtObject model

    TradingInviteWaitingView {
        objectName: "hubInviteWaiting"
        anchors.fill: parent
        visible: root.model.isWaitingForInvite
        onCancel: root.model.cancelWaitingInviteAction()
    }

    FullScreenCover {
        objectName: "hubRandomSearch"
        visible: root.model.randomTradeLoading
        TradingRandomSearchOverlay {
            anchors.fill: parent
            status: root.model.randomTradeStatus
            onCancel: root.model.cancelRandomSearch()
        }
    }

    Sheet {
        objectName: "hubSearchSheet"
        visible: root.model.showUsernamePrompt
        detents: [240]
        showsDragIndicator: true
        onClosed: root.model.setUsernamePromptShown(false)
        // Each presentation starts empty.
        onVisibleChanged: if (visible) searchSheet.clear()
        TradingSearchByUsernameSheet {
            id: searchSheet
            anchors.fill: parent
            onSend: username => root.model.submitUsernameSearch(username)
            onCancel: root.model.setUsernamePromptShown(false)
        }
    }

    Sheet {
        objectName: "hubMessageEditor"
        visible: root.model.showMessageEditor && !!root.model.messageEditorViewModel
        onClosed: root.model.setMessageEditorShown(false)
        ScreenLoader {
            id: editorLoader
            anchors.fill: parent
            screenModel: root.model.messageEditorViewModel
            sourceComponent: NavigationStack {
                initialItem: Component { TradingMessageEditorView { model: editorLoader.held } }
            }
        }
    }

    Sheet {
        objectName: "hubBadgePicker"
        visible: root.model.showBadgePicker && !!root.model.badgePickerViewModel
        onClosed: root.model.setBadgePickerShown(false)
        ScreenLoader {
            id: badgeLoader
            anchors.fill: parent
            screenModel: root.model.badgePickerViewModel
            sourceComponent: NavigationStack {
                initialItem: Component { TradingBadgePickerView { model: badgeLoader.held } }
            }
        }
    }

    FullScreenCover {
        objectName: "hubWishlist"
        visible: root.model.showWishlistFullScreen && !!root.model.wishlistViewModel
        ScreenLoader {
            id: wishlistLoader
            anchors.fill: parent
            screenModel: root.model.wishlistViewModel
            sourceComponent: TradingWishlistView { model: wishlistLoader.held }
        }
    }

    // Pushed screens: Friends & Invites, then the trade room over everything of the hub. Each is
    // made over the frames after it is asked for, as the menu's covers are.
    ScreenLoader {
        id: invitesLoader
        objectName: "hubInvites"
        anchors.fill: parent
        asynchronous: true
        screenModel: root.model.invitesViewModel
        sourceComponent: Rectangle {
            color: "black"
            NavigationStack {
                anchors.fill: parent
                rootShowsBack: true
                onRootBack: if (invitesLoader.held) invitesLoader.held.close()
                initialItem: Component { TradingInvitesView { model: invitesLoader.held } }
            }
        }
    }
    Loader {
        objectName: "hubTradeRoom"
        anchors.fill: parent
        asynchronous: true
        active: !!(root.model && root.model.roomId.length > 0)
        sourceComponent: TradingRoomView {
            model: root.model.roomViewModel
            roomId: root.model.roomId
            onClose: root.model.closeRoom()
        }
    }
}
