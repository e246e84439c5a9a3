/*
 * Loads the marketplace screen, the sale banner and single listing cards as real QML and checks
 * that they come up at a narrow and a wide size. For the screen, a test first scripts the server's
 * answer, then builds a model over it, then shows the view and waits until a QML expression on
 * that model turns true. The fixture holds the server, settings and virtual clock that the model
 * points into, so they must outlive it. The banner and card tests need neither model nor server:
 * they pass ready-made texts straight to the component and, for the cards, measure the laid-out
 * items.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <memory>

#include "market/MarketListingFixtures.h"
#include "market/MarketplaceViewModel.h"
#include "market/ScriptedMarketServer.h"
#include "net/GRPCLoginService.h"
#include "net/MarketClientKeys.h"
#include "net/SignedInAccount.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Settings.h"
#include "players/PlayersFullPayload.h"
#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"
#include "testing/standalone/GameWorld.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The two widths fall on either side of the 700 that sized() tests. A further size needs its own
// suffix there, or its name would clash with one of these.
const QSize kSizes[] = {{390, 844}, {1024, 768}};

// The suffix comes from the width alone: 390 is not above 700, so "marketplace_list" becomes
// "marketplace_list_390x844".
QString sized(const char* name, QSize size) {
  return QString::fromLatin1(name) + (size.width() > 700 ? "_1024x768" : "_390x844");
}

// The marketplace screen over its real model and a scripted marketplace server, with the
// sample player list for the cards' names and colours.
class MarketplaceViewSmokeTest : public ::testing::Test {
protected:
  // The default locale belongs to the whole process, so the destructor sets it back to C for the
  // tests that run after this one.
  MarketplaceViewSmokeTest() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    players_ = decodePlayersFullPayload(GameWorld::builtInPlayersDocument()).players;
  }
  // The model goes first, while the server, settings and clock it points to are still alive.
  // Events posted by then are run before those members are destroyed.
  ~MarketplaceViewSmokeTest() override {
    model_.reset();
    processPostedEvents();
    QLocale::setDefault(QLocale::c());
  }

  // Wraps around the player list, so a long run of listings still gets known cards: with 50
  // players, index 69 would give player 19. The list must not be empty, since the remainder is
  // taken by its size.
  std::string card(std::size_t index) const { return players_[index % players_.size()].id; }

  // Builds count listings plus one for an unknown card, so listings(6) holds seven and
  // listings(70) holds 71. Zero is the exception: it adds nothing at all, which is what the empty
  // screen needs. Prices rise by 450, so listing-2 costs 800 + 900 = 1700, while each listing is a
  // minute older than the one before it and ends later.
  market::ListMarketListingsResponse listings(int count) const {
    market::ListMarketListingsResponse reply;
    // Times are taken from the virtual clock that the model also gets, so the time left does not
    // depend on when the test runs.
    const std::int64_t now = clock_.now().toMSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
      *reply.add_listings() = makeListing({.id = "listing-" + std::to_string(i),
                                           .cardId = card(static_cast<std::size_t>(i)),
                                           .price = 800 + 450 * i,
                                           .createdAt = now - i * 60'000,
                                           .expiresAt = now + 3'600'000 + i * 725'000,
                                           .seller = i % 2 ? "striker9" : "bob@example.com"});
    }
    // One card the player list does not know.
    if (count > 0)
      *reply.add_listings() = makeListing({.id = "unknown",
                                           .cardId = "id99999",
                                           .price = 15000,
                                           .expiresAt = now + 45'000,
                                           .seller = ""});
    return reply;
  }

  // Replaces the current model and returns a pointer that model_ still owns, so it dangles after
  // the next makeModel() or a reset. Script the server's reply before calling this.
  MarketplaceViewModel* makeModel() {
    // The screen is a signed-in player's.
    SignedInAccount::signIn(settings_, QStringLiteral("ana@example.com"));
    MarketplaceViewModel::Environment environment;
    environment.market = &market_.client();
    environment.settings = &settings_;
    environment.clock = &clock_;
    // The lambda keeps its own copy of the list, so a lookup does not reach back into the fixture.
    PlayerList players = players_;
    environment.cachedPlayerLookup = [players]() -> QCoro::Task<PlayerLookup> {
      co_return buildPlayerLookup(players);
    };
    // The player owns two copies of card(0), the card of listing-0, so the list shows an owned
    // card among the others.
    environment.getOwnedCards = [this]() -> QCoro::Task<std::vector<CardCount>> {
      co_return std::vector<CardCount>{{QString::fromStdString(card(0)), 2}};
    };
    // The co_return after the throw is never reached, but it makes the lambda a coroutine. Without
    // it the error would leave the call itself instead of arriving through the task.
    environment.loadPlayerFace = [](QString, QStringList) -> QCoro::Task<QByteArray> {
      throw AppError(QStringLiteral("Images"), 0, QStringLiteral("Player faces hidden"));
      co_return {};
    };
    model_ = std::make_unique<MarketplaceViewModel>(std::move(environment),
                                                    MarketplaceViewModel::Callbacks{});
    return model_.get();
  }

  // Shows the screen once and checks it (the check macro names its argument twice).
  void expectShown(const QString& name, QSize size, const char* ready, const char* then = "") {
    const QmlSmokeResult result = show(name, size, ready, then);
    EXPECT_QML_SMOKE_OK(result);
  }

  // Wraps the view in a small QML root. `ready` is a QML expression and `then` a statement, both
  // able to use `model`. With `ready` as "model.hasError" the root's property reads "started &&
  // (model.hasError)"; the brackets keep an expression with || in one piece. `then` runs before
  // `started` is set, so a condition that was already true cannot count before the statement has
  // taken effect. The current model_ is shown, so it must exist.
  QmlSmokeResult show(const QString& name, QSize size, const char* ready, const char* then = "") {
    QmlSmokeOptions options;
    options.size = size;
    // The pointer is stored as a plain QObject*, matching the QtObject type of the root's
    // property.
    options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model_.get())}};
    options.readyProperty = QStringLiteral("ready");
    const QByteArray source = QByteArray(
                                  "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Market\n"
                                  "Item {\n  id: root\n  property QtObject model\n"
                                  "  property bool started: false\n"
                                  "  property bool ready: started && (") +
                              ready +
                              ")\n"
                              "  Binding { target: WindowMetrics; property: 'window'; value: "
                              "Window.window }\n"
                              "  Component.onCompleted: { Motion.reduceMotion = true; " +
                              then +
                              "; started = true }\n"
                              "  MarketplaceView { anchors.fill: parent; model: root.model }\n"
                              "}\n";
    return loadQmlSmokeSource(name, source, options);
  }

  ConsoleCapture console_;
  VirtualClock clock_;
  // Declared before settings_, whose file path is built from it, and so removed after it.
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + "/settings.ini"};
  ScriptedMarketServer market_{MarketMethod::subscribeMarketListings};
  PlayerList players_;
  // Declared last, after the members its environment points to, so it would be destroyed before
  // them even without the reset in the destructor.
  std::unique_ptr<MarketplaceViewModel> model_;
};

TEST_F(MarketplaceViewSmokeTest, LoadingListPagesEmptyAndError) {
  for (const QSize size : kSizes) {
    SCOPED_TRACE(size.width());
    // The held call gets no answer, which keeps the screen in its loading state for as long as the
    // check needs.
    market_.hold(MarketMethod::listMarketListings);
    makeModel();
    expectShown(sized("marketplace_loading", size), size, "model.bodyState === 'loading'");
    // The model is gone before the held call is answered, so the late reply has no screen to
    // change.
    model_.reset();
    market_.server().releaseHeld(ScriptedGrpcServer::Reply::ok(listings(0).SerializeAsString()));

    // Six listings and the unknown card make the 7 results expected below.
    market_.reply(MarketMethod::listMarketListings, listings(6));
    makeModel();
    expectShown(sized("marketplace_list", size), size,
                "model.bodyState === 'list' && model.resultsText === '7 results'");

    // 71 listings are enough to bring up the page row. The sort is set from QML, so the property's
    // write path is covered too.
    market_.reply(MarketMethod::listMarketListings, listings(70));
    makeModel();
    expectShown(sized("marketplace_pages_sorted", size), size,
                "model.showsPageRow && model.selectedSort === 'priceHighToLow'",
                "model.selectedSort = 'priceHighToLow'");
    // Goes on with the same model and its 71 listings. A search that matches nothing leaves the
    // body in 'list'; 'empty' is for a market without listings, as checked next.
    expectShown(sized("marketplace_no_matches", size), size,
                "model.bodyState === 'list' && !model.hasMatches", "model.searchText = 'zzzz'");

    market_.reply(MarketMethod::listMarketListings, listings(0));
    makeModel();
    expectShown(sized("marketplace_empty", size), size, "model.bodyState === 'empty'");

    market_.fail(MarketMethod::listMarketListings, grpc::StatusCode::UNAVAILABLE,
                 "UNAVAILABLE: Marketplace is resting");
    makeModel();
    expectShown(sized("marketplace_error_alert", size), size, "model.hasError");
    model_.reset();
  }
}

// The purchase is made on the model before the view exists, so the screen must come up with the
// overlay already open. The scripted list does not lose the bought listing, which is why the body
// is still 'list' behind it.
TEST_F(MarketplaceViewSmokeTest, PurchaseOverlay) {
  market::BuyListingResponse ok;
  ok.set_ok(true);
  market_.reply(MarketMethod::buyListing, ok);
  for (const QSize size : kSizes) {
    SCOPED_TRACE(size.width());
    market_.reply(MarketMethod::listMarketListings, listings(3));
    MarketplaceViewModel* model = makeModel();
    // The listings are loaded first, so that listing-1, at 800 + 450 = 1250, is on the model when
    // it is bought.
    ASSERT_TRUE(awaitTask(model->loadListings(true)).succeeded());
    ASSERT_TRUE(awaitTask(model->buy(QStringLiteral("listing-1"))).succeeded());
    ASSERT_TRUE(model->isPurchasedOverlayShown());
    expectShown(sized("marketplace_purchase_overlay", size), size,
                "model.isPurchasedOverlayShown && model.bodyState === 'list'");
    model_.reset();
  }
}

TEST(MarketSaleToastViewSmokeTest, BannerWithOneAndWithManySales) {
  // `payload` is QML source, not data: it is pasted after "payload: ". The round brackets make the
  // braces an object; without them QML would read a block of statements.
  struct Case {
    const char* name;
    const char* payload;
  };
  // The second case brings together a name too long for its line, a name with markup in it, an id
  // in place of a name and amounts of zero.
  const Case cases[] = {
      {"sale_toast_one",
       "({id: 't1', title: 'Player Sold', totalNetText: '950', items: "
       "[{listingID: 'a', playerName: 'Mar Tesso', netText: 'Net 950', "
       "taxText: 'Tax 50'}]})"},
      {"sale_toast_many",
       "({id: 't2', title: '5 Players Sold', totalNetText: '1,234,567', items: ["
       "{listingID: 'a', playerName: 'A player whose name is far too long to fit on one line "
       "of the banner', netText: 'Net 1,200,000', taxText: 'Tax 63,158'},"
       "{listingID: 'b', playerName: '<b>Not bold</b>', netText: 'Net 950', taxText: 'Tax 50'},"
       "{listingID: 'c', playerName: 'id20801', netText: 'Net 0', taxText: 'Tax 0'}]})"},
  };
  for (const QSize size : kSizes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      QmlSmokeOptions options;
      options.size = size;
      const QByteArray source =
          QByteArray(
              "import QtQuick\nimport Ostrel.Market\nRectangle {\n  color: '#203040'\n"
              "  MarketSaleToastView {\n    anchors.horizontalCenter: parent.horizontalCenter\n"
              "    y: 60\n    payload: ") +
          c.payload + "\n  }\n}\n";
      const QmlSmokeResult result = loadQmlSmokeSource(sized(c.name, size), source, options);
      EXPECT_QML_SMOKE_OK(result);
    }
  }
}

// Another player's name and a server's time left, however long, are elided inside the card and
// leave the Buy button its place.
TEST(MarketplaceListingCardTest, OverlongServerTextsStayInsideTheCard) {
  QQuickWindow window;  // outlives the screen: its nodes leave the renderer first
  // Declared before the card's root object, so the engine is still there when that object is
  // destroyed.
  QQmlEngine engine;
  const QVariantMap listing{{"listingID", "a"},
                            {"title", "Mar Tesso"},
                            {"priceText", "2,147,483,647"},
                            {"colorLabel", "Gold"},
                            {"isSbc", false},
                            {"sellerName", QString(5000, QLatin1Char('x'))},
                            {"timeLeftText", "2562047305867h 12m 4s and more text after it"},
                            {"ownedText", "Owned"},
                            {"isOwned", true},
                            {"isBusy", false},
                            {"canBuy", true},
                            {"imageData", QString()}};
  const std::unique_ptr<QObject> root = createInlineQml(
      engine, "import QtQuick\nimport Ostrel.Market\nMarketplaceListingCard { width: 358 }\n",
      QUrl(QStringLiteral("card.qml")), {{"listing", listing}});
  auto* card = qobject_cast<QQuickItem*>(root.get());
  ASSERT_NE(card, nullptr);
  // The card has to be in a window and laid out before it is measured; until then its items'
  // positions and widths may not be final.
  ASSERT_TRUE(showInWindow(window, *card, {390, 300}));
  ASSERT_TRUE(waitUntilLaidOut(&window));
  // Gives an item's box in the card's coordinates. A missing item yields an empty rectangle, which
  // would pass the bounds checks below, so the expectation inside is what reports it.
  const auto rectOf = [card](const char* name) {
    auto* item = card->findChild<QQuickItem*>(QString::fromLatin1(name));
    EXPECT_NE(item, nullptr) << name;
    return item ? item->mapRectToItem(card, QRectF(0, 0, item->width(), item->height())) : QRectF();
  };
  for (const char* name : {"listingSeller", "listingTimeLeft", "listingTitle", "listingPrice"}) {
    SCOPED_TRACE(name);
    const QRectF rect = rectOf(name);
    EXPECT_GE(rect.left(), 0);
    EXPECT_LE(rect.right(), card->width());
  }
  // The time left must also end where the button begins, since staying inside the card would still
  // let it run underneath.
  EXPECT_LE(rectOf("listingTimeLeft").right(), rectOf("buyNowButton").left());
}

// The player's own listing draws no Buy Now; another seller's does.
TEST(MarketplaceListingCardTest, AnOwnListingDrawsNoBuyNow) {
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own);
    QQmlEngine engine;
    // canBuy and isOwnListing change together here, as opposites, so the two flags are not tested
    // apart.
    const QVariantMap listing{
        {"listingID", "a"},        {"title", "Mar Tesso"}, {"priceText", "900"},
        {"colorLabel", "Gold"},    {"isSbc", false},       {"sellerName", "Manager"},
        {"timeLeftText", "1h 0m"}, {"ownedText", "Owned"}, {"isOwned", true},
        {"isBusy", false},         {"canBuy", !own},       {"isOwnListing", own},
        {"imageData", QString()}};
    const std::unique_ptr<QObject> root = createInlineQml(
        engine, "import QtQuick\nimport Ostrel.Market\nMarketplaceListingCard { width: 358 }\n",
        QUrl(QStringLiteral("card.qml")), {{"listing", listing}});
    auto* card = qobject_cast<QQuickItem*>(root.get());
    ASSERT_NE(card, nullptr);
    auto* buy = card->findChild<QQuickItem*>(QStringLiteral("buyNowButton"));
    // The button item exists in both cases and just its visibility differs, so a missing item is a
    // failure even for the player's own listing.
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->isVisible(), !own);
  }
}

}  // namespace
}  // namespace ostrel::testing
