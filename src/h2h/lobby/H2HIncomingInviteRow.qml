import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// One incoming invite: the sender and the status line in its tint, with Decline and Accept
// while it is pending and Open once it was accepted with a match. Both answers are disabled
// while one is being sent.
ContinuousRectangle {
    id: root

    property var invite: ({})
    property bool compact: true
    property bool canAccept: false
    function pick(compactValue, regularValue) { return compact ? compactValue : regularValue }

    signal acceptClicked()
    signal declineClicked()
    signal openClicked()

    readonly property string actions: invite.actions || ""
    readonly property bool inFlight: !!invite.inFlight
    readonly property color tint: {
        const value = invite.tint;
        if (typeof value === "string")
            return H2HLobbyPalette[value] !== undefined ? H2HLobbyPalette[value] : H2HLobbyPalette.gold;
        return value !== undefined ? value : H2HLobbyPalette.gold;
    }
    readonly property real padding: pick(12, 16)
    readonly property real actionsWidth: actions === "answer" ? 220 : (actions === "open" ? 110 : 0)
    // Side by side when the name keeps a fair share of the row beside the buttons.
    readonly property bool sideBySide: actionsWidth === 0 || width - 2 * padding - actionsWidth - 12 >= 120

    implicitHeight: layout.implicitHeight + 2 * padding
    radius: pick(18, 22)
    color: Qt.rgba(H2HLobbyPalette.insetTop.r, H2HLobbyPalette.insetTop.g,
                   H2HLobbyPalette.insetTop.b, 0.88)
    strokeColor: Qt.rgba(1, 1, 1, 0.07)
    strokeWidth: 1

    Grid {
        id: layout
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        columns: root.sideBySide ? 2 : 1
        columnSpacing: 12
        rowSpacing: 12
        verticalItemAlignment: Grid.AlignVCenter

        Column {
            width: root.sideBySide ? layout.width - actionsRow.width - (actionsRow.width > 0 ? 12 : 0)
                                   : layout.width
            spacing: 5
            H2HText {
                objectName: "inviteSender"
                width: parent.width
                text: root.invite.senderName || ""
                minimumScale: root.sideBySide ? 0.78 : 1
                wrapMode: root.sideBySide ? Text.NoWrap : Text.WordWrap
                font: AppFont.font(18, AppFont.Heavy)
            }
            H2HText {
                objectName: "inviteSubtitle"
                width: parent.width
                text: root.invite.subtitle || ""
                color: root.tint
                font: AppFont.styled(AppFont.Caption, 12, AppFont.Heavy)
            }
        }

        Row {
            id: actionsRow
            width: root.sideBySide ? root.actionsWidth : layout.width
            spacing: 10
            visible: root.actions === "answer" || root.actions === "open"

            H2HPillButton {
                objectName: "declineButton"
                visible: root.actions === "answer"
                width: (actionsRow.width - 10) / 2
                systemName: "xmark"
                title: "Decline"
                accent: H2HLobbyPalette.red
                enabled: !root.inFlight
                onClicked: root.declineClicked()
            }
            H2HPillButton {
                objectName: "acceptButton"
                visible: root.actions === "answer"
                width: (actionsRow.width - 10) / 2
                systemName: "checkmark"
                title: "Accept"
                filled: true
                accent: H2HLobbyPalette.green
                enabled: !root.inFlight && root.canAccept
                onClicked: root.acceptClicked()
            }
            H2HPillButton {
                objectName: "openButton"
                visible: root.actions === "open"
                width: actionsRow.width
                systemName: "play.fill"
                title: "Open"
                filled: true
                accent: H2HLobbyPalette.gold
                onClicked: root.openClicked()
            }
        }
    }
}
