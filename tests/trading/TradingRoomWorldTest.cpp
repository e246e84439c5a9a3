/*
 * Plays trades between two accounts through their room view models and checks three things side by
 * side: what each screen shows, which calls the trading server received from whom, and what the
 * ledger holds afterwards. An edit changes the local model first, goes to the server as one
 * UpdateOffer after 250 ms of quiet, and reaches the other screen with its next GetRoom, one
 * second apart. The tests therefore move time by hand with pass and turn, and use eventually or
 * barrier to let calls arrive before they are counted. Steps that depend on the partner's view
 * need a turn in between. Later tests break this path on purpose with vanished cards, a dropped
 * push or a partner who left.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <cmath>

#include "TradingRoomFixture.h"
#include "trading/common/TradingHelpers.h"
#include "trading/room/TradingRoomTexts.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;
using Asset = Ledger::Asset;

// The trade room of two traders against the local game and trading worlds.
class TradingRoomWorldTest : public TradingRoomFixture {
protected:
  // A call that has made its round trip: calls sent before it have been received.
  void barrier(TradingPlayer& player) { valueOf(player.tradingClient->listInvites()); }

  // Flattens entries to "kind:id" in list order. Counts are left out, so one gold pack and two
  // both read "pack:gold_pack"; a test that cares about the number has to check it separately.
  static QStringList entryIds(const QVariant& entries) {
    QStringList ids;
    for (const QVariant& entry : entries.toList()) {
      const QVariantMap map = entry.toMap();
      ids.append(map["kind"].toString() + ":" + map["id"].toString());
    }
    return ids;
  }

  // Both traders confirm what they see; the servers then run the completion.
  void confirmBoth(Screen& a, Screen& b) {
    // The first trader goes the whole way through the dialog. The wait for isOwnConfirmed matters,
    // because the second confirmation is meant to find the first one already in the room.
    a.model->confirmBarTap();
    EXPECT_TRUE(a.model->showConfirmDialog());
    EXPECT_EQ(a.model->property("confirmDialogButtonLabel").toString(), "Confirm");
    a.model->confirmDialogChoice();
    EXPECT_TRUE(eventually([&] { return a.model->isOwnConfirmed(); }));
    // The second screen learns of the confirmation from its next GetRoom, so a turn has to pass
    // before isPartnerConfirmed can hold.
    turn(2);
    EXPECT_TRUE(b.model->isPartnerConfirmed());
    // Nothing waits for this second confirmation: the caller has to wait for whatever follows from
    // it.
    b.model->confirmBarTap();
    b.model->confirmDialogChoice();
  }
};

// Checks the opening sequence: own data is loaded and the local wishlist uploaded before the first
// GetRoom, and from then on the room is fetched again at each full second.
TEST_F(TradingRoomWorldTest, LoadsItsListsThenAsksForTheRoomOncePerSecond) {
  give(ana(), Asset::pack, "gold_pack", 2);
  give(ana(), Asset::pack, "bronze_pack", 1);
  // Stored locally before the screen is shown, because the upload happens while the room loads.
  saveLocalWishlist(ana().settings, {"200003"}, kAna);
  const QString roomId = openRoom();
  Screen& screen = screenOf(ana(), roomId);
  // The spy is attached before show, otherwise the change to loading would be missed. Loading on
  // and loading off make the two signals expected below.
  QSignalSpy loading(screen.model.get(), &TradingRoomViewModel::loadingChanged);
  show(screen);

  EXPECT_FALSE(screen.model->property("isLoading").toBool());
  EXPECT_FALSE(screen.model->property("showsLoadingOverlay").toBool());
  EXPECT_GE(loading.count(), 2) << "loading was shown while the first room was on its way";
  EXPECT_EQ(screen.model->property("availableCoins").toDouble(), GameWorld::kStartingCoins);
  const auto owned = screen.model->ownedCards();
  const auto first = std::find_if(owned.begin(), owned.end(),
                                  [](const OwnedCardCount& card) { return card.id == "200001"; });
  ASSERT_NE(first, owned.end());
  EXPECT_EQ(first->count, 2);
  // The groups come sorted by name, not in the order they were given: gold was given before
  // bronze. The starter pack was not given here, so it belongs to the account from the start.
  QStringList packNames;
  for (const TradingOwnedPackGroup& group : screen.model->ownedPacks()) packNames << group.name;
  EXPECT_EQ(packNames, QStringList({"Bronze Pack", "Gold Pack", "Starter Pack"}));
  EXPECT_FALSE(screen.model->packDefinitions().empty());
  EXPECT_EQ(screen.model->property("partnerColumnTitle").toString(), "BobTrades");
  EXPECT_EQ(screen.model->property("ownColumnTitle").toString(), "AnaTrades");

  const auto wishlist = valueOf(bob().tradingClient->getWishlist(kAna));
  ASSERT_EQ(wishlist.items_size(), 1) << "the local wishlist went to the server";
  EXPECT_EQ(wishlist.items(0).card_id(), "200003");

  // The first GetRoom follows the loading steps.
  const auto calls = tradingServer_.received();
  // Index of the first call of a method in the order received. A method that was never called
  // yields the size of the list, so a missing UpdateWishlist fails the comparison below instead of
  // passing unnoticed.
  const auto position = [&](const std::string& method) {
    return std::find_if(calls.begin(), calls.end(),
                        [&](const auto& call) {
                          return call.method == "/trading.TradingService/" + method;
                        }) -
           calls.begin();
  };
  EXPECT_LT(position("UpdateWishlist"), position("GetRoom"));

  EXPECT_EQ(callsBy(ana(), "GetRoom"), 1u);
  // One millisecond short of the second. The barrier then proves that no GetRoom is still on its
  // way, which a bare count could not tell.
  pass(999ms);
  barrier(ana());
  EXPECT_EQ(callsBy(ana(), "GetRoom"), 1u);
  // 999 ms + 1 ms completes the second, and exactly one more request goes out.
  turn(1, 1ms);
  EXPECT_EQ(callsBy(ana(), "GetRoom"), 2u);
  turn();
  EXPECT_EQ(callsBy(ana(), "GetRoom"), 3u);
}

// The id is not literally empty but holds only whitespace, which has to count as no id. The error
// is raised locally, so polling never starts.
TEST_F(TradingRoomWorldTest, AnEmptyRoomIdIsNotAvailableAndNothingIsAsked) {
  Screen& screen = screenOf(ana(), " \n ");
  QSignalSpy errors(screen.model.get(), &TradingRoomViewModel::errorChanged);
  show(screen);
  EXPECT_FALSE(errors.isEmpty());
  EXPECT_EQ(screen.model->property("errorMessage").toString(), "Room not available.");
  EXPECT_EQ(screen.model->property("tradeToastMessage").toString(), "Room not available.");
  // Three turns are enough for the toast to run out, while the error message itself stays.
  for (int i = 0; i < 3; ++i) turn();
  EXPECT_EQ(callsBy(ana(), "GetRoom"), 0u);
  EXPECT_EQ(screen.model->property("errorMessage").toString(), "Room not available.");
  EXPECT_FALSE(screen.model->isLoading());
  EXPECT_EQ(screen.model->property("tradeToastMessage").toString(), "")
      << "a repeated error does not restart the toast";
}

TEST_F(TradingRoomWorldTest, OffersReachThePartnerAndTheServersOwnOfferMergesWhenClean) {
  auto [anas, bobs] = openRoomOnBothScreens();

  anas.model->addCard("200001");
  anas.model->addPack("starter_pack");
  anas.model->applyCoinsOffer(300);
  EXPECT_TRUE(anas.model->hasLocalChanges());
  // The three edits above fall into the same quiet period, so they leave together in one request.
  pass(250ms);
  EXPECT_TRUE(eventually([&] { return !anas.model->hasLocalChanges(); }));
  const auto pushes = requestsBy<trading::UpdateOfferRequest>(ana(), "UpdateOffer");
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].offer().items_size(), 1);
  EXPECT_EQ(pushes[0].offer().packs_size(), 1);
  EXPECT_EQ(pushes[0].offer().coins(), 300);
  EXPECT_FALSE(anas.model->pendingCoinsUpdate());

  QSignalSpy partnerChanges(bobs.model.get(), &TradingRoomViewModel::roomChanged);
  // 250 ms have already passed since the rooms opened, so 750 ms more reach the next full second,
  // when both rooms ask again.
  turn(2, 750ms);
  EXPECT_EQ(entryIds(bobs.model->property("partnerEntries")),
            QStringList({"card:200001", "pack:starter_pack"}));
  EXPECT_FALSE(partnerChanges.isEmpty());
  EXPECT_EQ(bobs.model->property("partnerCoinsOffer").toDouble(), 300);
  EXPECT_EQ(bobs.model->packInfoForId("starter_pack")["name"].toString(), "Starter Pack");
  EXPECT_EQ(bobs.model->packInfoForId("bronze_pack")["name"].toString(), "Bronze Pack")
      << "a pack Bob does not own is named from the catalogue";
  // An id that neither the owned packs nor the catalogue know is shown as it is, so the name is
  // not left blank.
  EXPECT_EQ(bobs.model->packInfoForId("no_such_pack")["name"].toString(), "no_such_pack");

  // Ana's offer changed elsewhere (another device): the clean screen takes it and echoes it once.
  trading::TradeOfferItem item;
  item.set_card_id("200003");
  item.set_count(1);
  // Goes straight through the client and past the view model, so the screen finds out only by
  // polling. The server's offer is accepted because no local edit is waiting; a waiting edit would
  // have kept its place.
  valueOf(ana().tradingClient->updateOffer(anas.model->roomId(), {item}, {}, 50));
  turn(2);
  EXPECT_EQ(anas.model->ownCoinsOffer(), 50);
  EXPECT_EQ(entryIds(anas.model->property("ownEntries")), QStringList({"card:200003"}));
  // Taken after the direct updateOffer above, so that call cannot be mistaken for the echo.
  const std::size_t before = callsBy(ana(), "UpdateOffer");
  pass(250ms);
  EXPECT_TRUE(eventually([&] { return callsBy(ana(), "UpdateOffer") == before + 1; }));
}

// Runs the edit rules as a table, then uses the time that passed in it to prove that each accepted
// change restarts the 250 ms wait.
TEST_F(TradingRoomWorldTest, EditRulesTellWhyAndABurstOfEditsIsOnePush) {
  // The last copy of a card has to stay with its owner, so 200004 must be held more than once for
  // its step below to be accepted.
  give(ana(), Asset::card, "200004", 1);
  give(ana(), Asset::card, "200005", 1);
  give(ana(), Asset::pack, "gold_pack", 2);
  const QString roomId = openRoom();
  Screen& screen = screenOf(ana(), roomId);
  show(screen);
  TradingRoomViewModel& room = *screen.model;
  // Guards the "keep at least 1 copy" step, which would test nothing if the account started with
  // more than one 200002.
  ASSERT_EQ(holdings(ana()).cards["200002"], 1);

  // One row of the table: the edit, the error it leaves, the whole own offer afterwards, and the
  // time that passes before the next row. Rows build on each other, so their order matters.
  struct Step {
    std::function<void()> edit;
    QString message;  // "" for none
    QStringList entries;
    std::chrono::milliseconds after;
  };
  // Ids are reduced to their digits: "id200001" becomes 200001 and "2000.03" becomes 200003.
  // Adding an offered card again, asking for a third gold pack when two are owned, and removing an
  // unknown entry all leave the offer as it was, without a message.
  const Step steps[] = {
      {[&] { room.addCard("nobody"); }, "You don't own that card.", {}, 0ms},
      {[&] { room.addCard("200002"); }, "You must keep at least 1 copy.", {}, 0ms},
      {[&] { room.addCard("id200001"); }, "", {"card:200001"}, 40ms},
      {[&] { room.addCard("2000.03"); }, "", {"card:200001", "card:200003"}, 40ms},
      {[&] { room.addCard("200004"); }, "", {"card:200001", "card:200003", "card:200004"}, 40ms},
      {[&] { room.addCard("200001"); }, "", {"card:200001", "card:200003", "card:200004"}, 0ms},
      {[&] { room.addCard("200005"); },
       "You can only add 3 cards.",
       {"card:200001", "card:200003", "card:200004"},
       0ms},
      {[&] { room.addPack("walkout_pack"); },
       "You don't own that pack.",
       {"card:200001", "card:200003", "card:200004"},
       0ms},
      {[&] { room.addPack("gold_pack"); },
       "",
       {"card:200001", "card:200003", "card:200004", "pack:gold_pack"},
       40ms},
      {[&] { room.addPack("gold_pack"); },
       "",
       {"card:200001", "card:200003", "card:200004", "pack:gold_pack"},
       40ms},
      {[&] { room.addPack("gold_pack"); },
       "",
       {"card:200001", "card:200003", "card:200004", "pack:gold_pack"},
       0ms},
      {[&] { room.removeOfferEntry("nothing"); },
       "",
       {"card:200001", "card:200003", "card:200004", "pack:gold_pack"},
       0ms},
  };
  // The refresh at the end of a pass also brings back a room in which Ana's offer is still empty,
  // since nothing has been pushed yet. The next row's expected entries show that unsent edits
  // survive that answer.
  for (const Step& step : steps) {
    // Each message stands alone: the previous one is cleared as a refresh would.
    step.edit();
    EXPECT_EQ(room.property("errorMessage").toString(), step.message);
    EXPECT_EQ(entryIds(room.property("ownEntries")), step.entries) << step.message.toStdString();
    if (step.after > 0ms) pass(step.after);
    valueOf(room.refreshRoom());
  }
  // The ids could not show this: the second addPack raised the count to 2 and the third one was
  // ignored.
  EXPECT_EQ(room.ownPackItems().at(0).count(), 2) << "never more than owned";

  struct CoinCase {
    double amount;
    double expected;
  };
  // Too much is cut to 1000, while negative and NaN amounts become 0. The valid 250 comes last on
  // purpose, as it is the amount the push has to carry.
  for (const CoinCase c : {CoinCase{5000, 1000}, {-5, 0}, {NAN, 0}, {250, 250}}) {
    room.applyCoinsOffer(c.amount);
    EXPECT_EQ(room.property("ownCoinsOffer").toDouble(), c.expected) << c.amount;
  }

  // Five changes 40 ms apart, then the coins: one push 250 ms after the last, with all of them.
  barrier(ana());
  EXPECT_EQ(callsBy(ana(), "UpdateOffer"), 0u);
  // The table let 5 × 40 = 200 ms pass, so the first edit is now 449 ms old. A wait counted from
  // that edit would have sent by now; counted from the coins it has 1 ms left.
  pass(249ms);
  barrier(ana());
  EXPECT_EQ(callsBy(ana(), "UpdateOffer"), 0u);
  pass(1ms);
  EXPECT_TRUE(eventually([&] { return callsBy(ana(), "UpdateOffer") == 1; }));
  const auto push = requestsBy<trading::UpdateOfferRequest>(ana(), "UpdateOffer").at(0);
  EXPECT_EQ(push.offer().items_size(), 3);
  EXPECT_EQ(push.offer().packs_size(), 1);
  EXPECT_EQ(push.offer().packs(0).count(), 2);
  EXPECT_EQ(push.offer().coins(), 250);
}

// Covers an offer the model accepts on an outdated count and the server then turns down.
TEST_F(TradingRoomWorldTest, AnOfferOfWhatIsNoLongerOwnedIsRefusedAndStopsTheConfirmation) {
  const QString roomId = openRoom();
  Screen& screen = screenOf(ana(), roomId);
  show(screen);
  screen.model->addCard("200001");
  // Removes both copies after addCard has passed the local check, so only the server can notice.
  takeAway(ana(), Asset::card, "200001", 2);

  // Confirming with unsent edits sends the offer first, without the 250 ms wait: no time is passed
  // here, yet UpdateOffer arrives. ConfirmTrade may follow only if that push succeeds.
  screen.model->confirmBarTap();
  screen.model->confirmDialogChoice();
  EXPECT_TRUE(eventually([&] { return callsBy(ana(), "UpdateOffer") == 1; }));
  EXPECT_TRUE(eventually([&] { return !screen.model->errorMessageText().isEmpty(); }));
  // Without this round trip, a count of 0 could simply mean that ConfirmTrade had not arrived yet.
  barrier(ana());
  EXPECT_EQ(callsBy(ana(), "ConfirmTrade"), 0u);
  EXPECT_TRUE(screen.model->hasLocalChanges());
  EXPECT_EQ(screen.model->property("confirmBarLabel").toString(), "Confirm Trade");
  EXPECT_EQ(screen.model->property("tradeToastMessage").toString(),
            screen.model->errorMessageText());
  EXPECT_EQ(entryIds(screen.model->property("ownEntries")), QStringList({"card:200001"}))
      << "the refused edit stays on screen";
}

// The status message is checked at both places where the room would send something for the trade:
// the delayed push and the confirmation.
TEST_F(TradingRoomWorldTest, AProfaneStatusIsRemovedInsteadOfAPushOrAConfirmation) {
  const QString roomId = openRoom();
  ana().settings.setValue(QString(TradingKeys::statusMessage), "sh1t happens");
  Screen& screen = screenOf(ana(), roomId);
  show(screen);

  // The edit itself is accepted. The status is looked at when the 250 ms are over, and the push is
  // then given up.
  screen.model->addCard("200001");
  pass(250ms);
  EXPECT_EQ(screen.model->property("tradeToastMessage").toString(),
            "Message removed. Profanity is not allowed in trading.");
  // The fallback "x" tells a key that is missing from one that holds an empty string; the setting
  // has to be present and empty.
  EXPECT_EQ(ana().settings.stringValue(QString(TradingKeys::statusMessage)).value_or("x"), "");
  EXPECT_TRUE(eventually([&] { return callsBy(ana(), "EnsureProfile") == 1; }));
  const auto cleared = requestsBy<trading::EnsureProfileRequest>(ana(), "EnsureProfile").at(0);
  EXPECT_EQ(cleared.status_message(), "");
  // The edit is held back, not lost: it stays a local change, which the next assertion checks.
  EXPECT_EQ(callsBy(ana(), "UpdateOffer"), 0u);
  EXPECT_TRUE(screen.model->hasLocalChanges());

  // The same check has to find a word whose letters are spread out by spaces. This time it is
  // reached through the confirmation.
  ana().settings.setValue(QString(TradingKeys::statusMessage), "f u c k");
  screen.model->confirmDialogChoice();
  EXPECT_TRUE(eventually([&] { return callsBy(ana(), "EnsureProfile") == 2; }));
  barrier(ana());
  EXPECT_EQ(callsBy(ana(), "ConfirmTrade"), 0u);
  EXPECT_EQ(callsBy(ana(), "UpdateOffer"), 0u);
}

// Follows a trade from the offers to the closing of both screens, then provokes the end a second
// time.
TEST_F(TradingRoomWorldTest, ACompletedTradeMovesBothOffersAndRunsItsEndOnce) {
  const Ledger::Holdings anaBefore = holdings(ana());
  const Ledger::Holdings bobBefore = holdings(bob());
  // The hooks below capture the counters by reference, so these are declared before the rooms and
  // outlive them.
  int ownedCardRefreshes = 0;
  int playerCountResets = 0;
  auto [anas, bobs] = openRoomOnBothScreens([&](TradingEnvironment& environment) {
    environment.refreshOwnedCards = [&](std::stop_token) -> QCoro::Task<void> {
      ++ownedCardRefreshes;
      co_return;
    };
    environment.forgetTotalPlayerCount = [&] { ++playerCountResets; };
  });
  anas.model->addCard("200001");
  anas.model->applyCoinsOffer(100);
  bobs.model->addCard("200003");
  bobs.model->addPack("starter_pack");
  pass(250ms);
  // Both pushes must be through before the turn. Otherwise a room could be fetched, and then
  // confirmed, without the partner's latest offer.
  EXPECT_TRUE(
      eventually([&] { return !anas.model->hasLocalChanges() && !bobs.model->hasLocalChanges(); }));
  turn(2, 750ms);
  EXPECT_EQ(anas.model->partnerEntries().size(), 2u);
  EXPECT_EQ(bobs.model->partnerEntries().size(), 1u);

  confirmBoth(anas, bobs);
  // Bob's confirmation makes the room "confirmed": he completes at once, Ana at her next look.
  EXPECT_TRUE(eventually([&] { return callsBy(bob(), "CompleteTrade") == 1; }));
  turn(2);
  EXPECT_TRUE(eventually([&] { return anas.model->animateCompletion(); }));
  // Read from the ledger after the trade, then compared with the model, which catches up once it
  // has reloaded its own data.
  const qint64 anaCoinsAfter = holdings(ana()).coins;
  EXPECT_TRUE(eventually([&] { return anas.model->availableCoins() == anaCoinsAfter; }));
  // Bob may have fetched the room before Ana's completion was in it; one more second brings his
  // next look.
  pass(1s);
  EXPECT_TRUE(eventually([&] { return bobs.model->animateCompletion(); }));
  ASSERT_TRUE(anas.model->animateCompletion());
  ASSERT_TRUE(bobs.model->animateCompletion());

  // What each side sent and got, as the room holds it.
  EXPECT_EQ(entryIds(anas.model->property("completionLeftEntries")), QStringList({"card:200001"}));
  EXPECT_EQ(entryIds(anas.model->property("completionRightEntries")),
            QStringList({"card:200003", "pack:starter_pack"}));
  // Left is what the viewer gave and right what the viewer got, so the same 100 coins are on Ana's
  // left and on Bob's right.
  EXPECT_EQ(anas.model->property("completionLeftCoins").toDouble(), 100);
  EXPECT_EQ(bobs.model->property("completionRightCoins").toDouble(), 100);
  EXPECT_EQ(anas.model->completionPlayerName("200003"), "200003")
      << "no player list on this machine: the id";

  // Not const, since operator[] is used on them: an asset given away completely may have no entry,
  // and then it reads as 0, as Bob's starter pack does.
  Ledger::Holdings anaAfter = holdings(ana());
  Ledger::Holdings bobAfter = holdings(bob());
  EXPECT_EQ(anaAfter.cards["200001"], anaBefore.cards.at("200001") - 1);
  EXPECT_EQ(anaAfter.cards["200003"], anaBefore.cards.at("200003") + 1);
  EXPECT_EQ(anaAfter.packs["starter_pack"], anaBefore.packs.at("starter_pack") + 1);
  EXPECT_EQ(anaAfter.coins, anaBefore.coins - 100);
  EXPECT_EQ(bobAfter.cards["200001"], bobBefore.cards.at("200001") + 1);
  EXPECT_EQ(bobAfter.packs["starter_pack"], 0);
  EXPECT_EQ(bobAfter.coins, bobBefore.coins + 100);
  EXPECT_EQ(callsBy(ana(), "CompleteTrade"), 1u);
  EXPECT_EQ(callsBy(bob(), "CompleteTrade"), 1u);

  // After-trade work, then 2.8 s, then LeaveRoom, the notification and the close.
  EXPECT_EQ(ownedCardRefreshes, 1);
  EXPECT_EQ(playerCountResets, 1);
  EXPECT_EQ(anas.collectionRefreshes, 1);
  EXPECT_EQ(anas.statsRefreshes, 1);
  EXPECT_EQ(loadRecentTradePartners(ana().settings, kAna), QStringList({kBob}));
  EXPECT_EQ(loadRecentTradePartnerNames(ana().settings, kAna).value(kBob), "BobTrades");
  EXPECT_TRUE(eventually([&] { return bobs.model->availableCoins() == bobAfter.coins; }));
  // Ana's pause began when her completion did; Bob saw the completion then or a second later.
  pass(1799ms);
  barrier(ana());
  EXPECT_EQ(callsBy(ana(), "LeaveRoom"), 0u);
  EXPECT_EQ(anas.closes, 0);
  pass(1ms);
  EXPECT_TRUE(eventually([&] { return anas.closes == 1; }));
  EXPECT_EQ(callsBy(ana(), "LeaveRoom"), 1u);
  // Covers both cases for Bob, whose pause ends together with Ana's or up to a second later.
  pass(1s);
  EXPECT_TRUE(eventually([&] { return bobs.closes == 1; }));
  EXPECT_EQ(callsBy(bob(), "LeaveRoom"), 1u);
  EXPECT_EQ(anas.completedNotifications, 1);
  EXPECT_TRUE(anas.model->property("closeAfterCompletion").toBool());
  EXPECT_FALSE(anas.model->property("animateCompletion").toBool());

  // The room seen completed again, the screen going away: nothing runs twice.
  valueOf(anas.model->refreshRoom());
  anas.model->disappear();
  // Longer than the 2.8 s pause, so a second ending started by the refresh or by disappear would
  // have shown up by now.
  pass(5s);
  barrier(ana());
  EXPECT_EQ(callsBy(ana(), "LeaveRoom"), 1u);
  EXPECT_EQ(anas.completedNotifications, 1);
  EXPECT_EQ(anas.collectionRefreshes, 1);
  EXPECT_EQ(ownedCardRefreshes, 1);
  EXPECT_EQ(anas.closes, 1);
  EXPECT_EQ(loadRecentTradePartners(ana().settings, kAna), QStringList({kBob}));
}

// The card vanishes between the two confirmations, so the second one has to fail as a whole: no
// coins may move without the card.
TEST_F(TradingRoomWorldTest, ATradeMadeImpossibleMeanwhileMovesNothing) {
  auto [anas, bobs] = openRoomOnBothScreens();
  anas.model->addCard("200001");
  bobs.model->applyCoinsOffer(200);
  pass(250ms);
  EXPECT_TRUE(
      eventually([&] { return !anas.model->hasLocalChanges() && !bobs.model->hasLocalChanges(); }));
  turn(2, 750ms);
  EXPECT_EQ(bobs.model->partnerEntries().size(), 1u);
  anas.model->confirmDialogChoice();
  EXPECT_TRUE(eventually([&] { return callsBy(ana(), "ConfirmTrade") == 1; }));
  // Ana's copies go elsewhere before the trade is carried out.
  takeAway(ana(), Asset::card, "200001", 2);
  // Taken after the copies were removed, so that any later difference could come only from the
  // trade.
  const Ledger::Holdings anaBefore = holdings(ana());
  const Ledger::Holdings bobBefore = holdings(bob());
  turn(2);
  bobs.model->confirmDialogChoice();
  EXPECT_TRUE(eventually([&] { return callsBy(bob(), "ConfirmTrade") == 1; }));
  // The confirmation that would close the deal is refused with the reason.
  EXPECT_TRUE(eventually([&] {
    return bobs.model->errorMessageText().contains("The trade cannot be carried out");
  })) << bobs.model->errorMessageText().toStdString();
  // Gives both rooms several more looks, in case one of them would still start a completion late.
  for (int i = 0; i < 3; ++i) turn(2);
  EXPECT_FALSE(anas.model->animateCompletion());
  EXPECT_FALSE(bobs.model->animateCompletion());
  // Ana's own confirmation stands; the refusal hit only Bob's.
  EXPECT_EQ(anas.model->property("confirmBarLabel").toString(), "Waiting for Partner");
  EXPECT_EQ(callsBy(ana(), "CompleteTrade"), 0u);
  EXPECT_EQ(holdings(ana()), anaBefore);
  EXPECT_EQ(holdings(bob()), bobBefore);
}

// A carry-out refused after both confirmed reopens the room for both: the one whose completion
// was refused learns why, nobody completes again on the stale confirmed room, and the next
// confirmations complete the trade.
TEST_F(TradingRoomWorldTest, ARefusedCarryOutReopensTheRoomForBoth) {
  auto [anas, bobs] = openRoomOnBothScreens();
  anas.model->addCard("200001");
  pass(250ms);
  EXPECT_TRUE(eventually([&] { return !anas.model->hasLocalChanges(); }));
  turn(2, 750ms);
  anas.model->confirmDialogChoice();
  EXPECT_TRUE(eventually([&] { return anas.model->isOwnConfirmed(); }));
  turn(2);
  bobs.model->confirmDialogChoice();
  // Bob completes at once; Ana's copies go before her completion reaches the server.
  const auto completedBy = [](const Screen& screen, const QString& user) {
    // The room is unset until one has been received. Answering false keeps the surrounding wait
    // going instead of reading through an empty value.
    if (!screen.model->room()) return false;
    const auto& ids = screen.model->room()->completed_user_ids();
    return std::find(ids.begin(), ids.end(), user.toStdString()) != ids.end();
  };
  // Bob's completion has to be recorded before the cards go. Taken earlier, they would make his
  // confirmation fail, which is a different case.
  EXPECT_TRUE(eventually([&] { return completedBy(bobs, kBob); }));
  takeAway(ana(), Asset::card, "200001", 2);
  // Ana now sees the confirmed room and sends her completion, which the server refuses.
  turn(2);
  EXPECT_TRUE(eventually([&] {
    return anas.model->errorMessageText().contains("The trade cannot be carried out");
  })) << anas.model->errorMessageText().toStdString();
  // Another look at the room gives her client the chance to repeat the refused call; the count
  // below must stay at 1.
  turn(2);
  barrier(ana());
  EXPECT_EQ(callsBy(ana(), "CompleteTrade"), 1u) << "the refused completion was not sent again";
  EXPECT_EQ(callsBy(bob(), "CompleteTrade"), 1u);
  for (Screen* screen : {&anas, &bobs}) {
    EXPECT_EQ(screen->model->roomStatusValue(), "open");
    EXPECT_EQ(screen->model->property("confirmBarLabel").toString(), "Confirm Trade");
    // The mark has to be reset on both screens, or the second round could not send its
    // completions.
    EXPECT_FALSE(screen->model->didSendCompletion());
  }

  give(ana(), Asset::card, "200001", 2);
  const Ledger::Holdings anaBefore = holdings(ana());
  anas.model->confirmDialogChoice();
  EXPECT_TRUE(eventually([&] { return anas.model->isOwnConfirmed(); }));
  turn(2);
  bobs.model->confirmDialogChoice();
  // Counts run over the whole test: one call from the refused round and one from this round make
  // 2.
  EXPECT_TRUE(eventually([&] { return callsBy(bob(), "CompleteTrade") == 2; }));
  turn(2);
  EXPECT_TRUE(eventually([&] { return anas.model->animateCompletion(); }));
  pass(1s);
  EXPECT_TRUE(eventually([&] { return bobs.model->animateCompletion(); }));
  EXPECT_EQ(holdings(ana()).cards["200001"], anaBefore.cards.at("200001") - 1);
}

// Two full rooms over two accounts: a card that Ana removed after confirming, while the push of
// that removal failed, never moves when Bob confirms; the retried push reopens the room.
TEST_F(TradingRoomWorldTest, ACardRemovedWhileItsPushFailedDoesNotMove) {
  auto [anas, bobs] = openRoomOnBothScreens();
  anas.model->addCard("200001");
  bobs.model->addCard("200003");
  pass(250ms);
  EXPECT_TRUE(
      eventually([&] { return !anas.model->hasLocalChanges() && !bobs.model->hasLocalChanges(); }));
  turn(2, 750ms);
  anas.model->confirmDialogChoice();
  EXPECT_TRUE(eventually([&] { return anas.model->isOwnConfirmed(); }));
  turn(2);

  // The next push is dropped by the network.
  dropNextCalls("UpdateOffer", 1);
  const Ledger::Holdings anaBefore = holdings(ana());
  const Ledger::Holdings bobBefore = holdings(bob());
  // Changes Ana's screen alone. The server still holds her card and her confirmation, which is the
  // state Bob is about to confirm.
  anas.model->removeOfferEntry("200001");
  pass(250ms);
  EXPECT_TRUE(eventually([&] { return !anas.model->errorMessageText().isEmpty(); }));
  // A failed push leaves the edit marked as unsent, and that mark is what lets a later look send
  // it again.
  EXPECT_TRUE(anas.model->hasLocalChanges());
  EXPECT_TRUE(anas.model->ownEntries().empty());

  bobs.model->confirmDialogChoice();
  EXPECT_TRUE(eventually([&] { return callsBy(bob(), "ConfirmTrade") == 1; }));
  // In these turns the removal is retried, while Ana's client must not complete a room whose offer
  // differs from the one on her screen.
  for (int i = 0; i < 3; ++i) turn(2);
  EXPECT_EQ(callsBy(ana(), "CompleteTrade"), 0u);
  EXPECT_EQ(holdings(ana()), anaBefore);
  EXPECT_EQ(holdings(bob()), bobBefore);
  EXPECT_FALSE(anas.model->hasLocalChanges()) << "the failed push was sent again";
  EXPECT_EQ(bobs.model->roomStatusValue(), "open");
  EXPECT_TRUE(bobs.model->partnerEntries().empty()) << "Bob sees the offer Ana sees";
  // The changed offer withdraws Bob's confirmation too, since he gave it for a different trade.
  EXPECT_FALSE(bobs.model->isOwnConfirmed());
}

// Ana first opens the room after the trade completed and Bob left: she sees what she received and
// that the trade has ended, and no completion plays again.
TEST_F(TradingRoomWorldTest, ATradeSeenCompletedAfterThePartnerLeftShowsWhatWasReceived) {
  const QString roomId = openRoom();
  trading::TradeOfferItem item;
  item.set_card_id("200001");
  item.set_count(1);
  // The whole trade is played through the clients in the order the server needs: offer, both
  // confirmations, both completions, then Bob's leave. Ana's screen does not exist yet, so it can
  // know the trade only from the room it fetches.
  valueOf(bob().tradingClient->updateOffer(roomId, {item}, {}, 40));
  valueOf(ana().tradingClient->confirmTrade(roomId, true));
  valueOf(bob().tradingClient->confirmTrade(roomId, true));
  valueOf(bob().tradingClient->completeTrade(roomId, true));
  valueOf(ana().tradingClient->completeTrade(roomId, true));
  valueOf(bob().tradingClient->leaveRoom(roomId));
  Screen& anas = screenOf(ana(), roomId);
  show(anas);
  EXPECT_FALSE(anas.model->animateCompletion());
  EXPECT_EQ(anas.model->errorMessageText(), "This trade has ended.");
  EXPECT_EQ(entryIds(anas.model->property("partnerEntries")), QStringList({"card:200001"}));
  EXPECT_EQ(anas.model->property("partnerCoinsOffer").toDouble(), 40);
  // The partner is gone here as well, but an ended trade takes precedence over the alert about a
  // partner who left.
  EXPECT_FALSE(anas.model->showUserLeftAlert());
  EXPECT_EQ(callsBy(ana(), "UpdateOffer"), 0u) << "nothing is pushed into an ended trade";
}

TEST_F(TradingRoomWorldTest, APartnerWhoLeftRaisesUserLeftAndBackLeavesTwice) {
  auto [anas, bobs] = openRoomOnBothScreens();

  // back closes the screen and sends LeaveRoom; disappear, which follows when a screen goes away,
  // sends it again. Together they make the 2 calls expected below.
  bobs.model->back();
  EXPECT_TRUE(eventually([&] { return bobs.closes == 1; }));
  bobs.model->disappear();
  EXPECT_TRUE(eventually([&] { return callsBy(bob(), "LeaveRoom") == 2; }));

  QSignalSpy presentations(anas.model.get(), &TradingRoomViewModel::presentationChanged);
  turn();
  EXPECT_TRUE(anas.model->property("showUserLeftAlert").toBool());
  EXPECT_FALSE(presentations.isEmpty());
  EXPECT_TRUE(anas.model->errorMessageText().contains("The other user left the room."));

  // The close is checked without any waiting: it must not depend on the answer to LeaveRoom.
  anas.model->acknowledgeUserLeft();
  EXPECT_EQ(anas.closes, 1) << "OK closes at once";
  EXPECT_TRUE(eventually([&] { return callsBy(ana(), "LeaveRoom") == 1; }));
  // Bob is still gone, so the next look at the room would raise the alert again if leaving did not
  // hold it back.
  anas.model->setShowUserLeftAlert(false);
  turn();
  EXPECT_FALSE(anas.model->showUserLeftAlert()) << "leaving suppresses the alert";
}

TEST_F(TradingRoomWorldTest, ReactionsTravelInTheStatusMessageAndAreShownOnce) {
  ana().settings.setValue(QString(TradingKeys::statusMessage), "Looking for ST");
  auto [anas, bobs] = openRoomOnBothScreens();

  // The clock stands still until a test moves it, so this is the exact time that pickEmoji writes
  // into the message.
  const qint64 sentAt = clock_.now().toMSecsSinceEpoch();
  anas.model->pickEmoji(QStringLiteral("\U0001F525"));
  ASSERT_EQ(anas.model->reactionEvents().size(), 1u) << "the own bubble shows at once";
  EXPECT_EQ(anas.model->property("reactionEvents").toList()[0].toMap()["side"], "you");
  EXPECT_TRUE(eventually([&] { return callsBy(ana(), "EnsureProfile") == 1; }));
  const auto sent = requestsBy<trading::EnsureProfileRequest>(ana(), "EnsureProfile").at(0);
  // The wire form is the plain status, a line break, then ":emoji:", the time in milliseconds, ":"
  // and the emoji. The stored setting keeps only the plain text, and Bob's screen separates the
  // two again.
  EXPECT_EQ(QString::fromStdString(sent.status_message()),
            QStringLiteral("Looking for ST\n:emoji:%1:\U0001F525").arg(sentAt));
  EXPECT_EQ(ana().settings.stringValue(QString(TradingKeys::statusMessage)), "Looking for ST");

  turn(2);
  EXPECT_EQ(bobs.model->reactionEvents().size(), 1u);
  EXPECT_EQ(bobs.model->property("reactionEvents").toList()[0].toMap()["side"], "partner");
  EXPECT_EQ(bobs.model->property("partnerStatusMessage").toString(), "Looking for ST");
  // The message still carries the reaction at the next look, so it has to be recognised as one
  // already shown.
  turn(2);
  EXPECT_EQ(bobs.model->reactionEvents().size(), 1u) << "the same reaction seen again";

  // Eleven more: the room keeps the ten newest.
  for (int i = 0; i < 11; ++i) {
    // Gives each reaction its own time, since the emoji is the same in all eleven.
    pass(10ms);
    anas.model->pickEmoji(QStringLiteral("\U0001F44D"));
  }
  EXPECT_EQ(anas.model->reactionEvents().size(), 10u);
  EXPECT_TRUE(eventually([&] { return callsBy(ana(), "EnsureProfile") == 12; }));
  // 11 × 10 ms = 110 ms have passed, so 890 ms complete the second. Bob then reads the status once
  // and finds just the latest reaction: one old bubble and one new make 2, although Ana sent
  // twelve.
  turn(2, 890ms);
  EXPECT_EQ(bobs.model->reactionEvents().size(), 2u);
  EXPECT_EQ(bobs.model->reactionEvents().back().emoji, QStringLiteral("\U0001F44D"));
}

}  // namespace
}  // namespace ostrel::testing
