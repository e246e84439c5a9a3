#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

#include "TradingRoomFixture.h"
#include "trading/common/TradingHelpers.h"
#include "trading/entry/TradingEntryViewModel.h"
#include "trading/hub/TradingHubTexts.h"
#include "trading/hub/TradingMainMenuViewModel.h"
#include "trading/invites/TradingInvitesViewModel.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;
using Asset = Ledger::Asset;

// Ana and Bob each run the app's trading screen (its entry and hub over their own client stack,
// keychain, settings and sessions) against the local game and trading worlds. Rooms open the
// ways a player opens them from the hub, and every trade is checked against the ledger.
class TradingTwoTradersTest : public TradingRoomFixture {
protected:
  TradingTwoTradersTest() {
    for (const char* card : {"200004", "200005", "200006"}) {
      give(ana(), Asset::card, card, 2);
      give(bob(), Asset::card, card, 2);
    }
    anaApp_ = openTrading(ana());
    bobApp_ = openTrading(bob());
  }
  ~TradingTwoTradersTest() override {
    anaApp_.reset();
    bobApp_.reset();
    processPostedEvents();
  }

  struct App {
    std::unique_ptr<TradingEntryViewModel> entry;
    int completions = 0;  // trades the app announced as completed
    TradingMainMenuViewModel& hub() const { return *entry->hubViewModel(); }
  };

  // The trading screen as the main menu opens it: the entry signs in, then its hub shows.
  std::unique_ptr<App> openTrading(TradingPlayer& player) {
    auto app = std::make_unique<App>();
    TradingEnvironment environment = environmentOf(player);
    environment.keychain = &player.keychain;
    app->entry =
        std::make_unique<TradingEntryViewModel>(environment, TradingEntryViewModel::Callbacks{});
    App* seen = app.get();
    player.center.addObserver(QString(TradingKeys::tradingRoomDidComplete), app->entry.get(),
                              [seen](const QVariantMap&) { ++seen->completions; });
    app->entry->appear();
    EXPECT_TRUE(eventually([&] { return app->entry->hubViewModel() && !app->entry->isLoading(); }));
    if (app->entry->hubViewModel()) app->hub().appear();
    return app;
  }

  static TradingRoomViewModel* roomOf(const QObject* presenter) {
    return qobject_cast<TradingRoomViewModel*>(
        presenter->property("roomViewModel").value<QObject*>());
  }

  // Moves the clock on while `done` does not hold: the hub's loops wait seconds between rounds.
  bool passUntil(const std::function<bool()>& done, std::chrono::nanoseconds step = 500ms) {
    return eventually([&] {
      if (done()) return true;
      pass(step);
      return false;
    });
  }

  struct Rooms {
    TradingRoomViewModel* ana = nullptr;
    TradingRoomViewModel* bob = nullptr;
    // Whether each trader is back where the room was opened from.
    std::function<bool()> closed;
  };

  // Ana invites Bob by his trading name from her hub's search; Bob accepts on his invites
  // screen, where his room opens; Ana's hub opens hers when its wait sees the acceptance.
  Rooms openBySearch() {
    TradingMainMenuViewModel& anas = anaApp_->hub();
    TradingMainMenuViewModel& bobs = bobApp_->hub();
    anas.submitUsernameSearch(QStringLiteral("BobTrades"));
    EXPECT_TRUE(eventually([&] { return anas.isWaitingForInvite(); }));
    const QString invite = anas.waitingInviteId().value_or(QString());
    bobs.setInvitesShown(true);
    TradingInvitesViewModel* invites = bobs.invitesViewModel();
    if (!invites) return {};
    invites->appear();
    EXPECT_TRUE(eventually([&] {
      return std::any_of(
          invites->incoming().begin(), invites->incoming().end(),
          [&](const trading::Invite& i) { return i.invite_id() == invite.toStdString(); });
    }));
    invites->respond(invite, QStringLiteral("accepted"));
    EXPECT_TRUE(eventually([&] { return roomOf(invites) != nullptr; }));
    EXPECT_TRUE(passUntil([&] { return roomOf(&anas) != nullptr; }));
    EXPECT_FALSE(anas.isWaitingForInvite());
    // A completed trade also closes the invites screen, which then goes.
    const QPointer<TradingInvitesViewModel> screen(invites);
    return {roomOf(&anas), roomOf(invites),
            [&anas, screen] { return !roomOf(&anas) && (!screen || !roomOf(screen)); }};
  }

