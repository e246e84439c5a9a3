/*
 * Draws the trading room screen from inline QML against a recording fake model, then taps it in a
 * real window and checks what reached that model. The C++ helpers build one QML source text: a
 * root item that waits until it sits in a window, runs a case's script of changes and then reports
 * itself ready. The drawing tests hand that source to the smoke loader, while the tap tests create
 * the root themselves and find items by object name. Both kinds share a fixture with a virtual
 * clock, temporary settings and an image cache that is published through globals while a test
 * runs.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"
#include "trading/room/TradingRoomLayout.h"

namespace ostrel::testing {

// Moves the test's virtual clock from QML, for the moments of the timed effects.
class RoomClockStepper : public QObject {
  Q_OBJECT

public:
  // Keeps a reference, so the clock must outlive the stepper; the fixture declares its clock first
  // for that reason.
  explicit RoomClockStepper(VirtualClock& clock) : clock_(clock) {}
  // Q_INVOKABLE is what lets a QML script call this, as in `root.stepper.advance(1800)`. Q_OBJECT
  // in a .cpp file also needs the .moc include at the end of the file.
  Q_INVOKABLE void advance(int milliseconds) {
    clock_.advance(std::chrono::milliseconds(milliseconds));
  }

private:
  VirtualClock& clock_;
};

namespace {

// The areas and bubble positions expected in the reaction test are computed from these sizes, so
// changing one means recalculating them.
const QSize kPhone{390, 844};
const QSize kTablet{1024, 768};

// A stand-in for the room's view model with the names the screen reads; it records every call
// and every flag the screen sets.
const QByteArray kFakeModel = R"(
QtObject {
    id: fake
    property var calls: []
    function record(text) { calls = calls.concat([text]); }

    property bool showsLoadingOverlay: false
    property bool phoneIdiom: true
    property bool regularWidth: false
    property string ownColumnTitle: "Ana"
    property string partnerColumnTitle: "Bo"
    property string ownBadge: "\u26BD"
    property double ownCoinsOffer: 1500
    property double partnerCoinsOffer: 125000
    property double availableCoins: 12345
    property bool isOwnConfirmed: false
    property bool isPartnerConfirmed: false
    property string confirmBarLabel: "Confirm Trade"
    property string confirmDialogButtonLabel: isOwnConfirmed ? "Unconfirm" : "Confirm"
    property bool partnerHasMessage: true
    property string partnerMessageAlertText: "Looking for <b>gold</b> strikers"
    property string tradeToastMessage: ""
    property var reactionEvents: []
    property var ownEntries: [
        { kind: "card", id: "101", count: 1 },
        { kind: "card", id: "102", count: 1 },
        { kind: "pack", id: "gold", count: 2 },
        { kind: "pack", id: "silver", count: 1 },
        { kind: "pack", id: "bronze", count: 1 },
        { kind: "pack", id: "mystery-pack", count: 4 }
    ]
    property var partnerEntries: [
        { kind: "card", id: "201", count: 1 },
        { kind: "pack", id: "unknown-pack", count: 1 }
    ]
    property bool showConfirmDialog: false
    property bool showCoinsEditor: false
    property bool showEmojiPicker: false
    property bool showPartnerWishlist: false
    property bool showPartnerMessageAlert: false
    property bool showUserLeftAlert: false
    property bool animateCompletion: false
    property string pickerPresentation: ""
    property var completionLeftEntries: ownEntries
    property var completionRightEntries: partnerEntries
    property double completionLeftCoins: ownCoinsOffer
    property double completionRightCoins: partnerCoinsOffer
    signal closeRequested()
    function completionPlayerName(id) { return "Player " + id; }

    function packInfoForId(id) { return { id: id, name: id === "gold" ? "Gold Pack" : id }; }
    function appear() { record("appear"); }
    function disappear() { record("disappear"); }
    function openOfferPicker(mode) { record("openOfferPicker:" + mode); }
    function removeOfferEntry(id) { record("removeOfferEntry:" + id); }
    function openCoinsEditor() { record("openCoinsEditor"); showCoinsEditor = true; }
    function applyCoinsOffer(amount) { record("applyCoinsOffer:" + amount); }
    function confirmBarTap() { record("confirmBarTap"); showConfirmDialog = true; }
    function confirmDialogChoice() { record("confirmDialogChoice"); }
    function acknowledgeUserLeft() { record("acknowledgeUserLeft"); closeRequested(); }
    function back() { record("back"); closeRequested(); }
}
)";

// The changes are made once the screen is in its window, where its sheets and alerts can open.
QByteArray inWindow(const QByteArray& changes, const QByteArray& body) {
  // `changes` is script run in the root's scope, so it can name root properties and ids declared
  // in `body`. It runs when `placed` turns true, which needs a window with a width above zero, and
  // `applied` keeps it from running a second time. `ready` follows `applied`, set as the last
  // statement: if a change throws, the root never becomes ready. An empty `changes` leaves just an
  // empty statement.
  return "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Trading\n"
         "Item {\n  id: root\n  property bool applied: false\n  property bool ready: applied\n"
         "  property int closes: 0\n  property QtObject stepper: null\n"
         "  readonly property bool placed: Window.window !== null && Window.width > 0\n"
         "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
         "  Component.onCompleted: Motion.reduceMotion = true\n"
         "  onPlacedChanged: if (placed && !applied) { " +
         changes + "; applied = true }\n" + body + "\n}\n";
}

QByteArray screenSource(const QByteArray& modelChanges, bool withModel = true) {
  // The fake is a property of the root, not of the view, so scripts and C++ can reach it even when
  // the view's model is null. `closes` counts the view's close signals.
  return inWindow(modelChanges,
                  "  property QtObject fakeModel: " + kFakeModel +
                      "\n"
                      "  TradingRoomView { id: room; objectName: 'room'; anchors.fill: parent; "
                      "model: " +
                      (withModel ? "root.fakeModel" : "null") + "; onClose: root.closes += 1 }");
}

class TradingRoomViewSmokeTest : public ::testing::Test {
protected:
  TradingRoomViewSmokeTest() {
    // The members are already built when this body runs, so both globals point to finished
    // objects.
    setTradeRoomLayoutSettingsStore(&settings_);
    BundleIcons::cache() = &images_;
  }
  ~TradingRoomViewSmokeTest() override {
    // Clears the globals before the members they point to are destroyed. A derived fixture's QML
    // objects are gone by then, since derived members are destroyed before this body runs.
    BundleIcons::cache() = nullptr;
    setTradeRoomLayoutSettingsStore(nullptr);
  }

  QmlSmokeResult shot(const QString& name, QSize size, const QByteArray& changes,
                      bool withModel = true) {
    QmlSmokeOptions options;
    options.size = size;
    options.readyProperty = QStringLiteral("ready");
    // Fills the root's `stepper` property; without it, a script that calls `root.stepper` would
    // fail on null.
    options.properties = {{"stepper", QVariant::fromValue<QObject*>(&stepper_)}};
    return loadQmlSmokeSource(name, screenSource(changes, withModel), options);
  }

  // Declaration order matters from here on: each member is built from ones above it, and
  // destruction runs in reverse. The clock outlives its scope and stepper, the directory outlives
  // the settings file in it, and the image cache goes first.
  VirtualClock clock_;
  ScopedClock scopedClock_{clock_};
  RoomClockStepper stepper_{clock_};
  QTemporaryDir dir_;
  // The file lies in a fresh temporary directory, so no test sees room settings stored by another
  // one or by the user.
  Settings settings_{dir_.filePath("settings.ini")};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
};

// Each arrangement, sheet and alert of the screen at the phone and the tablet size.
TEST_F(TradingRoomViewSmokeTest, EveryArrangementSheetAndAlertDraws) {
  // `changes` is the script that turns the fake's default offers into the case's state; an empty
  // one draws the defaults.
  struct Case {
    const char* name;
    QByteArray changes;
  };
  // Fourteen cases at two sizes give 28 drawings, and the two calls after the loop add the Mac and
  // the empty room. completion_start and completion_moment differ only by 1800 ms of virtual time,
  // so the later moment does not depend on how fast the machine draws. Such a script must start
  // the effect before it advances the clock.
  const Case cases[] = {
      {"offers", ""},
      {"confirmed_both",
       "fakeModel.isOwnConfirmed = true; fakeModel.isPartnerConfirmed = true;"
       "fakeModel.confirmBarLabel = 'Complete Trade';"},
      {"waiting",
       "fakeModel.isOwnConfirmed = true; fakeModel.confirmBarLabel = 'Waiting for Partner';"},
      {"no_partner",
       "fakeModel.partnerColumnTitle = 'Partner'; fakeModel.partnerEntries = [];"
       "fakeModel.partnerCoinsOffer = 0; fakeModel.partnerHasMessage = false;"
       "fakeModel.ownEntries = []; fakeModel.ownBadge = '';"},
      {"loading",
       "fakeModel.showsLoadingOverlay = true; fakeModel.ownEntries = [];"
       "fakeModel.partnerEntries = [];"},
      {"toast", "fakeModel.tradeToastMessage = 'You can only add 3 cards.';"},
      {"confirm_dialog", "fakeModel.showConfirmDialog = true;"},
      {"coins_sheet", "fakeModel.showCoinsEditor = true;"},
      {"user_left", "fakeModel.showUserLeftAlert = true;"},
      {"partner_message", "fakeModel.showPartnerMessageAlert = true;"},
      {"completion_start", "fakeModel.animateCompletion = true;"},
      {"completion_moment", "fakeModel.animateCompletion = true; root.stepper.advance(1800);"},
      {"reactions",
       "fakeModel.reactionEvents = [{key: 1, id: 5, side: 'you', emoji: '\xF0\x9F\x94\xA5',"
       " timestampMs: 5}, {key: 2, id: 5, side: 'partner', emoji: '\xF0\x9F\xA4\x9D',"
       " timestampMs: 5}]; root.stepper.advance(600);"},
      {"long_names",
       "fakeModel.ownColumnTitle = 'Wolfgang Amadeu\u2026'; fakeModel.partnerColumnTitle = "
       "'<i>Bartholomew\u2026</i>'; fakeModel.ownCoinsOffer = 2000000000;"
       "fakeModel.ownBadge = 'a very long badge text that is no emoji';"},
  };
  for (const Case& c : cases) {
    // Only the window size differs between the two passes; the fake's phoneIdiom and regularWidth
    // keep their declared values.
    for (const bool phone : {true, false}) {
      const QString name = QStringLiteral("trade_room_") + c.name + (phone ? "_phone" : "_tablet");
      // A failed expectation does not stop the loop, so the trace is what ties it to its case and
      // size, for example trade_room_toast_phone.
      SCOPED_TRACE(name.toStdString());
      const QmlSmokeResult result = shot(name, phone ? kPhone : kTablet, c.changes);
      EXPECT_QML_SMOKE_OK(result);
    }
  }
  // A Mac keeps 80 points free at the bottom.
  EXPECT_QML_SMOKE_OK(shot("trade_room_mac_tablet", kTablet, "room.runsOnMac = true;"));
  // Without a model (a presenter that has none yet): the empty room.
  EXPECT_QML_SMOKE_OK(shot("trade_room_without_model_phone", kPhone, "", false));
}

// The building blocks that the screen reaches only in some windows: the narrow regular
// arrangement, the preview sheets and the pack tiles.
TEST_F(TradingRoomViewSmokeTest, BuildingBlocksDraw) {
  // One card and four packs, with a count above one on the first pack, shared by the scaffold and
  // both column cases.
  const QByteArray entries =
      "[{kind: 'card', id: '101', count: 1}, {kind: 'pack', id: 'gold', count: 3},"
      " {kind: 'pack', id: 'a', count: 1}, {kind: 'pack', id: 'b', count: 1},"
      " {kind: 'pack', id: 'c', count: 1}]";
  // Here the case supplies the QML body itself, and `changes` may refer to the id `subject`
  // declared in it.
  struct Case {
    const char* name;
    QSize size;
    QByteArray body;
    QByteArray changes;
  };
  // The previews are set through `changes` rather than in the body, because a sheet can open only
  // once its item is in a window. The tile case sets side by side a pack with a record, one
  // without, one with an artwork path and a bare thumbnail.
  const Case cases[] = {
      {"trade_room_scaffold_narrow",
       {600, 1100},
       "TradeRoomScaffold { anchors.fill: parent; compactSizeClass: false; youTitle: 'Ana';"
       " partnerTitle: 'Bo'; youCoins: 900; youEntries: " +
           entries + " }",
       ""},
      {"trade_room_column_preview_card", kTablet,
       "TradeRoomOfferColumn { id: subject; width: 420; title: 'Ana'; subtitle: 'You';"
       " isEditable: true; entries: " +
           entries + " }",
       "subject.preview = {kind: 'card', id: '101'}"},
      {"trade_room_phone_column_preview_pack", kPhone,
       "TradeRoomOfferColumnPhone { id: subject; width: 153; title: 'Ana'; entries: " + entries +
           " }",
       "subject.preview = {kind: 'pack', id: 'gold'}"},
      {"trade_room_pack_tiles", kPhone,
       "Row { spacing: 8; TradePackCardView { packId: 'gold'; info: ({id: 'gold', name: 'Gold"
       " Pack', imageUrl: ''}) } TradePackCardView { packId: 'no-record' }"
       " TradePackCardView { packId: 'x'; info: ({id: 'x', name: 'Artwork', imageUrl:"
       " 'packs/gold.png'}) } PackThumbnail { width: 52; height: 52 } }",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QmlSmokeOptions options;
    options.size = c.size;
    options.readyProperty = QStringLiteral("ready");
    // Calls the loader directly because these bodies use no fake model. No stepper is passed, so
    // `root.stepper` stays null and these scripts must not use it.
    EXPECT_QML_SMOKE_OK(loadQmlSmokeSource(c.name, inWindow(c.changes, c.body), options));
  }
}

// The screen in a window, tapped as a player taps it.
class TradingRoomViewTapTest : public TradingRoomViewSmokeTest {
protected:
  ~TradingRoomViewTapTest() override {
    // Destroys the root and then delivers pending deleteLater() requests while the window and
    // engine still exist. Left until later, those deletions could run after the engine is gone.
    object_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Returns void because the ASSERT macros require it. A failed one leaves only this method, so
  // callers must check HasFatalFailure() before they touch `object_`. The stepper is not set here,
  // so `changes` must not use it.
  void show(QSize size, const QByteArray& changes) {
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine_);
    component.setData(screenSource(changes), QUrl(QStringLiteral("inline:/room.qml")));
    // A component may still be loading its imports after setData, and create() works only on a
    // ready one.
    ASSERT_TRUE(waitUntil([&] { return !component.isLoading(); }));
    ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
    // On a repeated call the new root is created before reset() destroys the previous one, so both
    // exist for a moment.
    object_.reset(component.create());
    ASSERT_TRUE(object_) << qPrintable(component.errorString());
    auto* item = qobject_cast<QQuickItem*>(object_.get());
    ASSERT_TRUE(item);
    // Entering the window makes the root's `placed` true, and that runs `changes`.
    ASSERT_TRUE(showInWindow(window_, *item, size));
  }

  QObject* model() const { return qvariant_cast<QObject*>(object_->property("fakeModel")); }
  // Must be read afresh for each check, since `record` replaces the array with every call.
  QStringList calls() const { return model()->property("calls").toStringList(); }

  QQuickItem* find(const QString& name, QQuickItem* from = nullptr) const {
    // Searches depth first and returns the first match. isVisible() also counts hidden ancestors,
    // so a null result means that nothing with this name is shown. A disabled item or one scrolled
    // out of view is still found.
    if (!from) from = window_.contentItem();
    if (from->objectName() == name && from->isVisible()) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = find(name, child)) return found;
    }
    return nullptr;
  }

  // Every visible item named `name` below `from`.
  static void collect(const QString& name, QQuickItem* from, std::vector<QQuickItem*>& found) {
    // A hidden item hides its children too, so the whole branch is skipped. Matches are appended;
    // the caller has to clear the vector before a new search.
    if (!from->isVisible()) return;
    if (from->objectName() == name) found.push_back(from);
    for (QQuickItem* child : from->childItems()) collect(name, child, found);
  }

  // Taps the visible item `name`; false when there is none.
  bool tap(const QString& name) {
    QQuickItem* target = nullptr;
    // Items may appear only after a sheet has opened or a list has been filled, hence the wait.
    if (!waitUntil([&] { return (target = find(name)) != nullptr; }, std::chrono::seconds(20)))
      return false;
    if (!waitUntilLaidOut(&window_)) return false;
    scrollIntoView(target);
    // Scrolling moves the target, so its scene position is valid only after another layout pass.
    if (!waitUntilLaidOut(&window_)) return false;
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    // The result says that a click was sent, not that the item reacted. A disabled item gives true
    // as well, so tests check the effect separately.
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
    return true;
  }

  // Scrolls the offers, as a player's drag would, until `target` lies inside them.
  void scrollIntoView(QQuickItem* target) {
    // Looks for the scrolling ancestor. A target outside the offers has none, and the loop ends
    // without moving anything.
    for (QQuickItem* item = target->parentItem(); item; item = item->parentItem()) {
      if (item->objectName() != QStringLiteral("offersScroll")) continue;
      const QRectF box = target->mapRectToItem(item, target->boundingRect());
      const double contentY = item->property("contentY").toDouble();
      // The box is measured against the viewport, so what sticks out can be added straight to
      // contentY, with 8 points to spare. In a 500-point viewport at contentY 0, a bottom edge at
      // 560 gives 0 + 560 - 500 + 8 = 68.
      if (box.bottom() > item->height())
        item->setProperty("contentY", contentY + box.bottom() - item->height() + 8);
      else if (box.top() < 0)
        item->setProperty("contentY", std::max(0.0, contentY + box.top() - 8));
      return;
    }
  }

  // Closes a presentation as its own dismissal would, so that the screen takes taps again.
  void closeSheet(const char* flag) {
    // `flag` must be a property the fake declares: setProperty with an unknown name only adds a
    // dynamic property, and the sheet would stay open.
    model()->setProperty(flag, false);
    processPostedEvents();
  }

  bool waitForCall(const QString& call) {
    // The log is never cleared, so this also succeeds for a call made earlier in the test. It
    // cannot prove that the same call came a second time.
    return waitUntil([&] { return calls().contains(call); });
  }

  // Declared first so that it is destroyed last, after the window and the QML objects that depend
  // on it.
  QQmlEngine engine_;
  QQuickWindow window_;
  std::unique_ptr<QObject> object_;
};

TEST_F(TradingRoomViewTapTest, PhoneTapsReachTheModel) {
  show(kPhone, "");
  // A failed ASSERT inside show() does not end this test, and the calls below would use a null
  // root.
  if (HasFatalFailure()) return;
  EXPECT_TRUE(waitForCall("appear"));

  ASSERT_TRUE(tap("addCardSlot"));
  EXPECT_TRUE(waitForCall("openOfferPicker:cards"));
  // The fourth pack is drawn and can be removed.
  ASSERT_TRUE(tap("remove_pack:mystery-pack"));
  // The fake only records the removal and keeps its entries, so the next taps meet an unchanged
  // list. The button's name carries the kind and the id, the call only the id.
  EXPECT_TRUE(waitForCall("removeOfferEntry:mystery-pack"));
  ASSERT_TRUE(tap("remove_card:102"));
  EXPECT_TRUE(waitForCall("removeOfferEntry:102"));

  ASSERT_TRUE(tap("rail_emoji"));
  // No function of the fake raises this flag, so a true value shows that the screen wrote it. The
  // same holds for the wishlist and message flags below.
  EXPECT_TRUE(waitForTrueProperty(model(), "showEmojiPicker"));
  closeSheet("showEmojiPicker");
  ASSERT_TRUE(tap("rail_wishlist"));
  EXPECT_TRUE(waitForTrueProperty(model(), "showPartnerWishlist"));
  closeSheet("showPartnerWishlist");
  ASSERT_TRUE(tap("rail_message"));
  EXPECT_TRUE(waitForTrueProperty(model(), "showPartnerMessageAlert"));
  closeSheet("showPartnerMessageAlert");

  ASSERT_TRUE(tap("phoneConfirmBar"));
  EXPECT_TRUE(waitForTrueProperty(model(), "showConfirmDialog"));
  // The fake's confirmBarTap raised this flag, and the open dialog has to go before the close
  // button is tapped.
  closeSheet("showConfirmDialog");
  EXPECT_EQ(find("screenConfirmBar"), nullptr);  // phones have only the split's bar

  ASSERT_TRUE(tap("closeTradeRoom"));
  EXPECT_TRUE(waitForCall("back"));
  // The fake's back() records the call and emits closeRequested; the count goes up only when the
  // view emits its own close signal.
  EXPECT_TRUE(waitUntil([&] { return object_->property("closes").toInt() == 1; }));
}

TEST_F(TradingRoomViewTapTest, MessageIsDisabledWithoutAPartnerMessage) {
  show(kPhone, "fakeModel.partnerHasMessage = false;");
  if (HasFatalFailure()) return;
  // The tap succeeds although the button is disabled, because it reports only that the click was
  // sent.
  ASSERT_TRUE(tap("rail_message"));
  QQuickItem* message = find("rail_message");
  ASSERT_TRUE(message);
  EXPECT_FALSE(message->isEnabled());
  EXPECT_DOUBLE_EQ(message->opacity(), 0.45);
  // This later tap has a visible effect to wait for. Once it has arrived, the earlier click has
  // had its turn too, so the message flag still being false means something.
  ASSERT_TRUE(tap("rail_emoji"));
  EXPECT_TRUE(waitForTrueProperty(model(), "showEmojiPicker"));
  EXPECT_FALSE(model()->property("showPartnerMessageAlert").toBool());
}

TEST_F(TradingRoomViewTapTest, TabletConfirmDialogAndCoinPopoutReachTheModel) {
  show(kTablet, "fakeModel.ownEntries = [{kind: 'pack', id: 'gold', count: 1}]");
  if (HasFatalFailure()) return;
  EXPECT_EQ(find("phoneConfirmBar"), nullptr);
  ASSERT_TRUE(tap("screenConfirmBar"));
  EXPECT_TRUE(waitForTrueProperty(model(), "showConfirmDialog"));
  // The dialog's first action confirms.
  QObject* dialog = object_->findChild<QObject*>("confirmTradeDialog");
  ASSERT_TRUE(dialog);
  // Emits the dialog's signal directly with action index 0, so neither the button's position nor
  // its label matters here.
  QMetaObject::invokeMethod(dialog, "actionTriggered", Q_ARG(int, 0));
  EXPECT_TRUE(waitForCall("confirmDialogChoice"));
  // The fake's confirmDialogChoice does not touch this flag, so it was cleared outside the model.
  EXPECT_FALSE(model()->property("showConfirmDialog").toBool());

  ASSERT_TRUE(tap("rail_coins"));
  EXPECT_TRUE(waitForCall("openCoinsEditor"));
  // Both chips are needed to go past the limit: 1,500 + 10,000 is 11,500, and another 1,000 makes
  // 12,500, more than the 12,345 available.
  ASSERT_TRUE(tap("chip_+10K"));
  ASSERT_TRUE(tap("chip_+1K"));
  ASSERT_TRUE(tap("applyOfferButton"));
  // 1,500 offered, +10K saturates at the 12,345 available; +1K stays there.
  EXPECT_TRUE(waitForCall("applyCoinsOffer:12345"));
  // applyCoinsOffer in the fake only records the amount, so the editor has to be closed by the
  // screen's side.
  EXPECT_TRUE(waitUntil([&] { return !model()->property("showCoinsEditor").toBool(); }));

  ASSERT_TRUE(tap("addPackSlot"));
  EXPECT_TRUE(waitForCall("openOfferPicker:packs"));
  ASSERT_TRUE(tap("addCardSlot"));
  EXPECT_TRUE(waitForCall("openOfferPicker:cards"));
}

// The reactions fly in the room's own area, below the navigation bar and inside the safe areas
// (and above a Mac's strip): the overlay covers exactly that area and each side's first bubble
// starts at its anchor in it, in every layout of the room.
TEST_F(TradingRoomViewTapTest, ReactionBubblesStartInsideTheRoomsArea) {
  // The two events share id and timestamp and differ in key, side and emoji, so they must not be
  // merged into one.
  const QByteArray reactions =
      "fakeModel.reactionEvents = [{key: 1, id: 5, side: 'you', emoji: '\xF0\x9F\x94\xA5',"
      " timestampMs: 5}, {key: 2, id: 5, side: 'partner', emoji: '\xF0\x9F\xA4\x9D',"
      " timestampMs: 5}];";
  // All cases run in one engine and share WindowMetrics, so insets set by one case would carry
  // over to the next. That is why each case sets all four.
  const QByteArray noInsets =
      "WindowMetrics.safeAreaTop = 0; WindowMetrics.safeAreaBottom = 0;"
      "WindowMetrics.safeAreaLeft = 0; WindowMetrics.safeAreaRight = 0;";
  struct Case {
    const char* name;
    QSize size;
    QByteArray changes;
    QRectF area;  // in the window
    QPointF you;  // where each side's bubble starts, in the window
    QPointF partner;
  };
  // The area starts below a 44-point bar plus the top inset: with insets of 47 and 34 it starts at
  // 91 and is 844 - 91 - 34 = 719 high. The phone x values fit columns 153 wide at 8 and 229: 8 +
  // 0.55 * 153 = 92.15 and 229 + 84.15 = 313.15. Side insets of 10 narrow the columns to 143, at
  // 18 and 229, while the overlay keeps the full width. On the Mac, 724 - 80 leaves 644.
  const Case cases[] = {
      // Phone split: both anchors 120 points below the area's top, at 55 % of each column.
      {"phone", kPhone, noInsets, {0, 44, 390, 800}, {92.15, 164}, {313.15, 164}},
      {"phone_with_safe_areas",
       kPhone,
       "WindowMetrics.safeAreaTop = 47; WindowMetrics.safeAreaBottom = 34;"
       "WindowMetrics.safeAreaLeft = 10; WindowMetrics.safeAreaRight = 10;",
       {0, 91, 390, 719},
       {96.65, 211},
       {307.65, 211}},
      // Regular, narrow: (0.5 W, 0.46 H) and (0.5 W, 0.62 H) of the 956-point area.
      {"narrow",
       {600, 1000},
       noInsets + "fakeModel.regularWidth = true;",
       {0, 44, 600, 956},
       {300, 44 + 439.76},
       {300, 44 + 592.72}},
      // Regular, wide: (0.28 W, 0.54 H) and (0.72 W, 0.54 H) of the 724-point area.
      {"wide", kTablet, noInsets, {0, 44, 1024, 724}, {286.72, 44 + 390.96}, {737.28, 434.96}},
      {"mac",
       kTablet,
       noInsets + "room.runsOnMac = true;",
       {0, 44, 1024, 644},
       {286.72, 44 + 347.76},
       {737.28, 44 + 347.76}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two scripts are simply joined, so each case's changes must end with a semicolon. The
    // insets and layout flags are thereby set before the reactions arrive.
    show(c.size, c.changes + reactions);
    if (HasFatalFailure()) return;
    std::vector<QQuickItem*> bubbles;
    ASSERT_TRUE(waitUntil([&] {
      // The condition is tried repeatedly and collect() appends, so without clearing, the same
      // bubbles would be counted again.
      bubbles.clear();
      collect(QStringLiteral("reactionBubble"), window_.contentItem(), bubbles);
      return bubbles.size() == 2 && waitUntilLaidOut(&window_);
    }));
    QQuickItem* overlay = find(QStringLiteral("reactionsOverlay"));
    ASSERT_TRUE(overlay);
    const QRectF area = overlay->mapRectToScene(QRectF(0, 0, overlay->width(), overlay->height()));
    // The expected values are products such as 0.54 * 724, which binary floating point does not
    // hold exactly, hence the small tolerance.
    EXPECT_NEAR(area.top(), c.area.top(), 1e-6);
    EXPECT_NEAR(area.left(), c.area.left(), 1e-6);
    EXPECT_NEAR(area.height(), c.area.height(), 1e-6);
    EXPECT_NEAR(area.width(), c.area.width(), 1e-6);
    // The search order says nothing about sides. The bubble with the lower z is taken as the first
    // event's, which is 'you'.
    std::sort(bubbles.begin(), bubbles.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    const auto start = [](QQuickItem* bubble) {
      // The centre as placed, before the flight's scale.
      return bubble->parentItem()->mapToScene(bubble->position() +
                                              QPointF(bubble->width() / 2, bubble->height() / 2));
    };
    for (const auto& [bubble, expected] :
         {std::pair{bubbles[0], c.you}, std::pair{bubbles[1], c.partner}}) {
      EXPECT_NEAR(start(bubble).x(), expected.x(), 1e-6);
      EXPECT_NEAR(start(bubble).y(), expected.y(), 1e-6);
    }
  }
}

}  // namespace
}  // namespace ostrel::testing

#include "TradingRoomViewSmokeTest.moc"
