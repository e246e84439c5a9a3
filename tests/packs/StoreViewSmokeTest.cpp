/*
 * Drives the store's QML with a real StoreViewModel whose loaders, clock and settings come from
 * the tests. The fixture's makeStore builds a view model and waits for its first load, and show
 * wraps that model in a small root item and hands it to the smoke loader. Tests that must count or
 * measure items from C++ build their own window and engine instead, and then have to wait for
 * layout before they look. Layout checks written in QML can only speak through console.warn, so
 * they rely on the smoke result counting a warning as a failure.
 */
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "net/GameClientFixture.h"
#include "packs/StoreViewModel.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/QmlNamedItem.h"
#include "support/QmlSmoke.h"
#include "support/VisualTree.h"
#include "support/WindowWaits.h"
#include "ui/ShownListLimit.h"

namespace ostrel::testing {
namespace {

// The catalogue of the pictures: a free pack, one on sale for a day with three colours, one
// too dear for the balance, and one without artwork or name.
constexpr const char* kCatalogue = R"({"packs": [
  {"id": "starter", "name": "Starter Pack", "description": "Three cards to begin with.",
   "count": 3, "price": 0},
  {"id": "gold", "name": "Gold Pack", "description": "Nine gold players.", "count": 9,
   "price": 750, "expires_at": 1735819200000,
   "filters": {"any_of": [{"colors": ["gold", "rare_gold"]}, {"colors": ["toty", "icon"]}]}},
  {"id": "icons", "name": "Icon Pack", "count": 5, "price": 25000},
  {"id": "mystery", "price": 1200}
]})";

// The owned id is derived from the pack id, "gold" giving "gold_1", so two calls with one id would
// make two groups with the same owned id. The filters go in as raw text and are not parsed here,
// which lets a test hand broken JSON to the view model.
game::OwnedPack saved(const std::string& id, const std::string& name, int quantity,
                      const std::string& filters) {
  game::OwnedPack pack;
  pack.set_owned_id(id + "_1");
  pack.set_quantity(quantity);
  pack.mutable_pack()->set_pack_id(id);
  pack.mutable_pack()->set_name(name);
  pack.mutable_pack()->set_description("Kept for later.");
  pack.mutable_pack()->set_filters_json(filters);
  return pack;
}

// The catalogue's bytes, kept in the coroutine's own frame.
QCoro::Task<QByteArray> replyOf(QByteArray bytes) {
  co_return bytes;
}

// Installs its own image cache in the global BundleIcons slot for the length of one test. The
// stores that makeStore returns point at the fixture's service, clock and settings, so they must
// be gone before the fixture is; as locals of the test body they are.
class StoreViewSmokeTest : public GameClientFixture {
protected:
  StoreViewSmokeTest() { BundleIcons::cache() = &cache_; }
  // A destructor's body runs before the members are destroyed, so the global pointer is cleared
  // while cache_ still exists.
  ~StoreViewSmokeTest() override { BundleIcons::cache() = nullptr; }

  // Returns a store whose first load is over, so callers can read its lists at once. With
  // failOwned the saved packs throw, yet the load itself is still expected to succeed: the failure
  // has to end up in the view model's state, where the banner test looks for it.
  std::unique_ptr<StoreViewModel> makeStore(std::int64_t coins, bool failOwned = false) {
    // Tests call this several times, in loops and for a second store, and one session serves them
    // all.
    if (!service().sessionToken()) signIn();
    StoreViewModel::Environment environment;
    environment.gameClient = &service();
    environment.clock = &clock_;
    environment.settings = &settings_;
    // The lambda keeps a copy of catalogue_ as it is now, so a test with its own catalogue must
    // set it before calling makeStore.
    environment.getPacks = [catalogue = catalogue_] { return replyOf(catalogue); };
    environment.getOwnedPacks = [failOwned]() -> QCoro::Task<std::vector<game::OwnedPack>> {
      // Thrown inside a coroutine, the error is kept in the task and comes out where the task is
      // awaited, not where the loader is called.
      if (failOwned) throw AppError(QStringLiteral("Game"), 14, QStringLiteral("down"));
      // One ordinary group, and one with an empty name, a three-digit count and filters that are
      // not valid JSON, so the saved tab also has to draw a row from poor data.
      co_return std::vector<game::OwnedPack>{
          saved("gold", "Gold Pack", 3, R"({"any_of":[{"colors":["gold","rare_gold","icon"]}]})"),
          saved("silver", "", 120, "{broken")};
    };
    auto store = std::make_unique<StoreViewModel>(coins, std::move(environment),
                                                  StoreViewModel::Callbacks{});
    EXPECT_TRUE(awaitTask(store->loadStoreOnAppear()).succeeded());
    return store;
  }