  // Both press Quick: Ana waits in the queue, Bob is matched with her at once, and Ana's next
  // round finds the match.
  Rooms openByQuick() {
    TradingMainMenuViewModel& anas = anaApp_->hub();
    TradingMainMenuViewModel& bobs = bobApp_->hub();
    anas.startRandomTrade();
    EXPECT_TRUE(eventually([&] {
      return anas.shownRandomTradeStatus() == QString(TradingHubText::waitingForPartner);
    }));
    bobs.startRandomTrade();
    EXPECT_TRUE(eventually([&] { return roomOf(&bobs) != nullptr; }));
    EXPECT_TRUE(passUntil([&] { return roomOf(&anas) != nullptr; }));
    EXPECT_EQ(anas.roomId(), bobs.roomId());
    return {roomOf(&anas), roomOf(&bobs),
            [&anas, &bobs] { return !roomOf(&anas) && !roomOf(&bobs); }};
  }

  static QStringList identities(const std::vector<TradeOfferEntry>& entries) {
    QStringList ids;
    for (const TradeOfferEntry& entry : entries) ids << entry.identity();
    return ids;
  }

  // The offers' edits are pushed, and each side's next look shows the other's offer.
  void exchangeOffers(const Rooms& rooms) {
    pass(250ms);
    EXPECT_TRUE(
        eventually([&] { return !rooms.ana->hasLocalChanges() && !rooms.bob->hasLocalChanges(); }));
    turn(2, 750ms);
    EXPECT_EQ(identities(rooms.bob->partnerEntries()), identities(rooms.ana->ownEntries()));
    EXPECT_EQ(identities(rooms.ana->partnerEntries()), identities(rooms.bob->ownEntries()));
  }

  // A player's tap on the confirm bar, then on the dialog's "Confirm".
  static void confirm(TradingRoomViewModel& room) {
    room.confirmBarTap();
    EXPECT_EQ(room.property("confirmDialogButtonLabel").toString(), "Confirm");
    room.confirmDialogChoice();
  }

  // Both confirm what they see; the trade runs its end on both screens, which then close.
  void confirmAndComplete(const Rooms& rooms) {
    const int anaCompletions = anaApp_->completions;
    const int bobCompletions = bobApp_->completions;
    confirm(*rooms.ana);
    EXPECT_TRUE(eventually([&] { return rooms.ana->isOwnConfirmed(); }));
    turn(2);
    EXPECT_TRUE(rooms.bob->isPartnerConfirmed());
    confirm(*rooms.bob);
    EXPECT_TRUE(passUntil(rooms.closed, 200ms));
    EXPECT_EQ(anaApp_->completions, anaCompletions + 1);
    EXPECT_EQ(bobApp_->completions, bobCompletions + 1);
  }

  // Expected holdings after `card` went from `from` to `to`, once (the ledger keeps no zeros).
  static void move(const std::string& card, Ledger::Holdings& from, Ledger::Holdings& to) {
    if (--from.cards[card] == 0) from.cards.erase(card);
    to.cards[card] += 1;
  }

  std::unique_ptr<App> anaApp_;
  std::unique_ptr<App> bobApp_;
};

