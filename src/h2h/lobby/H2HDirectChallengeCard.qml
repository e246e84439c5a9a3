import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The direct challenge card: a user name field, Send Invite, and the line where every outcome
// of a challenge is told.
Item {
    id: root

    property QtObject lobby
    property bool compact: true
    function pick(compactValue, regularValue) { return compact ? compactValue : regularValue }

    readonly property bool sending: !!(lobby && lobby.isSendingInvite)
    readonly property string typed: lobby && lobby.inviteUsername ? lobby.inviteUsername : ""
    readonly property bool sendEnabled: !!(lobby && lobby.canSendInvite) && typed.trim() !== ""
    readonly property string message: lobby && lobby.inviteError ? lobby.inviteError : ""
    readonly property real buttonWidth: pick(120, 138)
    // Side by side when the field keeps a usable width beside the button.
    readonly property bool sideBySide: column.width - buttonWidth - 10 >= 150

    implicitHeight: column.implicitHeight + 2 * pick(12, 14)

    H2HPanelBackground {
        anchors.fill: parent
        radius: root.pick(18, 22)
        strokeColor: Qt.rgba(1, 1, 1, 0.11)
        strokeWidth: 1
        shadows: [root.compact ? { color: Qt.rgba(0, 0, 0, 0.2), radius: 10, x: 0, y: 7 }
                               : { color: Qt.rgba(0, 0, 0, 0.26), radius: 14, x: 0, y: 10 }]
    }

    Column {
        id: column
        x: root.pick(12, 14)
        y: x
        width: root.width - 2 * x
        spacing: 10

        H2HText {
            width: parent.width
            text: "DIRECT CHALLENGE"
            color: H2HLobbyPalette.gold
            font: AppFont.tracked(AppFont.styled(AppFont.Caption, 12, AppFont.Heavy), 1.8)
        }
        H2HText {
            width: parent.width
            wrapMode: Text.WordWrap
            text: "Challenge a specific manager by username."
            color: H2HLobbyPalette.mutedWhite
            font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
        }

        Grid {
            width: parent.width
            columns: root.sideBySide ? 2 : 1
            spacing: 10
            verticalItemAlignment: Grid.AlignVCenter

            ContinuousRectangle {
                id: fieldBox
                width: root.sideBySide ? parent.width - root.buttonWidth - 10 : parent.width
                height: field.implicitHeight + 2 * root.pick(12, 14)
                radius: root.pick(16, 18)
                fillGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0)
                    endPoint: Qt.point(1, 1)
                    GradientStop { position: 0; color: H2HLobbyPalette.insetTop }
                    GradientStop { position: 1; color: H2HLobbyPalette.insetBottom }
                }
                strokeColor: Qt.rgba(1, 1, 1, 0.08)
                strokeWidth: 1

                TextInput {
                    id: field
                    objectName: "inviteUsernameField"
                    x: root.pick(12, 14)
                    width: parent.width - 2 * x
                    anchors.verticalCenter: parent.verticalCenter
                    clip: true
                    color: "white"
                    selectionColor: H2HLobbyPalette.slate
                    cursorDelegate: Rectangle {
                        width: 2
                        color: H2HLobbyPalette.slate
                        visible: field.cursorVisible
                    }
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    font: AppFont.styled(AppFont.Body, 17)
                    text: root.typed
                    onTextEdited: if (root.lobby) root.lobby.inviteUsername = text
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Enter username"

                    H2HText {
                        anchors.fill: parent
                        visible: field.text === ""
                        text: "Enter username"
                        color: Qt.rgba(1, 1, 1, 0.35)
                        font: field.font
                    }
                }
            }

            Item {
                id: sendButton
                objectName: "sendInviteButton"
                width: root.sideBySide ? root.buttonWidth : parent.width
                height: Math.max(sendRow.implicitHeight + 24, root.sideBySide ? fieldBox.height : 0)
                enabled: root.sendEnabled
                Accessible.role: Accessible.Button
                Accessible.name: root.sending ? "Sending" : "Send Invite"
                readonly property color foreground: enabled ? H2HLobbyPalette.goldLight
                                                            : Qt.rgba(1, 1, 1, 0.48)

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 13
                    color: Qt.rgba(0, 0, 0, 0.22)
                    strokeColor: sendButton.enabled
                                 ? Qt.rgba(H2HLobbyPalette.gold.r, H2HLobbyPalette.gold.g,
                                           H2HLobbyPalette.gold.b, 0.46)
                                 : Qt.rgba(1, 1, 1, 0.08)
                    strokeWidth: 1
                }
                Row {
                    id: sendRow
                    anchors.centerIn: parent
                    spacing: 7
                    H2HText {
                        objectName: "sendInviteTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, sendButton.width - 40)
                        text: root.sending ? "Sending" : "Send Invite"
                        minimumScale: 0.72
                        color: sendButton.foreground
                        font: AppFont.styled(AppFont.Caption, 12, AppFont.Heavy)
                    }
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        systemName: root.sending ? "hourglass" : "paperplane.fill"
                        size: 11
                        color: sendButton.foreground
                    }
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: if (root.lobby) root.lobby.startSendInvite()
                }
            }
        }

        H2HText {
            objectName: "inviteMessage"
            visible: root.message !== ""
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.message
            color: H2HLobbyPalette.red
            font: AppFont.styled(AppFont.Caption, 12, AppFont.Medium)
        }
    }
}
