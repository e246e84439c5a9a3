/*
 * Tests the seller's view model against a local market server, with a test clock in place of real
 * time. The fixture builds screens with shared services and records the refreshes they ask for;
 * tests then act through a screen or directly through a client, and wait until the feed or a
 * reload has brought the change. Some tests replace one server method or one service with a
 * script, to hold an answer back, end a stream or delay a load. Time moves only when a test
 * advances the clock, so texts and retry waits can be compared exactly. Screens must be left and
 * deleted before the fixture's servers and clients go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>

#include <QFile>
#include <QSignalSpy>
#include <chrono>

#include "MarketListingFixtures.h"
#include "MarketWorldFixture.h"
#include "market/DuplicateCardsFullViewModel.h"
#include "market/MarketKeys.h"
#include "market/MarketRules.h"
#include "market/MarketplaceViewModel.h"
#include "market/MyListingsViewModel.h"
#include "market/SoldListingsHistory.h"
#include "net/CallDeadline.h"
#include "net/SignedInAccount.h"
#include "players/OnceOnlyRequests.h"
#include "players/PlayerLookup.h"
#include "ui/NumberFormats.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

const QString kAna = QStringLiteral("ana@example.com");
const QString kBob = QStringLiteral("bob@example.com");

PlayerRecord servedRecord(const std::string& id, const std::string& name, std::int64_t rating) {
  PlayerRecord record;
  record.id = id;
  record.name = name;
  record.rating = rating;
  return record;
}

// The served list's three cards, as the player database would give them.
PlayerLookup servedLookup() {
  return buildPlayerLookup(PlayerList({servedRecord("100001", "Tomas Verlaan", 86),
                                       servedRecord("100002", "Iker Salvat", 81),
                                       servedRecord("100003", "Ruben Ostergaard", 72)}));
}

// Keeps the screens of one test together with the state they share, so that a screen can be closed
// and a second one opened for the same account.
class MyListingsViewModelTest : public MarketWorldFixture {
protected:
  // The services point to the player's clients and settings and to this fixture's clock and
  // request record, and own none of them. They must not outlive the fixture.
  MyListingsServices services(MarketPlayer& who) {
    MyListingsServices services;
    services.market = who.marketClient.get();
    services.getOwnedCards = [&who] { return who.gameClient->getOwnedCards(); };
    services.playerLookup = []() -> QCoro::Task<PlayerLookup> { co_return servedLookup(); };
    // The bytes spell out the name asked for, so a test can tell from the data which face was
    // loaded.
    services.loadPlayerFace = [](QString name, QStringList) -> QCoro::Task<QByteArray> {
      co_return ("face:" + name).toUtf8();
    };
    services.clock = &clock_;
    services.settings = &who.settings;
    services.onceOnly = &onceOnly_;
    return services;
  }

  ~MyListingsViewModelTest() override {
    // The screens' feeds end before the clients and servers go.
    for (const auto& shown : screens_) shown->disappear();
    processPostedEvents();
    // The screens are deleted here and not left to member destruction, while the clock, the
    // clients and onceOnly_ that they point to still exist.
    screens_.clear();
    processPostedEvents();
  }

  // The screen is owned by screens_ and the caller gets a plain pointer, which is valid until its
  // entry is removed. The callbacks capture the fixture and not the screen, so they may run after
  // the screen has been deleted.
  MyListingsViewModel* screen(MarketPlayer& who) {
    MyListingsViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { ++closes_; };
    callbacks.onCollectionNeedsRefresh = [this] { refreshes_.push_back("collection"); };
    callbacks.onStatsNeedsRefresh = [this] { refreshes_.push_back("stats"); };
    screens_.push_back(std::make_unique<MyListingsViewModel>(services(who), std::move(callbacks)));
    return screens_.back().get();
  }

  // Appears and waits for the first load, the configuration, the duplicates and the history.
  MyListingsViewModel* shownScreen(MarketPlayer& who) {
    auto* vm = screen(who);
    vm->appear();
    // The limit starts at 30, so 10 proves that the configuration has arrived. The subscription
    // must have reached the server too, or a sale made right after this could come before the feed
    // that should report it. A timeout is recorded as a failure, but the screen is still returned.
    EXPECT_TRUE(eventually([&] {
      return !vm->isLoading() && vm->limits().maxActiveListings == 10 &&
             !vm->isLoadingDuplicates() && vm->isFeedRunning() &&
             marketServer_->received("/market.MarketplaceService/SubscribeMyListings").size() > 0;
    }));
    return vm;
  }

  // Counts the calls received since the server started, not since the last check. Tests therefore
  // take a number first and compare with it afterwards.
  std::size_t calls(const char* method) const {
    return marketServer_->received(std::string("/market.MarketplaceService/") + method).size();
  }

  // Goes straight to the client, so no screen takes part and nothing is added to refreshes_.
  std::string listForAna(MarketPlayer& ana, const QString& cardId, int price) {
    const market::MarketListing listing =
        valueOf(ana.marketClient->createListing(cardId, price, 3600));
    return listing.listing_id();
  }

  int closes_ = 0;
  // Holds the refresh requests in the order they came, so a test can check the order and that none
  // came twice.
  std::vector<std::string> refreshes_;
  // Shared by all screens made with services(), which lets a later screen know of a request that
  // an earlier one sent.
  OnceOnlyRequests onceOnly_;
  std::vector<std::unique_ptr<MyListingsViewModel>> screens_;
};

TEST_F(MyListingsViewModelTest, OpensWithTheMarketsRulesAndTheUsersListings) {
  MarketPlayer& ana = player(kAna);
  listForAna(ana, "100002", 700);
  auto vm = screen(ana);
  // Nothing has been loaded yet, so the limit of 30 and the three durations are the view model's
  // own starting values.
  EXPECT_EQ(vm->headerBadge(), "0/30") << "before any reply";
  EXPECT_EQ(vm->limits().allowedDurations, (std::vector<int>{900, 3600, 14400}));
  QSignalSpy listings(vm, &MyListingsViewModel::listingsChanged);
  vm->appear();
  // Listings and configuration come from separate replies, so each gets its own wait.
  ASSERT_TRUE(eventually([&] { return vm->activeListings().size() == 1 && !vm->isLoading(); }));
  ASSERT_TRUE(eventually([&] { return vm->limits().maxActiveListings == 10; }));
  EXPECT_GT(listings.count(), 0);
  EXPECT_EQ(vm->headerBadge(), "1/10");
  EXPECT_EQ(vm->limits().allowedDurations, (std::vector<int>{3600, 21600, 86400}));
  // 3600 is also among the served durations, so the selection survives the change.
  EXPECT_EQ(vm->selectedDuration(), 3600);
  EXPECT_FALSE(vm->showsSpinner());

  const QVariantList rows = vm->activeRows();
  ASSERT_EQ(rows.size(), 1);
  const QVariantMap row = rows[0].toMap();
  EXPECT_EQ(row["name"], "Iker Salvat");
  EXPECT_EQ(row["price"], formatGroupedInteger(700));
  EXPECT_EQ(row["status"], "ACTIVE");
  // The clock has not moved since the listing was made, so the full 3600 seconds are left.
  EXPECT_EQ(row["expires"], "Expires 1h 0m");
  // Faces are loaded after the rows, which can be shown without them.
  ASSERT_TRUE(eventually([&] { return vm->playerImagesByCardKey().contains("100002"); }));

  vm->close();
  EXPECT_EQ(closes_, 1);
}

TEST_F(MyListingsViewModelTest, AShownTimeLeftIsTheTimeLeftNowWithoutAReload) {
  MarketPlayer& ana = player(kAna);
  listForAna(ana, "100002", 700);
  auto vm = shownScreen(ana);
  ASSERT_TRUE(eventually([&] { return vm->activeListings().size() == 1; }));
  // Read through the property system, as the QML does, so the getter behind the property is what
  // gets tested.
  const auto expires = [&] {
    return vm->property("activeRows").toList().value(0).toMap().value("expires").toString();
  };
  EXPECT_EQ(expires(), "Expires 1h 0m");
  const std::size_t loads = calls("ListMyListings");
  QSignalSpy rows(vm, &MyListingsViewModel::activeRowsChanged);
  struct Step {
    std::chrono::seconds advance;
    const char* text;
  };
  // The steps add up: 3600 seconds less 1 is 59m 59s, less 1 more is 59m 58s, and less 120 more is
  // 3478 seconds, or 57m 58s.
  const Step steps[] = {
      {1s, "Expires 59m 59s"}, {1s, "Expires 59m 58s"}, {2min, "Expires 57m 58s"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    const qsizetype before = rows.count();
    clock_.advance(step.advance);
    processPostedEvents();
    // The text alone is not enough, because QML reads the rows again only when this signal is
    // sent.
    EXPECT_GT(rows.count(), before);
    EXPECT_EQ(expires(), step.text);
  }
  EXPECT_EQ(calls("ListMyListings"), loads) << "no reload";

  // Off screen, nothing follows the clock.
  vm->disappear();
  const qsizetype before = rows.count();
  clock_.advance(1min);
  processPostedEvents();
  EXPECT_EQ(rows.count(), before);
}

TEST_F(MyListingsViewModelTest, TheCreateFormQuotesFirstAndListsOnlyAnAcceptedQuote) {
  MarketPlayer& ana = player(kAna);
  auto vm = shownScreen(ana);
  QSignalSpy form(vm, &MyListingsViewModel::formChanged);

  struct QuoteCase {
    const char* what;
    QString cardId;
    QString price;
    bool requestSent;
    QString title;
    QString info;
    QString alert;
  };
  // An empty card id is stopped on the screen with an alert. A missing or unreadable price counts
  // as 0 and is still sent, so the server refuses it and the failure shows in the quote and not as
  // an alert. The rows run in order on one screen, and the last must stay last: the checks after
  // the loop read its quote, and the first submit uses the card and price it left in the form.
  const QuoteCase quotes[] = {
      {"a card id of spaces", "   ", "800", false, {}, {}, "Card ID is required"},
      {"no price: refused as any price out of bounds",
       " 100001 ",
       "",
       true,
       "Quote failed",
       {},
       {}},
      {"letters as the price: none", "100001", "abc", true, "Quote failed", {}, {}},
      {"a price within the bounds",
       "100001",
       "800",
       true,
       "Quote ready",
       "Quote checked against live market price.",
       {}},
      {"a card Ana has no copy of",
       "100099",
       "800",
       true,
       "Quote failed",
       "Quote checked against live market price.",
       {}},
  };
  for (const QuoteCase& c : quotes) {
    SCOPED_TRACE(c.what);
    // Clears the alert of the row before, so that an alert seen below belongs to this row.
    vm->dismissError();
    const std::size_t before = calls("GetSellQuote");
    vm->setCardIDInput(c.cardId);
    vm->setBuyNowInput(c.price);
    awaitTask(vm->runQuote());
    // The difference shows whether this row sent a request, whatever earlier rows did.
    EXPECT_EQ(calls("GetSellQuote") - before, c.requestSent ? 1u : 0u);
    EXPECT_EQ(vm->quoteSummary().value("title").toString(), c.title);
    EXPECT_EQ(vm->infoMessage(), c.info);
    EXPECT_EQ(vm->errorMessage(), c.alert);
    EXPECT_FALSE(vm->isQuoting());
  }
  EXPECT_EQ(vm->quoteSummary()["error"], "You have no free copy of card 100099 to sell.");
  EXPECT_GT(form.count(), 0);

  // Create with a card Ana cannot sell: only the quote is asked for, and the alert says why.
  const std::size_t creates = calls("CreateListing");
  awaitTask(vm->runSubmit());
  // Submitting asks for a quote first and goes on to create only if it was accepted, so the number
  // of create calls has not changed.
  EXPECT_EQ(calls("CreateListing"), creates);
  EXPECT_EQ(vm->errorMessage(), "You have no free copy of card 100099 to sell.");
  EXPECT_FALSE(vm->isCreating());
  vm->dismissError();
  EXPECT_FALSE(vm->hasError());

  vm->setCardIDInput("100001");
  vm->setBuyNowInput("800");
  awaitTask(vm->runSubmit());
  EXPECT_EQ(calls("CreateListing"), creates + 1);
  EXPECT_EQ(vm->infoMessage(), "Listing created.");
  // Card and price are emptied only after a successful create, which keeps a second tap from
  // listing the same thing again.
  EXPECT_TRUE(vm->cardIDInput().isEmpty());
  EXPECT_TRUE(vm->buyNowInput().isEmpty());
  EXPECT_EQ(vm->quoteSummary()["title"], "Quote ready") << "the last quote stays";
  EXPECT_EQ(refreshes_, (std::vector<std::string>{"collection", "stats"}));
  // No waiting is needed here: by the time the awaited submit ends, the lists and duplicates have
  // been reloaded.
  ASSERT_EQ(vm->activeListings().size(), 1u);
  EXPECT_EQ(vm->activeListings()[0].card_id(), "100001");
  EXPECT_EQ(vm->headerBadge(), "1/10");
  // The listed copy is held: 100001 is no longer a duplicate.
  ASSERT_EQ(vm->duplicateCards().size(), 1u);
  // Ana had two copies of 100001. With one of them on sale a single free copy is left, which is
  // not a duplicate.
  EXPECT_EQ(vm->duplicateCards()[0].cardID, "100003");
  EXPECT_FALSE(vm->hasError());
}

TEST_F(MyListingsViewModelTest, TheStripAndThePickerFillTheForm) {
  MarketPlayer& ana = player(kAna);
  auto vm = shownScreen(ana);
  ASSERT_EQ(vm->duplicateCount(), 2);
  EXPECT_EQ(vm->duplicateCards()[0].cardID, "100001") << "rated 86 before 72";
  EXPECT_EQ(vm->moreDuplicates(), 0);
  // Faces arrive after the duplicates, so the wait is for both of them, and they are found by card
  // id.
  ASSERT_TRUE(eventually([&] { return vm->duplicateImageData().size() == 2; }));
  EXPECT_EQ(vm->duplicateImageData()["100001"], "face:100001");

  awaitTask(vm->runQuote());  // no card: the alert, nothing else
  vm->dismissError();
  vm->setCardIDInput("100003");
  vm->setBuyNowInput("900");
  awaitTask(vm->runQuote());
  ASSERT_FALSE(vm->quoteSummary().isEmpty());
  // A quote belongs to one card, so choosing another drops it. The price is the user's own input
  // and is kept.
  vm->selectDuplicate("100001");
  EXPECT_EQ(vm->cardIDInput(), "100001");
  EXPECT_TRUE(vm->quoteSummary().isEmpty()) << "a tap clears the quote";
  EXPECT_EQ(vm->buyNowInput(), "900");
  EXPECT_EQ(vm->selectedCandidate()["name"], "Tomas Verlaan");
  const QVariantList strip = vm->stripCards();
  ASSERT_EQ(strip.size(), 2);
  EXPECT_TRUE(strip[0].toMap()["selected"].toBool());
  EXPECT_FALSE(strip[1].toMap()["selected"].toBool());
  EXPECT_EQ(strip[0].toMap()["ratingLine"], QStringLiteral("OVR 86 \u2022 x2"));
  vm->setCardIDInput(" 100003 ");
  EXPECT_TRUE(vm->stripCards()[1].toMap()["selected"].toBool()) << "spaces around still match";
  vm->clearSelectedCard();
  // With the form's card cleared, no candidate matches and the map is empty.
  EXPECT_TRUE(vm->selectedCandidate().isEmpty());

  // Leaves the create tab on purpose, so that the check at the end shows that choosing a card
  // brings the user back to it.
  vm->setSelectedTabIndex(static_cast<int>(ListingsTab::sold));
  QSignalSpy presented(vm, &MyListingsViewModel::duplicatePickerViewModelChanged);
  vm->showAllDuplicates();
  EXPECT_EQ(presented.count(), 1);
  auto* picker = qobject_cast<DuplicateCardsFullViewModel*>(vm->duplicatePickerViewModel());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->countText(), "2 cards");
  // The picker pointer must not be used after this, as choosing a card also closes the picker.
  // That the form was filled is read from the screen instead.
  picker->select("100003");
  EXPECT_EQ(vm->duplicatePickerViewModel(), nullptr) << "choosing closes the picker";
  EXPECT_EQ(vm->cardIDInput(), "100003");
  EXPECT_EQ(vm->selectedTab(), ListingsTab::create);
  processPostedEvents();
}

TEST_F(MyListingsViewModelTest, CancelGivesTheCardBackAndTheRowMovesToTheHistory) {
  MarketPlayer& ana = player(kAna);
  const std::string first = listForAna(ana, "100002", 600);
  const std::string second = listForAna(ana, "100001", 700);
  auto vm = shownScreen(ana);
  ASSERT_EQ(vm->activeListings().size(), 2u);
  // The row checks below rely on this order: the listing being cancelled is the older one and so
  // is at index 1.
  EXPECT_EQ(vm->activeListings()[0].listing_id(), second) << "newest created first";

  // Starts the cancel and returns at once. The id is already in the busy set on the next line,
  // before any event has run, and that is how the second tap can be ignored.
  vm->cancelListing(QString::fromStdString(first));
  EXPECT_TRUE(vm->cancelingListingIDs().contains(QString::fromStdString(first)));
  EXPECT_TRUE(vm->activeRows()[1].toMap()["canceling"].toBool());
  vm->cancelListing(QString::fromStdString(first));  // a second tap does nothing
  ASSERT_TRUE(eventually([&] { return vm->infoMessage() == "Listing canceled."; }));
  EXPECT_TRUE(vm->cancelingListingIDs().isEmpty());
  // The reload and the feed both bring the change; the feed's first message, sent before it, may
  // still come after the reload and show the old lists until the change follows it.
  ASSERT_TRUE(eventually([&] {
    const QVariantList sections = vm->soldSections();
    return vm->activeListings().size() == 1 && sections.size() == 1 &&
           sections[0].toMap()["title"] == "Canceled / Expired";
  }));
  EXPECT_EQ(refreshes_, (std::vector<std::string>{"collection", "stats"}));
  // The second tap sent nothing. The count is taken before the refused cancel below sends its own
  // request.
  EXPECT_EQ(calls("CancelListing"), 1u);
  // The history holds a cancelled listing and no sale, so there is nothing to clear.
  EXPECT_FALSE(vm->showsClearSold());

  // A refused cancel: the alert, the row back to "Cancel Listing", no reload.
  awaitTask(vm->runCancel(QString::fromStdString(first)));
  EXPECT_EQ(vm->errorMessage(), "This listing is no longer on sale.");
  EXPECT_TRUE(vm->cancelingListingIDs().isEmpty());
  // Still the two from the first cancel, since a refusal changes neither the cards nor the stats.
  EXPECT_EQ(refreshes_.size(), 2u);
}

TEST_F(MyListingsViewModelTest, ACreateOrCancelThatEndsAfterTheScreenClosedStillAsksForRefreshes) {
  struct Case {
    const char* name;
    const char* method;
    // Starts the request without waiting for its end, as a tap would, so the screen can be closed
    // while it runs.
    std::function<void(MyListingsViewModel&, const std::string& listed)> start;
  };
  const Case cases[] = {
      {"create", "CreateListing",
       [](MyListingsViewModel& vm, const std::string&) {
         vm.setCardIDInput("100001");
         vm.setBuyNowInput("500");
         vm.submitListing();
       }},
      {"cancel", "CancelListing",
       [](MyListingsViewModel& vm, const std::string& listed) {
         vm.cancelListing(QString::fromStdString(listed));
       }},
  };
  MarketPlayer& ana = player(kAna);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made before the screen opens, so the screen already has the row when its cancel is started.
    // The create case needs no listing.
    const std::string listed =
        std::string(c.method) == "CancelListing" ? listForAna(ana, "100002", 600) : "";
    refreshes_.clear();
    MyListingsViewModel* vm = shownScreen(ana);
    const std::size_t before = calls(c.method);
    c.start(*vm, listed);
    // The request must have reached the server before the screen is closed, otherwise the test
    // could close it before anything was sent.
    ASSERT_TRUE(eventually([&] { return calls(c.method) == before + 1; }));
    vm->disappear();
    // Deletes the view model, so vm must not be used from here on. What remains is checked through
    // refreshes_, which belongs to the fixture.
    screens_.pop_back();  // the screen closed while the call ran
    EXPECT_TRUE(eventually([&] { return refreshes_.size() == 2; }));
    EXPECT_EQ(refreshes_, (std::vector<std::string>{"collection", "stats"}));
  }
}

// The server applies a create or cancel and answers late, or not at all: what it did reaches the
// coins, the club and the listings whether the screen that sent it was left (and deleted) or
// stayed until the call's deadline.
TEST_F(MyListingsViewModelTest, ARequestTheServerAppliedEndsWhateverItsScreenDid) {
  struct Case {
    const char* name;
    const char* method;
    bool leaves;  // else the call ends at its deadline with the screen shown
  };
  const Case cases[] = {{"create, screen left, late answer", "CreateListing", true},
                        {"cancel, screen left, late answer", "CancelListing", true},
                        {"create, deadline", "CreateListing", false},
                        {"cancel, deadline", "CancelListing", false}};
  MarketPlayer& ana = player(kAna);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool create = std::string(c.method) == "CreateListing";
    const std::string path = std::string("/market.MarketplaceService/") + c.method;
    const std::string listed = create ? "" : listForAna(ana, "100002", 600);
    refreshes_.clear();
    MyListingsViewModel* vm = shownScreen(ana);
    ASSERT_TRUE(eventually([&] { return vm->activeListings().size() == (create ? 0u : 1u); }));
    // Keeps the server's normal handler, which is called by hand further down and put back at the
    // end of the row.
    const ScriptedGrpcServer::UnaryHandler world = marketServer_->handlerFor(path);
    // The call waits for the test; the world applies it when it arrives (deadline rows) or when
    // the test lets it through (late answers).
    struct Held {
      // Guards the two fields below, which the server's handler writes and the test reads.
      std::mutex lock;
      std::optional<ScriptedGrpcServer::ReceivedCall> call;
      std::optional<ScriptedGrpcServer::Reply> reply;
    };
    // Shared with the handler by value, so it stays alive for as long as the server keeps that
    // handler, even past the end of this row.
    const auto held = std::make_shared<Held>();
    const bool appliesAtOnce = !c.leaves;
    // The empty reply tells the server to hold the call open. In the deadline rows the normal
    // handler has already made the change by then, and its answer is stored but not sent, so the
    // client sees silence although the listing was created or cancelled.
    marketServer_->onUnary(
        path, [world, held, appliesAtOnce](const ScriptedGrpcServer::ReceivedCall& call) {
          std::optional<ScriptedGrpcServer::Reply> reply;
          if (appliesAtOnce) reply = world(call);
          const std::lock_guard lock(held->lock);
          held->call = call;
          held->reply = std::move(reply);
          return std::optional<ScriptedGrpcServer::Reply>();
        });
    std::optional<ScopedCallDeadlineClock> deadlines;
    // Deadlines follow the test clock in these rows only, so that advancing it ends the call
    // without real waiting.
    if (!c.leaves) deadlines.emplace(clock_);
    const std::size_t reads = calls("ListMyListings");
    const std::size_t sent = calls(c.method);

    if (create) {
      vm->setCardIDInput("100001");
      vm->setBuyNowInput("500");
      vm->submitListing();
    } else {
      vm->cancelListing(QString::fromStdString(listed));
    }
    // Two waits, because a call counted as received need not be held yet. Once it is held, the
    // handler has stored it and it can be answered.
    ASSERT_TRUE(eventually([&] { return calls(c.method) == sent + 1; }));
    ASSERT_TRUE(marketServer_->waitForHeld(1));
    MyListingsViewModel* shown = vm;
    if (c.leaves) {
      vm->disappear();
      // Ownership is given up before the entry is removed, so the view model is deleted once, by
      // the event loop. From here vm is invalid and shown is used instead.
      screens_.back().release()->deleteLater();  // Back: the cover lets go of the model
      screens_.pop_back();
      processPostedEvents();
      // Shown again while the request runs: a cancel's row reads busy.
      shown = shownScreen(ana);
      if (create) {
        // The create has not been applied yet, so both copies of 100001 are still free and it
        // counts as a duplicate.
        EXPECT_EQ(shown->duplicateCount(), 2);
      } else {
        ASSERT_EQ(shown->activeRows().size(), 1);
        // This screen sent no cancel itself. It learns of the running one from the request record
        // it shares with the first screen.
        EXPECT_TRUE(shown->activeRows()[0].toMap()["canceling"].toBool());
      }
      const std::lock_guard lock(held->lock);
      ASSERT_TRUE(held->call.has_value());
      // Applies the change now, with the second screen open, and then releases the answer to a
      // request whose own screen no longer exists.
      const std::optional<ScriptedGrpcServer::Reply> reply = world(*held->call);
      ASSERT_TRUE(reply.has_value());
      marketServer_->releaseHeld(*reply);
    } else {
      // Moves to the deadline exactly, which ends the call on the client's side with no answer
      // from the server.
      clock_.advance(kUnaryCallDeadline);
    }
    ASSERT_TRUE(eventually([&] { return refreshes_.size() == 2; }));
    EXPECT_EQ(refreshes_, (std::vector<std::string>{"collection", "stats"}));
    // The refreshes can be asked for before the screen has settled, so this also waits until the
    // request is off the record and the busy marks and the duplicate load are gone. The checks
    // after it would otherwise race with the reload.
    ASSERT_TRUE(eventually([&] {
      return onceOnly_.inFlight(kAna, QLatin1StringView(c.method)).isEmpty() &&
             !shown->isCreating() && shown->cancelingListingIDs().isEmpty() &&
             !shown->isLoadingDuplicates();
    }));
    // The lists and the club shown are what the server holds.
    EXPECT_GT(calls("ListMyListings"), reads);
    // The result is the same with a late answer or none: a create leaves one listing and a cancel
    // leaves none.
    ASSERT_TRUE(eventually([&] { return shown->activeListings().size() == (create ? 1u : 0u); }));
    if (create) {
      EXPECT_EQ(shown->activeListings()[0].card_id(), "100001");
      // The listed copy is held.
      ASSERT_TRUE(eventually([&] { return shown->duplicateCount() == 1; }));
      EXPECT_EQ(shown->duplicateCards()[0].cardID, "100003");
    }
    EXPECT_FALSE(shown->activeRows().value(0).toMap()["canceling"].toBool());
    // Without an answer the failure shows, after the lists.
    EXPECT_EQ(shown->hasError(), !c.leaves);

    // Ana's next row starts from no listing.
    for (const market::MarketListing& listing : shown->activeListings()) {
      valueOf(ana.marketClient->cancelListing(QString::fromStdString(listing.listing_id())));
    }
    // Deadlines leave the test clock and the normal handler returns before the next row, which may
    // need this same method to set up its listing.
    deadlines.reset();
    marketServer_->onUnary(path, world);
    shown->disappear();
    screens_.clear();
    processPostedEvents();
  }
}

TEST_F(MyListingsViewModelTest, SalesAreKeptAcrossPresentationsUntilClearSold) {
  MarketPlayer& ana = player(kAna);
  MarketPlayer& bob = player(kBob);
  const std::string sold = listForAna(ana, "100001", 800);
  auto vm = shownScreen(ana);
  // Bought through Bob's client, so Ana's screen hears of the sale from the server and not from
  // anything she did.
  valueOf(bob.marketClient->buyListing(QString::fromStdString(sold)));
  ASSERT_TRUE(eventually([&] { return vm->localSoldListings().size() == 1; }));
  EXPECT_TRUE(vm->showsClearSold());
  const QVariantList sections = vm->soldSections();
  ASSERT_EQ(sections.size(), 1);
  EXPECT_EQ(sections[0].toMap()["title"], "Sold");
  EXPECT_TRUE(sections[0].toMap()["rows"].toList()[0].toMap()["soldMark"].toBool());
  vm->disappear();
  processPostedEvents();

  auto again = screen(ana);
  // This screen does not appear and so loads nothing from the server. The sale it shows can only
  // have come from the stored file.
  awaitTask(again->loadLocalSoldListings());
  ASSERT_EQ(again->localSoldListings().size(), 1u);
  EXPECT_EQ(again->localSoldListings()[0].listing_id(), sold);

  QSignalSpy listings(again, &MyListingsViewModel::listingsChanged);
  again->clearSoldListings();
  // One signal for the whole clearing, so the view rebuilds its lists once.
  EXPECT_EQ(listings.count(), 1);
  EXPECT_FALSE(again->showsClearSold());
  // The file is changed by queued work, so its absence can be checked only after the queue has
  // run.
  SoldListingsHistory::waitForQueuedWork();
  EXPECT_FALSE(QFile::exists(SoldListingsHistory(&ana.settings).fileURL()));
  awaitTask(again->loadMyListings(false));
  // Clearing empties what is kept on this device and leaves the server's record alone, so the next
  // load adds the sale again.
  EXPECT_EQ(again->localSoldListings().size(), 1u) << "the server's history brings it back";
}

TEST_F(MyListingsViewModelTest, StoredSalesSurviveAMergeThatComesBeforeTheFileIsRead) {
  MarketPlayer& ana = player(kAna);
  MarketPlayer& bob = player(kBob);
  SoldListingsHistory history(&ana.settings);
  // Stores a sale the server knows nothing about. If a merge wrote the file before reading it,
  // this one would be lost.
  history.save(
      {makeListing({.id = "from-last-week", .createdAt = 5, .status = "SOLD", .soldAt = 9})});
  const std::string sold = listForAna(ana, "100001", 800);
  valueOf(bob.marketClient->buyListing(QString::fromStdString(sold)));

  auto vm = screen(ana);
  // Runs the two loads in the unfavourable order, server first and file second. Sales found by the
  // first have to wait until the file has been read.
  awaitTask(vm->loadMyListings(true));
  EXPECT_TRUE(vm->localSoldListings().empty()) << "nothing merged before the file is read";
  awaitTask(vm->loadLocalSoldListings());
  ASSERT_EQ(vm->localSoldListings().size(), 2u);
  // The newest sale comes first: the one just made is ahead of the stored one, whose sale time is
  // only 9.
  EXPECT_EQ(vm->localSoldListings()[0].listing_id(), sold);
  EXPECT_EQ(vm->localSoldListings()[1].listing_id(), "from-last-week");
  EXPECT_EQ(valueOf(history.load()).size(), 2u) << "and the file keeps both";
}

TEST_F(MyListingsViewModelTest, KeptSalesTheServerNoLongerReportsShowTheirCards) {
  MarketPlayer& ana = player(kAna);
  SoldListingsHistory(&ana.settings)
      .save({makeListing({.id = "from-last-week",
                          .cardId = "id100003",
                          .createdAt = 5,
                          .status = "SOLD",
                          .soldAt = 9})});
  // The save is queued work. It has to be finished before the screen reads the file.
  SoldListingsHistory::waitForQueuedWork();
  auto vm = shownScreen(ana);
  ASSERT_TRUE(eventually([&] { return vm->localSoldListings().size() == 1u; }));
  EXPECT_TRUE(vm->historyListings().empty()) << "the server knows nothing of it";
  // Name, card item and face come from loads of their own, so the test waits until the row has all
  // three.
  ASSERT_TRUE(eventually([&] {
    const QVariantList sections = vm->soldSections();
    if (sections.isEmpty()) return false;
    const QVariantMap row = sections[0].toMap()["rows"].toList().value(0).toMap();
    return row["name"] == "Ruben Ostergaard" && row["item"].isValid() && row["imageData"].isValid();
  }));
}

// Ana sells with her screen; Bob watches and buys with his marketplace screen.
TEST_F(MyListingsViewModelTest, TwoAccountsFollowEachOthersListingsCancelsAndSales) {
  MarketPlayer& ana = player(kAna);
  MarketPlayer& bob = player(kBob);
  MyListingsViewModel* seller = shownScreen(ana);
  MarketplaceViewModel::Environment environment;
  environment.market = bob.marketClient.get();
  environment.settings = &bob.settings;
  // Both screens run on the same clock, so they agree on how much time a listing has left.
  environment.clock = &clock_;
  environment.cachedPlayerLookup = []() -> QCoro::Task<PlayerLookup> { co_return servedLookup(); };
  environment.loadPlayers = []() -> QCoro::Task<void> { co_return; };
  environment.getOwnedCards = [&bob] { return bob.gameClient->getOwnedCards(); };
  // Copied out of a temporary services object. That is fine because this function captures
  // nothing.
  environment.loadPlayerFace = services(bob).loadPlayerFace;
  auto market = std::make_unique<MarketplaceViewModel>(std::move(environment),
                                                       MarketplaceViewModel::Callbacks{});
  market->startStream();
  // Bob's feed must be running and his list known to be empty before Ana sells, so that what
  // appears later came through the feed.
  ASSERT_TRUE(eventually(
      [&] { return market->bodyState() == "empty" && calls("SubscribeMarketListings") > 0; }));
  // Asks the server each time, so the amounts compared are the real balances and not what a screen
  // shows.
  const auto coins = [](MarketPlayer& who) {
    return valueOf(who.gameClient->getUserStats()).coins;
  };
  const qint64 anasCoins = coins(ana);
  const qint64 bobsCoins = coins(bob);
  // Lists a card through Ana's screen and returns the new listing's id, or an empty string if the
  // card is not on sale afterwards. The listing is found by card id, so a card must not have two
  // active listings at once.
  const auto list = [&](const QString& cardId, const QString& price) {
    seller->setCardIDInput(cardId);
    seller->setBuyNowInput(price);
    awaitTask(seller->runSubmit());
    EXPECT_EQ(seller->errorMessage(), "");
    const auto found = std::find_if(
        seller->activeListings().begin(), seller->activeListings().end(),
        [&](const market::MarketListing& l) { return l.card_id() == cardId.toStdString(); });
    return found == seller->activeListings().end() ? std::string() : found->listing_id();
  };
  // Returns Bob's row for a listing, or an empty map when he does not see it. The waits below use
  // that to tell the two apart.
  const auto bobsRow = [&](const std::string& id) {
    for (const QVariant& row : market->property("pagedListings").toList()) {
      if (row.toMap().value("listingID") == QString::fromStdString(id)) return row.toMap();
    }
    return QVariantMap();
  };

  // Listed: Bob's marketplace shows it, with its card and Bob's copy of it.
  const std::string first = list("100002", "700");
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(eventually([&] { return bobsRow(first).value("ownedText") == "Owned"; }));
  EXPECT_EQ(bobsRow(first).value("title"), "Iker Salvat");
  EXPECT_EQ(bobsRow(first).value("priceText"), formatGroupedInteger(700));

  // Cancelled: it leaves Bob's marketplace and goes to Ana's history.
  awaitTask(seller->runCancel(QString::fromStdString(first)));
  ASSERT_TRUE(eventually([&] { return market->listings().empty(); }));
  ASSERT_EQ(seller->historyListings().size(), 1u);
  EXPECT_EQ(seller->historyListings()[0].status(), "CANCELLED");

  // Listed again and bought: the coins move, Ana's screen keeps the sale, Bob's list empties.
  const std::string second = list("100001", "800");
  ASSERT_TRUE(eventually([&] { return !bobsRow(second).isEmpty(); }));
  ASSERT_TRUE(awaitTask(market->buy(QString::fromStdString(second))).succeeded());
  EXPECT_FALSE(market->hasError()) << market->alertMessage().toStdString();
  EXPECT_TRUE(market->isPurchasedOverlayShown());
  EXPECT_EQ(coins(bob), bobsCoins - 800);
  // Bob pays the full 800 and Ana receives 760, so the market keeps 40, or 5 percent of this
  // price.
  EXPECT_EQ(coins(ana), anasCoins + 760);
  ASSERT_TRUE(eventually([&] {
    return seller->activeListings().empty() && seller->localSoldListings().size() == 1u;
  }));
  // A sold listing no longer counts against the limit of 10.
  EXPECT_EQ(seller->headerBadge(), "0/10");
  const QVariantMap sold = seller->soldSections()[0].toMap();
  EXPECT_EQ(sold["title"], "Sold");
  EXPECT_EQ(sold["rows"].toList()[0].toMap()["name"], "Tomas Verlaan");
  ASSERT_TRUE(eventually([&] { return market->listings().empty(); }));

  // Refusals reach Bob in the app's own words.
  const std::string dear = list("100003", "5000");
  ASSERT_TRUE(eventually([&] { return !bobsRow(dear).isEmpty(); }));
  awaitTask(market->buy(QString::fromStdString(dear)));
  EXPECT_EQ(market->alertMessage(), "Not enough coins");
  EXPECT_FALSE(bobsRow(dear).isEmpty()) << "a refused purchase keeps the listing";
  market->dismissAlert();
  MarketPlayer& carl = player("carl@example.com");
  // The second listing was sold to Bob above, so a third account comes too late. The server's
  // message is passed through the same function that words refusals for the user.
  const auto late = awaitTask(carl.marketClient->buyListing(QString::fromStdString(second)));
  ASSERT_TRUE(late.error);
  EXPECT_EQ(buyErrorMessage(late.error->message(), {}), MarketScreenText::tooLate);
  // Stopped while Bob's client and the server still exist, as this view model is a local and is
  // not closed by the fixture.
  market->stopStream();
}

TEST_F(MyListingsViewModelTest, ALateDuplicatesRunDoesNotReplaceANewerOne) {
  MarketPlayer& ana = player(kAna);
  MyListingsServices scripted = services(ana);
  int call = 0;
  // The first call sleeps for five seconds and returns 100001, and the second returns 100003 at
  // once, so the run that started first ends last.
  scripted.getOwnedCards = [this, &call]() -> QCoro::Task<std::vector<CardCount>> {
    if (++call == 1) {
      co_await clock_.sleep(5s);
      co_return std::vector<CardCount>{{"100001", 9}};
    }
    co_return std::vector<CardCount>{{"100003", 3}};
  };
  MyListingsViewModel vm(std::move(scripted), {});
  // Starting order decides which run gets the slow answer, so older has to be created before
  // newer.
  TaskWatcher<void> older(vm.loadDuplicates());
  TaskWatcher<void> newer(vm.loadDuplicates());
  newer.wait();
  ASSERT_EQ(vm.duplicateCount(), 1);
  clock_.advance(5s);
  // The older run ends normally but its nine copies of 100001 are dropped, because a newer run
  // began after it.
  older.wait();
  ASSERT_EQ(vm.duplicateCount(), 1);
  EXPECT_EQ(vm.duplicateCards()[0].cardID, "100003");
  EXPECT_FALSE(vm.isLoadingDuplicates());
}

TEST_F(MyListingsViewModelTest, TheCreateTabReloadsDuplicatesUnlessALoadRunsAndOnlyOtherTabsSpin) {
  MarketPlayer& ana = player(kAna);
  MyListingsServices scripted = services(ana);
  // This local counts loads of owned cards and hides the fixture's method of the same name for the
  // rest of the test.
  int calls = 0;
  scripted.getOwnedCards = [this, &calls]() -> QCoro::Task<std::vector<CardCount>> {
    ++calls;
    co_await clock_.sleep(5s);
    co_return std::vector<CardCount>{{"100001", 2}};
  };
  MyListingsViewModel vm(std::move(scripted), {});
  QSignalSpy tabs(&vm, &MyListingsViewModel::tabChanged);

  // A new screen starts on the create tab, so a load is running here and no spinner shows until
  // the tab is changed.
  TaskWatcher<void> first(vm.loadMyListings(true));
  EXPECT_TRUE(vm.isLoading());
  EXPECT_FALSE(vm.showsSpinner()) << "never on the create tab";
  vm.setSelectedTabIndex(static_cast<int>(ListingsTab::current));
  EXPECT_EQ(tabs.count(), 1);
  EXPECT_TRUE(vm.showsSpinner());
  first.wait();
  EXPECT_FALSE(vm.showsSpinner());
  EXPECT_EQ(calls, 0) << "other tabs start nothing";

  TaskWatcher<void> load(vm.loadDuplicates());
  vm.setSelectedTabIndex(static_cast<int>(ListingsTab::create));
  // Still the one load started by hand, which sleeps until the clock moves.
  EXPECT_EQ(calls, 1) << "no second load while one runs";
  clock_.advance(5s);
  load.wait();
  // The screen is on the create tab already, so it has to leave it before choosing it again counts
  // as a change. No load is running now, and a second one starts.
  vm.setSelectedTabIndex(static_cast<int>(ListingsTab::sold));
  vm.setSelectedTabIndex(static_cast<int>(ListingsTab::create));
  EXPECT_EQ(calls, 2);
  clock_.advance(5s);
  EXPECT_TRUE(eventually([&] { return !vm.isLoadingDuplicates(); }));
  EXPECT_EQ(vm.duplicateCount(), 1);
}

TEST_F(MyListingsViewModelTest, TheFeedBacksOffTwoFourEightAndCountsCleanEnds) {
  MarketPlayer& ana = player(kAna);
  int subscriptions = 0;
  marketServer_->onServerStream(
      "/market.MarketplaceService/SubscribeMyListings", [&subscriptions](const auto&, auto stream) {
        // Three clean ends, then failures.
        if (++subscriptions <= 3) {
          stream.write(market::ListMyListingsResponse{}.SerializeAsString());
          stream.finish(grpc::Status::OK);
        } else {
          stream.finish(grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
        }
      });
  auto vm = screen(ana);
  vm->appear();
  ASSERT_TRUE(eventually([&] { return sleepCount() >= 1; }));
  // The three clean ends were each followed by a new subscription at once, and the first sleep
  // comes after the fourth, which failed.
  EXPECT_EQ(subscriptions, 4);
  // The wait doubles from 2 seconds with each end in a row and stops at 8. The clean ends used up
  // the first steps, so the first wait seen is 8 seconds, and so is the next.
  EXPECT_EQ(clock_.requestedSleeps()[0], 8s) << "three clean ends already count";
  clock_.advance(8s);
  ASSERT_TRUE(eventually([&] { return sleepCount() >= 2; }));
  EXPECT_EQ(clock_.requestedSleeps()[1], 8s);
  EXPECT_FALSE(vm->hasError()) << "feed errors are never shown";

  vm->disappear();
  // The screen is left during a sleep. Moving the clock past the end of that sleep must not bring
  // a sixth subscription.
  clock_.advance(8s);
  processPostedEvents();
  EXPECT_EQ(subscriptions, 5) << "leaving stops the retries";
}

TEST_F(MyListingsViewModelTest, WithoutASessionTheFeedTriesAgainAfterTwoFourThenEightSeconds) {
  MarketPlayer& ana = player(kAna);
  // The session is gone, the account not yet (an expiry the root has not acted on).
  ana.gameClient->signOut();
  // Written after the sign-out, so the screen finds an account name but no session to subscribe
  // with.
  SignedInAccount::signIn(ana.settings, kAna);
  auto vm = screen(ana);
  vm->appear();
  std::vector<std::chrono::nanoseconds> waits;
  for (int i = 0; i < 4; ++i) {
    // The sleep must have been requested before its length can be read at index i. Advancing by
    // exactly that length then lets the next attempt run.
    ASSERT_TRUE(eventually([&] { return sleepCount() > static_cast<std::size_t>(i); }));
    waits.push_back(clock_.requestedSleeps()[i]);
    clock_.advance(waits.back());
  }
  EXPECT_EQ(waits, (std::vector<std::chrono::nanoseconds>{2s, 4s, 8s, 8s}));
  // The retries end before a call is made, so the server never hears from them.
  EXPECT_EQ(calls("SubscribeMyListings"), 0u);
  vm->disappear();
}

}  // namespace
}  // namespace ostrel::testing
