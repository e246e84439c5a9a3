import QtQuick
import Ostrel.Ui

// The one window: portrait, phone-sized, always in the dark appearance.
Window {
    id: window

    property QtObject managedObjectContext: null
    property QtObject networkMonitor: null
    property QtObject contentViewModel: null
    property QtObject usernameSetupViewModel: null
    property QtObject settingsViewModel: null
    property QtObject signInViewModel: null
    property QtObject emailVerificationViewModel: null
    property int supportedOrientations: Qt.PortraitOrientation

    width: 390
    height: 844
    minimumWidth: 320
    minimumHeight: 480
    visible: true
    title: "Ostrel"
    color: "black"
    contentOrientation: Qt.PortraitOrientation
    Component.onCompleted: WindowMetrics.window = window

    palette {
        window: "black"
        windowText: "white"
        base: "#1c1c1e"
        alternateBase: "#2c2c2e"
        text: "white"
        button: "#2c2c2e"
        buttonText: "white"
        highlight: "#0a84ff"
        highlightedText: "white"
        placeholderText: "#8e8e93"
        toolTipBase: "#2c2c2e"
        toolTipText: "white"
    }

    ContentView {
        anchors.fill: parent
        managedObjectContext: window.managedObjectContext
        networkMonitor: window.networkMonitor
        viewModel: window.contentViewModel
        usernameSetupViewModel: window.usernameSetupViewModel
        settingsViewModel: window.settingsViewModel
        signInViewModel: window.signInViewModel
        emailVerificationViewModel: window.emailVerificationViewModel
    }
}