TEST_F(TradingTwoTradersTest, RoomsOpenedFromTheHubTradeWhatBothSawAndARemovedCardStays) {
  ASSERT_TRUE(anaApp_->entry->hubViewModel() && bobApp_->entry->hubViewModel());
  struct Trade {
    const char* name;
    std::function<Rooms()> open;
    std::string anaCard;
    std::string bobCard;
    // A second card of Ana's that she takes out again after confirming, while the server drops
    // the push of that removal; "" for none.
    std::string removedCard;
  };
  const Trade trades[] = {
      {"search", [&] { return openBySearch(); }, "200004", "200005", ""},
      {"quick", [&] { return openByQuick(); }, "200005", "200006", ""},
      {"removed during a dropped push", [&] { return openByQuick(); }, "200006", "200004",
       "200005"},
  };
  for (const Trade& trade : trades) {
    SCOPED_TRACE(trade.name);
    const Rooms rooms = trade.open();
    ASSERT_TRUE(rooms.ana && rooms.bob);
    ASSERT_EQ(rooms.ana->roomId(), rooms.bob->roomId());
    showBoth(*rooms.ana, *rooms.bob);
    EXPECT_EQ(rooms.ana->property("partnerColumnTitle").toString(), "BobTrades");
    EXPECT_EQ(rooms.bob->property("partnerColumnTitle").toString(), "AnaTrades");
    Ledger::Holdings anaExpected = holdings(ana());
    Ledger::Holdings bobExpected = holdings(bob());

    rooms.ana->addCard(QString::fromStdString(trade.anaCard));
    if (!trade.removedCard.empty()) rooms.ana->addCard(QString::fromStdString(trade.removedCard));
    rooms.bob->addCard(QString::fromStdString(trade.bobCard));
    exchangeOffers(rooms);

    if (!trade.removedCard.empty()) {
      confirm(*rooms.ana);
      EXPECT_TRUE(eventually([&] { return rooms.ana->isOwnConfirmed(); }));
      turn(2);
      dropNextCalls("UpdateOffer", 1);
      rooms.ana->removeOfferEntry(QString::fromStdString(trade.removedCard));
      pass(250ms);
      EXPECT_TRUE(eventually([&] { return !rooms.ana->errorMessageText().isEmpty(); }));
      EXPECT_TRUE(rooms.ana->hasLocalChanges());
      // Bob still sees both cards and confirms them: the room is confirmed at the server, but
      // Ana's screen does not complete an offer she no longer shows, and resends her push.
      const std::size_t bobConfirmations = callsBy(bob(), "ConfirmTrade");
      confirm(*rooms.bob);
      EXPECT_TRUE(
          eventually([&] { return callsBy(bob(), "ConfirmTrade") == bobConfirmations + 1; }));
      for (int i = 0; i < 3; ++i) turn(2);
      EXPECT_EQ(holdings(ana()), anaExpected) << "nothing moved";
      EXPECT_EQ(holdings(bob()), bobExpected);
      EXPECT_FALSE(rooms.ana->hasLocalChanges()) << "the dropped push was sent again";
      EXPECT_EQ(identities(rooms.bob->partnerEntries()),
                QStringList({QString::fromStdString("card:" + trade.anaCard)}));
      EXPECT_FALSE(rooms.ana->isOwnConfirmed()) << "the changed offer took back both confirmations";
      EXPECT_FALSE(rooms.bob->isOwnConfirmed());
    }

    confirmAndComplete(rooms);
    move(trade.anaCard, anaExpected, bobExpected);
    move(trade.bobCard, bobExpected, anaExpected);
    EXPECT_EQ(holdings(ana()), anaExpected);
    EXPECT_EQ(holdings(bob()), bobExpected);
    // Both are back on their hubs for the next trade.
    EXPECT_TRUE(anaApp_->hub().isOnScreen());
    EXPECT_TRUE(eventually([&] { return bobApp_->hub().isOnScreen(); }));
  }
}

