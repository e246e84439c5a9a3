/*
 * Loads the root view's QML against the fixture's view model, then checks that it loads and, in
 * the later tests, what colour chosen points of its picture have. The tests first bring the model
 * or the sale toast into a state, with server replies scripted before the launch, and then load
 * the view with the model as its "viewModel" property. A named readiness property in the QML tells
 * the loader when the picture may be taken. Cover tests wrap the view in a small QML scene with a
 * cover in a flat known colour, so that a single pixel tells whether something is drawn above the
 * cover.
 */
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
    // The cast makes the variant hold a plain QObject*, a type that a QML object property can take
    // without knowing the view model's class.
    options.properties.insert("viewModel", QVariant::fromValue(static_cast<QObject*>(&model())));
    // The screens under the splash come after its first frame.
    options.readyProperty = "settled";
    return loadQmlSmoke(name, QUrl("qrc:/qt/qml/Ostrel/App/ContentView.qml"), options);
  }

  // The root view under a full-screen cover of a feature, drawn once the cover is up.
  QmlSmokeResult showUnderACover(const QString& name) {
    QmlSmokeOptions options;
    options.properties.insert("viewModel", QVariant::fromValue(static_cast<QObject*>(&model())));
    options.readyProperty = "settled";
    // The cover becomes visible once the content is settled and ready, and the scene counts as
    // settled once the cover has also opened. Waiting for the content alone would let the picture
    // be taken before the cover is up.
    return loadQmlSmokeSource(name,
                              R"(
      import QtQuick
      import Ostrel.Ui
      import Ostrel.App
      Item {
        property alias viewModel: content.viewModel
        readonly property bool settled: content.settled && content.ready && cover.opened
        ContentView { id: content; anchors.fill: parent }
        FullScreenCover {
          id: cover
          visible: content.settled && content.ready
          backgroundColor: ")" + QByteArray(kCoverColor) +
                                  R"("
          Component.onCompleted: Motion.reduceMotion = true
        }
      })",
                              options);
  }
  // Compared exactly, so the root view must not itself draw this colour at a tested point.
  static constexpr const char* kCoverColor = "#ff00ff";

  // One sale after the baseline, so that `toasts` shows its toast; the root view reads it.
  void showSale(MarketSaleToastCenter& toasts) {
    market::MarketListing sold;
    sold.set_listing_id("sold-1");
    sold.set_card_id("id20801");
    sold.set_sold_at(5);
    sold.set_buy_now_price(1000);
    sold.set_tax_amount(50);
    sold.set_seller_net(950);
    // The empty snapshot is the baseline; the sale in the next one is then new. Its amounts agree:
    // 1000 less 50 tax leaves 950.
    toasts.handleHistorySnapshot({});
    toasts.handleHistorySnapshot({sold});
    ASSERT_TRUE(toasts.isVisible());
    // A borrowed pointer: the caller owns the centre and keeps it alive while the root view reads
    // it. Both callers run this before they first touch model().
    saleToastCenter_ = &toasts;
  }

  // The token and both replies are in place before launch(), which uses them. A failed ASSERT here
  // leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
  void signIn() {
    storeToken("tok-1");
    answerCheck(true);
    answerVerification(true);
    launch();
    ASSERT_TRUE(eventually([&] { return model().isAppReady() && model().isLoggedIn(); }));
  }
};

// Takes logical coordinates and scales them to image pixels: at a ratio of 2, the point (195, 12)
// reads pixel (390, 24). A point outside the image gives an invalid colour, which is unequal to
// kCoverColor.
QColor pixelAt(const QmlSmokeResult& result, double x, double y) {
  const qreal ratio = result.image.devicePixelRatio();
  return result.image.pixelColor(qRound(x * ratio), qRound(y * ratio));
}

// launch() is not called, so the app stays unready and the splash remains.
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
  // Waits for the scripted stats to arrive, so that the level read next is the one from the server
  // and no late reply overwrites the raised one.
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
  ASSERT_NO_FATAL_FAILURE(showSale(toasts));
  const auto result = show("content_view_sale_toast");
  EXPECT_QML_SMOKE_OK(result);
}