  // The root item gets only a pointer to the store, so the caller keeps it alive during the call.
  // The Binding gives WindowMetrics the window the item is shown in. The name labels the run and
  // should differ for each state and size.
  QmlSmokeResult show(const QString& name, QSize size, StoreViewModel& store) {
    QmlSmokeOptions options;
    options.size = size;
    // Wrapped as a plain QObject pointer, the type that the root's "property QtObject store"
    // takes.
    options.properties = {{QStringLiteral("store"), QVariant::fromValue<QObject*>(&store)}};
    return loadQmlSmokeSource(
        name,
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Packs\n"
        "Item {\n  id: root\n  property QtObject store\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  StoreView { anchors.fill: parent; model: root.store }\n}\n",
        options);
  }

  QByteArray catalogue_{kCatalogue};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  // Members are built in the order they are declared and destroyed in reverse. This one refers to
  // bundle_ and cache_ refers to both, so moving either line up would hand out references to
  // members not yet built.
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache cache_{bundle_, settings_, placeholders_};
};

// With 1200 coins the free pack, the 750 one and the 1200 one are within the balance, the last
// exactly, and the 25000 one is not, so one picture holds both kinds of row.
TEST_F(StoreViewSmokeTest, TabsAndRowStatesOnPhoneAndTablet) {
  // Number and date texts follow the default locale; fixing it makes them the same on every
  // machine. The setting holds for the whole process.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Size {
    const char* name;
    QSize size;
  };
  for (const Size& s : {Size{"phone", {390, 844}}, Size{"tablet", {1024, 1366}}}) {
    SCOPED_TRACE(s.name);
    const QString suffix = QLatin1Char('_') + QLatin1String(s.name);
    // A new store for each size, since the quantity and the tab chosen below would otherwise carry
    // over from the phone to the tablet.
    auto store = makeStore(1200);
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("store_featured") + suffix, s.size, *store));
    // The tab is still the one the store opened on, so this picture differs from the one before
    // only by the quantity.
    store->setPurchaseQuantity(5);
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("store_featured_x5") + suffix, s.size, *store));
    store->selectTab(QStringLiteral("mine"));
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("store_saved") + suffix, s.size, *store));
    store->selectTab(QStringLiteral("tokens"));
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("store_promo") + suffix, s.size, *store));
  }
}

TEST_F(StoreViewSmokeTest, BusyRowsTheBannerAndTheToast) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  for (const QSize size : {QSize(390, 844), QSize(1024, 1366)}) {
    const QString suffix =
        size.width() > 700 ? QStringLiteral("_tablet") : QStringLiteral("_phone");
    // A purchase on the wire: every button waits.
    auto store = makeStore(5000);
    // The reply is set up before the purchase starts, so it is there when the request asks for it.
    game::PurchasePackResponse saved;
    saved.set_ok(true);
    replyTo("PurchasePack", saved);
    // The watcher holds the running task without waiting for it, which leaves room to show the
    // store in the middle of the request.
    TaskWatcher<void> saving(store->savePackForLater(store->packs()[1]));
    // An assert, not an expect: if the request were already over, the busy picture would show an
    // idle store and prove nothing.
    ASSERT_TRUE(store->isRequestInFlight());
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("store_busy") + suffix, size, *store));
    // The toast is read only after the task has ended, as the saved pack is confirmed by the
    // reply.
    saving.wait();
    EXPECT_TRUE(store->savedPackToast().has_value());
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("store_saved_toast") + suffix, size, *store));

    // A second store, because the loader's failure is fixed when the store is made. The saved tab
    // is opened first, since the missing list belongs there.
    auto failing = makeStore(0, true);
    failing->selectTab(QStringLiteral("mine"));
    EXPECT_TRUE(failing->showsErrorBanner());
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("store_error_banner") + suffix, size, *failing));
  }
}

