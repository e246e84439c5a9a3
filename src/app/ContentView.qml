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
    property SignInViewModel signInViewModel: null
    property EmailVerificationViewModel emailVerificationViewModel: null

    readonly property bool ready: viewModel ? viewModel.isAppReady : false
    readonly property bool loggedIn: viewModel ? viewModel.isLoggedIn : false
    readonly property bool online: viewModel ? viewModel.isOnline : true

    color: "black"

    Component.onCompleted: if (viewModel) viewModel.start()

    // The screen switch, untouchable and blurred while the splash is up.
    Blur {
        id: content

        anchors.fill: parent
        enabled: root.ready
        radius: root.ready ? 0 : 10

        // Where the main menu goes: the player's numbers, for now.
        Column {
            objectName: "mainMenuPlaceholder"
            anchors.centerIn: parent
            width: content.width
            spacing: 8
            visible: root.loggedIn

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.viewModel ? root.viewModel.coins + " coins" : ""
                color: "white"
                font.pixelSize: 22
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.viewModel ? "Level " + root.viewModel.level + " · " + root.viewModel.xp
                                       + " XP · " + root.viewModel.collectionPercent.toFixed(1) + " %"
                                     : ""
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 15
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

    // The app-wide overlays, bottom to top: the toasts, then the post-login loading overlay.
    Toast {
        objectName: "levelUpToast"
        anchors.top: parent.top
        anchors.topMargin: 60
        anchors.horizontalCenter: parent.horizontalCenter
        systemName: "star.fill"
        message: root.viewModel ? root.viewModel.levelUpToastText : ""
    }

    Rectangle {
        objectName: "loginLoadingOverlay"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.55)
        visible: opacity > 0
        opacity: root.viewModel && root.viewModel.isPreparingPostLoginUI ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

        Rectangle {
            anchors.centerIn: parent
            width: Math.min(320, parent.width - 48)
            height: loadingColumn.implicitHeight + 40
            radius: 18
            color: Qt.rgba(0.11, 0.11, 0.12, 0.96)

            Column {
                id: loadingColumn

                anchors.centerIn: parent
                width: parent.width - 40
                spacing: 14

                LinearProgress {
                    width: parent.width
                    height: 6
                    SequentialAnimation on value {
                        running: root.viewModel ? root.viewModel.isPreparingPostLoginUI : false
                        loops: Animation.Infinite
                        NumberAnimation { from: 0; to: 1; duration: 1200 }
                    }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.viewModel ? root.viewModel.loadingCaption : ""
                    color: "white"
                    font.pixelSize: 16
                }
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

    // The splash, until the launch has finished.
    SplashView {
        objectName: "splash"
        anchors.fill: parent
        visible: opacity > 0
        opacity: root.ready ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 350; easing.type: Easing.OutQuad } }
    }

    // The offline banner, over everything.
    Toast {
        objectName: "offlineBanner"
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        systemName: "wifi.slash"
        message: root.online ? "" : (root.viewModel ? root.viewModel.offlineBannerText : "")
    }
}
