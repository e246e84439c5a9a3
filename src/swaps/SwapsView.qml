import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The swaps screen: top bar and filter over the loading, error or empty state, the single
// column of rows or, wide and regular, the sidebar beside the workspace; the claim overlay,
// the alert and the two sheets over everything.
Item {
    id: root

    // A SwapsViewModel.
    required property QtObject model
    readonly property QtObject viewModel: model
    readonly property var claim: model.rewardClaim
    readonly property string contentState: model.contentState

    Component.onCompleted: model.appear()
    // Closing the screen may clear the menu's model before the loader lets this view go.
    Component.onDestruction: if (model) model.disappear()

    Binding {
        target: root.model
        property: "availableWidth"
        value: root.width
    }
    Binding {
        target: root.model
        property: "isRegularWidth"
        value: WindowMetrics.window ? WindowMetrics.isRegularWidth : root.width >= 700
    }

    ArenaBackdrop {
        anchors.fill: parent
        accent: Qt.rgba(0.02, 0.62, 0.72, 1)
        baseImageName: "SwapsDarkBackground"
        baseImageExtensions: ["png"]
    }

    Column {
        id: page
        anchors.fill: parent
        anchors.topMargin: WindowMetrics.safeAreaTop + 8
        anchors.bottomMargin: WindowMetrics.safeAreaBottom + 12
        // Under the claim only its buttons act: a row's own tap handler would also see a tap on
        // COLLECT, through the dim layer.
        enabled: !overlay.shown

        SwapsTopBar {
            id: topBar
            width: parent.width
            mode: SwapsTopBar.Root
            title: root.viewModel.texts.title
            isRefreshing: root.viewModel.isRefreshing
            onClose: root.viewModel.close()
            onRefresh: root.viewModel.requestRefresh()
        }
        Item {
            width: parent.width
            height: filterBar.height + 10
            SwapsFilterBar {
                id: filterBar
                objectName: "filterBar"
                x: 16
                width: parent.width - 32
                filters: root.viewModel.filters
                label: root.viewModel.texts.filterLabel
                selection: root.viewModel.selectedFilter
                onPicked: filter => root.viewModel.selectedFilter = filter
            }
        }
        Item {
            id: content
            width: parent.width
            height: page.height - topBar.height - filterBar.height - 10

            ProgressSpinner {
                objectName: "loadingSpinner"
                anchors.centerIn: parent
                visible: root.contentState === "loading"
                color: "white"
            }
            Text {
                objectName: "errorText"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: root.contentState === "error"
                text: visible ? root.viewModel.errorMessage : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: "white"
            }
            Text {
                textFormat: Text.PlainText
                objectName: "emptyText"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: root.contentState === "empty" || root.contentState === "filteredEmpty"
                text: root.viewModel.emptyText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Qt.rgba(1, 1, 1, 0.92)
                font: AppFont.font(14, AppFont.Heavy)
            }
            Loader {
                anchors.fill: parent
                active: root.contentState === "list" && root.viewModel.isWideLayout
                sourceComponent: twoPanes
            }
            Loader {
                anchors.fill: parent
                active: root.contentState === "list" && !root.viewModel.isWideLayout
                sourceComponent: singleColumn
            }
        }
    }

    Component {
        id: twoPanes
        Item {
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.viewModel.contentWidth
                height: parent.height
                spacing: 18

                SwapSidebarList {
                    objectName: "sidebar"
                    width: root.viewModel.sidebarWidth
                    height: parent.height
                    viewModel: root.viewModel
                    swaps: root.viewModel.filteredSwaps
                    focusedSwapId: root.viewModel.focusedSwapId || ""
                    applyingSwapId: root.viewModel.applyingSwapId || ""
                    refreshing: root.viewModel.isRefreshing
                    onSelected: swap => root.viewModel.focusSwap(swap.id)
                    onRefreshRequested: root.viewModel.pullToRefresh()
                }
                Repeater {
                    // Built afresh whenever the focus moves to another swap.
                    model: [root.viewModel.focusedSwapId || "empty-swap"]
                    delegate: SwapWorkspacePanel {
                        objectName: "workspace"
                        width: root.viewModel.workspaceWidth
                        height: parent.height
                        viewModel: root.viewModel
                        swap: root.viewModel.focusedSwap || null
                        isApplying: root.viewModel.applyingSwapId !== undefined
                                    && root.viewModel.applyingSwapId === root.viewModel.focusedSwapId
                        onApply: root.viewModel.applyFocusedSwap()
                        onAddMissing: root.viewModel.addFocusedMissingToWishlist()
                        onShowRewards: root.viewModel.showFocusedRewards()
                    }
                }
            }
        }
    }

    Component {
        id: singleColumn
        Item {
            ListView {
                id: list
                objectName: "swapList"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(root.viewModel.contentWidth, parent.width - 32)
                height: parent.height
                spacing: 14
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                model: root.viewModel.filteredSwaps
                footer: Item { width: 1; height: 24 }

                delegate: SwapMobileRow {
                    required property var modelData
                    width: ListView.view.width
                    viewModel: root.viewModel
                    swap: modelData
                    isSelected: root.viewModel.focusedSwapId === modelData.id
                    isApplying: root.viewModel.applyingSwapId === modelData.id
                    onSelect: root.viewModel.selectSwap(modelData.id)
                    onShowRewards: root.viewModel.showRewards(modelData.id)
                    onApply: root.viewModel.applySwap(modelData.id)
                }
            }
            PullToRefresh {
                width: parent.width
                flickable: list
                refreshing: root.viewModel.isRefreshing
                onTriggered: root.viewModel.pullToRefresh()
            }
        }
    }

    // The claim stays drawn while the overlay leaves.
    property var shownClaim: null
    onClaimChanged: if (claim !== undefined) shownClaim = claim

    Presence {
        id: overlay
        objectName: "claimOverlay"
        anchors.fill: parent
        shown: root.claim !== undefined
        fade: true
        scaleFrom: 0.96
        response: 0.35
        dampingFraction: 0.9

        Loader {
            width: overlay.width
            height: overlay.height
            active: root.shownClaim !== null
            sourceComponent: SwapRewardClaimOverlay {
                viewModel: root.viewModel
                claim: root.shownClaim
                onCollect: root.viewModel.collectReward()
                onShare: root.viewModel.shareReward()
            }
        }
    }

    AlertDialog {
        objectName: "alert"
        title: root.viewModel.texts.alertTitle
        actions: [{text: root.viewModel.texts.alertButton, role: "cancel"}]
        message: root.viewModel.alertMessage || ""
        visible: root.viewModel.alertMessage !== undefined
        onActionTriggered: root.viewModel.dismissAlert()
    }

    SwapRequiredSheet {
        objectName: "requiredSheet"
        viewModel: root.viewModel
        swap: root.viewModel.selectedSwap || null
        visible: root.viewModel.selectedSwap !== undefined
        onClosed: root.viewModel.dismissRequiredSheet()
    }
    SwapRewardsSheet {
        objectName: "rewardsSheet"
        viewModel: root.viewModel
        swap: root.viewModel.selectedRewardSwap || null
        visible: root.viewModel.selectedRewardSwap !== undefined
        onClosed: root.viewModel.dismissRewardsSheet()
    }
}
