import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Trading

// The trade room screen: the scaffold with both offers, the screen's own confirm bar on devices
// that are not phones, the back button, the loading and toast overlays, the sheets, dialog and
// alerts of the room, and the completion overlay on top. Everything it shows and every action
// goes through `model`; `close` asks the presenter to take the screen away.
Item {
    id: root

    property QtObject model: null
    // Space kept free at the bottom (the Mac variant's 80 points).
    property real bottomInset: 0

    signal close()

    readonly property var texts: TradeRoomLayout.texts()

    // A model value, or the fallback while there is no model or it lacks the value.
    function value(name, fallback) {
        return model && model[name] !== undefined && model[name] !== null ? model[name] : fallback;
    }
    function call(name, ...args) {
        if (model && typeof model[name] === "function")
            return model[name](...args);
        return undefined;
    }
    function setFlag(name, flag) {
        if (model && model[name] !== undefined)
            model[name] = flag;
    }

    // A window narrower than 700 points counts as a phone; the model learns both from the view.
    readonly property bool isPhone: value("phoneIdiom", windowIsPhone)
    readonly property bool regularSizeClass: value("regularWidth", windowIsRegular)
    // An ended trade shows its offers as they ended, with nothing to edit or confirm.
    readonly property bool tradeOpen: value("isTradeOpen", true)
    readonly property bool ownConfirmed: tradeOpen && value("isOwnConfirmed", false)
    readonly property bool partnerConfirmed: tradeOpen && value("isPartnerConfirmed", false)
    readonly property string confirmLabel: value("confirmBarLabel", texts.confirmTrade)

    function packInfo(id) {
        const info = call("packInfoForId", id);
        return info ? info : { id: id, name: id };
    }
    function tapConfirmBar() {
        if (model)
            call("confirmBarTap");
    }
    function goBack() {
        if (model)
            call("back");
        else
            root.close();
    }

    // The model learns the idiom and the size class from the window.
    readonly property real windowWidth: WindowMetrics.window ? WindowMetrics.width : width
    readonly property bool windowIsPhone: windowWidth < 700
    readonly property bool windowIsRegular: WindowMetrics.window ? WindowMetrics.isRegularWidth
                                                                 : width >= 700
    function tellLayout() {
        if (!model)
            return;
        setFlag("phoneIdiom", windowIsPhone);
        setFlag("regularWidth", windowIsRegular);
    }
    onWindowIsPhoneChanged: tellLayout()
    onWindowIsRegularChanged: tellLayout()
    onModelChanged: tellLayout()

    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onCloseRequested() { root.close(); }
    }
    Component.onCompleted: {
        tellLayout();
        call("appear");
    }
    Component.onDestruction: call("disappear")

    // 1. The scaffold, and the screen's confirm bar off phones.
    TradeRoomScaffold {
        id: scaffold
        objectName: "tradeRoomScaffold"
        anchors.fill: parent
        contentTopInset: 44 + WindowMetrics.safeAreaTop
        contentBottomInset: root.bottomInset + WindowMetrics.safeAreaBottom
        screenBarSpace: root.isPhone ? 0 : screenBar.height + 16
        compactSizeClass: !root.regularSizeClass
        youTitle: root.value("ownColumnTitle", "You")
        partnerTitle: root.value("partnerColumnTitle", root.texts.partnerFallbackTitle)
        youBadge: root.value("ownBadge", "")
        partnerBadge: ""
        youCoins: root.value("ownCoinsOffer", 0)
        partnerCoins: root.value("partnerCoinsOffer", 0)
        youConfirmed: root.ownConfirmed
        partnerConfirmed: root.partnerConfirmed
        youEntries: root.value("ownEntries", [])
        partnerEntries: root.value("partnerEntries", [])
        packInfo: id => root.packInfo(id)
        partnerHasMessage: root.value("partnerHasMessage", false)
        confirmLabel: root.confirmLabel
        canEditOffer: root.tradeOpen
        reactionEvents: root.value("reactionEvents", [])
        onRemoveRequested: id => root.call("removeOfferEntry", id)
        onAddCardRequested: root.call("openOfferPicker", "cards")
        onAddPackRequested: root.call("openOfferPicker", "packs")
        onEmojiTapped: root.setFlag("showEmojiPicker", true)
        onWishlistTapped: root.setFlag("showPartnerWishlist", true)
        onCoinsTapped: root.call("openCoinsEditor")
        onMessageTapped: root.setFlag("showPartnerMessageAlert", true)
        onConfirmTapped: root.tapConfirmBar()
    }

    TradeRoomConfirmBar {
        id: screenBar
        objectName: "screenConfirmBar"
        visible: !root.isPhone
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16 + root.bottomInset + WindowMetrics.safeAreaBottom
        width: Math.min(640, root.width - 48)
        label: root.confirmLabel
        enabled: root.tradeOpen
        youConfirmed: root.ownConfirmed
        partnerConfirmed: root.partnerConfirmed
        onClicked: root.tapConfirmBar()
    }

    // 2. The navigation bar: "Back" at the leading edge.
    C.AbstractButton {
        objectName: "closeTradeRoom"
        x: 16 + WindowMetrics.safeAreaLeft
        y: WindowMetrics.safeAreaTop
        implicitWidth: backText.implicitWidth + 8
        implicitHeight: 44
        onClicked: root.goBack()
        contentItem: Row {
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                systemName: "chevron.left"
                size: 17
                color: "#0a84ff"
            }
            Text {
                id: backText
                anchors.verticalCenter: parent.verticalCenter
                text: root.texts.back
                color: "#0a84ff"
                font.pixelSize: 17
                textFormat: Text.PlainText
            }
        }
        background: null
    }

    // 3. Loading, while no room has arrived.
    LoadingCard {
        objectName: "loadingOverlay"
        anchors.centerIn: parent
        visible: root.value("showsLoadingOverlay", false)
        caption: root.texts.loadingRoom
        captionColor: Qt.rgba(1, 1, 1, 0.75)
        cardOpacity: 0.7
    }

    // 4. The warning toast, from the top.
    Item {
        id: toastHolder
        readonly property string message: root.value("tradeToastMessage", "")
        property string shownMessage: message
        onMessageChanged: if (message !== "") shownMessage = message
        objectName: "tradeToast"
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        height: toast.implicitHeight
        y: message !== "" ? 12 + WindowMetrics.safeAreaTop : -height - 12
        opacity: message !== "" ? 1 : 0
        visible: opacity > 0
        Behavior on y { enabled: !Motion.reduceMotion; NumberAnimation { duration: 250 } }
        Behavior on opacity { enabled: !Motion.reduceMotion; NumberAnimation { duration: 250 } }
        TradingWarningToast {
            id: toast
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            message: toastHolder.shownMessage
        }
    }

    // 5. Presentations.
    ConfirmationDialog {
        objectName: "confirmTradeDialog"
        visible: root.value("showConfirmDialog", false)
        title: root.texts.confirmDialogTitle
        actions: [{ text: root.value("confirmDialogButtonLabel", root.texts.confirm) },
                  { text: root.texts.cancel, role: "cancel" }]
        onActionTriggered: index => {
            root.setFlag("showConfirmDialog", false);
            if (index === 0)
                root.call("confirmDialogChoice");
        }
        onClosed: root.setFlag("showConfirmDialog", false)
    }

    Sheet {
        objectName: "coinsSheet"
        visible: root.value("showCoinsEditor", false)
        detents: [360, "large"]
        onClosed: root.setFlag("showCoinsEditor", false)
        Loader {
            anchors.fill: parent
            active: parent.visible
            sourceComponent: TradeRoomCoinPopout {
                available: root.value("availableCoins", 0)
                currentOffer: root.value("ownCoinsOffer", 0)
                onApplied: amount => root.call("applyCoinsOffer", amount)
                onCloseRequested: root.setFlag("showCoinsEditor", false)
            }
        }
    }

    AlertDialog {
        objectName: "userLeftAlert"
        visible: root.value("showUserLeftAlert", false)
        title: root.texts.userLeftTitle
        message: root.texts.userLeftMessage
        actions: [{ text: root.texts.ok }]
        onActionTriggered: {
            if (root.model)
                root.call("acknowledgeUserLeft");
            else
                root.close();
        }
    }

    AlertDialog {
        objectName: "partnerMessageAlert"
        visible: root.value("showPartnerMessageAlert", false)
        title: root.texts.partnerMessageTitle
        message: root.value("partnerMessageAlertText", root.texts.noMessageYet)
        actions: [{ text: root.texts.ok, role: "cancel" }]
        onActionTriggered: root.setFlag("showPartnerMessageAlert", false)
        onClosed: root.setFlag("showPartnerMessageAlert", false)
    }

    // The offer picker: a sheet in compact width, a full-screen cover in regular width; a change
    // of size class moves it from one to the other.
    Sheet {
        objectName: "offerPickerSheet"
        visible: root.value("pickerPresentation", "") === "sheet"
        detents: ["large"]
        backgroundColor: "black"
        onClosed: if (root.value("pickerPresentation", "") === "sheet") root.setFlag("showPicker", false)
        ScreenLoader {
            id: offerPickerSheetLoader
            anchors.fill: parent
            screenModel: parent.visible && root.model ? root.model.offerPickerViewModel : null
            sourceComponent: TradingOfferPickerView { model: offerPickerSheetLoader.held }
        }
    }
    FullScreenCover {
        objectName: "offerPickerCover"
        visible: root.value("pickerPresentation", "") === "cover"
        onClosed: if (root.value("pickerPresentation", "") === "cover") root.setFlag("showPicker", false)
        ScreenLoader {
            id: offerPickerCoverLoader
            anchors.fill: parent
            screenModel: parent.visible && root.model ? root.model.offerPickerViewModel : null
            sourceComponent: TradingOfferPickerView { model: offerPickerCoverLoader.held }
        }
    }

    Sheet {
        objectName: "emojiSheet"
        visible: root.value("showEmojiPicker", false)
        detents: ["medium", "large"]
        onClosed: root.setFlag("showEmojiPicker", false)
        ScreenLoader {
            id: emojiPickerLoader
            anchors.fill: parent
            screenModel: parent.visible && root.model ? root.model.emojiPickerViewModel : null
            sourceComponent: NavigationStack {
                initialItem: Component {
                    TradeRoomEmojiPicker { model: emojiPickerLoader.held }
                }
            }
        }
    }

    Sheet {
        objectName: "partnerWishlistSheet"
        visible: root.value("showPartnerWishlist", false)
        detents: ["large"]
        backgroundColor: "black"
        onClosed: root.setFlag("showPartnerWishlist", false)
        ScreenLoader {
            id: partnerWishlistLoader
            anchors.fill: parent
            screenModel: parent.visible && root.model ? root.model.partnerWishlistViewModel : null
            sourceComponent: TradingWishlistPickerView {
                model: partnerWishlistLoader.held
            }
        }
    }

    // 6. The completion moment, over everything.
    Loader {
        objectName: "completionOverlay"
        anchors.fill: parent
        active: root.value("animateCompletion", false)
        sourceComponent: TradeCompletionOverlay {
            leftEntries: root.value("completionLeftEntries", [])
            rightEntries: root.value("completionRightEntries", [])
            leftCoins: root.value("completionLeftCoins", 0)
            rightCoins: root.value("completionRightCoins", 0)
            packInfo: id => root.packInfo(id)
            playerName: id => root.call("completionPlayerName", id) || ""
        }
    }
}