// What the hub counts and what a row offers: an invite whose trade went through (the server
// keeps it "accepted") or that was declined stays listed with its status but is counted nowhere
// and offers no room on either side; its room, opened anyway, plays no completion again.
TEST_F(TradingTwoTradersTest, AnsweredInvitesLeaveTheCountsAndAFinishedTradeOffersNoJoin) {
  ASSERT_TRUE(anaApp_->entry->hubViewModel() && bobApp_->entry->hubViewModel());
  TradingMainMenuViewModel& anas = anaApp_->hub();
  TradingMainMenuViewModel& bobs = bobApp_->hub();
  const Rooms rooms = openBySearch();
  ASSERT_TRUE(rooms.ana && rooms.bob);
  showBoth(*rooms.ana, *rooms.bob);
  const QString roomId = rooms.ana->roomId();
  rooms.ana->addCard(QStringLiteral("200004"));
  rooms.bob->addCard(QStringLiteral("200005"));
  exchangeOffers(rooms);
  confirmAndComplete(rooms);
  const QStringList bobsPartners = loadRecentTradePartners(bob().settings, kBob);

  // A second invite, which Bob declines on his invites screen.
  anas.submitUsernameSearch(QStringLiteral("BobTrades"));
  ASSERT_TRUE(eventually([&] { return anas.isWaitingForInvite(); }));
  const QString declined = anas.waitingInviteId().value_or(QString());
  ASSERT_TRUE(passUntil([&] { return bobs.invitesCount() == 1; }));
  bobs.setInvitesShown(true);
  TradingInvitesViewModel* invites = bobs.invitesViewModel();
  ASSERT_NE(invites, nullptr);
  invites->appear();
  ASSERT_TRUE(eventually([&] { return invites->incoming().size() == 2; }));
  invites->respond(declined, QStringLiteral("declined"));
  ASSERT_TRUE(eventually([&] { return !invites->isResponding(declined); }));

  const auto controlsOf = [](const QVariantList& rows) {
    QStringList controls;
    for (const QVariant& row : rows) controls << row.toMap().value("controls").toString();
    return controls;
  };
  ASSERT_TRUE(eventually([&] {
    return invites->incoming().size() == 2 && invites->incoming()[0].status() == "declined";
  }));
  EXPECT_EQ(controlsOf(invites->property("incoming").toList()),
            QStringList({"statusBadge", "statusBadge"}));
  for (const QVariant& tab : invites->property("tabs").toList()) {
    EXPECT_EQ(tab.toMap().value("badge").toString(), QString())
        << tab.toMap().value("tab").toString().toStdString();
  }
  // Back on the hub, whose count polls again.
  QSignalSpy bobsCount(&bobs, &TradingMainMenuViewModel::invitesCountChanged);
  bobs.setInvitesShown(false);
  EXPECT_TRUE(passUntil([&] { return bobs.invitesCount() == 0; }));
  // The hub's badge and bell read this one property.
  EXPECT_EQ(bobs.property("shownInvitesCount").toInt(), 0);
  EXPECT_GE(bobsCount.count(), 1);
  // The sender's copies: the finished trade offers no "Join", nothing is counted.
  ASSERT_TRUE(passUntil([&] { return !anas.isWaitingForInvite(); }));
  anas.setInvitesShown(true);
  TradingInvitesViewModel* sent = anas.invitesViewModel();
  ASSERT_NE(sent, nullptr);
  sent->appear();
  ASSERT_TRUE(eventually([&] { return sent->outgoing().size() == 2; }));
  EXPECT_EQ(controlsOf(sent->property("outgoing").toList()),
            QStringList({"statusBadge", "statusBadge"}));
  for (const QVariant& tab : sent->property("tabs").toList()) {
    EXPECT_EQ(tab.toMap().value("badge").toString(), QString())
        << tab.toMap().value("tab").toString().toStdString();
  }
  EXPECT_EQ(anas.property("shownInvitesCount").toInt(), 0);

  // The finished trade's room, opened as its "Join" did: it says the trade has ended.
  const int completions = bobApp_->completions;
  Screen& again = screenOf(bob(), roomId);
  show(again);
  for (int i = 0; i < 4; ++i) pass(1s);
  settle();
  EXPECT_EQ(again.model->errorMessageText(), "This trade has ended.");
  EXPECT_FALSE(again.model->animateCompletion());
  EXPECT_EQ(again.closes, 0);
  EXPECT_EQ(again.completedNotifications, 0);
  EXPECT_EQ(bobApp_->completions, completions);
  EXPECT_EQ(loadRecentTradePartners(bob().settings, kBob), bobsPartners);
}