// A list of server length makes a row, with its shadows and artwork, only for the rows in view:
// the store's catalogue and saved groups, and the opener's strip, each with thousands of entries.
TEST_F(StoreViewSmokeTest, HugeListsMakeRowsOnlyForTheRowsInView) {
  catalogue_ = R"({"packs":[)";
  for (int i = 0; i < 5000; ++i) {
    // The comma goes before each entry but the first, so the array has no trailing comma, which
    // JSON does not allow.
    if (i > 0) catalogue_ += ',';
    catalogue_ +=
        QStringLiteral(R"({"id":"p%1","name":"Pack %1","count":3,"price":100})").arg(i).toUtf8();
  }
  catalogue_ += "]}";
  auto store = makeStore(1200);
  // All 5,000 packs arrive, but the row model stops at kShownListLimit, so the store's case below
  // counts the rows made out of that many. The strip's case gets its 5,000 entries directly in
  // QML.
  ASSERT_EQ(store->packRowModel()->rowCount(), kShownListLimit);
  struct Case {
    const char* what;
    QByteArray body;
    QByteArray rowType;
  };
  const Case cases[] = {
      {"the store's catalogue", "StoreView { anchors.fill: parent; model: root.store }",
       "StoreDensePackRow"},
      {"the opener's strip",
       "PackOpenerRevealStrip {\n"
       "  width: parent.width\n"
       "  metrics: PackOpenerViewRules.layoutMetrics(false, width, 844, 47, 34)\n"
       "  packs: Array.from({length: 5000}, (_, i) => ({id: 'p' + i, displayName: 'Pack ' + i}))\n"
       "}",
       "PackOpenerRevealPackSlot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QQuickWindow window;  // outlives the screen: its nodes leave the renderer first
    // Declared before the object, so it is destroyed after it: items made by an engine must not
    // outlive it.
    QQmlEngine engine;
    const std::unique_ptr<QObject> object =
        createInlineQml(engine,
                        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Packs\n"
                        "Item {\n  id: root\n  property QtObject store\n" +
                            c.body + "\n}\n",
                        QUrl(QStringLiteral("inline:/huge.qml")),
                        {{QStringLiteral("store"), QVariant::fromValue<QObject*>(store.get())}});
    // The cast gives null when nothing was made or the root is no item, and the assert stops
    // before it is used.
    auto* item = qobject_cast<QQuickItem*>(object.get());
    ASSERT_TRUE(item);
    ASSERT_TRUE(showInWindow(window, *item, {390, 844}));
    ASSERT_TRUE(waitUntilLaidOut(&window));
    const int made = countItemsOfType(item, QString::fromLatin1(c.rowType));
    // Guards the upper bound: an empty view, or a type name that matches nothing, would give 0 and
    // pass the check below.
    EXPECT_GT(made, 0);
    // A loose ceiling, well above what fits an 844 high window and far below the list, so small
    // changes of row height do not break it.
    EXPECT_LT(made, 60) << "rows made for 5,000 entries";
  }
}

// The store opens at its top, its header under nothing, whenever its lists arrive (at once, the
// catalogue later, the saved packs later, or one after the other) and also when it is made
// before it has its size, as the cover's loader makes it.
TEST_F(StoreViewSmokeTest, TheStoreOpensAtItsTopWheneverItsListsArrive) {
  using std::chrono::milliseconds;
  // The two delays run on the fixture's clock, so a list arrives only when the test advances it.
  // sizedAfterItShows takes the item through a layout with no size first.
  struct Case {
    const char* what;
    milliseconds catalogue, owned;
    bool sizedAfterItShows;
  } cases[] = {
      {"both at once", milliseconds(0), milliseconds(0), false},
      {"both at once, sized after it shows", milliseconds(0), milliseconds(0), true},
      {"the catalogue later", milliseconds(1000), milliseconds(0), true},
      {"the saved packs later", milliseconds(0), milliseconds(1000), true},
      {"the catalogue, then the saved packs", milliseconds(1000), milliseconds(2000), true},
  };
  // makeStore is not used here, because it would wait for the lists, so the test signs in itself.
  signIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreViewModel::Environment environment;
    environment.gameClient = &service();
    environment.clock = &clock_;
    environment.settings = &settings_;
    environment.getPacks = [this, delay = c.catalogue]() -> QCoro::Task<QByteArray> {
      // Without a delay the clock is not touched and the coroutine ends without suspending, so the
      // list is there at once.
      if (delay.count() > 0) co_await clock_.sleep(delay);
      co_return QByteArray(kCatalogue);
    };
    environment.getOwnedPacks = [this,
                                 delay = c.owned]() -> QCoro::Task<std::vector<game::OwnedPack>> {
      if (delay.count() > 0) co_await clock_.sleep(delay);
      co_return std::vector<game::OwnedPack>{
          saved("gold", "Gold Pack", 3, R"({"any_of":[{"colors":["gold"]}]})")};
    };
    // The test does not start the load itself, unlike makeStore; the lists have to come once the
    // store is shown. Declared before the window and the engine, the store outlives the screen
    // that points at it.
    StoreViewModel store(1200, std::move(environment), StoreViewModel::Callbacks{});
    QQuickWindow window;  // outlives the screen: its nodes leave the renderer first
    QQmlEngine engine;
    const std::unique_ptr<QObject> object =
        createInlineQml(engine,
                        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Packs\n"
                        "Item {\n  id: root\n  property QtObject store\n"
                        "  Binding { target: WindowMetrics; property: 'window'; value: "
                        "Window.window }\n"
                        "  StoreView { anchors.fill: parent; model: root.store }\n}\n",
                        QUrl(QStringLiteral("inline:/store_top.qml")),
                        {{QStringLiteral("store"), QVariant::fromValue<QObject*>(&store)}});
    auto* item = qobject_cast<QQuickItem*>(object.get());
    ASSERT_TRUE(item);
    ASSERT_TRUE(showInWindow(window, *item, {390, 844}));
    if (c.sizedAfterItShows) {
      // The item already has its full size from showInWindow. Waiting at zero size makes sure one
      // layout really happens there; two sizes set in a row could end up in the same one.
      item->setSize(QSizeF(0, 0));
      ASSERT_TRUE(waitUntilLaidOut(&window));
      item->setSize(QSizeF(390, 844));
    }
    ASSERT_TRUE(waitUntilLaidOut(&window));
    // The longest delay is 2000 ms, so three steps of a second pass them all. Laying out after
    // each step keeps the arrivals apart: in the last case the catalogue lands in the first step
    // and the saved packs in the second.
    for (int step = 0; step < 3; ++step) {
      clock_.advance(milliseconds(1000));
      ASSERT_TRUE(waitUntilLaidOut(&window));
    }
    // Advancing the clock only wakes the loaders; the store may need further turns of the event
    // loop to take in what they return.
    ASSERT_TRUE(waitUntil([&] { return !store.isLoadingPacks() && !store.isLoadingOwned(); }));
    // The rows are made over the frames after they show.
    ASSERT_TRUE(
        waitUntil([&] { return findNamedItem(item, QStringLiteral("storeBuy_gold")) != nullptr; }));
    ASSERT_TRUE(waitUntilLaidOut(&window));
    QQuickItem* bar = findNamedItem(item, QStringLiteral("storeTopBar"));
    QQuickItem* close = findNamedItem(item, QStringLiteral("storeClose"));
    ASSERT_TRUE(bar && close);
    // Both tops are mapped to the root item, so they can be compared although their parents
    // differ. A header moved by 20 against the close button fails; half a unit is left for
    // rounding.
    EXPECT_NEAR(bar->mapToItem(item, QPointF(0, 0)).y(), close->mapToItem(item, QPointF(0, 0)).y(),
                0.5);
  }
}

