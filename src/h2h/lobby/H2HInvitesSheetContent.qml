import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The invites sheet: a header with the bell and a close button, one row per incoming invite
// (or the empty card), and the last error.
Item {
    id: root

    property QtObject lobby
    property bool compact: true
    function pick(compactValue, regularValue) { return compact ? compactValue : regularValue }

    readonly property var invites: lobby && lobby.incomingInvites ? lobby.incomingInvites : []
    readonly property string error: lobby && lobby.incomingError ? lobby.incomingError : ""

    signal closeClicked()

    H2HGeneratedBackdrop {
        anchors.fill: parent
        imageName: "h2hMatchCentreTunnelPortrait"
        accent: H2HLobbyPalette.red
    }

    // Rows are made only while drawn: a reply may list a thousand invites.
    ListView {
        id: flick
        objectName: "invitesFlick"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        readonly property real sidePadding: root.pick(16, 24)
        readonly property real rowWidth: width - 2 * sidePadding
        spacing: 10

        model: KeyedListModel {
            keyName: "inviteID"
            rows: root.invites
        }

        header: Item {
            width: flick.width
            height: 22 + 38 + root.pick(12, 14)

            Item {
                x: flick.sidePadding
                y: 22
                width: flick.rowWidth
                height: 38
                Rectangle {
                    id: bellBadge
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 38
                    height: 38
                    radius: 19
                    color: Qt.rgba(1, 1, 1, 0.06)
                    border.color: Qt.rgba(H2HLobbyPalette.red.r, H2HLobbyPalette.red.g,
                                          H2HLobbyPalette.red.b, 0.3)
                    border.width: 1
                    SymbolIcon {
                        anchors.centerIn: parent
                        systemName: "bell.fill"
                        size: 16
                        color: H2HLobbyPalette.red
                    }
                }
                H2HText {
                    anchors.left: bellBadge.right
                    anchors.leftMargin: 12
                    anchors.right: closeButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Invites"
                    font: AppFont.font(24, AppFont.Black)
                }
                Rectangle {
                    id: closeButton
                    objectName: "invitesCloseButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 34
                    height: 34
                    radius: 17
                    color: Qt.rgba(1, 1, 1, 0.06)
                    border.color: Qt.rgba(1, 1, 1, 0.1)
                    border.width: 1
                    Accessible.role: Accessible.Button
                    Accessible.name: "Close"
                    SymbolIcon {
                        anchors.centerIn: parent
                        systemName: "xmark"
                        size: 12
                        color: Qt.rgba(1, 1, 1, 0.84)
                    }
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: root.closeClicked()
                    }
                }
            }
        }

        delegate: Item {
            id: rowSlot
            required property var modelData
            width: flick.width
            height: inviteRow.height
            H2HIncomingInviteRow {
                id: inviteRow
                objectName: "inviteRow_" + rowSlot.modelData.inviteID
                x: flick.sidePadding
                width: flick.rowWidth
                invite: rowSlot.modelData
                compact: root.compact
                canAccept: rowSlot.modelData.canAccept !== undefined
                           ? !!rowSlot.modelData.canAccept
                           : !!(root.lobby && root.lobby.canAcceptInvite)
                onAcceptClicked: root.lobby.startAcceptInvite(rowSlot.modelData.inviteID)
                onDeclineClicked: root.lobby.startDeclineInvite(rowSlot.modelData.inviteID)
                onOpenClicked: root.lobby.startOpenInviteMatch(rowSlot.modelData.inviteID)
            }
        }

        footer: Item {
            width: flick.width
            height: footerColumn.implicitHeight + 34
            Column {
                id: footerColumn
                x: flick.sidePadding
                y: root.invites.length > 0 ? root.pick(12, 14) : 0
                width: flick.rowWidth
                spacing: root.pick(12, 14)

                ContinuousRectangle {
                    objectName: "invitesEmptyCard"
                    visible: root.invites.length === 0
                    width: parent.width
                    height: emptyText.implicitHeight + 2 * root.pick(12, 14)
                    radius: root.pick(18, 22)
                    color: Qt.rgba(0.052, 0.062, 0.06, 0.92)
                    strokeColor: Qt.rgba(1, 1, 1, 0.08)
                    strokeWidth: 1
                    H2HEmptyStateText {
                        id: emptyText
                        x: root.pick(12, 14)
                        y: x
                        width: parent.width - 2 * x
                        badge: "CLEAR"
                        badgeColor: H2HLobbyPalette.red
                        title: "No invites"
                        message: "Incoming challenges will appear here."
                    }
                }

                H2HErrorBanner {
                    objectName: "invitesError"
                    visible: root.error !== ""
                    width: parent.width
                    message: root.error
                    tint: H2HLobbyPalette.red
                }
            }
        }
    }
}
