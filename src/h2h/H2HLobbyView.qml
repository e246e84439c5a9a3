import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// The head-to-head lobby: the backdrop, a close button, the Play and History tabs with the
// invites button, the tab's scrolling content with pull-to-refresh and the toast; the searching,
// waiting and invites sheets and the match cover follow the model's flags.
Item {
    id: root

    required property QtObject model

    readonly property bool usesCompactLayout: WindowMetrics.window ? !WindowMetrics.isRegularWidth
                                                                   : width < 700
    readonly property bool compact: usesCompactLayout
    function pick(compactValue, regularValue) { return compact ? compactValue : regularValue }

    readonly property string selectedTab: model && model.selectedTab ? model.selectedTab : "play"
    readonly property color tabAccent: selectedTab === "history" ? H2HLobbyPalette.green
                                                                 : H2HLobbyPalette.gold
    readonly property string historyBadge: {
        const tabs = model && model.tabs ? model.tabs : [];
        for (const tab of tabs) {
            if (tab.tab === "history")
                return tab.badgeText || "";
        }
        return H2HLobbyFormat.badgeText(model && model.recentMatches ? model.recentMatches.length : 0);
    }
    readonly property real columnWidth: compact ? width : Math.min(width, 720)
    readonly property real sidePadding: pick(14, 26)

    Component.onCompleted: if (model) model.appear()
    Component.onDestruction: if (model) model.disappear()

    H2HPhoneBackdrop {
        anchors.fill: parent
        visible: root.compact
        accent: root.tabAccent
    }
    H2HGeneratedBackdrop {
        anchors.fill: parent
        visible: !root.compact
        imageName: "h2hMatchCentreTunnelPortrait"
        accent: root.tabAccent
    }

    Item {
        id: contentColumn
        objectName: "lobbyColumn"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: WindowMetrics.safeAreaTop
        width: root.columnWidth

        Item {
            id: header
            x: root.sidePadding
            width: parent.width - 2 * root.sidePadding
            height: root.pick(42, 46)

            Rectangle {
                objectName: "lobbyCloseButton"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: root.pick(36, 42)
                height: width
                radius: width / 2
                color: Qt.rgba(1, 1, 1, 0.06)
                border.color: Qt.rgba(1, 1, 1, 0.12)
                border.width: 1
                Accessible.role: Accessible.Button
                Accessible.name: "Close"
                SymbolIcon {
                    anchors.centerIn: parent
                    systemName: "xmark"
                    size: 15
                    color: "white"
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: if (root.model) root.model.close()
                }
            }
        }

        H2HLobbyTabBar {
            id: tabBar
            objectName: "lobbyTabBar"
            anchors.top: header.bottom
            anchors.topMargin: root.pick(8, 14)
            x: root.sidePadding
            width: parent.width - 2 * root.sidePadding
            compact: root.compact
            selectedTab: root.selectedTab
            historyBadge: root.historyBadge
            inviteCount: root.model && root.model.pendingInviteCount
                         ? root.model.pendingInviteCount : 0
            onTabSelected: tab => { if (root.model) root.model.selectTab(tab) }
            onInvitesClicked: if (root.model) root.model.openInvitesSheet()
        }

        Flickable {
            id: scroller
            objectName: "lobbyScroller"
            anchors.top: tabBar.bottom
            anchors.topMargin: root.pick(8, 14)
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            contentWidth: width
            contentHeight: tabColumn.implicitHeight + (root.selectedTab === "play" ? root.pick(28, 34) : 28)
                           + WindowMetrics.safeAreaBottom + 14

            Column {
                id: tabColumn
                x: root.sidePadding
                width: scroller.width - 2 * root.sidePadding
                spacing: root.pick(12, 14)

                H2HActiveSquadCard {
                    objectName: "activeSquadCard"
                    visible: root.selectedTab === "play"
                    width: parent.width
                    lobby: root.model
                    compact: root.compact
                }
                H2HMatchmakingCard {
                    objectName: "matchmakingCard"
                    visible: root.selectedTab === "play"
                    width: parent.width
                    lobby: root.model
                    compact: root.compact
                }
                H2HDirectChallengeCard {
                    objectName: "directChallengeCard"
                    visible: root.selectedTab === "play"
                    width: parent.width
                    lobby: root.model
                    compact: root.compact
                }
                H2HReplayBoard {
                    objectName: "replayBoard"
                    visible: root.selectedTab === "history"
                    width: parent.width
                    lobby: root.model
                    compact: root.compact
                }
            }
        }

        PullToRefresh {
            objectName: "lobbyPullToRefresh"
            anchors.top: scroller.top
            width: parent.width
            flickable: scroller
            refreshing: !!(root.model && (root.selectedTab === "history"
                                          ? root.model.isRefreshingHistory
                                          : root.model.isRefreshingPlay))
            onTriggered: {
                if (!root.model)
                    return;
                if (root.selectedTab === "history")
                    root.model.startRefreshHistoryTab();
                else
                    root.model.startRefreshPlayTab();
            }
        }

        H2HLobbyToast {
            objectName: "lobbyToast"
            anchors.centerIn: parent
            message: root.model ? root.model.toastMessage : null
        }
    }

    Sheet {
        id: searchingSheet
        objectName: "searchingSheet"
        visible: !!(root.model && root.model.isSearchingRandom)
        backgroundColor: "black"
        onClosed: if (root.model) root.model.searchingSheetDismissed()

        H2HStatusSheetContent {
            anchors.fill: parent
            compact: root.compact
            accent: H2HLobbyPalette.green
            systemName: "dot.radiowaves.left.and.right"
            title: "Searching"
            subtitle: root.model && root.model.randomStatus ? root.model.randomStatus : ""
            actionTitle: "Cancel Search"
            onActionClicked: if (root.model) root.model.startCancelRandomSearch()
        }
    }

    Sheet {
        id: waitingSheet
        objectName: "waitingSheet"
        visible: !!(root.model && root.model.showWaitingInvite)
        backgroundColor: "black"
        // Only a dismissal by the player stops the wait here.
        onClosed: if (root.model && root.model.showWaitingInvite) root.model.waitingSheetDismissed()

        H2HStatusSheetContent {
            anchors.fill: parent
            compact: root.compact
            accent: H2HLobbyPalette.slate
            systemName: "paperplane.fill"
            title: "Invite sent"
            subtitle: "Waiting for the other manager to accept your direct challenge."
            actionTitle: "Cancel Invite"
            onActionClicked: if (root.model) root.model.startCancelOutgoingInvite()
        }
    }

    Sheet {
        id: invitesSheet
        objectName: "invitesSheet"
        visible: !!(root.model && root.model.showInvitesSheet)
        detents: ["medium", "large"]
        showsDragIndicator: true
        backgroundColor: "black"
        onOpened: if (root.model) root.model.invitesSheetShown()
        onClosed: if (root.model && root.model.showInvitesSheet) root.model.showInvitesSheet = false

        H2HInvitesSheetContent {
            anchors.fill: parent
            lobby: root.model
            compact: root.compact
            onCloseClicked: if (root.model) root.model.showInvitesSheet = false
        }
    }

    FullScreenCover {
        objectName: "matchCover"
        visible: !!(root.model && root.model.showMatch)
        backgroundColor: "black"
        onClosed: if (root.model) root.model.matchCoverDismissed()

        ScreenLoader {
            id: matchLoader
            anchors.fill: parent
            screenModel: root.model ? root.model.matchViewModel : null
            sourceComponent: H2HMatchView {
                model: matchLoader.held
            }
        }
    }
}
