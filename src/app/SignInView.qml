import QtQuick
import Ostrel.Ui
import Ostrel.App

// The sign-in form: the brand header, the e-mail and password card, "Log In", "Create Account"
// and the Apple and Google buttons. Everything it shows and does comes from `model`; give it the
// screen's background as `backdrop` for the card's material.
Item {
    id: root

    property SignInViewModel model: null
    property Item backdrop: null

    readonly property ContentViewModel rootModel: model ? model.root : null
    readonly property bool regularWidth: WindowMetrics.isRegularWidth
    readonly property var logo: model ? (regularWidth ? model.logoPad : model.logoPhone)
                                      : ({scale: 15.35, offsetX: 2, offsetY: 32})
    readonly property real headerHeight: regularWidth ? Math.min(Math.max(190, height * 0.28), 300)
                                                      : Math.min(Math.max(190, height * 0.31), 250)
    readonly property real formWidth: Math.min(width - 48, regularWidth ? 640 : 520)
    readonly property real topInset: Math.max(WindowMetrics.safeAreaTop + 8, 10)

    // A full-width button of the form: a label row on a background the caller draws.
    component FormButton: Item {
        id: button

        property alias label: labelRow.data
        default property alias background: backgroundItem.data
        property real verticalPadding: 16
        property alias spacing: labelRow.spacing
        signal clicked()

        width: root.formWidth
        implicitHeight: labelRow.implicitHeight + 2 * verticalPadding
        scale: tap.pressed ? 0.985 : 1

        Item {
            id: backgroundItem
            anchors.fill: parent
        }
        Row {
            id: labelRow
            anchors.centerIn: parent
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            id: tap
            onTapped: button.clicked()
        }
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: form.implicitHeight + root.topInset + 28
        boundsBehavior: Flickable.StopAtBounds
        // Scrolling puts the keyboard away.
        onMovementStarted: {
            root.forceActiveFocus();
            Qt.inputMethod.hide();
        }

        Column {
            id: form

            y: root.topInset
            width: scroller.width

            Item {
                width: parent.width
                height: root.headerHeight

                Text {
                    anchors.centerIn: parent
                    text: "kickvault"
                    color: "white"
                    font: AppFont.font(42, AppFont.Heavy)
                }
                LoginLogoOverlay {
                    anchors.centerIn: parent
                    width: 330
                    height: 245
                    logoScale: root.logo.scale
                    offsetX: root.logo.offsetX
                    offsetY: root.logo.offsetY
                }
            }
            Item { width: 1; height: 18 }

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.formWidth
                height: fields.implicitHeight

                MaterialBackground {
                    anchors.fill: parent
                    radius: 16
                    backdrop: root.backdrop
                }
                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 16
                    strokeWidth: 1
                    strokeColor: Qt.rgba(1, 1, 1, 0.10)
                }
                Column {
                    id: fields
                    width: parent.width

                    Row {
                        x: 16
                        width: parent.width - 32
                        height: emailField.implicitHeight + 28
                        spacing: 12

                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            systemName: "envelope.fill"
                            color: Qt.rgba(1, 1, 1, 0.5)
                        }
                        AppTextField {
                            id: emailField
                            objectName: "emailField"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 32
                            implicitHeight: 22
                            leftPadding: 0
                            rightPadding: 0
                            topPadding: 0
                            bottomPadding: 0
                            background: Item {}
                            placeholderText: "Email"
                            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                                              | Qt.ImhNoPredictiveText
                            text: root.rootModel ? root.rootModel.usernameDraft : ""
                            onTextEdited: if (root.rootModel) root.rootModel.usernameDraft = text
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Qt.rgba(1, 1, 1, 0.15)
                    }
                    Row {
                        x: 16
                        width: parent.width - 32
                        height: passwordField.implicitHeight + 28
                        spacing: 12

                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            systemName: "lock.fill"
                            color: Qt.rgba(1, 1, 1, 0.5)
                        }
                        AppTextField {
                            id: passwordField
                            objectName: "passwordField"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 32
                            implicitHeight: 22
                            leftPadding: 0
                            rightPadding: 0
                            topPadding: 0
                            bottomPadding: 0
                            background: Item {}
                            secure: true
                            placeholderText: "Password"
                            text: root.rootModel ? root.rootModel.password : ""
                            onTextEdited: if (root.rootModel) root.rootModel.password = text
                        }
                    }
                }
            }
            Item { width: 1; height: 24 }

            FormButton {
                objectName: "logInButton"
                anchors.horizontalCenter: parent.horizontalCenter
                enabled: root.model ? root.model.logInEnabled : false
                opacity: root.model ? root.model.logInOpacity : 0.5
                onClicked: root.model.loginWithEmail()

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 14
                    color: "black"
                    fillGradient: UnitLinearGradient {
                        GradientStop { position: 0; color: Qt.rgba(0.15, 0.55, 1.0, 1) }
                        GradientStop { position: 1; color: Qt.rgba(0.1, 0.35, 0.85, 1) }
                    }
                    shadows: [{color: Qt.rgba(0.1, 0.35, 0.85, 0.5), radius: 12, x: 0, y: 6}]
                }
                label: [
                    ProgressSpinner {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.model ? root.model.isLoading : false
                        color: "white"
                        size: 18
                    },
                    Text {
                        textFormat: Text.PlainText
                        text: root.model ? root.model.logInTitle : "Log In"
                        color: "white"
                        font: AppFont.font(17, AppFont.Bold)
                    }
                ]
                spacing: 8
            }
            Item { width: 1; height: 12 }

            FormButton {
                objectName: "createAccountButton"
                anchors.horizontalCenter: parent.horizontalCenter
                onClicked: root.model.createAccount()

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 14
                    color: Qt.rgba(1, 1, 1, 0.08)
                    strokeWidth: 1
                    strokeColor: Qt.rgba(1, 1, 1, 0.20)
                }
                label: Text {
                    text: "Create Account"
                    color: "white"
                    font: AppFont.font(17, AppFont.Bold)
                }
            }
            Item { width: 1; height: 28 }

            Row {
                id: separator

                readonly property real barWidth: (width - orText.implicitWidth - 2 * spacing) / 2

                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(root.formWidth - 32, 0)
                spacing: 12

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(separator.barWidth, 0)
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.15)
                }
                Text {
                    id: orText
                    text: "or"
                    color: Qt.rgba(1, 1, 1, 0.45)
                    font: AppFont.font(13, AppFont.Medium)
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(separator.barWidth, 0)
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.15)
                }
            }
            Item { width: 1; height: 28 }

            FormButton {
                objectName: "appleButton"
                anchors.horizontalCenter: parent.horizontalCenter
                enabled: root.model ? root.model.providerButtonsEnabled : false
                onClicked: root.model.startProviderSignIn(SignInViewModel.Apple)

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 16
                    color: Qt.rgba(0, 0, 0, 0.92)
                    strokeWidth: 1
                    strokeColor: Qt.rgba(1, 1, 1, 0.14)
                    shadows: [{color: Qt.rgba(0, 0, 0, 0.25), radius: 10, x: 0, y: 5}]
                }
                label: [
                    SymbolIcon {
                        systemName: "applelogo"
                        size: 22
                        color: "white"
                    },
                    Text {
                        text: "Continue with Apple"
                        color: "white"
                        font: AppFont.font(16, AppFont.Heavy)
                    }
                ]
                spacing: 10
            }
            Item { width: 1; height: 12 }

            FormButton {
                objectName: "googleButton"
                anchors.horizontalCenter: parent.horizontalCenter
                enabled: root.model ? root.model.providerButtonsEnabled : false
                onClicked: root.model.startProviderSignIn(SignInViewModel.Google)

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 16
                    color: "white"
                    shadows: [{color: Qt.rgba(0, 0, 0, 0.15), radius: 8, x: 0, y: 4}]
                }
                label: [
                    SymbolIcon {
                        systemName: "g.circle.fill"
                        size: 20
                        color: Qt.rgba(0, 0, 0, 0.85)
                    },
                    Text {
                        text: "Continue with Google"
                        color: Qt.rgba(0, 0, 0, 0.85)
                        font: AppFont.font(16, AppFont.Semibold)
                    }
                ]
                spacing: 10
            }

            // While the browser has the sign-in: a tab closed there never answers.
            Item { width: 1; height: 12; visible: cancelButton.visible }
            FormButton {
                id: cancelButton

                objectName: "cancelSignInButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.model ? root.model.canCancelSignIn : false
                onClicked: root.model.cancelProviderSignIn()

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 16
                    color: Qt.rgba(1, 1, 1, 0.08)
                    strokeWidth: 1
                    strokeColor: Qt.rgba(1, 1, 1, 0.20)
                }
                label: Text {
                    text: "Cancel"
                    color: "white"
                    font: AppFont.font(16, AppFont.Semibold)
                }
            }
            Item { width: 1; height: 32 }
        }
    }
}
