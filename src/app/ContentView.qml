import QtQuick
import Ostrel.Ui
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
    readonly property bool loaded: layers.status === Loader.Ready && banners.status === Loader.Ready
    // What the offline banner's material blurs, once made.
    readonly property Item backdrop: layers.item ? layers.item.backdrop : null
    // The height the banner ad takes from the bottom of the screens, while it shows.
    readonly property real bannerInset: banners.item ? banners.item.bannerInset : 0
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
        onActiveChanged: if (active) setSource("ContentLayers.qml", {view: root})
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

    // The offline banner and the banner ad, over everything: made after the first frame, like
    // the layers, as neither is part of the splash.
    Loader {
        id: banners

        anchors.fill: parent
        asynchronous: true
        active: firstFrame.shown
        onActiveChanged: if (active) setSource("ContentBanners.qml", {view: root})
    }
}
