/*
 * Loads the pack results screen and the single card drawing as real QML, in phone and tablet
 * sizes, and checks that each loads cleanly through the smoke helper. A test builds a model,
 * brings it to the state to be drawn, and hands it to the QML as a plain property. The fixture
 * supplies what the drawings reach through globals, the clock and the bundle icons, for as long as
 * a test runs.
 */
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "PackResultsCards.h"
#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/CardTestSupport.h"
#include "packs/results/PackResultsViewModel.h"
#include "platform/Clock.h"
#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

class PackResultsViewSmokeTest : public CardLoaderFixture {
protected:
  // The icon cache is a global pointer to a member of this fixture. The constructor body runs
  // after the members are built and the destructor body before they are destroyed, so the pointer
  // does not outlive the cache.
  PackResultsViewSmokeTest() { BundleIcons::cache() = &bundleCache_; }
  ~PackResultsViewSmokeTest() override { BundleIcons::cache() = nullptr; }

  // Cards with faces, so that the pictures show cards rather than spinners.
  static std::vector<PackCardDisplay> withFaces(std::vector<PackCardDisplay> cards) {
    for (PackCardDisplay& card : cards) card.imageData = TestImageCdn::makePicture(card.id);
    return cards;
  }

  std::unique_ptr<PackResultsViewModel> makeModel(std::vector<PackCardDisplay> cards,
                                                  bool reduced = false) {
    PackResultsViewModel::Environment environment;
    environment.images = loader_.get();
    environment.clock = &clock_;
    environment.reduceEffects = [reduced] { return reduced; };
    environment.isOlderIPad = [] { return false; };
    return std::make_unique<PackResultsViewModel>(std::move(cards), std::move(environment),
                                                  std::function<void()>{});
  }

  QmlSmokeResult show(const QString& name, QSize size, PackResultsViewModel& model) {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("results"), QVariant::fromValue<QObject*>(&model)}};
    // The size is part of the name, as in pack_results_swipe_390x844, which keeps the results of
    // the two sizes apart. The Binding follows Window.window because that is null until the item
    // is placed in a window.
    return loadQmlSmokeSource(
        name + QLatin1Char('_') + QString::number(size.width()) + QLatin1Char('x') +
            QString::number(size.height()),
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Packs\n"
        "Item {\n  id: root\n  property QtObject results\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  PackResultsScreen { anchors.fill: parent; model: root.results }\n}\n",
        options);
  }

  static std::vector<PackCardDisplay> fivePulls() {
    // The best pull, p3, is stored in the middle, so the swipe order p1, p5, p2, p4, p3 differs
    // from the stored one.
    return withFaces({itemCard("p1", 64, false, "bronze"), itemCard("p2", 71, true, "silver"),
                      itemCard("p3", 88, true, "rare_gold"), itemCard("p4", 79, false, "gold"),
                      itemCard("p5", 68, false, "gold")});
  }

  VirtualClock clock_;
  ScopedClock scoped_{clock_};
  // The order of these members matters: each one is built from those above it and is destroyed
  // before them.
  AppBundle appBundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets bundlePlaceholders_{appBundle_, settings_};
  BundleImageCache bundleCache_{appBundle_, settings_, bundlePlaceholders_};
};

TEST_F(PackResultsViewSmokeTest, SwipeGridEmptyAndReduced) {
  for (const QSize size : {QSize(390, 844), QSize(820, 1180)}) {
    SCOPED_TRACE(size.width());
    auto swipe = makeModel(fivePulls());
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("pack_results_swipe"), size, *swipe));

    auto grid = makeModel(fivePulls());
    // The grid enters on the next turn of the event loop, so the posted step has to run before the
    // screen is loaded. The reduced model below needs no such turn, as its grid is shown at once.
    grid->showAllCards();
    processPostedEvents();
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("pack_results_grid"), size, *grid));

    // 25 is the lowest count that simplifies the cells on a regular width.
    auto many = makeModel(withFaces(itemCards(25)));
    many->showAllCards();
    processPostedEvents();
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("pack_results_grid_25_simplified"), size, *many));

    auto empty = makeModel({});
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("pack_results_empty"), size, *empty));

    auto reduced = makeModel(fivePulls(), true);
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("pack_results_reduced_swipe"), size, *reduced));
    reduced->showAllCards();
    EXPECT_QML_SMOKE_OK(show(QStringLiteral("pack_results_reduced_grid"), size, *reduced));
  }
}

TEST_F(PackResultsViewSmokeTest, CardDrawings) {
  PackCardDisplay bareWithPicture = bareCard("pic", 77, true);
  bareWithPicture.imageData = TestImageCdn::makePicture(QStringLiteral("pic"));
  PackCardDisplay bareBroken = bareCard("broken", 60);
  bareBroken.imageData = QByteArray("not an image");
  // The three cards take different paths: a picture without an item, bytes that are no picture,
  // and an item without a picture. Side by side they need 3 * 120 + 2 * 10 = 380 of the 390 wide
  // window.
  auto model = makeModel({bareWithPicture, bareBroken, itemCard("face", 82, true, "toty")});
  QmlSmokeOptions options;
  options.size = QSize(390, 300);
  options.properties = {{QStringLiteral("results"), QVariant::fromValue<QObject*>(model.get())}};
  EXPECT_QML_SMOKE_OK(loadQmlSmokeSource(
      QStringLiteral("pack_open_card_drawings"),
      "import QtQuick\nimport Ostrel.Packs\n"
      "Rectangle {\n  id: root\n  color: 'black'\n  property QtObject results\n"
      "  Row {\n    spacing: 10\n    Repeater {\n      model: root.results.cards\n"
      "      delegate: PackOpenCardView {\n        required property var modelData\n"
      "        width: 120; height: 162\n        card: modelData\n        showNew: true\n"
      "      }\n    }\n  }\n}\n",
      options));
}

}  // namespace
}  // namespace ostrel::testing
