/*
 * Plays two trades that share one trader through calls that get lost, repeated or delivered late,
 * and checks that no trade moves only a part of its offers. Each Side is driven by act(), which
 * reads the room afresh and takes the next step towards completion, while the test restarts the
 * server in between. The trading world may be thrown away, but the game world stays, so holdings
 * before and after can be compared. At the end the test looks for the set of rooms whose full
 * exchange explains the change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "WorldsFixture.h"
#include "messages/trading.pb.h"

namespace ostrel {
namespace {

using testing::CallOutcome;
using testing::GameWorld;
using testing::Ledger;
using testing::ScriptedGrpcServer;
using testing::TradingWorld;

constexpr int kUnavailable = 14;
constexpr int kNotFound = 5;
constexpr int kUnauthenticated = 16;

// One account that trades: its game sign-in and its current trading session.
struct Account {
  std::string email;
  std::string displayName;
  std::string game;
  std::string trading;
};

// One side of one room, acting as the trade room does: it pushes its offer until the room shows
// it, confirms, and completes once the room is "confirmed", until it sees "completed" or the
// room is gone.
struct Side {
  int account = 0;
  int room = 0;
  trading::TradeOffer offer;
  bool done = false;
  bool sawCompleted = false;
  // The last confirmation or completion sent, which the network may deliver once more later.
  std::optional<trading::ConfirmTradeRequest> lateConfirm;
  std::optional<trading::CompleteTradeRequest> lateComplete;
};

// Coins, cards (id and count) and packs (one of each).
trading::TradeOffer makeOffer(qint32 coins, std::vector<std::pair<std::string, int>> cards,
                              std::vector<std::string> packs) {
  trading::TradeOffer offer;
  offer.set_coins(coins);
  for (const auto& [card, count] : cards) {
    trading::TradeOfferItem* item = offer.add_items();
    item->set_card_id(card);
    item->set_count(count);
  }
  for (const std::string& pack : packs) {
    trading::TradeOfferPack* entry = offer.add_packs();
    entry->set_pack_id(pack);
    entry->set_count(1);
  }
  return offer;
}

// Takes copies so that it can clear the user id, which the room's offer carries and makeOffer
// leaves empty. Serialized bytes depend on the order of entries; the offers here have at most one
// card entry and one pack entry, so the order cannot differ.
bool sameOffer(trading::TradeOffer a, trading::TradeOffer b) {
  a.clear_user_id();
  b.clear_user_id();
  return a.SerializeAsString() == b.SerializeAsString();
}

void add(Ledger::Holdings& holdings, const trading::TradeOffer& offer, int sign) {
  holdings.coins += sign * offer.coins();
  for (const auto& item : offer.items()) {
    // An entry that reaches 0 is erased, because holdings are compared as whole maps. A negative
    // count stays: two copies less one and less two leaves -1, which equals no real holdings.
    if ((holdings.cards[item.card_id()] += sign * item.count()) == 0)
      holdings.cards.erase(item.card_id());
  }
  for (const auto& pack : offer.packs()) {
    if ((holdings.packs[pack.pack_id()] += sign * pack.count()) == 0)
      holdings.packs.erase(pack.pack_id());
  }
}

// Two rooms at once that share one trader, against a trading server whose calls and replies are
// dropped, which restarts keeping its rooms and (for half of the runs) restarts again losing
// them, while confirmations and completions arrive twice or late.
class TradingReliabilityTest : public testing::WorldsFixture {
protected:
  void startServer() {
    // The old server goes before the new one is made, while world_ stays and with it the open
    // rooms. The channel led to the old server and has to be made anew.
    server_.reset();
    server_ = std::make_unique<ScriptedGrpcServer>(identity_);
    world_->serveOn(*server_);
    channel_ = channelTo(*server_);
  }

  void restartLosingRooms() {
    // The server is stopped first because it serves the world that the next line destroys. The new
    // world gets the same game_, so accounts and holdings outlast the lost rooms.
    server_.reset();
    world_ = std::make_unique<TradingWorld>(clock_, systemRandom(), game_);
    startServer();
  }

  template <class Reply, class Request>
  CallOutcome<Reply> call(const std::string& method, const Request& request) {
    return testing::callMethod<Reply>(channel_, "/trading.TradingService/" + method, request);
  }

  // A call that may be lost on its way, lose its reply, or be delivered twice.
  template <class Reply, class Request>
  CallOutcome<Reply> unreliable(const std::string& method, const Request& request) {
    const auto lost = [] {
      CallOutcome<Reply> outcome;
      outcome.status = kUnavailable;
      return outcome;
    };
    // Of ten about equally likely rolls, 0 drops the request before the server sees it, 1 runs the
    // call and hides the reply, 2 runs it twice and returns the second outcome, and 3 to 9 behave
    // normally. The caller cannot tell 0 from 1, so it has to read the room again.
    const unsigned roll = rng_() % 10;
    if (roll == 0) return lost();
    CallOutcome<Reply> outcome = call<Reply>(method, request);
    if (roll == 1) return lost();
    if (roll == 2) outcome = call<Reply>(method, request);
    return outcome;
  }

  void login(Account& account) {
    trading::LoginRequest request;
    request.set_user_id(account.email);
    request.set_display_name(account.displayName);
    const auto outcome = testing::callMethod<trading::LoginResponse>(
        channel_, "/trading.TradingService/Login", request,
        {{"authorization", "Bearer " + account.game}});
    if (outcome.reply && outcome.reply->ok()) account.trading = outcome.reply->session_token();
  }

  template <class Request>
  Request inRoom(const Account& account, const std::string& roomId) {
    Request request;
    request.mutable_session()->set_session_token(account.trading);
    request.set_room_id(roomId);
    return request;
  }

  template <class Reply>
  void noteFailure(Side& side, const CallOutcome<Reply>& outcome) {
    if (outcome.reply) return;
    if (outcome.status == kUnauthenticated) accounts_[side.account].trading.clear();
    if (outcome.status == kNotFound) side.done = true;  // the room is gone
  }

  // One call takes at most one step towards the trade. What to do next is read from the room, not
  // remembered, so a lost reply or a restart needs no handling of its own.
  void act(Side& side) {
    Account& account = accounts_[side.account];
    if (account.trading.empty()) return login(account);
    const std::string& roomId = roomIds_[side.room];
    // Late copies go out through call(), not unreliable(), and their results are ignored. A copy
    // holds the token of the time it was first sent and may reach a room that has moved on.
    if (side.lateConfirm && rng_() % 4 == 0) {
      call<trading::ConfirmTradeResponse>("ConfirmTrade", *side.lateConfirm);
      side.lateConfirm.reset();
      return;
    }
    if (side.lateComplete && rng_() % 4 == 0) {
      call<trading::CompleteTradeResponse>("CompleteTrade", *side.lateComplete);
      side.lateComplete.reset();
      return;
    }
    const auto got = unreliable<trading::GetRoomResponse>(
        "GetRoom", inRoom<trading::GetRoomRequest>(account, roomId));
    if (!got.reply) return noteFailure(side, got);
    const trading::TradeRoom& room = got.reply->room();
    if (room.status() == "completed") {
      side.sawCompleted = side.done = true;
      return;
    }
    const auto own =
        std::find_if(room.offers().begin(), room.offers().end(),
                     [&](const auto& offer) { return offer.user_id() == account.email; });
    if (own == room.offers().end() || !sameOffer(*own, side.offer)) {
      auto request = inRoom<trading::UpdateOfferRequest>(account, roomId);
      *request.mutable_offer() = side.offer;
      return noteFailure(side, unreliable<trading::UpdateOfferResponse>("UpdateOffer", request));
    }
    const auto& confirmed = room.confirmed_user_ids();
    if (std::find(confirmed.begin(), confirmed.end(), account.email) == confirmed.end()) {
      auto request = inRoom<trading::ConfirmTradeRequest>(account, roomId);
      request.set_confirmed(true);
      // Stored before the send, so a request whose first copy was lost can still arrive later.
      side.lateConfirm = request;
      return noteFailure(side, unreliable<trading::ConfirmTradeResponse>("ConfirmTrade", request));
    }
    if (room.status() != "confirmed") return;
    auto request = inRoom<trading::CompleteTradeRequest>(account, roomId);
    request.set_completed(true);
    side.lateComplete = request;
    const auto completed = unreliable<trading::CompleteTradeResponse>("CompleteTrade", request);
    if (completed.reply && completed.reply->room().status() == "completed")
      side.sawCompleted = side.done = true;
    noteFailure(side, completed);
  }

  std::string openRoom(Account& from, Account& to) {
    auto invite = withSession<trading::SendInviteRequest>(from.trading);
    invite.set_to_user_id(to.email);
    const auto sent = testing::expectReply(call<trading::SendInviteResponse>("SendInvite", invite));
    auto answer = withSession<trading::RespondInviteRequest>(to.trading);
    answer.set_invite_id(sent.invite().invite_id());
    answer.set_response("accepted");
    return testing::expectReply(call<trading::RespondInviteResponse>("RespondInvite", answer))
        .invite()
        .room_id();
  }

  // Declared before server_, so that it is destroyed after the server that serves it.
  std::unique_ptr<TradingWorld> world_ =
      std::make_unique<TradingWorld>(clock_, systemRandom(), game_);
  std::unique_ptr<ScriptedGrpcServer> server_;
  std::shared_ptr<grpc::Channel> channel_;
  std::mt19937 rng_;
  std::vector<Account> accounts_;
  std::vector<std::string> roomIds_;
};

TEST_F(TradingReliabilityTest, EveryThingEndsOnOneSideAndEachTradeMovesAllOrNothing) {
  int completedRooms = 0;
  int roomsThatMovedNothing = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    rng_.seed(seed);
    const std::string suffix = std::to_string(seed);
    // The game world lives through all seeds, so the seed in the names gives every run fresh
    // accounts with untouched holdings.
    accounts_ = {{"ana" + suffix + "@example.com", "Ana" + suffix, {}, {}},
                 {"bob" + suffix + "@example.com", "Bob" + suffix, {}, {}},
                 {"cleo" + suffix + "@example.com", "Cleo" + suffix, {}, {}}};
    restartLosingRooms();
    for (Account& account : accounts_) {
      account.game = signIn(account.email);
      login(account);
      ASSERT_FALSE(account.trading.empty());
    }
    // Ana trades with Bob and with Cleo at once; together her offers ask for three copies of a
    // card she owns twice, so only the room that completes first can be carried out.
    roomIds_ = {openRoom(accounts_[0], accounts_[1]), openRoom(accounts_[0], accounts_[2])};
    const std::string pack = GameWorld::kStarterPackId;
    // The two sides of a room must stand next to each other, at 0 and 1 and at 2 and 3, since the
    // partner is found further down by flipping the lowest bit of the index.
    std::vector<Side> sides = {
        {0, 0, makeOffer(300, {{"100001", 1}}, {}), false, false, {}, {}},
        {1, 0, makeOffer(50, {{"100003", 1}}, {pack}), false, false, {}, {}},
        {0, 1, makeOffer(800, {{"100001", 2}}, {pack}), false, false, {}, {}},
        {2, 1, makeOffer(100, {{"100003", 1}}, {}), false, false, {}, {}},
    };
    std::vector<Ledger::Holdings> before;
    for (const Account& account : accounts_) before.push_back(holdings(account.game));

    // Seed 1 restarts at step 13 and loses the rooms at 13 + 15 + 7 = 35. Even seeds get -1, a
    // step that never comes. The second restart lies at least 15 steps after the first.
    const int keepAt = 8 + static_cast<int>(seed * 5 % 30);
    const int loseAt = seed % 2 ? keepAt + 15 + static_cast<int>(seed * 7 % 50) : -1;
    for (int step = 0; step < 220; ++step) {
      if (step == keepAt) startServer();
      if (step == loseAt) restartLosingRooms();
      if (std::all_of(sides.begin(), sides.end(), [](const Side& s) { return s.done; })) break;
      Side& side = sides[rng_() % sides.size()];
      if (!side.done) act(side);
    }

    // What each room is known to have done: seen completed by a side, or still open.
    std::set<int> seenCompleted;
    std::set<int> seenOpen;
    for (const Side& side : sides) {
      if (side.sawCompleted) seenCompleted.insert(side.room);
    }
    // After a loss the rooms can no longer be asked, so only what a side saw counts. Otherwise
    // Ana, who is in both rooms, signs in anew, as her token may have been cleared, and asks over
    // calls that do not fail on purpose.
    if (loseAt < 0) {
      for (int room = 0; room < 2; ++room) {
        Account& ana = accounts_[0];
        login(ana);
        const auto state = call<trading::GetRoomResponse>(
            "GetRoom", inRoom<trading::GetRoomRequest>(ana, roomIds_[room]));
        ASSERT_TRUE(state.reply) << state.statusMessage.toStdString();
        (state.reply->room().status() == "completed" ? seenCompleted : seenOpen).insert(room);
      }
    }

    // The holdings are those of exactly the completed rooms' offers changing hands.
    std::vector<Ledger::Holdings> after;
    for (const Account& account : accounts_) after.push_back(holdings(account.game));
    std::optional<std::set<int>> matched;
    // Bit 0 stands for room 0 and bit 1 for room 1. With room 0 alone Ana gives 300 coins and one
    // card and gets 50 coins, one card and a pack, so her coins change by -250. For no room, room
    // 0, room 1 and both the change is 0, -250, -700 and -950, so at most one subset can match.
    for (int subset = 0; subset < 4; ++subset) {
      std::vector<Ledger::Holdings> expected = before;
      std::set<int> rooms;
      for (int room = 0; room < 2; ++room) {
        if (!(subset & (1 << room))) continue;
        rooms.insert(room);
        for (const Side& side : sides) {
          if (side.room != room) continue;
          const Side& other = sides[static_cast<std::size_t>(&side - &sides[0]) ^ 1];
          add(expected[side.account], side.offer, -1);
          add(expected[side.account], other.offer, 1);
        }
      }
      if (expected == after) matched = rooms;
    }
    ASSERT_TRUE(matched) << "some trade moved only part of its offers";
    // Checked one way only: a room may have completed without any side seeing it before the
    // restart, and then the holdings alone show it.
    for (int room : seenCompleted) EXPECT_TRUE(matched->count(room)) << "room " << room;
    for (int room : seenOpen) EXPECT_FALSE(matched->count(room)) << "room " << room;
    completedRooms += static_cast<int>(matched->size());
    roomsThatMovedNothing += 2 - static_cast<int>(matched->size());
  }
  // The runs reach both ends: trades carried out, and trades that moved nothing.
  EXPECT_GT(completedRooms, 0);
  EXPECT_GT(roomsThatMovedNothing, 0);
}

}  // namespace
}  // namespace ostrel
