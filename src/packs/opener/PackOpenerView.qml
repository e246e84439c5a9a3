import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// The pack opener screen over its model: the still backdrop in the pack's accent, the canvas
// with the layout metrics of the space it gets, a dim layer while an opening runs, and the
// presentations: the reveal and results covers, the "Not enough coins" alert, the pack info and
// odds sheets, and the reward overlay.
Item {
    id: root

    // A PackOpenerViewModel.
    property QtObject model

    readonly property bool isPad: WindowMetrics.isRegularWidth || canvasSpace.width >= 700
    readonly property var metrics: PackOpenerViewRules.layoutMetrics(
        isPad, canvasSpace.width, canvasSpace.height, WindowMetrics.safeAreaTop,
        WindowMetrics.safeAreaBottom)

    // The model's packs as the views read them (with their colour keys), else its own maps.
    function packItem(pack) {
        if (!pack || pack.id === undefined) return null;
        const item = Object.assign({}, pack);
        if (!item.displayName) item.displayName = item.name ? item.name : item.id;
        if (item.isPlayerPick === undefined) item.isPlayerPick = item.isPick === true;
        return item;
    }
    // The strip's packs: the model's own keyed rows, made with its tab; of a stand-in, its
    // sections'.
    readonly property QtObject stripPackModel: model && model.stripPackModel !== undefined
                                               ? model.stripPackModel : null
    readonly property var stripPacks: {
        if (!model || stripPackModel) return [];
        const packs = [];
        for (const section of (model.sections || [])) {
            for (const pack of (section.packs || [])) packs.push(root.packItem(pack));
        }
        return packs;
    }
    readonly property var displayedPack: {
        if (!model) return null;
        const given = model.displayedPack;
        const item = PackOpenerViewRules.displayedPackItem(model);
        return item !== undefined ? item : packItem(given);
    }
    readonly property var selectedPackRecord: {
        if (!model) return undefined;
        const given = model.selectedPack;
        const record = PackOpenerViewRules.selectedPackDefinition(model);
        return record !== undefined ? record : (given ? given.definition : undefined);
    }
    readonly property var oddsLines: model && model.oddsSummary && model.oddsSummary.hasSummary
                                     ? model.oddsSummary : null

    Component.onCompleted: if (model) model.appear()
    Component.onDestruction: if (model) model.disappear()

    PackOpenerSimpleBackground {
        objectName: "openerBackground"
        anchors.fill: parent
        accent: root.model ? root.model.accentColor : "white"
    }

    Item {
        id: canvasSpace
        anchors.fill: parent

        PackOpenerRedesignedCanvas {
            objectName: "openerCanvas"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, root.metrics.contentWidth)
            height: parent.height - 12
            metrics: root.metrics
            title: root.model ? root.model.texts.title : ""
            subtitle: root.model ? root.model.subtitle : ""
            activeTab: root.model ? root.model.packTab : "PACKS"
            selectedPack: root.displayedPack
            selectedPackId: root.displayedPack ? root.displayedPack.id : null
            packModel: root.stripPackModel
            packs: root.stripPacks
            coins: root.model ? root.model.coinsShortText : ""
            cards: root.model ? root.model.cardsText : "0"
            priceLabel: root.model ? root.model.priceLabel : ""
            accent: root.model ? root.model.accentColor : "white"
            panelPrice: root.model ? root.model.panelPrice : 0
            selectedQuantity: root.model ? root.model.selectedOpenQuantity : 1
            isLoading: root.model ? root.model.isOpening : false
            isDisabled: root.model ? root.model.isDisabled : true
            loadProgress: root.model ? root.model.packLoadProgress : 0
            loadLabel: root.model ? root.model.packLoadLabel : ""
            errorMessage: root.model && root.model.hasErrorMessage ? root.model.errorMessage : null
            hideQuantity: root.model ? root.model.hideQuantity : false
            oddsLines: root.oddsLines

            onClose: root.model.close()
            onTabSelect: (tab) => root.model.packTab = tab
            onSelectPack: (pack) => root.model.selectPack(pack.id)
            onReward: root.model.watchRewardAd(false)
            onOdds: root.model.showOdds = true
            onInfo: root.model.showPackInfo = true
            onQuantityChange: (quantity) => root.model.selectedOpenQuantity = quantity
            onOpen: root.model.openSelectedPack()
        }
    }

    // Dims the screen while an opening runs; touches pass through.
    Rectangle {
        objectName: "openingDim"
        anchors.fill: parent
        visible: !!root.model && (root.model.isOpening || root.model.isRequestInFlight)
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    LoadingCard {
        objectName: "rewardLoadingOverlay"
        visible: !!root.model && root.model.isRewarding
        anchors.centerIn: parent
        caption: root.model ? root.model.texts.loadingReward : ""
    }

    Sheet {
        objectName: "packInfoSheet"
        detents: ["medium"]
        visible: !!root.model && root.model.showPackInfo
        onClosed: if (root.model) root.model.showPackInfo = false
        PackInfoSheet {
            anchors.fill: parent
            description: root.model ? root.model.packInfoDescription : ""
            price: root.model ? root.model.selectedPackPrice : 0
            onClose: root.model.showPackInfo = false
        }
    }

    Sheet {
        objectName: "packOddsSheet"
        detents: ["medium", "large"]
        visible: !!root.model && root.model.showOdds
        onClosed: if (root.model) root.model.showOdds = false
        PackOddsSheet {
            anchors.fill: parent
            pack: root.selectedPackRecord
        }
    }

    AlertDialog {
        objectName: "rewardPrompt"
        visible: !!root.model && root.model.showRewardPrompt
        title: root.model ? root.model.texts.rewardPromptTitle : ""
        message: root.model ? root.model.rewardPromptMessage : ""
        actions: [{text: root.model ? root.model.texts.watchAd : "", role: ""},
                  {text: root.model ? root.model.texts.cancel : "", role: "cancel"}]
        onActionTriggered: (index) => {
            root.model.dismissRewardPrompt();
            if (index === 0) root.model.watchRewardAd(true);
        }
    }

    // The reveal covers: the best card's cinematic or walkout video, the cards in pull order, the
    // pick. Plain black until a cover has its model; each made anew for each reveal.
    FullScreenCover {
        objectName: "openerCinematicCover"
        visible: !!(root.model && root.model.showCinematic)

        ScreenLoader {
            id: cinematicLoader
            anchors.fill: parent
            screenModel: root.model && root.model.showCinematic ? root.model.cinematicViewModel : null
            sourceComponent: PackOpeningCinematicView {
                model: cinematicLoader.held
            }
        }
    }
    FullScreenCover {
        objectName: "openerVideoCover"
        visible: !!(root.model && root.model.showNinetyPlusVideo)

        ScreenLoader {
            id: videoLoader
            anchors.fill: parent
            screenModel: root.model && root.model.showNinetyPlusVideo ? root.model.videoViewModel : null
            sourceComponent: NinetyPlusVideoView {
                model: videoLoader.held
            }
        }
    }
    FullScreenCover {
        objectName: "openerResultsCover"
        visible: !!(root.model && root.model.showResults)

        PackResultsScreen {
            anchors.fill: parent
            model: (root.model && root.model.resultsViewModel) || null
        }
    }
    FullScreenCover {
        objectName: "openerPickCover"
        visible: !!(root.model && root.model.showPlayerPick)

        ScreenLoader {
            id: pickLoader
            anchors.fill: parent
            screenModel: root.model && root.model.showPlayerPick ? root.model.pickViewModel : null
            sourceComponent: PlayerPickView {
                model: pickLoader.held
            }
        }
    }
}
