/*
 * Draws the seller's screen and the duplicate picker in real QML against local servers, at phone
 * and tablet sizes. The fixture first brings the market into a known state through the clients,
 * then builds one view model that the tests move from tab to tab. Small QML wrappers hold the view
 * under test and report through a ready property when it may be judged. A second test puts the
 * picker in a window of its own and measures its grid. The view model has to be left and deleted
 * before the servers go away.
 */
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>

#include "MarketWorldFixture.h"
#include "market/DuplicateCardsFullViewModel.h"
#include "market/MyListingsViewModel.h"
#include "players/PlayerLookup.h"
#include "support/InlineQml.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// The first size gives three picker columns and the second four.
const QSize kPhone{390, 844};
const QSize kTablet{1024, 768};

PlayerRecord card(const std::string& id, const std::string& name, std::int64_t rating,
                  const std::string& color) {
  PlayerRecord record;
  record.id = id;
  record.name = name;
  record.rating = rating;
  record.color = color;
  record.position = "ST";
  return record;
}

// The seller's screen over the local servers, with a listing on sale, one sold and one
// cancelled, drawn on each tab and with the picker open, at the phone and a tablet size.
class MyListingsSmokeTest : public MarketWorldFixture {
protected:
  // The order of these calls fixes what is drawn: 100002 stays on sale, 100001 is bought by the
  // other account and 100003 is cancelled. That leaves one active listing, which the "1/10" in
  // showScreen waits for, so another listing here would need that text changed.
  MyListingsSmokeTest() {
    MarketPlayer& bob = player(QStringLiteral("bob@example.com"));
    MarketPlayer& ana = player(QStringLiteral("ana@example.com"));
    valueOf(ana.marketClient->createListing(QStringLiteral("100002"), 700, 3600));
    const auto sold = valueOf(ana.marketClient->createListing(QStringLiteral("100001"), 800, 3600));
    valueOf(bob.marketClient->buyListing(QString::fromStdString(sold.listing_id())));
    const auto canceled =
        valueOf(ana.marketClient->createListing(QStringLiteral("100003"), 900, 3600));
    valueOf(ana.marketClient->cancelListing(QString::fromStdString(canceled.listing_id())));

    MyListingsServices services;
    services.market = ana.marketClient.get();
    // The capture refers to the player object the fixture holds, not to the local name, so it can
    // be called after the constructor has returned.
    services.getOwnedCards = [&ana] { return ana.gameClient->getOwnedCards(); };
    services.playerLookup = []() -> QCoro::Task<PlayerLookup> {
      co_return buildPlayerLookup(PlayerList({card("100001", "Tomas Verlaan", 86, "gold"),
                                              card("100002", "Iker Salvat", 81, "rare_gold"),
                                              card("100003", "Ruben Ostergaard", 72, "silver")}));
    };
    services.clock = &clock_;
    services.settings = &ana.settings;
    vm_ = std::make_unique<MyListingsViewModel>(std::move(services),
                                                MyListingsViewModel::Callbacks{});
  }

  ~MyListingsSmokeTest() override {
    // Leaving the screen comes first and posted events run next, so that work ending because of it
    // finishes while the view model exists. The second round handles what the deletion itself
    // posted.
    vm_->disappear();
    processPostedEvents();
    vm_.reset();
    processPostedEvents();
  }

  // Wraps body in a root item and writes ready into it as a QML binding, so both must be valid QML
  // and may refer to model. Reduced motion is switched on when the item completes, to keep
  // animations out of the drawing, and WindowMetrics is tied to the window that holds the item.
  QmlSmokeResult show(const QString& name, QObject* model, QSize size, const QByteArray& body,
                      const QByteArray& ready) {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}};
    options.readyProperty = QStringLiteral("ready");
    const QByteArray source =
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Market\n"
        "Item {\n  id: root\n  property QtObject model\n  property bool ready: " +
        ready +
        "\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n" +
        body + "\n}\n";
    return loadQmlSmokeSource(name, source, options);
  }

  QmlSmokeResult showScreen(const QString& name, QSize size) {
    // Loading flags alone could be false before a load has begun. The badge text closes that gap,
    // as it needs both the market's limit of 10 and the one active listing.
    return show(name, vm_.get(), size,
                "  MyListingsView { anchors.fill: parent; model: root.model }",
                "!!model && !model.isLoading && !model.isLoadingDuplicates && "
                "model.headerBadge === '1/10'");
  }

  std::unique_ptr<MyListingsViewModel> vm_;
};

