import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Ads
import Ostrel.Menu
import Ostrel.App

// The root view: the screen for the session state, the app-wide overlays above it and the launch
// splash above everything until the model is ready. All state and rules live in `viewModel`.
Rectangle {
    id: root

    property QtObject managedObjectContext: null
    property QtObject networkMonitor: null
    property ContentViewModel viewModel: null
    property UsernameSetupViewModel usernameSetupViewModel: null
    property SettingsSheetViewModel settingsViewModel: null
    property SignInViewModel signInViewModel: null
    property EmailVerificationViewModel emailVerificationViewModel: null

    readonly property bool ready: viewModel ? viewModel.isAppReady : false
    readonly property bool loggedIn: viewModel ? viewModel.isLoggedIn : false
    readonly property bool online: viewModel ? viewModel.isOnline : true
    // Whether the screens and overlays under the splash have been made.
    readonly property bool loaded: layers.status === Loader.Ready
                                   && offlineBannerLoader.status === Loader.Ready
                                   && bannerAdLoader.status === Loader.Ready
    // Whether the launch shows what it ends on: the screens made and, once ready, the splash gone.
    readonly property bool settled: loaded && (!ready || !splash.visible)

    color: "black"

    Component.onCompleted: if (viewModel) viewModel.start()

    FirstFrame {
        id: firstFrame
        window: root.Window.window
    }

    // Everything under the splash is made after the splash is on screen, a piece per frame, so
    // that the first frame waits only for the splash.
    Loader {
        id: layers

        anchors.fill: parent
        asynchronous: true
        active: firstFrame.shown
        sourceComponent: Item {
            // What the offline banner's material blurs.
            readonly property Item backdrop: content

            // The screen switch, untouchable and blurred while the splash is up.
            Blur {
                id: content

                anchors.fill: parent
                anchors.bottomMargin: bannerBar.visible ? bannerBar.height + WindowMetrics.safeAreaBottom : 0
                enabled: root.ready
                radius: root.ready ? 0 : 10

                // The signed-in user's main menu; the settings sheet's content comes from here
                // so that the menu needs nothing of this module.
                Loader {
                    id: mainMenuLoader
                    objectName: "mainMenuLoader"
                    anchors.fill: parent
                    active: root.loggedIn && root.viewModel !== null && root.viewModel.mainMenu !== null
                    visible: root.loggedIn
                    // Settings presented before the menu was made show in it.
                    onLoaded: if (root.settingsViewModel && root.settingsViewModel.isPresented)
                                  root.viewModel.mainMenu.open("settings")
                    sourceComponent: MainMenuView {
                        objectName: "mainMenu"
                        model: root.viewModel.mainMenu
                        coins: root.viewModel.coins
                        xp: root.viewModel.xp
                        level: root.viewModel.level
                        levelProgressBps: root.viewModel.levelProgressBps
                        collectionPercent: root.viewModel.collectionPercent
                        settingsComponent: settingsContent
                    }
                }
                Component {
                    id: settingsContent

                    SettingsSheet {
                        objectName: "settingsSheetContent"
                        viewModel: root.settingsViewModel
                        onLogout: root.viewModel.signOut()
                        onAccountDeleted: root.viewModel.signOutAndForgetAccount()
                    }
                }
                // The menu's settings flag and the settings model's presentation go together.
                Connections {
                    target: root.viewModel ? root.viewModel.mainMenu : null
                    function onPresentationChanged() {
                        const menu = root.viewModel.mainMenu
                        const settings = root.settingsViewModel
                        if (!settings) return
                        const shown = menu.isPresented("settings")
                        if (shown && !settings.isPresented) settings.present()
                        else if (!shown && settings.isPresented) settings.dismiss()
                    }
                }
                Connections {
                    target: root.settingsViewModel
                    function onIsPresentedChanged() {
                        const menu = root.viewModel ? root.viewModel.mainMenu : null
                        if (!menu) return
                        if (root.settingsViewModel.isPresented) menu.open("settings")
                        else menu.close("settings")
                    }
                }
                // Settings belong to the signed-in state: leaving it closes them.
                Connections {
                    target: root.viewModel
                    function onIsLoggedInChanged() {
                        if (!root.loggedIn && root.settingsViewModel) root.settingsViewModel.dismiss()
                    }
                }

                // The signed-out screens: the sign-in form, or the verification screen while one is owed.
                Item {
                    id: signedOutScreens

                    readonly property bool verifying: root.viewModel ? root.viewModel.pendingVerification
                                                                     : false

                    objectName: "signedOutScreens"
                    anchors.fill: parent
                    visible: !root.loggedIn

                    LoginBackgroundView {
                        id: loginBackground
                        anchors.fill: parent
                    }
                    Loader {
                        anchors.fill: parent
                        active: !root.loggedIn && !signedOutScreens.verifying
                                && root.signInViewModel !== null
                        sourceComponent: SignInView {
                            objectName: "signInView"
                            model: root.signInViewModel
                            backdrop: loginBackground
                        }
                    }
                    Loader {
                        anchors.fill: parent
                        active: !root.loggedIn && signedOutScreens.verifying
                                && root.emailVerificationViewModel !== null
                        sourceComponent: EmailVerificationView {
                            objectName: "emailVerificationView"
                            model: root.emailVerificationViewModel
                            backdrop: loginBackground
                            logo: root.signInViewModel ? (WindowMetrics.isRegularWidth
                                                          ? root.signInViewModel.logoPad
                                                          : root.signInViewModel.logoPhone)
                                                       : ({scale: 15.35, offsetX: 2, offsetY: 32})
                        }
                    }
                }
            }

            // The username setup, while the signed-in account still needs a username. It cannot be
            // swiped away; completing it ends the condition, which closes it.
            FullScreenCover {
                objectName: "usernameSetupCover"
                visible: root.viewModel ? root.viewModel.showsUsernameSetup : false

                UsernameSetupView {
                    anchors.fill: parent
                    viewModel: root.usernameSetupViewModel
                    onComplete: if (root.viewModel) root.viewModel.completeUsernameSetup()
                }
            }

            // The app-wide overlays, bottom to top: the trade-invite prompt, the toasts, then the
            // post-login loading overlay.
            TradingInvitePopupView {
                objectName: "invitePrompt"
                anchors.fill: content
                visible: root.viewModel ? root.viewModel.showsInvitePrompt : false
                inviterName: root.viewModel ? root.viewModel.inviterName : ""
                onAccept: root.viewModel.acceptPendingInvite()
                onDecline: root.viewModel.declinePendingInvite()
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
                    shown: root.viewModel ? root.viewModel.showsPlayersUpdateToast : false
                    onShownChanged: if (shown) players = root.viewModel.playersUpdateToastPlayers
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

                    readonly property var current: root.viewModel ? root.viewModel.levelUpToast : ({})

                    width: toastStack.width
                    height: levelUpToastView.implicitHeight
                    visible: shown || animating
                    shown: current.level !== undefined
                    onCurrentChanged: {
                        if (current.level === undefined)
                            return;
                        payload = current;
                        title = root.viewModel.levelUpToastText;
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

            LoginLoadingOverlay {
                objectName: "loginLoadingOverlay"
                anchors.fill: parent
                caption: root.viewModel ? root.viewModel.loadingCaption : ""
                backdrop: content
                visible: opacity > 0
                opacity: root.viewModel && root.viewModel.isPreparingPostLoginUI ? 1 : 0
                Behavior on opacity {
                    enabled: !Motion.reduceMotion
                    NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                }
            }

            // The covers: the trade room of an accepted invite, then the daily reward, which cannot be
            // swiped away.
            FullScreenCover {
                objectName: "tradeRoomCover"
                visible: root.viewModel ? root.viewModel.showsTradeRoom : false
                onClosed: if (root.viewModel) root.viewModel.closeTradeRoom()

                TradeRoomPlaceholderView {
                    anchors.fill: parent
                    roomId: root.viewModel ? root.viewModel.activeTradeRoomId : ""
                    onClose: root.viewModel.closeTradeRoom()
                }
            }

            FullScreenCover {
                id: dailyRewardCover

                objectName: "dailyRewardCover"
                interactiveDismiss: false
                visible: root.viewModel ? root.viewModel.showsDailyLoginRewardSheet : false

                Loader {
                    anchors.fill: parent
                    active: root.viewModel !== null && root.viewModel.dailyLoginRewardSheet !== null
                    sourceComponent: DailyLoginRewardSheetView {
                        model: root.viewModel.dailyLoginRewardSheet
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
                shown: root.signInViewModel ? root.signInViewModel.popupShown : false
                edge: Qt.TopEdge

                LoginMessagePopup {
                    id: popup
                    width: parent.width
                    message: root.signInViewModel ? root.signInViewModel.popupMessage : ""
                    isError: root.signInViewModel ? root.signInViewModel.popupIsError : false
                    backdrop: loginBackground
                    onDismiss: root.signInViewModel.dismissPopup()
                }
            }

            // The full-screen test ad of the local ads provider, over everything it was started from.
            FullScreenCover {
                objectName: "rewardedAdCover"
                visible: testAd.shown

                TestRewardedAdView {
                    id: testAd
                    anchors.fill: parent
                    provider: root.viewModel ? root.viewModel.adsPresenter : null
                }
            }
        }
    }

    // The splash, until the launch has finished and what it covers is made.
    SplashView {
        id: splash

        objectName: "splash"
        anchors.fill: parent
        visible: opacity > 0
        opacity: root.ready && root.loaded ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 350; easing.type: Easing.OutQuad } }
    }

    // The offline banner, over everything: it moves in from the top and fades while the
    // network is gone, in 0.2 s. Made after the first frame, like the layers: its material and
    // text are not part of the splash.
    Loader {
        id: offlineBannerLoader

        anchors.top: parent.top
        width: parent.width
        active: firstFrame.shown
        sourceComponent: OfflineBannerView {
            id: offlineBanner

            property real progress: root.online ? 0 : 1

            objectName: "offlineBanner"
            width: parent ? parent.width : 0
            height: implicitHeight
            text: root.viewModel ? root.viewModel.offlineBannerText : ""
            backdrop: layers.item ? layers.item.backdrop : null
            visible: progress > 0
            opacity: progress
            transform: Translate { y: -offlineBanner.height * (1 - offlineBanner.progress) }
            Behavior on progress {
                enabled: !Motion.reduceMotion
                NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
            }
        }
    }

    // The banner ad while signed in: a black bar along the bottom, with the screen above it.
    Rectangle {
        id: bannerBar

        objectName: "bannerAdBar"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: WindowMetrics.safeAreaBottom
        width: parent.width
        height: 50
        visible: root.viewModel ? root.viewModel.showsBannerAd : false
        color: "black"

        Loader {
            id: bannerAdLoader

            anchors.centerIn: parent
            height: 50
            active: firstFrame.shown
            sourceComponent: AdMobBannerView {
                height: 50
                adUnitID: root.viewModel ? root.viewModel.bannerAdUnitID : ""
            }
        }
    }
}
