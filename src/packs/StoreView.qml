import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Packs

// The coin store: backdrop, the scrolling column (header, banner, tabs and the tab's list),
// the floating close button, the error banner and the saved-pack toast, and the results of an
// opening over everything.
Item {
    id: root

    required property StoreViewModel model
    readonly property var metrics: model.layoutMetrics(width, height, WindowMetrics.safeAreaTop,
                                                       WindowMetrics.safeAreaBottom,
                                                       WindowMetrics.isRegularWidth)
    readonly property bool hasToast: model.savedPackToast.id !== undefined

    Component.onCompleted: model.appear()

    StoreImageBackdrop {
        anchors.fill: parent
    }

    // One list scrolls the whole column: the header, banner and tabs above, the tab's rows (only
    // those in view are made), its empty state or the tokens below.
    ListView {
        id: list
        objectName: "storeScroll"
        anchors.fill: parent
        topMargin: root.metrics.topInset
        bottomMargin: root.metrics.bottomPadding
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds
                                               : Flickable.StopAtBounds
        // The header grows as the screen gets its size and its lists arrive, while the list
        // keeps its first position: until the player scrolls, the list goes back to its top.
        property bool scrolledByPlayer: false
        onMovementStarted: scrolledByPlayer = true
        function keepAtTop() {
            if (scrolledByPlayer) return;
            positionViewAtBeginning();  // lays the header out where it now starts
            contentY = originY - topMargin;
        }

        readonly property string tab: root.model.selectedTab
        readonly property bool loading: tab === "today" ? root.model.isLoadingPacks
                                                        : root.model.isLoadingOwned
        readonly property real columnX: Math.max(root.metrics.sideMargin,
                                                 (root.width - root.metrics.contentWidth) / 2)

        model: tab === "today" ? root.model.packRowModel
                               : tab === "mine" ? root.model.ownedRowModel : null

        header: Item {
            width: list.width
            height: column.height + (list.tab === "tokens" ? 0 : 12)
            // Once made: the list must not lay out its rows while it is still making its header.
            property bool made: false
            Component.onCompleted: made = true
            onHeightChanged: if (made) list.keepAtTop()

            Column {
                id: column
                x: list.columnX
                width: root.metrics.contentWidth
                spacing: root.metrics.columnSpacing

                StoreTopBar {
                    objectName: "storeTopBar"
                    width: parent.width
                    coinText: root.model.coinText
                    onRefresh: root.model.refresh()
                }
                StoreHeroStrip {
                    width: parent.width
                    height: root.metrics.heroHeight
                }
                StorePortraitTabs {
                    width: parent.width
                    selectedTab: root.model.selectedTab
                    onSelect: tab => root.model.selectedTab = tab
                }
                StoreTodayDenseList {
                    objectName: "storeTodayList"
                    width: parent.width
                    visible: list.tab === "today"
                    model: root.model
                }
                StoreOwnedDenseList {
                    objectName: "storeOwnedList"
                    width: parent.width
                    visible: list.tab === "mine"
                    model: root.model
                }
            }
        }

        delegate: Item {
            id: rowCell
            required property var modelData
            x: list.columnX
            width: root.metrics.contentWidth
            // A list that reloads keeps its rows hidden until it has loaded.
            visible: !list.loading
            // Until its row is made, a cell takes a row's least height.
            height: visible ? (rowLoader.item ? rowLoader.height : 102 + 24) + 12 : 0

            // The rows in view are made over the next frames: made at once, with their shapes and
            // texts, they held the main thread for 60-110 ms.
            Loader {
                id: rowLoader
                width: parent.width
                asynchronous: true
                sourceComponent: list.tab === "mine" ? ownedRow : packRow
            }
            Component {
                id: packRow
                StoreDensePackRow {
                    objectName: "storePackRow_" + (rowCell.modelData.id || "")
                    row: rowCell.modelData
                    onBuy: root.model.buy(rowCell.modelData.id)
                    onSaveForLater: root.model.saveForLater(rowCell.modelData.id)
                }
            }
            Component {
                id: ownedRow
                StoreDenseOwnedPackRow {
                    row: rowCell.modelData
                    onOpen: root.model.openGroup(rowCell.modelData.id)
                }
            }
        }

        footer: Item {
            width: list.width
            height: footerColumn.height

            Column {
                id: footerColumn
                x: list.columnX
                width: root.metrics.contentWidth

                StoreEmptyView {
                    width: parent.width
                    visible: list.tab !== "tokens" && !list.loading && list.count === 0
                    label: list.tab === "today" ? root.model.texts.noPacks
                                                : root.model.texts.noOwnedPacks
                }
                StoreTokensComingSoon {
                    width: parent.width
                    visible: list.tab === "tokens"
                }
            }
        }
    }

    StoreCloseButton {
        objectName: "storeClose"
        x: root.metrics.closeLeadingPadding
        y: root.metrics.topInset
        z: 50
        onClicked: root.model.close()
    }

    StoreErrorBanner {
        objectName: "storeErrorBanner"
        anchors.horizontalCenter: parent.horizontalCenter
        y: WindowMetrics.safeAreaTop + 64
        width: Math.min(implicitWidth, root.width - 28)
        visible: root.model.showsErrorBanner
        text: root.model.errorMessage
    }

    StoreSavedPackToast {
        objectName: "storeSavedPackToast"
        x: (root.width - width) / 2
        y: WindowMetrics.safeAreaTop + 72 + (root.hasToast ? 0 : -24)
        z: 5
        width: Math.min(420, root.width - 36)
        enabled: false
        opacity: root.hasToast ? 1 : 0
        scale: root.hasToast ? 1 : 0.96
        transformOrigin: Item.Top
        visible: opacity > 0
        title: root.model.savedPackToast.title || ""
        imageUrl: root.model.savedPackToast.imageUrl
        Behavior on opacity { NumberAnimation { duration: root.hasToast ? 340 : 200; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: 340; easing.type: Easing.OutBack } }
        Behavior on y { NumberAnimation { duration: 340; easing.type: Easing.OutCubic } }
    }

    PackResultsScreen {
        objectName: "storeResults"
        anchors.fill: parent
        z: 100
        visible: root.model.showResults && model !== null
        model: root.model.resultsViewModel
    }
}