TEST_F(MyListingsSmokeTest, EachTabAndThePicker) {
  // One view model serves both sizes, so each pass has to undo what it opened: the screen is left
  // after each drawing, the chosen card is cleared and the picker is closed.
  for (const QSize size : {kPhone, kTablet}) {
    const QString suffix = size == kPhone ? "_phone" : "_tablet";
    vm_->setSelectedTabIndex(static_cast<int>(ListingsTab::current));
    EXPECT_QML_SMOKE_OK(showScreen("my_listings_current" + suffix, size));
    vm_->disappear();
    vm_->setSelectedTabIndex(static_cast<int>(ListingsTab::sold));
    EXPECT_QML_SMOKE_OK(showScreen("my_listings_sold" + suffix, size));
    vm_->disappear();
    vm_->setSelectedTabIndex(static_cast<int>(ListingsTab::create));
    EXPECT_QML_SMOKE_OK(showScreen("my_listings_create" + suffix, size));
    vm_->disappear();

    // A picked duplicate with its quote.
    awaitTask(vm_->loadDuplicates());
    // The quote is run to its end before the view is drawn, so the drawing starts with the result
    // in place.
    vm_->selectDuplicate(QStringLiteral("100003"));
    vm_->setBuyNowInput(QStringLiteral("900"));
    awaitTask(vm_->runQuote());
    EXPECT_QML_SMOKE_OK(show("my_listings_create_quote" + suffix, vm_.get(), size,
                             "  MyListingsView { anchors.fill: parent; model: root.model }",
                             "!!model && !model.isLoadingDuplicates && !model.isQuoting"));
    vm_->disappear();
    vm_->clearSelectedCard();

    awaitTask(vm_->loadDuplicates());
    vm_->showAllDuplicates();
    QObject* picker = vm_->duplicatePickerViewModel();
    // An assertion, because the wrapper would otherwise draw a picker without a model.
    ASSERT_NE(picker, nullptr);
    EXPECT_QML_SMOKE_OK(show("my_listings_picker" + suffix, picker, size,
                             "  DuplicateCardsFullView { anchors.fill: parent; model: root.model }",
                             "true"));
    vm_->closeDuplicatePicker();
    processPostedEvents();
  }
}

// Compares the width the view model works out with what the grid really lays out, so a change to
// margins or spacing in one place and not the other fails here.
TEST_F(MyListingsSmokeTest, ThePickerGridHoldsThreeColumnsOnAPhoneAndFourOnATablet) {
  awaitTask(vm_->loadDuplicates());
  vm_->showAllDuplicates();
  QObject* picker = vm_->duplicatePickerViewModel();
  ASSERT_NE(picker, nullptr);
  const struct {
    QSize size;
    int columns;
  } cases[] = {{kPhone, 3}, {{375, 812}, 3}, {kTablet, 4}, {{820, 1180}, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size.width());
    QQuickWindow window;  // outlives the screen: its nodes leave the renderer first
    QQmlEngine engine;
    const std::unique_ptr<QObject> root = createInlineQml(
        engine,
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Market\n"
        "DuplicateCardsFullView {\n"
        "  id: view\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: view.Window.window }\n"
        "}\n",
        QUrl(QStringLiteral("picker.qml")),
        {{QStringLiteral("model"), QVariant::fromValue(picker)}});
    // The root object owns the view and this is a plain pointer to it, valid until the end of the
    // pass.
    auto* view = qobject_cast<QQuickItem*>(root.get());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(showInWindow(window, *view, c.size));
    // Grid positions and widths mean nothing until the window has done its layout, so this has to
    // come before they are read.
    ASSERT_TRUE(waitUntilLaidOut(&window));
    auto* grid = view->findChild<QQuickItem*>(QStringLiteral("pickerGrid"));
    ASSERT_NE(grid, nullptr);
    const double cellWidth = grid->property("cellWidth").toDouble();
    const double tileWidth = view->property("itemWidth").toDouble();
    ASSERT_GT(cellWidth, 0);
    // The number of whole cells that fit is the number of columns. At 375 wide a tile is about
    // 107.7 and a cell about 117.7.
    EXPECT_EQ(static_cast<int>(std::floor(grid->width() / cellWidth)), c.columns);
    EXPECT_NEAR(tileWidth, (c.size.width() - 32.0 - 10.0 * (c.columns - 1)) / c.columns, 1e-6);
    EXPECT_NEAR(cellWidth - tileWidth, 10.0, 1e-6) << "10 points between tiles";
    // A cell includes the gap to its right, so the last gap is taken off. At 375 wide, with the
    // grid starting at 16, three cells take 353, and 16 + 353 - 10 is 359, which is 375 less the
    // right margin.
    EXPECT_NEAR(grid->x() + c.columns * cellWidth - 10.0, c.size.width() - 16.0, 1e-6)
        << "the last column ends at the right margin";
  }
  vm_->closeDuplicatePicker();
  processPostedEvents();
}

}  // namespace
}  // namespace ostrel::testing
