import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Menu
import Ostrel.Swaps
import Ostrel.Sbc
import Ostrel.Packs
import Ostrel.Collection
import Ostrel.Teams
import Ostrel.H2H
import Ostrel.Trading
import Ostrel.Market

// The signed-in player's dashboard: the panning stadium backdrop, the HUD, the paged hero panels
// and tiles, the bottom bar, and every feature screen it opens. State and rules live in `model`
// (a MainMenuViewModel); the root view hands in the player's figures and the settings sheet's
// content.
Item {
    id: root

    required property MainMenuViewModel model
    property var coins: 0
    property var xp: 0
    property real level: 1
    property int levelProgressBps: 0
    property real collectionPercent: 0
    // The settings sheet's content, made by the root view.
    property Component settingsComponent: null

    readonly property bool tablet: width >= 700
    readonly property bool regular: tablet
    readonly property var presented: model.presentedDestinations
    readonly property var imageData: model.imageData
    readonly property var latestFirst3: model.latestPreview.slice(0, 3)
    readonly property var lightningPacks: model.lightningPreviewPacks.length > 0
                                          ? model.lightningPreviewPacks : model.packPreview
    readonly property var lightningBadge: model.isLightningLive ? "ACTIVE" : undefined

    // Colours of the tiles' accents.
    readonly property color cyan: Qt.rgba(0.2, 0.78, 0.9, 1)
    readonly property color mint: Qt.rgba(0.35, 0.9, 0.75, 1)
    readonly property color yellow: Qt.rgba(1, 0.8, 0.2, 1)
    readonly property color green: Qt.rgba(0.3, 0.82, 0.4, 1)
    readonly property color orange: Qt.rgba(1, 0.58, 0.2, 1)

    function presents(name) { return presented.indexOf(name) >= 0 }
    function firstNonEmpty(lists) {
        for (const list of lists) if (list.length > 0) return list
        return []
    }

    Binding { target: root.model; property: "isTablet"; value: root.tablet }
    Component.onCompleted: model.appear()
    Component.onDestruction: model.disappear()

    MainMenuStadiumBackground {
        objectName: "stadiumBackground"
        anchors.fill: parent
        progress: root.model.backgroundProgress
    }

    MainMenuApprovedHUD {
        id: hud
        objectName: "mainMenuHUD"
        anchors.horizontalCenter: parent.horizontalCenter
        y: WindowMetrics.safeAreaTop + 8
        regular: root.regular
        coins: root.coins
        xp: root.xp
        level: root.level
        levelProgressBps: root.levelProgressBps
        collectionPercent: root.collectionPercent
        coinsText: MainMenuRules.shortFigureText(root.coins)
        xpText: MainMenuRules.shortFigureText(root.xp)
        levelText: MainMenuRules.levelText(root.level)
        percentText: MainMenuRules.percentText(root.collectionPercent)
    }

    ListView {
        id: pager
        objectName: "dashboardPager"
        anchors.top: hud.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: root.model.pageCount
        // The user's swipes choose the page; the model's page (Home, a narrower window) moves
        // the pager.
        onMovementEnded: root.model.dashboardPage = currentIndex
        onCountChanged: positionViewAtIndex(root.model.dashboardPage, ListView.Beginning)
        Component.onCompleted: {
            root.model.pagerAppeared(width, height)
            currentIndex = root.model.dashboardPage
            positionViewAtIndex(currentIndex, ListView.Beginning)
        }
        Connections {
            target: root.model
            function onPagesChanged() {
                if (pager.currentIndex === root.model.dashboardPage || pager.moving) return
                pager.currentIndex = root.model.dashboardPage
                pager.positionViewAtIndex(pager.currentIndex, ListView.Beginning)
            }
        }
        onWidthChanged: root.model.setPagerSize(width, height)
        onHeightChanged: root.model.setPagerSize(width, height)
        // Each page's left edge in the pager while the user swipes.
        onContentXChanged: {
            if (!moving) return
            const offsets = {}
            for (let i = 0; i < count; ++i) offsets[i] = i * width - contentX
            root.model.reportPageOffsets(offsets)
        }

        delegate: Item {
            id: page
            required property int index
            objectName: "dashboardPage" + index
            width: pager.width
            height: pager.height

            // A call in a binding tracks nothing: the sizes it reads are named, so that a new
            // pager size or device class lays the page out again.
            readonly property real heroHeight: {
                root.model.pagerHeight; root.model.isTablet;
                return root.model.heroPanelHeight(false);
            }
            readonly property real tileHeight: {
                root.model.pagerHeight; root.model.isTablet;
                return root.model.tileHeight(false);
            }
            readonly property int columns: {
                root.model.isTablet;
                return root.model.gridColumns();
            }
            readonly property real spacing: root.tablet ? 20 : 10
            readonly property real side: root.tablet ? 40 : 20
            readonly property real contentWidth: Math.min(width - 2 * side, root.tablet ? 1320 : width)
            readonly property var hero: [
                {title: "SBCS", subtitle: "Complete squad challenges for exclusive rewards.",
                 actionTitle: "Enter", accent: root.cyan, artName: "mainMenuSbcHeroArt", visual: "squad",
                 latestItems: root.firstNonEmpty([root.model.sbcHeroItems, root.model.latestPreview]),
                 destination: "sbcs"},
                {title: "Trading Room", subtitle: "Trade cards with other collectors.", actionTitle: "Enter",
                 accent: root.mint, artName: "mainMenuTradingHeroArt", visual: "trading",
                 latestItems: root.model.latestPreview, destination: "trading"},
                {title: "Market Hub", subtitle: "Buy, sell, list, and track your collection.",
                 actionTitle: "Open", accent: root.yellow, artName: "mainMenuMarketHeroArt", visual: "market",
                 latestItems: root.model.latestPreview, destination: "marketplace"},
            ][index]
            readonly property var tiles: {
                const myCards = root.firstNonEmpty([root.model.myCardsPreview, root.latestFirst3])
                const pages = [
                    [
                        {title: "Store", subtitle: "Live packs", accent: root.yellow, artName: "mainMenuStoreArt",
                         visual: "packs", packs: root.model.packPreview, destination: "store"},
                        {title: "Latest Cards", subtitle: "New releases", accent: root.cyan,
                         artName: "mainMenuLatestCardsArt", visual: "cards",
                         latestItems: root.model.latestPreview, destination: "latestCards"},
                        {title: "Games", subtitle: "H2H & Keepy", accent: root.cyan, artName: "mainMenuGamesArt",
                         visual: "games", latestItems: root.model.latestPreview, destination: "games"},
                        {title: "My Team", subtitle: "Squads", accent: root.green, artName: "myTeamMenuArt",
                         visual: "squad", latestItems: myCards, destination: "myTeam"},
                        {title: "Leaderboards", subtitle: "Top 100", accent: root.yellow,
                         artName: "mainMenuLeaderboardsArt", visual: "market", destination: "leaderboards",
                         tabletOnly: true},
                        {title: "Packs", subtitle: "Open packs", accent: root.yellow,
                         artName: "mainMenuPackOpenerArt", visual: "packs", packs: root.model.packPreview,
                         destination: "packOpener", tabletOnly: true},
                    ],
                    [
                        {title: "My Cards", subtitle: "Collection", accent: root.cyan, artName: "mainMenuMyCardsArt",
                         visual: "collection", latestItems: myCards, destination: "collection"},
                        {title: "Swaps", subtitle: "Exchange", accent: root.orange, artName: "mainMenuSwapsArt",
                         visual: "trading",
                         latestItems: root.firstNonEmpty([root.model.swapsRewardPreview, root.model.latestPreview]),
                         destination: "swaps"},
                        {title: "Marketplace", subtitle: "Buy cards", accent: root.mint,
                         artName: "mainMenuMarketplaceArt", visual: "market",
                         latestItems: root.model.latestPreview, destination: "marketplace"},
                        {title: "My Listings", subtitle: "Sell cards", accent: root.yellow,
                         artName: "mainMenuMyListingsArt", visual: "market",
                         latestItems: root.firstNonEmpty([root.model.myCardsPreview, root.model.latestPreview]),
                         destination: "myListings"},
                        {title: "Lightning Rounds", subtitle: root.model.lightningStatusText, accent: root.yellow,
                         artName: "mainMenuLightningRoundsArt", visual: "lightning", packs: root.lightningPacks,
                         badgeText: root.lightningBadge, destination: "lightningRound", tabletOnly: true},
                        {title: "Pack Opener", subtitle: "Saved packs", accent: root.cyan,
                         artName: "mainMenuPackOpenerArt", visual: "packs", packs: root.model.packPreview,
                         destination: "packOpener", tabletOnly: true},
                    ],
                    [
                        {title: "Collection",
                         subtitle: MainMenuRules.completionText(root.collectionPercent),
                         accent: root.cyan, artName: "mainMenuMyCardsArt", visual: "collection",
                         latestItems: root.firstNonEmpty([root.model.myCardsPreview, root.model.latestPreview]),
                         destination: "collection"},
                        {title: "Pack Opener", subtitle: "Saved packs", accent: root.yellow,
                         artName: "mainMenuPackOpenerArt", visual: "packs", packs: root.model.packPreview,
                         destination: "packOpener"},
                        {title: "Lightning Rounds", subtitle: root.model.lightningStatusText, accent: root.yellow,
                         artName: "mainMenuLightningRoundsArt", visual: "lightning", packs: root.lightningPacks,
                         badgeText: root.lightningBadge, destination: "lightningRound"},
                        {title: "Leaderboards", subtitle: "Top 100", accent: root.yellow,
                         artName: "mainMenuLeaderboardsArt", visual: "market", destination: "leaderboards"},
                    ],
                ]
                return pages[index].filter(tile => root.tablet || !tile.tabletOnly)
            }

            Column {
                x: (page.width - page.contentWidth) / 2
                width: page.contentWidth
                spacing: page.spacing

                MainMenuApprovedHeroPanel {
                    objectName: "heroPanel" + page.index
                    width: parent.width
                    height: page.heroHeight
                    title: page.hero.title
                    subtitle: page.hero.subtitle
                    actionTitle: page.hero.actionTitle
                    accent: page.hero.accent
                    artName: page.hero.artName
                    visual: page.hero.visual
                    latestItems: page.hero.latestItems
                    imageData: root.imageData
                    collectionPercent: root.collectionPercent
                    onClicked: root.model.open(page.hero.destination)
                }
                MainMenuApprovedPageDots {
                    objectName: "pageDots" + page.index
                    anchors.horizontalCenter: parent.horizontalCenter
                    currentPage: root.model.dashboardPage
                    pageCount: root.model.pageCount
                }
                Grid {
                    id: grid
                    width: parent.width
                    columns: page.columns
                    columnSpacing: page.spacing
                    rowSpacing: page.spacing

                    // The tiles stay made while what they show changes: a new array of tiles
                    // (every preview that loads, every screen that closes) made them all again,
                    // 100-200 ms of the main thread each time under the QML profiler.
                    Repeater {
                        model: page.tiles.length

                        MainMenuApprovedTile {
                            required property int index
                            readonly property var tile: page.tiles[index] || ({})
                            objectName: "tile_" + (tile.title || "")
                            width: (grid.width - (page.columns - 1) * page.spacing) / page.columns
                            height: page.tileHeight
                            title: tile.title || ""
                            subtitle: tile.subtitle || ""
                            accent: tile.accent || "cyan"
                            artName: tile.artName
                            visual: tile.visual || "cards"
                            packs: tile.packs || []
                            latestItems: tile.latestItems || []
                            imageData: root.imageData
                            collectionPercent: root.collectionPercent
                            badgeText: tile.badgeText
                            onClicked: root.model.open(tile.destination)
                        }
                    }
                }
            }
        }
    }

    MainMenuApprovedBottomNav {
        id: bottomNav
        objectName: "bottomNav"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 64 + WindowMetrics.safeAreaBottom
        width: Math.min(root.width - 2 * (root.tablet ? 40 : 28), root.tablet ? 620 : root.width)
        currentPage: root.model.dashboardPage
        pageCount: root.model.pageCount
        onHome: root.model.goHome()
        onCollection: root.model.open("collection")
        onTrading: root.model.open("trading")
        onStore: root.model.open("store")
        onSettings: root.model.open("settings")
    }

    // The settings sheet, with the root view's content.
    Sheet {
        objectName: "settingsSheet"
        visible: root.presents("settings")
        onClosed: root.model.close("settings")

        // Made once: the content reports its results after the sheet has closed.
        Loader {
            anchors.fill: parent
            active: root.settingsComponent !== null
            sourceComponent: root.settingsComponent
        }
    }

    // Each cover's screen is made over the frames while the cover rises: made in the tap's step,
    // a screen held the main thread for 70-100 ms.
    FullScreenCover {
        objectName: "latestCardsCover"
        visible: root.presents("latestCards") && root.model.latestCardsViewModel !== null

        ScreenLoader {
            id: latestCardsLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model.latestCardsViewModel
            sourceComponent: LatestCardsView {
                model: latestCardsLoader.held
            }
        }
    }

    FullScreenCover {
        objectName: "swapsCover"
        visible: root.presents("swaps") && root.model.swapsViewModel !== null

        ScreenLoader {
            id: swapsLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model.swapsViewModel
            sourceComponent: SwapsView {
                model: swapsLoader.held
            }
        }
    }

    FullScreenCover {
        objectName: "lightningRoundCover"
        visible: root.presents("lightningRound") && root.model.lightningRoundViewModel !== null

        ScreenLoader {
            id: lightningRoundLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model.lightningRoundViewModel
            sourceComponent: LightningRoundView {
                model: lightningRoundLoader.held
            }
        }
    }
    // The screen shows the root view's current balance.
    Binding {
        target: root.model.lightningRoundViewModel
        when: root.model.lightningRoundViewModel !== null
        property: "coins"
        value: root.coins
    }

    FullScreenCover {
        objectName: "storeCover"
        visible: root.presents("store") && root.model.storeViewModel !== null

        ScreenLoader {
            id: storeLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model.storeViewModel
            sourceComponent: StoreView {
                model: storeLoader.held
            }
        }
        Binding {
            target: root.model.storeViewModel
            when: root.model.storeViewModel !== null
            property: "coins"
            value: root.coins
        }
    }

    PackOpenerScreen {
        objectName: "packOpenerCover"
        visible: root.presents("packOpener") && root.model.packOpenerViewModel !== null
        model: root.model.packOpenerViewModel
        coins: root.coins
    }

    FullScreenCover {
        objectName: "collectionCover"
        visible: root.presents("collection") && root.model.collectionViewModel !== null

        ScreenLoader {
            id: collectionLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model.collectionViewModel
            sourceComponent: CollectionHomeView {
                model: collectionLoader.held
            }
        }
    }

    FullScreenCover {
        objectName: "sbcsCover"
        visible: root.presents("sbcs") && root.model.sbcsViewModel !== null

        ScreenLoader {
            id: sbcsLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model.sbcsViewModel
            sourceComponent: SBCsView {
                model: sbcsLoader.held
            }
        }
    }

    FullScreenCover {
        objectName: "myTeamCover"
        visible: root.presents("myTeam") && root.model.myTeamViewModel !== null

        ScreenLoader {
            id: myTeamLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model.myTeamViewModel
            sourceComponent: MyTeamListView {
                model: myTeamLoader.held
            }
        }
    }

    FullScreenCover {
        objectName: "gamesCover"
        visible: root.presents("games") && !!root.model.gamesViewModel

        ScreenLoader {
            id: gamesLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model.gamesViewModel
            sourceComponent: GamesView {
                model: gamesLoader.held
            }
        }
    }

    FullScreenCover {
        objectName: "leaderboardsCover"
        visible: root.presents("leaderboards") && !!root.model.leaderboardsViewModel

        ScreenLoader {
            id: leaderboardsLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model.leaderboardsViewModel
            sourceComponent: LeaderboardsView {
                model: leaderboardsLoader.held
            }
        }
    }

    FullScreenCover {
        objectName: "tradingCover"
        visible: root.presents("trading") && !!root.model.tradingEntryViewModel

        ScreenLoader {
            id: tradingLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model.tradingEntryViewModel
            sourceComponent: TradingEntryView {
                model: tradingLoader.held
            }
        }
    }

    FullScreenCover {
        objectName: "myListingsCover"
        visible: root.presents("myListings") && !!root.model.myListingsViewModel

        ScreenLoader {
            id: myListingsLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model.myListingsViewModel
            sourceComponent: MyListingsView {
                model: myListingsLoader.held
            }
        }
    }

    FullScreenCover {
        objectName: "marketplaceCover"
        visible: root.presents("marketplace") && !!root.model.marketplaceViewModel

        ScreenLoader {
            id: marketplaceLoader
            anchors.fill: parent
            asynchronous: true
            screenModel: root.model.marketplaceViewModel
            sourceComponent: MarketplaceView {
                model: marketplaceLoader.held
            }
        }
    }
}