// A device that has no record of a finished trade (another device of the account, or one whose
// record went with a sign-out of an earlier version) reads the accepted invite's room before it
// counts it or offers "Join": the finished trade is counted nowhere and offers nothing.
TEST_F(TradingTwoTradersTest, AFinishedTradeUnknownToTheDeviceIsNeitherCountedNorOffered) {
  ASSERT_TRUE(anaApp_->entry->hubViewModel() && bobApp_->entry->hubViewModel());
  const Rooms rooms = openBySearch();
  ASSERT_TRUE(rooms.ana && rooms.bob);
  showBoth(*rooms.ana, *rooms.bob);
  confirmAndComplete(rooms);
  bobApp_.reset();
  processPostedEvents();

  QTemporaryDir otherDevice;
  TradingPlayer bobElsewhere(configuration_, clock_, otherDevice.path(), kBob);
  bobElsewhere.settings.setValue(QString(TradingKeys::displayName), QStringLiteral("BobTrades"));
  struct Case {
    const char* name;
    TradingPlayer* player;
    std::function<void(TradingPlayer&)> before;
  };
  const Case cases[] = {
      {"another device", &bobElsewhere, {}},
      {"signed in again with no record", &bob(),
       [](TradingPlayer& player) {
         player.settings.remove(QString(TradingKeys::signedInAccount));
         forgetFinishedTradeRooms(player.settings, kBob);
         player.settings.setValue(QString(TradingKeys::signedInAccount), kBob);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before) c.before(*c.player);
    ASSERT_TRUE(loadFinishedTradeRooms(c.player->settings, kBob).isEmpty());
    std::unique_ptr<App> app = openTrading(*c.player);
    ASSERT_TRUE(app->entry->hubViewModel());
    TradingMainMenuViewModel& hub = app->hub();
    QSignalSpy counts(&hub, &TradingMainMenuViewModel::invitesCountChanged);
    // The hub polls and reads the room it has no record of: it is recorded as finished.
    ASSERT_TRUE(
        passUntil([&] { return !loadFinishedTradeRooms(c.player->settings, kBob).isEmpty(); }));
    for (int i = 0; i < 4; ++i) pass(1s);
    settle();
    EXPECT_EQ(hub.property("shownInvitesCount").toInt(), 0);
    for (const QList<QVariant>& change : counts) {
      (void)change;
      ADD_FAILURE() << "the count changed to " << hub.invitesCount();
    }
    hub.setInvitesShown(true);
    TradingInvitesViewModel* invites = hub.invitesViewModel();
    ASSERT_NE(invites, nullptr);
    invites->appear();
    ASSERT_TRUE(eventually([&] { return invites->incoming().size() == 1; }));
    settle();
    const QVariantList rows = invites->property("incoming").toList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toMap().value("status").toString(), "accepted");
    EXPECT_EQ(rows[0].toMap().value("controls").toString(), "statusBadge");
    for (const QVariant& tab : invites->property("tabs").toList()) {
      EXPECT_EQ(tab.toMap().value("badge").toString(), QString());
    }
    invites->disappear();
    hub.setInvitesShown(false);
    app.reset();
    processPostedEvents();
  }
}

}  // namespace
}  // namespace ostrel::testing