// The longest price and count texts there are ("999,999,999" is the longest price read whole,
// "x2.1B" the most a count holds) are drawn whole: their pill and its column grow, inside the
// row, and the pack's texts keep left of them.
TEST(StorePillsSmoke, TheLongestFiguresAreDrawnWholeInsideTheirRow) {
  // Each row is QML source and must carry the id "row", as the script below refers to it by that
  // name. The figure must be the text exactly as drawn, since it is searched for by equality.
  struct Case {
    const char* name;
    QByteArray row;
    const char* figure;
  };
  // Each row is 362 wide at x 14, which leaves 14 on both sides of the 390 wide item. The count
  // 2147483647 is the largest a signed 32-bit integer holds, shortened to "x2.1B".
  const Case cases[] = {
      {"store_row_longest_price", R"(StoreDensePackRow {
    id: row
    x: 14; y: 20; width: 362
    row: ({id: "gold", title: "Gold Pack", countText: "100 items", timeText: "29d remaining",
           priceText: "999,999,999", wideGauge: true, chips: ["GOLD"], mainTitle: "Buy"})
  })",
       "999,999,999"},
      {"store_row_longest_saved_count", R"(StoreDenseOwnedPackRow {
    id: row
    x: 14; y: 20; width: 362
    row: ({id: "gold", title: "Gold Pack", quantityText: "x2.1B", quantity: 2147483647,
           chips: ["GOLD", "RARE GOLD"], openDisabled: false})
  })",
       "x2.1B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The script collects the items that show the figure, then goes two parents up from the text
    // to reach its pill, so a change in the row's nesting changes what is measured. callLater puts
    // the check off until the component is complete and its bindings have run. Finding no figure
    // is a warning too; otherwise a changed text would pass with nothing measured.
    const QByteArray source = R"(import QtQuick