TEST_F(ContentViewSmokeTest, TheOfflineBannerShowsAboveAFeaturesCover) {
  // Being offline does not stop the scripted calls: the sign-in below must still complete.
  setOnline(false);
  ASSERT_NO_FATAL_FAILURE(signIn());
  const auto result = showUnderACover("content_view_offline_over_cover");
  ASSERT_QML_SMOKE_OK(result);
  // Near the top edge the cover's colour would mean that the banner lies beneath it. The second
  // point proves that a cover was drawn at all; without it, the first check would also pass with
  // no cover.
  EXPECT_NE(pixelAt(result, 195, 12), QColor(kCoverColor));
  EXPECT_EQ(pixelAt(result, 195, 600), QColor(kCoverColor)) << "the cover is up";
}

TEST_F(ContentViewSmokeTest, TheSaleToastShowsAboveAFeaturesCover) {
  MarketSaleToastCenter toasts({.clock = &clock_});
  ASSERT_NO_FATAL_FAILURE(showSale(toasts));
  ASSERT_NO_FATAL_FAILURE(signIn());
  const auto result = showUnderACover("content_view_sale_toast_over_cover");
  ASSERT_QML_SMOKE_OK(result);
  EXPECT_NE(pixelAt(result, 195, 40), QColor(kCoverColor));
  EXPECT_EQ(pixelAt(result, 195, 600), QColor(kCoverColor)) << "the cover is up";
}

// A new account's username setup rises over the sign-in's backdrop: pictured with its cover
// part way up, the window above the cover is not black.
TEST_F(ContentViewSmokeTest, TheUsernameSetupRisesOverTheSignInBackdrop) {
  // Stored before the sign-in, which must end with the username setup showing.
  settings_.setValue(QString(GameSettingsKey::needsUsernameSetup), true);
  ASSERT_NO_FATAL_FAILURE(signIn());
  ASSERT_TRUE(model().showsUsernameSetup());
  QmlSmokeOptions options;
  options.properties.insert("viewModel", QVariant::fromValue(static_cast<QObject*>(&model())));
  options.readyProperty = "ready";
  // Works in two steps, one per frame. Once the cover has opened, the first step moves it down by
  // half the height; the next frame's step sets "ready". The frame between them is drawn with the
  // cover moved, so the picture cannot show it fully open.
  const auto result = loadQmlSmokeSource("content_view_username_setup_rising", R"(
      import QtQuick
      import Ostrel.Ui
      import Ostrel.App
      Item {
        id: root
        property alias viewModel: content.viewModel
        property bool ready: false
        // The cover, among the objects of the layers that hold the backdrop.
        function cover() {
          const layers = content.backdrop ? content.backdrop.parent : null;
          if (!layers) return null;
          for (let i = 0; i < layers.data.length; ++i) {
            if (layers.data[i].objectName === "usernameSetupCover") return layers.data[i];
          }
          return null;
        }
        property int step: 0
        Component.onCompleted: Motion.reduceMotion = true
        ContentView { id: content; anchors.fill: parent }
        Connections {
          target: root.Window.window
          function onAfterAnimating() {
            const cover = root.cover();
            if (root.step === 0 && content.settled && cover && cover.opened) {
              // One frame of its rise: half way up.
              cover.dragOffset = root.height / 2;
              root.step = 1;
            } else if (root.step === 1) {
              root.ready = true;
            }
          }
        }
      })",
                                         options);
  ASSERT_QML_SMOKE_OK(result);
  // These points lie above the moved cover as long as half the scene's height is more than 380.
  for (const double y : {40.0, 200.0, 380.0}) {
    const QColor above = pixelAt(result, 195, y);
    // Sums the channels, so near-black fails too: (8, 8, 8) gives 24 and fails, (9, 8, 8) gives 25
    // and passes.
    EXPECT_GT(above.red() + above.green() + above.blue(), 24) << "black above the cover at " << y;
  }
}

}  // namespace
}  // namespace ostrel::testing
