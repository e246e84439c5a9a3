import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.App

// The root view: the screen for the session state, the app-wide overlays above it and the launch
// splash above everything until the model is ready. All state and rules live in `viewModel`.
Rectangle {
    id: root

    property QtObject managedObjectContext: null
    property QtObject networkMonitor: null
    property ContentViewModel viewModel: null
    property SettingsSheetViewModel settingsViewModel: null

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
            // Opens the settings sheet until the main menu does.
            Item {
                width: parent.width
                height: 44

                C.AbstractButton {
                    objectName: "settingsButton"
                    x: (parent.width - width) / 2
                    width: 44
                    height: 44
                    enabled: root.settingsViewModel !== null
                    onClicked: root.settingsViewModel.present()
                    contentItem: SymbolIcon {
                        systemName: "gearshape.fill"
                        size: 26
                        color: Qt.rgba(1, 1, 1, 0.8)
                    }
                }

                Sheet {
                    objectName: "settingsSheet"
                    visible: root.settingsViewModel ? root.settingsViewModel.isPresented : false
                    onClosed: if (root.settingsViewModel) root.settingsViewModel.dismiss()

                    SettingsSheet {
                        anchors.fill: parent
                        viewModel: root.settingsViewModel
                        onLogout: root.viewModel.signOut()
                        onAccountDeleted: root.viewModel.signOutAndForgetAccount()
                    }
                }
            }
        }

        // Where the sign-in and verification screens go.
        Item {
            objectName: "signedOutPlaceholder"
            anchors.fill: parent
            visible: !root.loggedIn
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

    // The splash, until the launch has finished.
    Rectangle {
        objectName: "splash"
        anchors.fill: parent
        color: "black"
        visible: opacity > 0
        opacity: root.ready ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 350; easing.type: Easing.OutQuad } }

        ProgressSpinner {
            anchors.centerIn: parent
            color: "white"
        }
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
