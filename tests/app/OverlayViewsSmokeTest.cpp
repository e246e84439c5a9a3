/*
 * Loads the toasts, banners, ads, sheets and covers of the app as QML and expects each load to
 * pass the smoke check. Single views go through showOnScreen, which wraps a snippet of QML in one
 * dark screen; the fixture at the end loads the whole ContentView over a scripted server instead.
 * State such as a failed claim, a running ad or a granted level is put in place first, and the
 * view is loaded last, so that it is drawn in that state. Layout rules are checked by script
 * inside the QML, which reports a broken one with console.warn.
 */
#include <gtest/gtest.h>

#include <QQuickItem>

#include "RootViewFixture.h"
#include "ads/LocalTestAdsProvider.h"
#include "menu/DailyLoginRewardSheetModel.h"
#include "net/AppNotifications.h"
#include "platform/Clock.h"
#include "support/QmlNamedItem.h"
#include "support/QmlSmoke.h"
#include "support/ScriptedAdsProvider.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// One view of the overlays on a dark screen.
QmlSmokeResult showOnScreen(const QString& name, const QByteArray& view,
                            const QVariantMap& properties = {}) {
  // The snippet lands inside the Rectangle, so its `parent` is the screen and it may open with
  // lines for the screen itself, such as an id. `model` and `provider` are declared here so that a
  // test can fill them through `properties`; a view reads them as parent.model or parent.provider
  // and finds null when a test passes nothing.
  const QByteArray source =
      "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.App\n"
      "import Ostrel.Ads\nimport Ostrel.Menu\nimport Ostrel.Trading\n"
      "import Ostrel.H2H\nimport Ostrel.Sbc\n"
      "Rectangle {\n  color: '#1d2a33'\n  property var model: null\n"
      "  property QtObject provider: null\n" +
      view + "\n}\n";
  QmlSmokeOptions options;
  options.properties = properties;
  return loadQmlSmokeSource(name, source, options);
}

// The payload decides which form of the toast is drawn: the first one carries coins and a pack but
// no XP, the second XP numbers and their text but no reward.
TEST(OverlayViewsSmoke, LevelUpToastWithChipsAndWithTheXpLine) {
  const QByteArray chips = R"(LevelUpToastView { x: 14; y: 40; width: implicitWidth
      title: "Level 6 reached"
      payload: ({level: 6, coins: 1250, packQty: 2, coinsText: "+1,250 coins",
                 packLabel: "Gold Pack x2"}) })";
  EXPECT_QML_SMOKE_OK(showOnScreen("overlay_level_up_toast_chips", chips));
  const QByteArray xp = R"(LevelUpToastView { x: 14; y: 40; width: implicitWidth
      title: "Level 12 reached"
      payload: ({level: 12, levelXp: 120, nextLevelXp: 800, xpText: "120/800 XP"}) })";
  EXPECT_QML_SMOKE_OK(showOnScreen("overlay_level_up_toast_xp", xp));
}