import Ostrel.Packs
Item {
  width: 390
  )" + c.row + R"(
  function figures(item, found) {
    if (item.text === ")" + c.figure +
                              R"(" && item.paintedWidth !== undefined) found.push(item);
    for (let i = 0; i < item.children.length; ++i) figures(item.children[i], found);
    return found;
  }
  Component.onCompleted: Qt.callLater(() => {
    const found = figures(row, []);
    if (found.length === 0) { console.warn("figure not found"); return; }
    for (const text of found) {
      if (text.truncated) console.warn("figure cut: " + text.text);
      // The pill, the figure's capsule, holds it.
      const pill = text.parent.parent;
      const inPill = text.mapToItem(pill, 0, 0);
      if (inPill.x < -0.5 || inPill.x + text.paintedWidth > pill.width + 0.5)
        console.warn("figure outside its pill");
      const inRow = pill.mapToItem(row, 0, 0);
      if (inRow.x < -0.5 || inRow.x + pill.width > row.width + 0.5)
        console.warn("pill outside the row");
    }
  })
})";
    EXPECT_QML_SMOKE_OK(loadQmlSmokeSource(QString::fromLatin1(c.name), source));
  }
}

// A pack's colour chips and stats stay left of its buttons and inside its card, also when the
// chips together are wider than their column (three long colours, "TEAM OF THE WEEK", one
// colour longer than the column): every chip is drawn, shrunk and cut to share the column. The
// chips as drawn in the store, whose rows are made over the frames after they show, compared
// once the rows are laid out.
TEST_F(StoreViewSmokeTest, ChipsAndStatsStayLeftOfTheButtons) {
  // The script looks for fewer chips than there are colours: three for the six of "walkout" and
  // three for the five of "totw". The "long" pack has a single colour, the one wider than the
  // column. The ids are repeated in the script and must match.
  catalogue_ = R"({"packs": [
    {"id": "walkout", "name": "Walkout Pack", "count": 1, "price": 500,
     "description": "One special card rated 90 or more, with its walkout.",
     "filters": {"any_of": [{"rating_min": 90, "colors": ["toty", "toty_icon", "timewarp_icon",
       "winter_wildcard", "future_stars_icon", "icon_swaps"]}]}},
    {"id": "totw", "name": "Team of the Week Pack", "count": 9, "price": 1500,
     "filters": {"any_of": [{"colors": ["totw_gold", "totw", "team_of_the_week"]},
                            {"colors": ["gold", "rare_gold"]}]}},
    {"id": "long", "name": "Long Pack", "count": 3, "price": 100,
     "filters": {"any_of": [{"colors": ["team_of_the_week_team_of_the_week_gold"]}]}}
  ]})";
  auto store = makeStore(5000);
  QmlSmokeOptions options;
  options.properties = {{QStringLiteral("store"), QVariant::fromValue<QObject*>(store.get())}};
  // The script sets this property only after its second pass, so the run has a sign that both
  // passes are over.
  options.readyProperty = QStringLiteral("ready");
  // The macro in the middle is a string literal joined in by the preprocessor and supplies the
  // named() function. check() maps boxes to the screen item and takes the left edge of the buy
  // button as the limit: with the button at 280, a chip ending at 280.4 passes and one ending at
  // 281 warns. The handler runs on each frame, returns until the three buy buttons exist, checks,
  // sets the quantity to 5, and checks again on the next frame before setting ready.
  const QByteArray source = R"(import QtQuick
