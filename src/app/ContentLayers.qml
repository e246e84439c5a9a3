import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Ads
import Ostrel.Menu
import Ostrel.Trading
import Ostrel.App

// What the root view shows under its splash: the screen for the session state and the app-wide
// overlays. A file of its own, made after the first frame, so that the types and imports it needs
// load only then. All state and rules live in the view's model.
Item {
    id: root

    required property ContentView view

    // What the offline banner's material blurs.
    readonly property Item backdrop: content

    // The screen switch, untouchable and blurred while the splash is up.
    Blur {
        id: content

        anchors.fill: parent
        anchors.bottomMargin: root.view.bannerInset
        enabled: root.view.ready
        radius: root.view.ready ? 0 : 10

        // The signed-in user's main menu; the settings sheet's content comes from here
        // so that the menu needs nothing of this module.
        Loader {
            id: mainMenuLoader
            objectName: "mainMenuLoader"
            anchors.fill: parent
            active: root.view.loggedIn && root.view.viewModel !== null && root.view.viewModel.mainMenu !== null
            // A new account chooses its trading name first: nothing of the menu shows under it.
            visible: root.view.loggedIn
                     && !(root.view.viewModel && root.view.viewModel.showsUsernameSetup)
            // Settings presented before the menu was made show in it.
            onLoaded: if (root.view.settingsViewModel && root.view.settingsViewModel.isPresented)
                          root.view.viewModel.mainMenu.open("settings")
            sourceComponent: MainMenuView {
                objectName: "mainMenu"
                model: root.view.viewModel.mainMenu
                coins: root.view.viewModel.coins
                xp: root.view.viewModel.xp
                level: root.view.viewModel.level
                levelProgressBps: root.view.viewModel.levelProgressBps
                collectionPercent: root.view.viewModel.collectionPercent
                settingsComponent: settingsContent
            }
        }
        Component {
            id: settingsContent

            SettingsSheet {
                objectName: "settingsSheetContent"
                viewModel: root.view.settingsViewModel
                onLogout: root.view.viewModel.signOut()
                onAccountDeleted: root.view.viewModel.signOutAndForgetAccount()
            }
        }
        // The menu's settings flag and the settings model's presentation go together.
        Connections {
            target: root.view.viewModel ? root.view.viewModel.mainMenu : null
            function onPresentationChanged() {
                const menu = root.view.viewModel.mainMenu
                const settings = root.view.settingsViewModel
                if (!settings) return
                const shown = menu.isPresented("settings")
                if (shown && !settings.isPresented) settings.present()
                else if (!shown && settings.isPresented) settings.dismiss()
            }
        }
        Connections {
            target: root.view.settingsViewModel
            function onIsPresentedChanged() {
                const menu = root.view.viewModel ? root.view.viewModel.mainMenu : null
                if (!menu) return
                if (root.view.settingsViewModel.isPresented) menu.open("settings")
                else menu.close("settings")
            }
        }
        // Settings belong to the signed-in state: leaving it closes them.
        Connections {
            target: root.view.viewModel
            function onIsLoggedInChanged() {
                if (!root.view.loggedIn && root.view.settingsViewModel) root.view.settingsViewModel.dismiss()
            }
        }

        // The sign-in's backdrop, also under a new account's username setup: its cover rises
        // over it, and over the window's black alone the frames of the rise drew nothing above it.
        LoginBackgroundView {
            id: loginBackground
            objectName: "loginBackground"
            anchors.fill: parent
            visible: !root.view.loggedIn
                     || (root.view.viewModel !== null && root.view.viewModel.showsUsernameSetup)
        }
        // The signed-out screens: the sign-in form, or the verification screen while one is owed.
        Item {
            id: signedOutScreens

            readonly property bool verifying: root.view.viewModel ? root.view.viewModel.pendingVerification
                                                             : false

            objectName: "signedOutScreens"
            anchors.fill: parent
            visible: !root.view.loggedIn

            Loader {
                anchors.fill: parent
                active: !root.view.loggedIn && !signedOutScreens.verifying
                        && root.view.signInViewModel !== null
                sourceComponent: SignInView {
                    objectName: "signInView"
                    model: root.view.signInViewModel
                    backdrop: loginBackground
                }
            }
            Loader {
                anchors.fill: parent
                active: !root.view.loggedIn && signedOutScreens.verifying
                        && root.view.emailVerificationViewModel !== null
                sourceComponent: EmailVerificationView {
                    objectName: "emailVerificationView"
                    model: root.view.emailVerificationViewModel
                    backdrop: loginBackground
                    logo: root.view.signInViewModel ? (WindowMetrics.isRegularWidth
                                                  ? root.view.signInViewModel.logoPad
                                                  : root.view.signInViewModel.logoPhone)
                                               : ({scale: 15.35, offsetX: 2, offsetY: 32})
                }
            }
        }
    }

    // The username setup, while the signed-in account still needs a username. It cannot be
    // swiped away; completing it ends the condition, which closes it.
    FullScreenCover {
        objectName: "usernameSetupCover"
        visible: root.view.viewModel ? root.view.viewModel.showsUsernameSetup : false

        UsernameSetupView {
            anchors.fill: parent
            viewModel: root.view.usernameSetupViewModel
            onComplete: if (root.view.viewModel) root.view.viewModel.completeUsernameSetup()
        }
    }

    // The app-wide overlays: the trade-invite prompt and the toasts show above every cover a
    // feature presents; the prompt is a modal pop-up of its own so that its buttons work over a
    // cover too.
    C.Popup {
        parent: C.Overlay.overlay
        z: 1
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height - root.view.bannerInset : 0
        padding: 0
        modal: true
        dim: false
        closePolicy: C.Popup.NoAutoClose
        background: null
        visible: root.view.viewModel ? root.view.viewModel.showsInvitePrompt : false

        TradingInvitePopupView {
            objectName: "invitePrompt"
            anchors.fill: parent
            inviterName: root.view.viewModel ? root.view.viewModel.inviterName : ""
            onAccept: root.view.viewModel.acceptPendingInvite()
            onDecline: root.view.viewModel.declinePendingInvite()
        }
    }

    AboveCovers {
        // Not over the splash, which hides the screens until the launch is over.
        visible: root.view.ready

        TradingWarningToast {
            objectName: "tradingWarningToast"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 60
            width: content.width
            visible: root.view.viewModel ? root.view.viewModel.tradingWarningToast.length > 0 : false
            message: root.view.viewModel ? root.view.viewModel.tradingWarningToast : ""
        }

        // The toasts: each enters and leaves scaling from 0.98 at its top, fading and moving from
        // the top edge. Touches pass through.
        Column {
            id: toastStack

            objectName: "toastStack"
            x: 14
            y: 40
            width: parent.width - 28
            spacing: 10

            Presence {
                id: playersToast

                // The players, kept while the toast leaves.
                property var players: []

                width: toastStack.width
                height: playersToastView.implicitHeight
                visible: shown || animating
                shown: root.view.viewModel ? root.view.viewModel.showsPlayersUpdateToast : false
                onShownChanged: if (shown) players = root.view.viewModel.playersUpdateToastPlayers
                fade: true
                scaleFrom: 0.98
                scaleOrigin: Item.Top
                edge: Qt.TopEdge

                PlayersUpdateToastView {
                    id: playersToastView
                    objectName: "playersUpdateToast"
                    width: toastStack.width
                    height: implicitHeight
                    players: playersToast.players
                }
            }

            Presence {
                id: levelToast

                // The payload and title, kept while the toast leaves.
                property var payload: ({})
                property string title

                readonly property var current: root.view.viewModel ? root.view.viewModel.levelUpToast : ({})

                width: toastStack.width
                height: levelUpToastView.implicitHeight
                visible: shown || animating
                shown: current.level !== undefined
                onCurrentChanged: {
                    if (current.level === undefined)
                        return;
                    payload = current;
                    title = root.view.viewModel.levelUpToastText;
                }
                fade: true
                scaleFrom: 0.98
                scaleOrigin: Item.Top
                edge: Qt.TopEdge
                response: 0.3
                dampingFraction: 0.88
                hideSeconds: 0.18

                LevelUpToastView {
                    id: levelUpToastView
                    objectName: "levelUpToast"
                    x: (toastStack.width - width) / 2
                    width: Math.min(implicitWidth, toastStack.width)
                    height: implicitHeight
                    payload: levelToast.payload
                    title: levelToast.title
                }
            }
        }

    }

    // Under the covers: the username setup it waits for is a cover.
    LoginLoadingOverlay {
        objectName: "loginLoadingOverlay"
        anchors.fill: parent
        caption: root.view.viewModel ? root.view.viewModel.loadingCaption : ""
        backdrop: content
        visible: opacity > 0
        opacity: root.view.viewModel && root.view.viewModel.isPreparingPostLoginUI ? 1 : 0
        Behavior on opacity {
            enabled: !Motion.reduceMotion
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
    }

    // The covers: the trade room of an accepted invite, then the daily reward, which cannot be
    // swiped away.
    FullScreenCover {
        objectName: "tradeRoomCover"
        visible: root.view.viewModel ? root.view.viewModel.showsTradeRoom : false
        onClosed: if (root.view.viewModel) root.view.viewModel.closeTradeRoom()

        ScreenLoader {
            id: tradeRoomLoader
            anchors.fill: parent
            screenModel: root.view.viewModel ? root.view.viewModel.tradeRoomViewModel : null
            sourceComponent: TradingRoomView {
                model: tradeRoomLoader.held
                roomId: root.view.viewModel.activeTradeRoomId
                onClose: root.view.viewModel.closeTradeRoom()
            }
        }
    }

    FullScreenCover {
        id: dailyRewardCover

        objectName: "dailyRewardCover"
        interactiveDismiss: false
        visible: root.view.viewModel ? root.view.viewModel.showsDailyLoginRewardSheet : false

        ScreenLoader {
            id: dailyRewardLoader
            anchors.fill: parent
            screenModel: root.view.viewModel ? root.view.viewModel.dailyLoginRewardSheet : null
            sourceComponent: DailyLoginRewardSheetView {
                model: dailyRewardLoader.held
            }
        }
    }

    // The message popup of the signed-out screens: the top layer of the overlays.
    Presence {
        objectName: "loginMessagePopup"
        anchors.top: parent.top
        anchors.topMargin: 54
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        height: popup.implicitHeight
        shown: root.view.signInViewModel ? root.view.signInViewModel.popupShown : false
        edge: Qt.TopEdge

        LoginMessagePopup {
            id: popup
            width: parent.width
            message: root.view.signInViewModel ? root.view.signInViewModel.popupMessage : ""
            isError: root.view.signInViewModel ? root.view.signInViewModel.popupIsError : false
            backdrop: loginBackground
            onDismiss: root.view.signInViewModel.dismissPopup()
        }
    }

    // The full-screen test ad of the local ads provider, over everything it was started from.
    FullScreenCover {
        objectName: "rewardedAdCover"
        visible: testAd.shown

        TestRewardedAdView {
            id: testAd
            anchors.fill: parent
            provider: root.view.viewModel ? root.view.viewModel.adsPresenter : null
        }
    }
}