// Hostile numbers and names stay inside their boxes: each case names an item that must end
// inside the window and draw no wider than itself, a number also inside its badge, and one
// beside others clear of the item named with it.
TEST(OverlayViewsSmoke, HugeNumbersAndNamesStayInsideTheirBoxes) {
  // `view` is the QML of the element and `item` the name that the script looks up inside it.
  // `insideItsParent` adds the check against the item's direct parent, for numbers that sit in a
  // badge or row. `clearOf` names a neighbour that must not be overlapped; left empty, it switches
  // that check off.
  struct Case {
    const char* name;
    const char* view;
    const char* item;
    bool insideItsParent;
    const char* clearOf = "";
  };
  // 2147483647 is the largest signed 32-bit integer, so its ten digits are the longest positive
  // number such a level or count can show. The score puts two of them side by side, and the name
  // of 100000 letters would push the button out of the window if the text were free to grow.
  const Case cases[] = {
      {"overlay_level_up_toast_huge_level",
       R"(LevelUpToastView { x: 14; y: 40; width: implicitWidth; title: "Level 2147483647 reached"
          payload: ({level: 2147483647, levelXp: 1, nextLevelXp: 2, xpText: "1/2 XP"}) })",
       "levelNumber", true},
      {"overlay_hud_huge_level",
       R"(MainMenuApprovedHUD { width: parent.width; level: 2147483647; coinsText: "1" })",
       "hudLevelNumber", true},
      {"overlay_invite_prompt_huge_name",
       R"(TradingInvitePopupView { anchors.fill: parent; inviterName: "W".repeat(100000) })",
       "acceptButton", false},
      {"overlay_match_history_huge_score",
       R"(H2HArchiveRowCard { x: 16; y: 40; width: parent.width - 32; compact: true
          match: ({letter: "W", letterColor: "green", timeText: "Dec 29, 2026 at 3:00 PM",
                   title: "Ana XI vs Bo FC", scoreText: "2147483647-2147483647",
                   ovrText: "---", chemText: "2147483647-2147483647", motm: ""}) })",
       "matchScore", true, "matchTime"},
      {"overlay_sbc_reward_huge_pack_count",
       R"(SBCRewardStack { x: 310; y: 40; width: 80
          rewards: ({coins: 0, xp: 0, players: [],
                     packs: [{packId: "gold_pack", count: 2147483647}]}) })",
       "rewardStackPackCount", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The check waits in Qt.callLater until control is back in the event loop, not in the middle
    // of completion. An item that is not found warns too, so a renamed item cannot pass unnoticed.
    // Half a unit of slack absorbs rounding: a left edge at -0.4 passes, one at -0.6 warns. The
    // window check maps the item into screen coordinates, while the parent check uses x and y as
    // they are, since those are already relative to the parent. Only items with a paintedWidth,
    // such as texts, are tested for drawing wider than their box.
    const QByteArray view = QByteArray("id: screen\n") + c.view + OSTREL_QML_NAMED_ITEM_FUNCTION R"(
        Component.onCompleted: Qt.callLater(() => {
          const item = named(screen, ")" +
                            QByteArray(c.item) + R"(");
          if (!item) { console.warn("no item"); return; }
          const inside = (box, area) => box.x >= -0.5 && box.y >= -0.5
              && box.x + box.width <= area.width + 0.5 && box.y + box.height <= area.height + 0.5;
          const inWindow = item.mapToItem(screen, 0, 0, item.width, item.height);
          if (!inside(inWindow, screen))
            console.warn("outside the window: " + JSON.stringify(inWindow));
          if ()" + QByteArray(c.insideItsParent ? "true" : "false") +
                            R"(
              && !inside(Qt.rect(item.x, item.y, item.width, item.height), item.parent))
            console.warn("outside its parent: " + item.x + "," + item.width + " in "
                         + item.parent.width);
          if (item.paintedWidth !== undefined && item.paintedWidth > item.width + 0.5)
            console.warn("drawn wider than its box: " + item.paintedWidth + " > " + item.width);
          const other = ")" +
                            QByteArray(c.clearOf) + R"(" ? named(screen, ")" +
                            QByteArray(c.clearOf) + R"(") : null;
          if (other) {
            const b = other.mapToItem(screen, 0, 0, other.width, other.height);
            if (inWindow.x < b.x + b.width && b.x < inWindow.x + inWindow.width
                && inWindow.y < b.y + b.height && b.y < inWindow.y + inWindow.height)
              console.warn("over " + other.objectName + ": " + JSON.stringify(inWindow));
          }
        }))";
    EXPECT_QML_SMOKE_OK(showOnScreen(c.name, view));
  }
}

