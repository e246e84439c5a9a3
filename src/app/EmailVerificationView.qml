import QtQuick
import Ostrel.Ui
import Ostrel.App

// The e-mail verification screen: the brand header, the code field, "Verify & Continue",
// "Resend Code" under its countdown, "Back to Login" and the status line. Everything it shows
// and does comes from `model`; its one-second timer runs while the screen exists.
Item {
    id: root

    property EmailVerificationViewModel model: null
    property Item backdrop: null
    property var logo: ({scale: 15.35, offsetX: 2, offsetY: 32})

    readonly property ContentViewModel rootModel: model ? model.root : null
    readonly property real formWidth: width - 48

    Component.onCompleted: if (model) model.startTimer()
    Component.onDestruction: if (model) model.stopTimer()

    component WideButton: Item {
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
        contentHeight: column.implicitHeight + 24 + 28
        boundsBehavior: Flickable.StopAtBounds
        onMovementStarted: {
            root.forceActiveFocus();
            Qt.inputMethod.hide();
        }

        Column {
            id: column

            y: 24
            width: scroller.width

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: logoOverlay.implicitWidth
                height: logoOverlay.implicitHeight

                Text {
                    anchors.centerIn: parent
                    text: "kickvault"
                    color: "white"
                    font: AppFont.font(42, AppFont.Heavy)
                }
                LoginLogoOverlay {
                    id: logoOverlay
                    anchors.fill: parent
                    logoScale: root.logo.scale
                    offsetX: root.logo.offsetX
                    offsetY: root.logo.offsetY
                }
            }
            Item { width: 1; height: 28 }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Verify Your Email"
                color: "white"
                font: AppFont.font(22, AppFont.Bold)
            }
            Item { width: 1; height: 6 }

            Text {
                objectName: "verificationSubtitle"
                x: 32
                width: parent.width - 64
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.RichText
                // The address in the app's bold face; the markup escapes it, so it shows as typed.
                text: "We sent a code to " + AppFont.boldMarkup(root.model ? root.model.email : "")
                color: Qt.rgba(1, 1, 1, 0.7)
                font: AppFont.font(14, AppFont.Regular)
            }
            Item { width: 1; height: 24 }

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.formWidth
                height: codeField.implicitHeight + 28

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
                Row {
                    x: 16
                    width: parent.width - 32
                    height: parent.height
                    spacing: 12

                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        systemName: "number"
                        color: Qt.rgba(1, 1, 1, 0.5)
                    }
                    AppTextField {
                        id: codeField
                        objectName: "codeField"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 32
                        implicitHeight: 22
                        leftPadding: 0
                        rightPadding: 0
                        topPadding: 0
                        bottomPadding: 0
                        background: Item {}
                        placeholderText: "6-digit code"
                        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
                        text: root.rootModel ? root.rootModel.verificationCode : ""
                        onTextEdited: if (root.rootModel) root.rootModel.verificationCode = text
                    }
                }
            }
            Item { width: 1; height: 20 }

            WideButton {
                objectName: "verifyButton"
                anchors.horizontalCenter: parent.horizontalCenter
                enabled: root.model ? root.model.verifyEnabled : false
                opacity: root.model ? root.model.verifyOpacity : 0.5
                spacing: 8
                onClicked: root.model.verifyEmailCode()

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 14
                    color: "black"
                    fillGradient: UnitLinearGradient {
                        GradientStop { position: 0; color: Qt.rgba(0.15, 0.75, 0.4, 1) }
                        GradientStop { position: 1; color: Qt.rgba(0.1, 0.55, 0.3, 1) }
                    }
                    shadows: [{color: Qt.rgba(0.1, 0.55, 0.3, 0.5), radius: 12, x: 0, y: 6}]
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
                        text: root.model ? root.model.verifyTitle : "Verify & Continue"
                        color: "white"
                        font: AppFont.font(17, AppFont.Bold)
                    }
                ]
            }
            Item { width: 1; height: 12 }

            WideButton {
                objectName: "resendButton"
                anchors.horizontalCenter: parent.horizontalCenter
                verticalPadding: 14
                enabled: root.model ? root.model.resendEnabled : false
                opacity: root.model ? root.model.resendOpacity : 0.4
                onClicked: root.model.resendVerificationCode()

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 14
                    color: Qt.rgba(1, 1, 1, 0.08)
                    strokeWidth: 1
                    strokeColor: Qt.rgba(1, 1, 1, 0.15)
                }
                label: Text {
                    textFormat: Text.PlainText
                    text: root.model ? root.model.resendTitle : "Resend Code"
                    color: "white"
                    font: AppFont.font(15, AppFont.Semibold)
                }
            }
            Item { width: 1; height: 20 }

            Item {
                objectName: "backToLoginButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: backRow.implicitWidth + 16
                height: backRow.implicitHeight + 12

                Row {
                    id: backRow
                    anchors.centerIn: parent
                    spacing: 6

                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: "chevron.left"
                        size: 13
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Back to Login"
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font: AppFont.font(14, AppFont.Medium)
                    }
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root.model.backToLogin()
                }
            }
            Item { width: 1; height: 16 }

            Text {
                objectName: "verificationMessage"
                x: 32
                width: parent.width - 64
                visible: text.length > 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.rootModel ? root.rootModel.verificationMessage : ""
                color: root.rootModel && root.rootModel.verificationIsError ? Qt.rgba(1, 0.271, 0.227, 0.95)
                                                                     : Qt.rgba(0.188, 0.82, 0.345, 0.95)
                font: AppFont.styled(AppFont.Footnote, 13, AppFont.Semibold)
            }
            Item { width: 1; height: 12 }
        }
    }
}
