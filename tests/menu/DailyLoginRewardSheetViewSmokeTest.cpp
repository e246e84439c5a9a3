/*
 * Loads the daily reward sheet's QML with a real model behind it, at a phone and a tablet size and
 * in the claimed state. The fixture places an image cache over the app's resource directory in a
 * global slot for the length of a test. A test builds a status and a model, and show() wraps the
 * view in a small root item whose ready property tells when the sheet is up.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "menu/DailyLoginRewardSheetModel.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/QmlSmoke.h"
#include "support/ScriptedAdsProvider.h"

namespace ostrel::testing {
namespace {

// The sheet on phone and tablet windows over the pictures the build drew, with a week of
// rewards: past days, today's coins and pack, and upcoming days.
class DailyRewardSheetSmokeTest : public ::testing::Test {
protected:
  // The slot is global and only borrows the cache. The destructor body clears it before cache_
  // itself is destroyed, so the slot never points at a dead object.
  DailyRewardSheetSmokeTest() { BundleIcons::cache() = &cache_; }
  ~DailyRewardSheetSmokeTest() override { BundleIcons::cache() = nullptr; }

  static game::GetDailyLoginStatusResponse weekStatus() {
    game::GetDailyLoginStatusResponse status;
    status.set_enabled(true);
    status.set_claimable(true);
    status.set_day(3);
    status.set_streak_day(2);
    status.set_ad_triple_enabled(true);
    // Day 3 has coins and a pack together, while day 5 has a pack alone, with blanks around its
    // id.
    const int coins[] = {100, 150, 1500, 250, 0, 2400, 5000};
    for (int day = 1; day <= 7; ++day) {
      auto* reward = status.add_rewards();
      reward->set_day(day);
      reward->set_coins(coins[day - 1]);
      if (day == 3 || day == 5) {
        reward->set_pack_id(day == 3 ? "gold_pack" : "  silver_pack ");
        reward->set_pack_qty(day == 3 ? 2 : 1);
      }
    }
    return status;
  }

  // The model is passed as a plain object pointer and stays owned by the caller, so it has to live
  // until this returns.
  QmlSmokeResult show(const QString& name, QSize size, DailyLoginRewardSheetModel& sheet) {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("sheet"), QVariant::fromValue<QObject*>(&sheet)}};
    options.readyProperty = QStringLiteral("ready");
    // The loader stays inactive until reduced motion is on, which keeps the view from being
    // created earlier. The tests never call appear() on the model, so ready also depends on the
    // view doing so.
    return loadQmlSmokeSource(
        name,
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Menu\n"
        "Item {\n  id: root\n  property QtObject sheet\n"
        // Motion reduced first, so that the cards are drawn where they rest.
        "  readonly property bool ready: loader.item !== null && sheet.appeared\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n"
        "  Loader {\n    id: loader\n    anchors.fill: parent\n"
        "    active: Motion.reduceMotion\n"
        "    sourceComponent: DailyLoginRewardSheetView { model: root.sheet }\n  }\n}\n",
        options);
  }

  // The order matters: settings_ keeps its file in dir_, and placeholders_ and cache_ are built
  // from the members above them, so they must also be destroyed first.
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + QStringLiteral("/settings.ini")};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache cache_{bundle_, settings_, placeholders_};
  ScriptedAdsProvider ads_;
};

// The two widths, 390 and 1024, lie on either side of the 700 at which the layout class changes.
TEST_F(DailyRewardSheetSmokeTest, PhoneAndTablet) {
  const QByteArray catalogue = R"({"packs": [{"id": "gold_pack", "name": "Gold Rush"}]})";
  struct Case {
    const char* name;
    QSize size;
  };
  for (const Case& c : {Case{"daily_reward_sheet_phone", {390, 844}},
                        Case{"daily_reward_sheet_tablet", {1024, 1366}}}) {
    SCOPED_TRACE(c.name);
    // A new model for each size, so that appeared starts out false again and the second run cannot
    // pass on the first one's state.
    DailyLoginRewardSheetModel sheet(
        weekStatus(), [](bool) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
        [] {}, &ads_, "unit", [catalogue]() -> QCoro::Task<QByteArray> { co_return catalogue; });
    const QmlSmokeResult result = show(QString::fromLatin1(c.name), c.size, sheet);
    EXPECT_QML_SMOKE_OK(result);
    // The catalogue name proves that showing the view led to a lookup; without one the label would
    // be "Gold Pack x2".
    EXPECT_EQ(sheet.packRewardLabel(), "Gold Rush x2");
  }
}

TEST_F(DailyRewardSheetSmokeTest, ClaimedPastTheWeek) {
  game::GetDailyLoginStatusResponse status = weekStatus();
  status.set_day(9);
  status.set_claimable(false);
  status.set_claimed_today(true);
  status.set_ad_triple_enabled(false);
  // The catalogue callback is left empty. Day 9 has no reward in this week, so there is no pack id
  // to look up.
  DailyLoginRewardSheetModel sheet(
      status, [](bool) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }, [] {},
      &ads_, "unit", {});
  EXPECT_QML_SMOKE_OK(show(QStringLiteral("daily_reward_sheet_claimed"), {390, 844}, sheet));
}

}  // namespace
}  // namespace ostrel::testing