// The offline banner is given only a width, so its height is its own; the other three views are
// stretched over the whole screen.
TEST(OverlayViewsSmoke, LoadingOverlayOfflineBannerAndInvitePrompt) {
  EXPECT_QML_SMOKE_OK(showOnScreen(
      "overlay_login_loading",
      R"(LoginLoadingOverlay { anchors.fill: parent; caption: "Loading your club..." })"));
  EXPECT_QML_SMOKE_OK(
      showOnScreen("overlay_offline_banner",
                   R"(OfflineBannerView { width: parent.width; text: "No internet connection" })"));
  EXPECT_QML_SMOKE_OK(
      showOnScreen("overlay_invite_prompt",
                   R"(TradingInvitePopupView { anchors.fill: parent; inviterName: "Keeper" })"));
  EXPECT_QML_SMOKE_OK(
      showOnScreen("overlay_trade_room_placeholder",
                   R"(TradingRoomView { anchors.fill: parent; roomId: "room-7" })"));
}

TEST(OverlayViewsSmoke, BannerAndTestRewardedAd) {
  EXPECT_QML_SMOKE_OK(
      showOnScreen("overlay_banner_ad",
                   R"(Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 50
         color: "black"; AdMobBannerView { anchors.centerIn: parent; adUnitID: "unit" } })"));
  VirtualClock clock;
  LocalTestAdsProvider ads(clock);
  // The ad has to be loaded before it can be presented, and valueOf waits for that load to end.
  valueOf(ads.loadRewardedAd("unit"));
  // The presentation stays open while the view is drawn. The watcher holds its task, so that the
  // test can see it end after the close.
  TaskWatcher<RewardedAdOutcome> showing(ads.presentRewardedAd());
  // Two seconds pass on the virtual clock only, and the posted events then let the waiting code
  // run, so the view is drawn with the ad already under way.
  clock.advance(2s);
  processPostedEvents();
  EXPECT_QML_SMOKE_OK(
      showOnScreen("overlay_test_rewarded_ad",
                   R"(TestRewardedAdView { anchors.fill: parent; provider: parent.provider })",
                   {{"provider", QVariant::fromValue(static_cast<QObject*>(&ads))}}));
  // Closing the ad is what ends the presentation; without it the watched task would still be
  // pending here.
  ads.closeRewardedAd();
  EXPECT_TRUE(showing.settle());
}

TEST(OverlayViewsSmoke, DailyLoginRewardSheet) {
  game::GetDailyLoginStatusResponse status;
  status.set_enabled(true);
  status.set_claimable(true);
  // The status day and the day of the single reward below are both 3, so the sheet has a reward
  // for the current day.
  status.set_day(3);
  status.set_streak_day(3);
  status.set_ad_triple_enabled(true);
  auto* reward = status.add_rewards();
  reward->set_day(3);
  reward->set_coins(400);
  reward->set_pack_id("gold_pack");
  reward->set_pack_qty(1);
  ScriptedAdsProvider ads;
  // The claim callback answers every claim with an error text, which brings the sheet into its
  // error state without a server.
  DailyLoginRewardSheetModel sheet(
      status,
      [](bool) -> QCoro::Task<std::optional<QString>> { co_return QString("Claim failed."); },
      [] {}, &ads, "unit", {});
  sheet.claim();
  processPostedEvents();
  // Checked before drawing, because a sheet without the message would also load and the error
  // state would go untested.
  ASSERT_EQ(sheet.errorMessage(), QString("Claim failed."));
  // The Loader stays inactive until reduceMotion is set, so the sheet never starts an animation.
  // The model is passed on through `holder.sheet` because inside the loaded component `parent` is
  // the Loader, which has no `model`.
  EXPECT_QML_SMOKE_OK(
      showOnScreen("overlay_daily_reward_sheet",
                   // Motion reduced first, so that the cards are drawn where they rest.
                   R"(Item {
                        id: holder
                        anchors.fill: parent
                        property var sheet: parent.model
                        Component.onCompleted: Motion.reduceMotion = true
                        Loader {
                          anchors.fill: parent
                          active: Motion.reduceMotion
                          sourceComponent: DailyLoginRewardSheetView { model: holder.sheet }
                        }
                      })",
                   {{"model", QVariant::fromValue(static_cast<QObject*>(&sheet))}}));
}