import Ostrel.Ui
import Ostrel.Packs
Item {
  id: screen
  property QtObject store
  property bool ready: false
  Binding { target: WindowMetrics; property: 'window'; value: Window.window }
  StoreView { id: view; anchors.fill: parent; model: screen.store }
)" OSTREL_QML_NAMED_ITEM_FUNCTION R"(
  function boxOf(item) { return item.mapToItem(screen, 0, 0, item.width, item.height); }
  function check(id, count) {
    const row = named(view, "storePackRow_" + id);
    const buy = named(row, "storeBuy_" + id);
    const chips = named(row, "packChips");
    const limit = boxOf(buy).x;
    const card = boxOf(row);
    for (let i = 0; i < count; ++i) {
      const chip = named(chips, "filterChip_" + i);
      if (!chip || !chip.visible || chip.width <= 0) {
        console.warn(id + ": chip " + i + " not drawn");
        continue;
      }
      const box = boxOf(chip);
      if (box.x + box.width > limit + 0.5)
        console.warn(id + ": chip " + i + " runs under the buttons: " + (box.x + box.width));
      if (box.x + box.width > card.x + card.width + 0.5)
        console.warn(id + ": chip " + i + " runs past the card");
      const text = named(chip, "filterChipText");
      if (text && text.paintedWidth > text.width + 0.5)
        console.warn(id + ": chip " + i + "'s text is drawn past its box");
      // A chip that fits the row at its full width keeps its whole text, on a line of its own
      // when it does not fit beside the others.
      if (text && chips.fullWidths[i] <= chips.width && (text.truncated || chip.width < chips.fullWidths[i]))
        console.warn(id + ": chip " + i + " is cut although the row has room");
    }
    const stats = named(row, "packStats");
    if (boxOf(stats).x + stats.width > limit + 0.5) console.warn(id + ": stats under the buttons");
  }
  // Checked on the first frame with every row made, once positioners have placed their children
  // for it, then again once another quantity has changed every row's price.
  property int step: 0
  Connections {
    target: screen.Window.window
    function onAfterAnimating() {
      if (screen.ready) return;
      const chips = {walkout: 3, totw: 3, long: 1};
      if (!Object.keys(chips).every(id => named(view, "storeBuy_" + id))) return;
      for (const id in chips) screen.check(id, chips[id]);
      if (++screen.step === 1) screen.store.purchaseQuantity = 5;
      else screen.ready = true;
    }
  }
})";
  EXPECT_QML_SMOKE_OK(
      loadQmlSmokeSource(QStringLiteral("store_pack_rows_many_chips"), source, options));
}

}  // namespace
}  // namespace ostrel::testing
