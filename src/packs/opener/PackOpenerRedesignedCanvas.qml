import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// The opener's foreground column: header, reveal stage, tab bar, pack strip and action panel.
// It keeps no state and draws no background; every choice goes up through its signals. The
// chrome takes `PackOpenerViewRules.chromeAccent`; only the stage takes `accent`.
Item {
    id: root

    property string title
    property string subtitle
    property string activeTab: "PACKS"
    // A pack item, or null.
    property var selectedPack: null
    property var selectedPackId: null
    // The pack items of the strip, in display order: a keyed model's rows, else `packs`.
    property QtObject packModel: null
    property var packs: []
    // The tab's list has not come yet: the strip shows that it loads.
    property bool isLoadingPacks: false
    property string loadingText
    property string coins
    property string cards
    property string priceLabel
    property color accent: "white"
    property var metrics: ({})
    property real panelPrice: 0
    property int selectedQuantity: 1
    property bool isLoading: false
    property bool isDisabled: false
    property real loadProgress: 0
    property string loadLabel
    property var errorMessage: null
    property bool hideQuantity: false
    property var oddsLines: null
    signal close()
    signal tabSelect(string tab)
    signal selectPack(var pack)
    signal reward()
    signal odds()
    signal info()
    signal quantityChange(int quantity)
    signal open()

    readonly property bool pad: metrics.isPad === true
    readonly property color chromeAccent: PackOpenerViewRules.chromeAccent
    readonly property real topPadding: pad ? 330 : Math.max((metrics.safeTop || 0) + 2, 20)
    readonly property real bottomPadding: pad ? 24 : Math.max((metrics.safeBottom || 0) + 4, 10)

    clip: true

    Column {
        id: column
        y: root.topPadding
        width: Math.min(root.width, metrics.contentWidth !== undefined ? metrics.contentWidth : root.width)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: root.pad ? 16 : 10

        PackOpenerModernHeader {
            objectName: "openerHeader"
            width: parent.width
            title: "Pack"
            subtitle: root.subtitle
            coins: root.coins
            cards: root.cards
            price: root.priceLabel
            accent: root.chromeAccent
            metrics: root.metrics
            onClose: root.close()
        }
        PackOpenerRevealStage {
            objectName: "openerStage"
            width: parent.width
            height: implicitHeight
            pack: root.selectedPack
            accent: root.accent
            metrics: root.metrics
            cards: root.cards
            priceLabel: root.priceLabel
        }
        PackOpenerModernTabBar {
            objectName: "openerTabBar"
            width: parent.width
            selected: root.activeTab
            accent: root.chromeAccent
            metrics: root.metrics
            onSelect: (tab) => root.tabSelect(tab)
        }
        PackOpenerRevealStrip {
            objectName: "openerStrip"
            width: parent.width
            height: implicitHeight
            packModel: root.packModel
            packs: root.packs
            isLoading: root.isLoadingPacks
            loadingText: root.loadingText
            selectedPackId: root.selectedPackId
            accent: root.chromeAccent
            metrics: root.metrics
            onSelect: (pack) => root.selectPack(pack)
        }
        PackOpenerRevealActionPanel {
            objectName: "openerActionPanel"
            width: parent.width
            height: implicitHeight
            pack: root.selectedPack
            accent: root.chromeAccent
            metrics: root.metrics
            price: root.panelPrice
            selectedQuantity: root.selectedQuantity
            isLoading: root.isLoading
            isDisabled: root.isDisabled
            loadProgress: root.loadProgress
            loadLabel: root.loadLabel
            errorMessage: root.errorMessage
            hideQuantity: root.hideQuantity
            oddsLines: root.oddsLines
            onReward: root.reward()
            onOdds: root.odds()
            onInfo: root.info()
            onQuantityChange: (quantity) => root.quantityChange(quantity)
            onOpen: root.open()
        }
    }
}
