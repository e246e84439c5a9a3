/*
 * Drives the opener views with real mouse clicks in a window and checks what they report.
 * OpenerWindow wraps a QML body in a root item that holds sample packs and a list of reports,
 * shows it, and finds and taps items by object name or button title. The first tests record
 * signals of single views in that list; the last one loads the whole screen over a stub model and
 * reads the calls and properties the model received. Items are looked up again after a state
 * change, because a lookup sees just what is visible at that moment.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "PackOpenerModelStub.h"
#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// Opener views from QML source in a window of `size`, tapped as a player taps them. The root
// records what the views report in `reports` ("select:gold", "tab:MY PACKS", ...).
class OpenerWindow {
public:
  // The body is pasted in as the last part of the root item, so it can declare properties there
  // and refer to `root.gold`, `root.metrics` or `root.report()`. Reduced motion is on from the
  // root's completion until its destruction. If the source yields no item, the window stays empty
  // and later lookups return null.
  OpenerWindow(const QByteArray& body, QSize size = {390, 844}) {
    object_ = createInlineQml(
        engine_,
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Packs\n"
        "Item {\n  id: root\n  property var reports: []\n"
        "  function report(text) { reports = reports.concat([text]) }\n"
        "  readonly property var metrics: PackOpenerViewRules.layoutMetrics(false, width, height,"
        " 47, 34)\n"
        "  readonly property var gold: ({id: 'gold', displayName: 'Gold Pack', description:"
        " 'Nine gold players.', count: 9, price: 750})\n"
        "  readonly property var silver: ({id: 'silver', displayName: 'silver', price: 100})\n"
        "  readonly property var empty: ({id: 'empty_owned', displayName: 'No Packs Owned',"
        " isPlaceholder: true})\n"
        "  readonly property var plain: root.silver\n"
        "  readonly property var toty: ({id: 'toty', displayName: 'TOTY'})\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n"
        "  Component.onDestruction: Motion.reduceMotion = false\n" +
            body + "\n}\n",
        QUrl(QStringLiteral("inline:/opener.qml")));
    auto* item = qobject_cast<QQuickItem*>(object_.get());
    if (!item) return;
    EXPECT_TRUE(showInWindow(window_, *item, size));
  }
  // Drops the item tree by hand while the window and the engine both still exist, so the root's
  // onDestruction handler can run and turn reduced motion off again. Left to member order, the
  // window would go before the items it shows.
  ~OpenerWindow() {
    object_.reset();
    processPostedEvents();
  }

  QObject* root() const { return object_.get(); }
  QStringList reports() const { return object_->property("reports").toStringList(); }
  void clearReports() { object_->setProperty("reports", QVariantList()); }

  // From the top of the item tree, so that popups in the window's overlay are found too.
  QQuickItem* find(const QString& name) const { return find(top(), name); }
  // The visible button showing `title` (an alert's actions have no names).
  QQuickItem* button(const QString& title) const { return button(top(), title); }
  // Clicks the window at the target's centre instead of calling the item, so a disabled or covered
  // control behaves as it does for a player. Layout has to settle first, since the centre is
  // computed from the current position. A failed ASSERT here leaves just this method: the test
  // goes on, and its later checks fail too.
  void tap(QQuickItem* target) {
    ASSERT_TRUE(target);
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
    processPostedEvents();
  }

private:
  QQuickItem* top() const {
    // Starts at the content item and climbs until an item has no parent; if the content item is
    // already the root, the loop ends at once.
    QQuickItem* item = window_.contentItem();
    while (item->parentItem()) item = item->parentItem();
    return item;
  }
  // Depth-first search for the first visible button whose `text` equals the title exactly. The
  // class test passes over a plain text item with the same words, such as the label inside the
  // button.
  static QQuickItem* button(QQuickItem* from, const QString& title) {
    if (!from || !from->isVisible()) return nullptr;
    if (from->inherits("QQuickAbstractButton") && from->property("text").toString() == title) {
      return from;
    }
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = button(child, title)) return found;
    }
    return nullptr;
  }
  // Depth-first search that skips a hidden item together with its whole subtree. A null result
  // therefore means "not on show", not "does not exist", which is what the EXPECT_FALSE checks
  // rely on. When several visible items share a name, the first in child order wins.
  static QQuickItem* find(QQuickItem* from, const QString& name) {
    if (!from || !from->isVisible()) return nullptr;
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = find(child, name)) return found;
    }
    return nullptr;
  }

  // Declared first so that it is destroyed last: objects created by a QML engine must not outlive
  // it.
  QQmlEngine engine_;
  std::unique_ptr<QObject> object_;
  QQuickWindow window_;
};

// `loading`, `disabled` and `tab` sit on the root so that a test can change them through `root()`.
// The handlers only record: a tap on a tab or a slot leaves `activeTab` at 'PACKS' and the
// selection at gold, so the canvas looks the same for the next tap.
const QByteArray kCanvas = R"(
  property bool loading: false
  property bool disabled: false
  property string tab: 'PACKS'
  PackOpenerRedesignedCanvas {
    objectName: 'canvas'
    anchors.fill: parent
    metrics: root.metrics
    activeTab: root.tab
    selectedPack: root.gold
    selectedPackId: 'gold'
    packs: [root.gold, root.silver, root.empty]
    isLoading: root.loading
    isDisabled: root.disabled
    onClose: root.report('close')
    onTabSelect: (tab) => root.report('tab:' + tab)
    onSelectPack: (pack) => root.report('select:' + pack.id)
    onReward: root.report('reward')
    onOdds: root.report('odds')
    onInfo: root.report('info')
    onQuantityChange: (quantity) => root.report('quantity:' + quantity)
    onOpen: root.report('open')
  }
)";

TEST(PackOpenerViewsInteractionTest, EveryControlOfTheCanvasReportsItsChoice) {
  OpenerWindow window(kCanvas);
  // Nine taps must give nine reports in the same order, so a control that stays silent or reports
  // twice fails the comparison. "PACKS" reports even though it is the active tab already.
  for (const char* name : {"openerCloseButton", "openerTab_MY PACKS", "openerTab_PACKS",
                           "openerPackSlot_silver", "openerOddsButton", "openerInfoButton",
                           "openerQuantity_10", "openerOpenButton", "openerRewardButton"}) {
    window.tap(window.find(QString::fromUtf8(name)));
  }
  EXPECT_EQ(window.reports(), QStringList({"close", "tab:MY PACKS", "tab:PACKS", "select:silver",
                                           "odds", "info", "quantity:10", "open", "reward"}));
}

TEST(PackOpenerViewsInteractionTest, APlaceholderSlotAndADisabledOpenButtonTakeNoTaps) {
  OpenerWindow window(kCanvas);
  // The `empty` sample carries `isPlaceholder`, and its slot is drawn and can be found, yet
  // tapping it selects nothing.
  window.tap(window.find(QStringLiteral("openerPackSlot_empty_owned")));
  EXPECT_TRUE(window.reports().isEmpty());

  // While an opening runs the button is disabled whatever `isDisabled` says, and "Reward"
  // still answers.
  window.root()->setProperty("loading", true);
  window.tap(window.find(QStringLiteral("openerOpenButton")));
  window.tap(window.find(QStringLiteral("openerRewardButton")));
  EXPECT_EQ(window.reports(), QStringList{"reward"});
  QQuickItem* progress = window.find(QStringLiteral("openerProgress"));
  EXPECT_TRUE(progress);

  // Empties the list of the earlier "reward", so the check below sees this tap alone. Now
  // `disabled` by itself must block the button, and the progress item must be gone with `loading`.
  window.clearReports();
  window.root()->setProperty("loading", false);
  window.root()->setProperty("disabled", true);
  window.tap(window.find(QStringLiteral("openerOpenButton")));
  EXPECT_TRUE(window.reports().isEmpty());
  EXPECT_FALSE(window.find(QStringLiteral("openerProgress")));
}

TEST(PackOpenerViewsInteractionTest, OffMyPacksTheQuantityAndPicksStayHidden) {
  // "PICKS" is no tab of the bar: neither offered tab is drawn selected.
  OpenerWindow window(R"(
  PackOpenerModernTabBar { objectName: 'bar'; width: 300; metrics: root.metrics; selected: 'PICKS' }
  PackOpenerRevealActionPanel {
    objectName: 'panel'; y: 100; width: 358; metrics: root.metrics; hideQuantity: true
    pack: ({id: 'x', name: '', displayName: 'x', description: ''})
  }
)");
  EXPECT_FALSE(window.find(QStringLiteral("openerTab_PICKS")));
  EXPECT_FALSE(window.find(QStringLiteral("openerQuantitySelector")));
  EXPECT_FALSE(window.find(QStringLiteral("panelDescription")));
  QQuickItem* title = window.find(QStringLiteral("panelTitle"));
  ASSERT_TRUE(title);
  // With an empty `name` the title comes from `displayName`, and the empty description leaves no
  // description item on show.
  EXPECT_EQ(title->property("text").toString(), QStringLiteral("x"));
  // The pack has no pick fields here, so the wording comes from the panel's own settings and not
  // from the pack.
  EXPECT_EQ(window.find(QStringLiteral("openerOpenButton"))->property("title").toString(),
            QStringLiteral("Open pick"));
}

TEST(PackOpenerViewsInteractionTest, APreviewCardOpensItsDescriptionOnlyWhenItHasOne) {
  OpenerWindow window(R"(
  PackPreviewCard { objectName: 'with'; width: 170; height: 260; pack: root.gold; isCompact: true }
  PackPreviewCard {
    objectName: 'without'; x: 190; width: 170; height: 260; pack: root.silver; isCompact: true
  }
)");
  QObject* with = window.find(QStringLiteral("with"));
  QObject* without = window.find(QStringLiteral("without"));
  ASSERT_TRUE(with && without);
  // Both cards contain a tile with the same object name, so a search of the whole window would
  // give the first card's tile each time. This one starts inside the named card. The loop returns
  // the first match, and the cast gives both return statements one type.
  auto tile = [&](const QString& card) {
    for (QQuickItem* child :
         qobject_cast<QQuickItem*>(window.find(card))
             ->findChildren<QQuickItem*>(QStringLiteral("previewArtworkTile"))) {
      return child;
    }
    return static_cast<QQuickItem*>(nullptr);
  };
  window.tap(tile(QStringLiteral("with")));
  EXPECT_TRUE(with->property("showDescription").toBool());
  EXPECT_TRUE(window.find(QStringLiteral("previewDescriptionBubble")));
  // A second tap on the same tile closes the description again, so the bubble is gone before the
  // other card is tried.
  window.tap(tile(QStringLiteral("with")));
  EXPECT_FALSE(with->property("showDescription").toBool());
  window.tap(tile(QStringLiteral("without")));
  EXPECT_FALSE(without->property("showDescription").toBool());
  EXPECT_FALSE(window.find(QStringLiteral("previewDescriptionBubble")));
}

// The screen hands every choice to its model: tabs, packs, quantities, the sheets, the open
// button, the alert's two answers and the covers' ends.
TEST(PackOpenerViewsInteractionTest, TheScreenHandsEveryChoiceToItsModel) {
  // The stub is QML source text, placed inline as the value of the screen's `model` property.
  OpenerWindow window("  PackOpenerView { objectName: 'screen'; anchors.fill: parent; model: " +
                      packOpenerModelStub() + " }\n");
  QObject* screen = window.find(QStringLiteral("screen"));
  ASSERT_TRUE(screen);
  auto* model = screen->property("model").value<QObject*>();
  ASSERT_TRUE(model);
  // Reads the list afresh on each use. It holds method calls alone; choices the screen writes as
  // properties, such as the tab or the quantity, are checked on the model directly.
  const auto calls = [&] { return model->property("calls").toStringList(); };
  EXPECT_EQ(calls(), QStringList{"appear"});

  window.tap(window.find(QStringLiteral("openerTab_MY PACKS")));
  EXPECT_EQ(model->property("packTab").toString(), QStringLiteral("MY PACKS"));
  // Goes back to the tab whose slots the next taps use. The sheet flags below are reset in the
  // same way, so no sheet is asked for when the following tap lands.
  model->setProperty("packTab", QStringLiteral("PACKS"));
  window.tap(window.find(QStringLiteral("openerPackSlot_silver")));
  window.tap(window.find(QStringLiteral("openerQuantity_15")));
  EXPECT_EQ(model->property("selectedOpenQuantity").toInt(), 15);
  window.tap(window.find(QStringLiteral("openerInfoButton")));
  EXPECT_TRUE(model->property("showPackInfo").toBool());
  model->setProperty("showPackInfo", false);
  window.tap(window.find(QStringLiteral("openerOddsButton")));
  EXPECT_TRUE(model->property("showOdds").toBool());
  model->setProperty("showOdds", false);
  window.tap(window.find(QStringLiteral("openerOpenButton")));
  window.tap(window.find(QStringLiteral("openerRewardButton")));
  window.tap(window.find(QStringLiteral("openerCloseButton")));
  // Tab, quantity, info and odds taps add no entry here. The panel's reward button passes false,
  // whereas the alert's "Watch Ad" passes true.
  EXPECT_EQ(calls(), QStringList({"appear", "selectPack:silver", "openSelectedPack",
                                  "watchRewardAd:false", "close"}));

  // "Watch Ad" dismisses the alert and plays the ad that opens the pack; "Cancel" only dismisses.
  model->setProperty("calls", QVariantList());
  model->setProperty("showRewardPrompt", true);
  // The alert's button may not be there as soon as the flag is set, so the test waits until a
  // visible one can be found.
  ASSERT_TRUE(waitUntil([&] { return window.button(QStringLiteral("Watch Ad")); }));
  window.tap(window.button(QStringLiteral("Watch Ad")));
  // The order counts: the prompt is dismissed before the ad is asked for.
  EXPECT_EQ(calls(), QStringList({"dismissRewardPrompt", "watchRewardAd:true"}));
  model->setProperty("calls", QVariantList());
  model->setProperty("showRewardPrompt", true);
  ASSERT_TRUE(waitUntil([&] { return window.button(QStringLiteral("Cancel")); }));
  window.tap(window.button(QStringLiteral("Cancel")));
  EXPECT_EQ(calls(), QStringList{"dismissRewardPrompt"});

  // A cover shown before its screen's model exists stays plain black: no screen is made over a
  // missing model, and nothing is asked of the opener.
  struct Cover {
    const char* show;
    const char* coverName;
  };
  const Cover covers[] = {
      {"showCinematic", "openerCinematicCover"},
      {"showNinetyPlusVideo", "openerVideoCover"},
      {"showResults", "openerResultsCover"},
      {"showPlayerPick", "openerPickCover"},
  };
  model->setProperty("calls", QVariantList());
  for (const Cover& cover : covers) {
    SCOPED_TRACE(cover.show);
    model->setProperty(cover.show, true);
    // Looks through the screen's QObject children, which finds a cover by name without needing its
    // content to be visible.
    auto* shown = screen->findChild<QObject*>(QString::fromLatin1(cover.coverName));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(waitForTrueProperty(shown, "visible"));
    auto* content = shown->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content);
    for (const QQuickItem* child : content->childItems()) {
      if (child->inherits("QQuickLoader")) {
        // An inactive Loader creates no item, so the cover has no screen inside it.
        EXPECT_FALSE(child->property("active").toBool());
      }
    }
    EXPECT_FALSE(window.find(QStringLiteral("continueButton")));
    EXPECT_FALSE(window.find(QStringLiteral("revealTapArea")));
    EXPECT_FALSE(window.find(QStringLiteral("resultsClose")));
    EXPECT_FALSE(window.find(QStringLiteral("pickChooseButton")));
    // Takes the cover down before the next row, so the covers are requested one at a time.
    model->setProperty(cover.show, false);
  }
  // Covers all four rows at once, as the list was emptied before the loop: neither showing nor
  // hiding a cover may call the model.
  EXPECT_TRUE(calls().isEmpty());
}

}  // namespace
}  // namespace ostrel::testing