// The root view with its overlays up.
class ContentViewOverlaysSmokeTest : public RootViewFixture {
protected:
  // The root view with motion reduced, so that covers are drawn where they rest; it is made
  // once the wrapper is in its window, so that its covers find the window's overlay.
  QmlSmokeResult show(const QString& name) {
    // Loading runs as a chain: completion reduces motion, and once the wrapper also has a window
    // `canLoad` turns true and setSource creates ContentView. The view model is handed over as an
    // initial property, so the view has it from its creation. `loaded` turns true only when the
    // item exists and reports itself settled.
    const QByteArray source = R"(
      import QtQuick
      import Ostrel.Ui
      Item {
        id: wrapper
        property QtObject viewModel: null
        Binding { target: WindowMetrics; property: "window"; value: Window.window }
        Component.onCompleted: Motion.reduceMotion = true
        readonly property bool canLoad: Motion.reduceMotion && Window.window !== null
        readonly property bool loaded: loader.item !== null && loader.item.settled
        onCanLoadChanged: if (canLoad) loader.setSource(
            "qrc:/qt/qml/Ostrel/App/ContentView.qml", {viewModel: wrapper.viewModel})
        Loader {
          id: loader
          anchors.fill: parent
        }
      })";
    QmlSmokeOptions options;
    options.properties.insert("viewModel", QVariant::fromValue(static_cast<QObject*>(&model())));
    // Names the property that marks the scene as ready, since the content arrives later than the
    // wrapper itself.
    options.readyProperty = "loaded";
    return loadQmlSmokeSource(name, source, options);
  }

  // A player who chose a trading name long ago, so no username cover comes first.
  void signInRestored() {
    // The token and all answers are put in place before launch(), which starts the calls that use
    // them. Waiting for 900 coins proves that the stats reply has reached the model.
    storeToken("tok-1");
    answerCheck(true, false, {}, "Keeper");
    answerVerification(true);
    game::GetUserStatsResponse stats;
    stats.set_coins(900);
    stats.set_level(4);
    replyTo("GetUserStats", stats);
    launch();
    ASSERT_TRUE(eventually([&] { return model().coins() == 900; }));
  }
};

TEST_F(ContentViewOverlaysSmokeTest, ToastPromptOfflineBannerAndBannerAd) {
  bannerAdUnitID_ = "banner-1";
  signInRestored();
  // The grant arrives as a notification, the way the model hears of it in the app. Level 5 follows
  // the level 4 of the scripted stats. The message is built in a lambda called on the spot because
  // its fields can only be filled through setters.
  center_.post(QString(NotificationName::levelRewardEventsDidGrant),
               {{"grants", QVariant::fromValue(LevelRewardGrants{[] {
                   game::LevelRewardGrant grant;
                   grant.set_level(5);
                   grant.set_coins(300);
                   grant.set_pack_id("gold_pack");
                   grant.set_pack_qty(1);
                   return grant;
                 }()})}});
  settle();
  ASSERT_TRUE(model().levelUpToast());
  // The connection drops only after the sign-in and the grant are done, so that the banner joins a
  // toast that is already up.
  setOnline(false);
  const auto result = show("content_view_overlays");
  EXPECT_QML_SMOKE_OK(result);
}

TEST_F(ContentViewOverlaysSmokeTest, DailyRewardCover) {
  game::GetDailyLoginStatusResponse status;
  status.set_enabled(true);
  status.set_claimable(true);
  status.set_day(1);
  auto* reward = status.add_rewards();
  reward->set_day(1);
  reward->set_coins(200);
  // Scripted before the sign-in, so the reply is ready whenever the launched model asks for it.
  replyTo("GetDailyLoginStatus", status);
  signInRestored();
  // Moves the virtual clock on after the sign-in, without real waiting, before the sheet is
  // expected to show.
  clock_.advance(600ms);
  ASSERT_TRUE(eventually([&] { return model().showsDailyLoginRewardSheet(); }));
  const auto result = show("content_view_daily_reward");
  EXPECT_QML_SMOKE_OK(result);
}

}  // namespace
}  // namespace ostrel::testing
