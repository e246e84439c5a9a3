#include <gtest/gtest.h>

#include "RootViewFixture.h"
#include "market/MarketSaleToastCenter.h"
#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

class ContentViewSmokeTest : public RootViewFixture {
protected:
  QmlSmokeResult show(const QString& name) {
    QmlSmokeOptions options;
    options.properties.insert("viewModel", QVariant::fromValue(static_cast<QObject*>(&model())));
    // The screens under the splash come after its first frame.
    options.readyProperty = "settled";
    return loadQmlSmoke(name, QUrl("qrc:/qt/qml/Ostrel/App/ContentView.qml"), options);
  }
};

TEST_F(ContentViewSmokeTest, SplashWhileTheLaunchRuns) {
  const auto result = show("content_view_splash");
  ASSERT_QML_SMOKE_OK(result);
  EXPECT_FALSE(model().isAppReady());
}

TEST_F(ContentViewSmokeTest, SignedInWithOverlaysOffline) {
  storeToken("tok-1");
  answerCheck(true);
  answerVerification(true);
  game::GetUserStatsResponse stats;
  stats.set_coins(1250);
  stats.set_xp(900);
  replyTo("GetUserStats", stats);
  launch();
  ASSERT_TRUE(eventually([&] { return model().coins() == 1250; }));
  UserProgressStats higher = model().progressStats();
  higher.level += 1;
  model().applyUserStats(higher, true);
  ASSERT_EQ(model().levelUpToastText(), "Level " + QString::number(higher.level) + " reached");
  model().setPreparingPostLoginUI(true);
  setOnline(false);
  const auto result = show("content_view_signed_in");
  EXPECT_QML_SMOKE_OK(result);
}

TEST_F(ContentViewSmokeTest, SaleToastBannerOverTheScreens) {
  MarketSaleToastCenter toasts({.clock = &clock_});
  market::MarketListing sold;
  sold.set_listing_id("sold-1");
  sold.set_card_id("id20801");
  sold.set_sold_at(5);
  sold.set_buy_now_price(1000);
  sold.set_tax_amount(50);
  sold.set_seller_net(950);
  toasts.handleHistorySnapshot({});  // the baseline
  toasts.handleHistorySnapshot({sold});
  ASSERT_TRUE(toasts.isVisible());
  saleToastCenter_ = &toasts;
  const auto result = show("content_view_sale_toast");
  EXPECT_QML_SMOKE_OK(result);
}

}  // namespace
}  // namespace ostrel::testing
