/*
 * Checks the trading server call by call: sign-in, display names, wishlists, invites, trade rooms
 * and random matching. The fixture wraps the common calls in small helpers, and the room tests
 * follow one path: a game sign-in, a trading sign-in with it, an invite, a room, offers,
 * confirmations and completions. The trading, game, market and games servers work on the same
 * accounts, so a marketplace sale or a deleted account shows up in trading, and a trade shows up
 * on the games server's board. Status numbers are gRPC codes: 3 invalid argument, 5 not found, 9
 * failed precondition, 16 unauthenticated.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "WorldPlayers.h"
#include "WorldsFixture.h"
#include "messages/games.pb.h"
#include "messages/market.pb.h"
#include "messages/trading.pb.h"
#include "net/SessionExpiry.h"

namespace ostrel {
namespace {

using testing::CallOutcome;
using testing::GameWorld;
using testing::Ledger;

// Two kinds of helper: those that return a CallOutcome leave the status to the test, so it can
// expect a refusal, and those that return a plain message are for calls that must be answered.
class TradingWorldTest : public testing::WorldsFixture {
protected:
  template <class Reply, class Request>
  CallOutcome<Reply> call(const std::string& method, const Request& request) {
    return testing::callMethod<Reply>(tradingChannel_, "/trading.TradingService/" + method,
                                      request);
  }

  template <class Reply, class Request>
  Reply reply(const std::string& method, const Request& request) {
    return testing::replyOfMethod<Reply>(tradingChannel_, "/trading.TradingService/" + method,
                                         request);
  }

  // A pending invite for the same pair is returned again instead of a new one, so a test that
  // wants a new invite first has to see the old one answered.
  trading::Invite sendInvite(const std::string& token, const std::string& to) {
    auto request = withSession<trading::SendInviteRequest>(token);
    request.set_to_user_id(to);
    return reply<trading::SendInviteResponse>("SendInvite", request).invite();
  }

  CallOutcome<trading::RespondInviteResponse> respond(const std::string& token,
                                                      const std::string& inviteId,
                                                      const std::string& response) {
    auto request = withSession<trading::RespondInviteRequest>(token);
    request.set_invite_id(inviteId);
    request.set_response(response);
    return call<trading::RespondInviteResponse>("RespondInvite", request);
  }

  trading::ListInvitesResponse invites(const std::string& token) {
    return reply<trading::ListInvitesResponse>("ListInvites",
                                               withSession<trading::ListInvitesRequest>(token));
  }

  // A room for the two traders, opened through an accepted invite.
  std::string openRoom(const std::string& inviter, const std::string& invited,
                       const std::string& invitedUserId) {
    // Both tokens are trading tokens, not game ones. EXPECT is used because ASSERT cannot leave a
    // function that returns a value; after a failure the room id is empty.
    const trading::Invite invite = sendInvite(inviter, invitedUserId);
    const auto accepted = respond(invited, invite.invite_id(), "accepted");
    EXPECT_TRUE(accepted.reply) << accepted.statusMessage.toStdString();
    return accepted.reply ? accepted.reply->invite().room_id() : std::string{};
  }

  CallOutcome<trading::GetRoomResponse> getRoom(const std::string& token,
                                                const std::string& roomId) {
    auto request = withSession<trading::GetRoomRequest>(token);
    request.set_room_id(roomId);
    return call<trading::GetRoomResponse>("GetRoom", request);
  }

  // Sends a complete offer, which replaces the earlier one: after 100 and then 150 coins, 150
  // change hands, not 250. It holds one card and one pack at most; a test that needs two cards
  // builds the request itself.
  CallOutcome<trading::UpdateOfferResponse> offer(const std::string& token,
                                                  const std::string& roomId, int coins,
                                                  const std::string& cardId = {},
                                                  const std::string& packId = {}) {
    auto request = withSession<trading::UpdateOfferRequest>(token);
    request.set_room_id(roomId);
    trading::TradeOffer* offer = request.mutable_offer();
    offer->set_coins(coins);
    if (!cardId.empty()) {
      trading::TradeOfferItem* item = offer->add_items();
      item->set_card_id(cardId);
      item->set_count(1);
    }
    if (!packId.empty()) {
      trading::TradeOfferPack* pack = offer->add_packs();
      pack->set_pack_id(packId);
      pack->set_count(1);
    }
    return call<trading::UpdateOfferResponse>("UpdateOffer", request);
  }

  CallOutcome<trading::ConfirmTradeResponse> confirm(const std::string& token,
                                                     const std::string& roomId,
                                                     bool confirmed = true) {
    auto request = withSession<trading::ConfirmTradeRequest>(token);
    request.set_room_id(roomId);
    request.set_confirmed(confirmed);
    return call<trading::ConfirmTradeResponse>("ConfirmTrade", request);
  }

  // Nothing moves until both traders have called this; the second call carries out the transfer
  // and is the one that reports why it cannot be done.
  CallOutcome<trading::CompleteTradeResponse> complete(const std::string& token,
                                                       const std::string& roomId) {
    auto request = withSession<trading::CompleteTradeRequest>(token);
    request.set_room_id(roomId);
    request.set_completed(true);
    return call<trading::CompleteTradeResponse>("CompleteTrade", request);
  }

  trading::RandomTradeResponse randomTrade(const std::string& token) {
    return reply<trading::RandomTradeResponse>("RandomTrade",
                                               withSession<trading::RandomTradeRequest>(token));
  }
};

TEST_F(TradingWorldTest, LoginIsRefusedUnlessTheGameSessionBelongsToTheClaimedUser) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  struct Case {
    const char* what;
    std::optional<std::string> authorization;
  };
  // Each case breaks one part of the rule: an entry must be there, use the Bearer scheme, hold a
  // known game session, and that session must belong to the claimed user.
  const Case cases[] = {
      {"no authorization entry", std::nullopt},
      {"an unknown token", "Bearer not-a-session"},
      {"another user's game session", "Bearer " + bob},
      {"the right session, not as a bearer", "Basic " + ana},
      {"the bare token", ana},
      {"an empty bearer", "Bearer "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trading::LoginRequest request;
    request.set_user_id(kAna);
    request.set_display_name("AnaTrades");
    CallMetadata metadata;
    if (c.authorization) metadata.emplace_back("authorization", *c.authorization);
    const auto outcome = testing::callMethod<trading::LoginResponse>(
        tradingChannel_, "/trading.TradingService/Login", request, metadata);
    ASSERT_TRUE(outcome.reply) << "a refusal is a reply, not a failed call";
    EXPECT_FALSE(outcome.reply->ok());
    EXPECT_EQ(outcome.reply->session_token(), "");
    EXPECT_FALSE(outcome.reply->username_required());
    EXPECT_FALSE(outcome.reply->error().empty());
    EXPECT_FALSE(outcome.reply->has_profile());
  }
  // One log line a case, six in all: a refusal must be recorded, and recorded once.
  EXPECT_EQ(
      console_.lines()
          .filter(QString::fromStdString("[TestTradingServer] Refused trading login of " + kAna))
          .size(),
      static_cast<qsizetype>(std::size(cases)));
  // None of the refusals left a profile behind.
  const std::string bobTrading = tradingSession(kBob, bob, "BobTrades");
  auto wishlist = withSession<trading::GetWishlistRequest>(bobTrading);
  wishlist.set_user_id(kAna);
  EXPECT_EQ(reply<trading::GetWishlistResponse>("GetWishlist", wishlist).items_size(), 0);
  EXPECT_EQ(sendInvite(bobTrading, kAna).to_display_name(), "");

  // The claim that matches the session is accepted, also as the user typed the address.
  for (const std::string& claim : {kAna, std::string(" Ana@Example.com ")}) {
    SCOPED_TRACE(claim);
    const auto accepted = tradingLogin(claim, ana, "AnaTrades");
    ASSERT_TRUE(accepted.reply);
    EXPECT_TRUE(accepted.reply->ok()) << accepted.reply->error();
    EXPECT_FALSE(accepted.reply->session_token().empty());
    EXPECT_NE(accepted.reply->session_token(), ana) << "a trading session of its own";
    EXPECT_EQ(accepted.reply->profile().user_id(), kAna);
    EXPECT_EQ(accepted.reply->profile().display_name(), "AnaTrades");
  }
}

TEST_F(TradingWorldTest, CallsNeedATradingSessionNotTheGameOne) {
  const std::string gameToken = signIn(kAna);
  const std::string tradingToken = tradingSession(kAna, gameToken, "AnaTrades");
  struct Case {
    const char* what;
    std::optional<std::string> token;
    int status;
    const char* message;
  };
  // A token of the wrong kind gets the same answer as an unknown one; only a call without a
  // session is told apart. Code 0 with an empty message is gRPC's OK.
  const Case cases[] = {
      {"no session", std::nullopt, 16, "Missing session"},
      {"the game session", gameToken, 16, "Invalid session"},
      {"an unknown token", "not-a-session", 16, "Invalid session"},
      {"the trading session", tradingToken, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trading::EnsureProfileRequest request;
    // mutable_session() would create the session field, so it is not touched in the case that
    // sends none.
    if (c.token) request.mutable_session()->set_session_token(*c.token);
    request.set_display_name("AnaTrades");
    const auto outcome = call<trading::EnsureProfileResponse>("EnsureProfile", request);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.statusMessage, c.message);
    if (c.status != 0) {
      EXPECT_TRUE(isSessionExpiredError(outcome.status, outcome.statusMessage))
          << "the app drops its trading token and logs in again";
    }
  }

  // Once the game account is deleted, its trading session ends too.
  testing::replyOf<game::DeleteAccountResponse>(gameChannel_, "DeleteAccount",
                                                withSession<game::DeleteAccountRequest>(gameToken));
  const auto afterDeletion = call<trading::ListInvitesResponse>(
      "ListInvites", withSession<trading::ListInvitesRequest>(tradingToken));
  EXPECT_EQ(afterDeletion.status, 16);
  EXPECT_EQ(afterDeletion.statusMessage, "Invalid session");
}

TEST_F(TradingWorldTest, DisplayNameIsChosenOnceAndReportedByTheGameServer) {
  const std::string gameToken = signIn(kAna);
  // A valid session without a name is turned away with username_required and no token. That flag
  // is false in the refusals of the login test above, which tells a missing name from a bad
  // session.
  const auto first = tradingLogin(kAna, gameToken);
  ASSERT_TRUE(first.reply);
  EXPECT_FALSE(first.reply->ok());
  EXPECT_TRUE(first.reply->username_required());
  EXPECT_EQ(first.reply->session_token(), "");

  // Blanks around the name are cut off. The time can be compared exactly because the world and the
  // test read the same clock_.
  const auto named = tradingLogin(kAna, gameToken, "  AnaTrades ");
  ASSERT_TRUE(named.reply && named.reply->ok());
  EXPECT_EQ(named.reply->profile().display_name(), "AnaTrades");
  EXPECT_EQ(named.reply->profile().updated_at(), clock_.now().toMSecsSinceEpoch());

  // Later logins keep the name; the game server reports it, so the app skips the name set-up.
  const auto again = tradingLogin(kAna, gameToken);
  ASSERT_TRUE(again.reply && again.reply->ok());
  EXPECT_EQ(again.reply->profile().display_name(), "AnaTrades");
  game::CheckSessionRequest check;
  check.mutable_session()->set_session_token(gameToken);
  EXPECT_EQ(testing::replyOf<game::CheckSessionResponse>(gameChannel_, "CheckSession", check)
                .trading_display_name(),
            "AnaTrades");
  game::LoginRequest login;
  login.set_username(kAna);
  login.set_password("correct horse");
  EXPECT_EQ(
      testing::replyOf<game::LoginResponse>(gameChannel_, "Login", login).trading_display_name(),
      "AnaTrades");

  // EnsureProfile sets the status message (and keeps the name when none is sent).
  auto ensure = withSession<trading::EnsureProfileRequest>(again.reply->session_token());
  ensure.set_status_message("Swapping golds\n👍");
  const auto profile = reply<trading::EnsureProfileResponse>("EnsureProfile", ensure).profile();
  EXPECT_EQ(profile.user_id(), kAna);
  EXPECT_EQ(profile.display_name(), "AnaTrades");
  EXPECT_EQ(profile.status_message(), "Swapping golds\n👍");
}

TEST_F(TradingWorldTest, WishlistsAreStoredWholeAndReadByOthers) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  const std::string bob = signInToTrading(kBob, "BobTrades");
  auto update = withSession<trading::UpdateWishlistRequest>(ana);
  for (const char* card : {"100001", "100003"}) {
    trading::WishlistItem* item = update.add_items();
    item->set_card_id(card);
    item->set_desired_count(1);
  }
  EXPECT_TRUE(reply<trading::UpdateWishlistResponse>("UpdateWishlist", update).ok());

  auto read = withSession<trading::GetWishlistRequest>(bob);
  read.set_user_id(kAna);
  auto wishlist = reply<trading::GetWishlistResponse>("GetWishlist", read);
  EXPECT_EQ(wishlist.user_id(), kAna);
  ASSERT_EQ(wishlist.items_size(), 2);
  EXPECT_EQ(wishlist.items(1).card_id(), "100003");

  // An item without a card is refused in the reply, and the stored list stays.
  update.mutable_items(0)->clear_card_id();
  // Only the first item has lost its card and the second is still valid, so the stored count of 2
  // shows that one bad item turns down the entire update.
  EXPECT_FALSE(reply<trading::UpdateWishlistResponse>("UpdateWishlist", update).ok());
  // Without a user id the call returns the caller's own list.
  const auto own = reply<trading::GetWishlistResponse>(
      "GetWishlist", withSession<trading::GetWishlistRequest>(ana));
  EXPECT_EQ(own.user_id(), kAna);
  EXPECT_EQ(own.items_size(), 2);
}

TEST_F(TradingWorldTest, InviteFromOneUserIsListedForTheOtherAndAnswered) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  const std::string bob = signInToTrading(kBob, "BobTrades");

  const trading::Invite invite = sendInvite(ana, kBob);
  EXPECT_FALSE(invite.invite_id().empty());
  EXPECT_EQ(invite.from_user_id(), kAna);
  EXPECT_EQ(invite.from_display_name(), "AnaTrades");
  EXPECT_EQ(invite.to_user_id(), kBob);
  EXPECT_EQ(invite.to_display_name(), "BobTrades");
  EXPECT_EQ(invite.status(), "pending");
  EXPECT_EQ(invite.created_at(), clock_.now().toMSecsSinceEpoch());
  EXPECT_EQ(invite.room_id(), "");
  EXPECT_EQ(sendInvite(ana, kBob).invite_id(), invite.invite_id()) << "one pending invite a pair";

  // The repeated call above made no second entry, so the invite shows up once with Bob as incoming
  // and once with Ana as outgoing.
  const auto bobs = invites(bob);
  ASSERT_EQ(bobs.incoming_size(), 1);
  EXPECT_EQ(bobs.incoming(0).invite_id(), invite.invite_id());
  EXPECT_EQ(bobs.outgoing_size(), 0);
  ASSERT_EQ(invites(ana).outgoing_size(), 1);

  // Accepting is what creates the room: until then the invite's room id is empty.
  const auto accepted = respond(bob, invite.invite_id(), "accepted");
  ASSERT_TRUE(accepted.reply) << accepted.statusMessage.toStdString();
  EXPECT_EQ(accepted.reply->invite().status(), "accepted");
  const std::string roomId = accepted.reply->invite().room_id();
  EXPECT_FALSE(roomId.empty());

  // The inviting side sees the answer with the room, and both can open it.
  const auto anas = invites(ana);
  ASSERT_EQ(anas.outgoing_size(), 1);
  EXPECT_EQ(anas.outgoing(0).status(), "accepted");
  EXPECT_EQ(anas.outgoing(0).room_id(), roomId);
  for (const std::string& token : {ana, bob}) {
    const auto room = getRoom(token, roomId);
    ASSERT_TRUE(room.reply) << room.statusMessage.toStdString();
    EXPECT_EQ(room.reply->room().room_id(), roomId);
    EXPECT_EQ(room.reply->room().status(), "open");
    ASSERT_EQ(room.reply->room().user_ids_size(), 2);
    auto names = room.reply->room().display_names();  // a copy, so that [] may insert
    EXPECT_EQ(names[kBob], "BobTrades");
  }
}

TEST_F(TradingWorldTest, InviteNamesTheInvitedTraderByUserIdOrByDisplayNameInAnyCase) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  signInToTrading(kBob, "BobTrades");
  struct Case {
    const char* named;
    int status;
    const char* toUserId;  // of the created invite
  };
  // The name is trimmed and matched without case, against user ids as well as display names.
  // Naming oneself is refused with 3 even by display name, and an empty name is an unknown trader,
  // 5, not an invalid argument.
  const Case cases[] = {
      {"bob@example.com", 0, "bob@example.com"},
      {"BobTrades", 0, "bob@example.com"},
      {"bobtrades", 0, "bob@example.com"},
      {" BOBTRADES ", 0, "bob@example.com"},
      {"anatrades", 3, nullptr},  // oneself, by name
      {"NoSuchTrader", 5, nullptr},
      {"", 5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    auto request = withSession<trading::SendInviteRequest>(ana);
    request.set_to_user_id(c.named);
    const auto sent = call<trading::SendInviteResponse>("SendInvite", request);
    EXPECT_EQ(sent.status, c.status) << sent.statusMessage.toStdString();
    // The successful cases name one trader in four spellings and never answer the invite, so they
    // meet in a single pending one.
    if (c.toUserId) {
      ASSERT_TRUE(sent.reply);
      EXPECT_EQ(sent.reply->invite().to_user_id(), c.toUserId);
      EXPECT_EQ(sent.reply->invite().to_display_name(), "BobTrades");
    }
  }
  EXPECT_EQ(invites(ana).outgoing_size(), 1) << "one pending invite a pair, however named";
}

TEST_F(TradingWorldTest, AnEmptyWishlistReplacesTheStoredOne) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  auto update = withSession<trading::UpdateWishlistRequest>(ana);
  trading::WishlistItem* item = update.add_items();
  item->set_card_id("100001");
  item->set_desired_count(1);
  ASSERT_TRUE(reply<trading::UpdateWishlistResponse>("UpdateWishlist", update).ok());
  update.clear_items();
  EXPECT_TRUE(reply<trading::UpdateWishlistResponse>("UpdateWishlist", update).ok());
  const auto own = reply<trading::GetWishlistResponse>(
      "GetWishlist", withSession<trading::GetWishlistRequest>(ana));
  EXPECT_EQ(own.items_size(), 0);
}

TEST_F(TradingWorldTest, InviteAnswersFollowWhoMayGiveThem) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  const std::string bob = signInToTrading(kBob, "BobTrades");
  const std::string cleo = signInToTrading(kCleo, "CleoTrades");

  struct Case {
    const char* what;
    const std::string* answerer;
    const char* response;
    int status;
    const char* finalStatus;  // of the invite, when answered
  };
  // Accepting is for the invited side and cancelling for the inviting one. Those two get 3 for an
  // answer they may not give, while an outsider gets 5, as if the invite did not exist.
  const Case cases[] = {
      {"the invited user declines", &bob, "declined", 0, "declined"},
      {"the inviting user withdraws", &ana, "canceled", 0, "canceled"},
      {"the inviting user cannot accept", &ana, "accepted", 3, nullptr},
      {"the invited user cannot cancel", &bob, "canceled", 3, nullptr},
      {"an unknown answer", &bob, "maybe", 3, nullptr},
      {"a stranger cannot see it", &cleo, "accepted", 5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both branches below leave the invite answered, so the next pass gets a new one; a pending
    // one would be handed out again and carry over from case to case.
    const trading::Invite invite = sendInvite(ana, kBob);
    const auto answer = respond(*c.answerer, invite.invite_id(), c.response);
    EXPECT_EQ(answer.status, c.status) << answer.statusMessage.toStdString();
    if (c.finalStatus) {
      ASSERT_TRUE(answer.reply);
      EXPECT_EQ(answer.reply->invite().status(), c.finalStatus);
      EXPECT_EQ(answer.reply->invite().room_id(), "");
      // An answered invite takes no second answer.
      EXPECT_EQ(respond(bob, invite.invite_id(), "accepted").status, 9);
    } else {
      // Still open: the invited user can still decline it.
      EXPECT_EQ(respond(bob, invite.invite_id(), "declined").status, 0);
    }
  }

  // Refusals of the invite itself: a user id without an account is not found, and one's own is an
  // invalid argument, as it is when given by display name.
  auto toNobody = withSession<trading::SendInviteRequest>(ana);
  toNobody.set_to_user_id("nobody@example.com");
  EXPECT_EQ(call<trading::SendInviteResponse>("SendInvite", toNobody).status, 5);
  auto toSelf = withSession<trading::SendInviteRequest>(ana);
  toSelf.set_to_user_id(kAna);
  EXPECT_EQ(call<trading::SendInviteResponse>("SendInvite", toSelf).status, 3);
}

TEST_F(TradingWorldTest, TradeRoomCompletesAndTheCoinsChangeHands) {
  const std::string anaGame = signIn(kAna);
  const std::string bobGame = signIn(kBob);
  const std::string ana = tradingSession(kAna, anaGame, "AnaTrades");
  const std::string bob = tradingSession(kBob, bobGame, "BobTrades");
  const std::string roomId = openRoom(ana, bob, kBob);
  const std::string cleo = signInToTrading(kCleo, "CleoTrades");
  EXPECT_EQ(getRoom(cleo, roomId).status, 5) << "a stranger cannot see the room";

  // Offers are checked when made but nothing is taken: Ana still has her 1000 coins after both
  // confirmations and her own completion.
  ASSERT_EQ(offer(ana, roomId, 300, "100001").status, 0);
  ASSERT_EQ(offer(bob, roomId, 100, {}, GameWorld::kStarterPackId).status, 0);
  EXPECT_EQ(complete(ana, roomId).status, 9) << "completing needs both confirmations";

  auto room = testing::expectReply(confirm(ana, roomId)).room();
  EXPECT_EQ(room.status(), "open");
  ASSERT_EQ(room.confirmed_user_ids_size(), 1);
  room = testing::expectReply(confirm(bob, roomId)).room();
  EXPECT_EQ(room.status(), "confirmed");

  // A changed offer takes both confirmations back.
  room = testing::expectReply(offer(bob, roomId, 150, {}, GameWorld::kStarterPackId)).room();
  // Bob has raised his coins from 100 to 150 with the same pack. That is enough to undo both
  // confirmations, his partner's included, so no one stays bound to terms that have changed.
  EXPECT_EQ(room.status(), "open");
  EXPECT_EQ(room.confirmed_user_ids_size(), 0);
  confirm(ana, roomId);
  confirm(bob, roomId);

  room = testing::expectReply(complete(ana, roomId)).room();
  EXPECT_EQ(room.status(), "confirmed");
  EXPECT_EQ(coins(anaGame), 1000) << "nothing moves before both complete";
  room = testing::expectReply(complete(bob, roomId)).room();
  EXPECT_EQ(room.status(), "completed");
  EXPECT_EQ(room.completed_user_ids_size(), 2);
  ASSERT_EQ(room.offers_size(), 2);
  EXPECT_EQ(room.offers(0).user_id(), kAna);
  EXPECT_EQ(room.offers(0).items(0).card_id(), "100001");
  EXPECT_EQ(room.offers(1).user_id(), kBob);
  EXPECT_EQ(room.offers(1).packs(0).pack_id(), GameWorld::kStarterPackId);
  // Ana ends with 1000 - 300 + 150 = 850 coins and Bob with 1000 - 150 + 300 = 1150; the first
  // offer of 100 plays no part. Each began with two copies of the card and one pack, so one copy
  // moves to Bob and his pack to Ana.
  EXPECT_EQ(coins(anaGame), 1000 - 300 + 150);
  EXPECT_EQ(coins(bobGame), 1000 - 150 + 300);
  EXPECT_EQ(ownedCards(anaGame)["100001"], 1);
  EXPECT_EQ(ownedCards(bobGame)["100001"], 3);
  EXPECT_EQ(holdings(anaGame).packs,
            (std::map<std::string, qint64>{{GameWorld::kStarterPackId, 2}}));
  EXPECT_TRUE(holdings(bobGame).packs.empty());

  // Completed stays completed, also for a late second request or a partner who left.
  EXPECT_EQ(testing::expectReply(complete(bob, roomId)).room().status(), "completed");
  // Still the 1150 from before: the repeated completion was answered but paid nothing a second
  // time.
  EXPECT_EQ(coins(bobGame), 1150);
  // In an open room the same call would make Ana's next GetRoom fail with 9, as the test on
  // leaving shows.
  auto leave = withSession<trading::LeaveRoomRequest>(bob);
  leave.set_room_id(roomId);
  EXPECT_TRUE(reply<trading::LeaveRoomResponse>("LeaveRoom", leave).ok());
  EXPECT_EQ(testing::expectReply(getRoom(ana, roomId)).room().status(), "completed");

  // The trade counts on the games server's trading board.
  games::GetLeaderboardRequest board;
  board.set_limit(10);
  const auto profits = testing::replyOfMethod<games::GetLeaderboardResponse>(
      gamesChannel_, "/games.GamesService/GetTradingProfitLeaderboard", board);
  // The board counts coins only: Bob gave 150 and got 300, so he has 150 points, and Ana has -150.
  // The card and the pack add nothing. The higher score comes first, and Cleo, who has not traded,
  // is not on it.
  ASSERT_EQ(profits.entries_size(), 2);
  EXPECT_EQ(profits.entries(0).username(), "BobTrades");
  EXPECT_EQ(profits.entries(0).points(), 150);
  EXPECT_EQ(profits.entries(0).display_name(), "BobTrades");
  EXPECT_EQ(profits.entries(1).points(), -150);
}

TEST_F(TradingWorldTest, OffersNeedTheCoinsAndATradeThatCannotBePaidIsNotCarriedOut) {
  const std::string anaGame = signIn(kAna);
  const std::string bobGame = signIn(kBob);
  const std::string ana = tradingSession(kAna, anaGame, "AnaTrades");
  const std::string bob = tradingSession(kBob, bobGame, "BobTrades");
  const std::string roomId = openRoom(ana, bob, kBob);

  // The limits at work: 1001 is one more than the 1000 coins owned and fails as a precondition, a
  // negative amount is an invalid argument, and 900 fits.
  EXPECT_EQ(offer(ana, roomId, 1001).status, 9) << "more coins than Ana has";
  EXPECT_EQ(offer(ana, roomId, -1).status, 3);
  ASSERT_EQ(offer(ana, roomId, 900).status, 0);
  confirm(ana, roomId);
  confirm(bob, roomId);

  // Ana spends coins on the marketplace meanwhile.
  auto listing = withSession<market::CreateListingRequest>(bobGame);
  // Bob is the seller, so the purchase takes 500 from Ana and leaves her below the 900 she has
  // already offered.
  listing.set_card_id("100002");
  listing.set_buy_now_price(500);
  listing.set_duration_seconds(3600);
  const auto created = testing::replyOfMethod<market::CreateListingResponse>(
      marketChannel_, "/market.MarketplaceService/CreateListing", listing);
  auto buy = withSession<market::BuyListingRequest>(anaGame);
  buy.set_listing_id(created.listing().listing_id());
  ASSERT_TRUE(testing::replyOfMethod<market::BuyListingResponse>(
                  marketChannel_, "/market.MarketplaceService/BuyListing", buy)
                  .ok());
  const qint64 anaCoins = coins(anaGame);
  const qint64 bobCoins = coins(bobGame);
  // Guards the set-up: if she could still pay, the completion below would succeed and the test
  // would show nothing.
  ASSERT_LT(anaCoins, 900);

  complete(ana, roomId);
  const auto failed = complete(bob, roomId);
  EXPECT_EQ(failed.status, 9);
  EXPECT_EQ(coins(anaGame), anaCoins);
  EXPECT_EQ(coins(bobGame), bobCoins);
  // The failed transfer puts the room back to "open" and clears both lists, so neither trader
  // stays bound; both have to confirm again before another try.
  const auto room = testing::expectReply(getRoom(ana, roomId)).room();
  EXPECT_EQ(room.status(), "open");
  EXPECT_EQ(room.confirmed_user_ids_size(), 0);
  EXPECT_EQ(room.completed_user_ids_size(), 0);
}

TEST_F(TradingWorldTest, OfferedThingsAreNotHeldButMustStillBeOwnedWhenTheTradeCompletes) {
  const std::string anaGame = signIn(kAna);
  const std::string bobGame = signIn(kBob);
  const std::string ana = tradingSession(kAna, anaGame, "AnaTrades");
  const std::string bob = tradingSession(kBob, bobGame, "BobTrades");
  const std::string roomId = openRoom(ana, bob, kBob);

  // An unknown card or pack is refused when it is offered, long before the trade could fail over
  // it.
  EXPECT_EQ(offer(ana, roomId, 0, "999").status, 5) << "no such card";
  EXPECT_EQ(offer(ana, roomId, 0, {}, "no_such_pack").status, 5) << "no such pack";
  // Ana has a single copy of this card, which is what makes the listing below collide with the
  // offer.
  EXPECT_EQ(offer(ana, roomId, 0, "100002").status, 0);
  EXPECT_EQ(offer(bob, roomId, 50).status, 0);
  confirm(ana, roomId);
  confirm(bob, roomId);

  // Ana lists the card she offered meanwhile: the listing holds it, the offer did not.
  auto listing = withSession<market::CreateListingRequest>(anaGame);
  listing.set_card_id("100002");
  listing.set_buy_now_price(500);
  listing.set_duration_seconds(3600);
  const auto created = testing::replyOfMethod<market::CreateListingResponse>(
      marketChannel_, "/market.MarketplaceService/CreateListing", listing);
  // That the listing succeeds is the point: had the offer reserved the copy, there would be none
  // left to sell.
  ASSERT_TRUE(created.ok()) << created.error();
  complete(ana, roomId);
  // Ownership is checked by the second completion. The transfer fails as a whole, so Bob's 50
  // coins do not reach Ana although he could pay them.
  const auto failed = complete(bob, roomId);
  EXPECT_EQ(failed.status, 9);
  EXPECT_TRUE(failed.statusMessage.contains("Not enough copies of card 100002."))
      << failed.statusMessage.toStdString();
  EXPECT_EQ(coins(anaGame), 1000);
  EXPECT_EQ(ownedCards(bobGame)["100002"], 1);

  // Once the listing is cancelled the same offers go through, as one transfer.
  auto cancel = withSession<market::CancelListingRequest>(anaGame);
  cancel.set_listing_id(created.listing().listing_id());
  ASSERT_TRUE(testing::replyOfMethod<market::CancelListingResponse>(
                  marketChannel_, "/market.MarketplaceService/CancelListing", cancel)
                  .ok());
  // The offers outlived the failure, but the confirmations did not, so the traders confirm and
  // complete again without offering anew.
  confirm(ana, roomId);
  confirm(bob, roomId);
  complete(ana, roomId);
  EXPECT_EQ(testing::expectReply(complete(bob, roomId)).room().status(), "completed");
  // Her only copy is gone, so the card is no longer listed at all. The coins are 1000 + 50 and
  // 1000 - 50.
  EXPECT_EQ(ownedCards(anaGame).count("100002"), 0u);
  EXPECT_EQ(ownedCards(bobGame)["100002"], 2);
  EXPECT_EQ(coins(anaGame), 1050);
  EXPECT_EQ(coins(bobGame), 950);
}

TEST_F(TradingWorldTest, RepeatedOffersConfirmationsAndCompletionsCountOnce) {
  const std::string anaGame = signIn(kAna);
  const std::string bobGame = signIn(kBob);
  const std::string ana = tradingSession(kAna, anaGame, "AnaTrades");
  const std::string bob = tradingSession(kBob, bobGame, "BobTrades");
  const std::string roomId = openRoom(ana, bob, kBob);
  // Gives Ana a second copy, so that one remains after the trade; at() further down would throw
  // for a card she no longer has.
  giveCards(anaGame, "100002", 1);

  // Ana offers two cards and coins, Bob his pack and coins.
  auto anaOffer = withSession<trading::UpdateOfferRequest>(ana);
  // Built by hand because offer() takes one card only, and kept because the same message is sent
  // again below, unchanged and reordered.
  anaOffer.set_room_id(roomId);
  anaOffer.mutable_offer()->set_coins(200);
  for (const char* card : {"100001", "100002"}) {
    trading::TradeOfferItem* item = anaOffer.mutable_offer()->add_items();
    item->set_card_id(card);
    item->set_count(1);
  }
  ASSERT_EQ(call<trading::UpdateOfferResponse>("UpdateOffer", anaOffer).status, 0);
  ASSERT_EQ(offer(bob, roomId, 50, {}, GameWorld::kStarterPackId).status, 0);
  // Ana confirms twice and the room still counts two confirmations in the end, hers once and Bob's
  // once.
  testing::expectReply(confirm(ana, roomId));
  testing::expectReply(confirm(ana, roomId));
  auto room = testing::expectReply(confirm(bob, roomId)).room();
  EXPECT_EQ(room.status(), "confirmed");
  EXPECT_EQ(room.confirmed_user_ids_size(), 2);

  // The same offer again, also with its entries in another order, keeps both confirmations.
  room = testing::expectReply(call<trading::UpdateOfferResponse>("UpdateOffer", anaOffer)).room();
  EXPECT_EQ(room.status(), "confirmed");
  auto reordered = anaOffer;
  // Swaps the two card entries: a different byte sequence with the same content. The server must
  // compare what is offered, not how it is written down.
  reordered.mutable_offer()->mutable_items()->SwapElements(0, 1);
  room = testing::expectReply(call<trading::UpdateOfferResponse>("UpdateOffer", reordered)).room();
  EXPECT_EQ(room.status(), "confirmed");
  EXPECT_EQ(room.confirmed_user_ids_size(), 2);

  // Ana's completion arrives twice before Bob's; then every repeat changes nothing.
  EXPECT_EQ(testing::expectReply(complete(ana, roomId)).room().status(), "confirmed");
  // A list length of 1 shows that the repeat was not taken for the partner's completion, which
  // would have carried out the trade early.
  EXPECT_EQ(testing::expectReply(complete(ana, roomId)).room().completed_user_ids_size(), 1);
  EXPECT_EQ(testing::expectReply(complete(bob, roomId)).room().status(), "completed");
  // Snapshots of the finished trade: Ana has 850 coins and Bob 1150, and the late calls below must
  // leave both holdings exactly like this.
  const Ledger::Holdings anaAfter = holdings(anaGame);
  const Ledger::Holdings bobAfter = holdings(bobGame);
  EXPECT_EQ(anaAfter.coins, 1000 - 200 + 50);
  EXPECT_EQ(bobAfter.coins, 1000 - 50 + 200);
  EXPECT_EQ(anaAfter.packs.at(GameWorld::kStarterPackId), 2);
  EXPECT_EQ(bobAfter.packs.count(GameWorld::kStarterPackId), 0u);
  EXPECT_EQ(anaAfter.cards.at("100001"), 1);
  EXPECT_EQ(anaAfter.cards.at("100002"), 1);
  EXPECT_EQ(bobAfter.cards.at("100001"), 3);
  EXPECT_EQ(bobAfter.cards.at("100002"), 2);
  // A repeat that agrees with the outcome is answered with the finished room. One that would
  // change it, such as a withdrawn confirmation, gets 9, and so does an offer, even the same one.
  for (const std::string& token : {ana, bob}) {
    EXPECT_EQ(testing::expectReply(complete(token, roomId)).room().status(), "completed");
    EXPECT_EQ(testing::expectReply(confirm(token, roomId)).room().status(), "completed");
  }
  EXPECT_EQ(confirm(ana, roomId, false).status, 9) << "the trade is over";
  EXPECT_EQ(call<trading::UpdateOfferResponse>("UpdateOffer", anaOffer).status, 9);
  EXPECT_EQ(holdings(anaGame), anaAfter);
  EXPECT_EQ(holdings(bobGame), bobAfter);
}

TEST_F(TradingWorldTest, AChangedOfferTakesBackConfirmationsAndCompletions) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  const std::string bob = signInToTrading(kBob, "BobTrades");
  const std::string roomId = openRoom(ana, bob, kBob);
  ASSERT_EQ(offer(ana, roomId, 10, "100001").status, 0);
  confirm(ana, roomId);
  confirm(bob, roomId);
  // Ana's completion is in place before the first change, so that the first pass has two
  // confirmations and one completion to take back.
  complete(ana, roomId);

  struct Case {
    int coins;
    std::string card;
    std::string pack;
  };
  // Other coins, another card, an added pack: each is another offer.
  for (const Case& c : {Case{11, "100001", {}}, Case{11, "100003", {}},
                        Case{11, "100003", GameWorld::kStarterPackId}}) {
    // Each pass differs from the offer before it in one thing: coins from 10 to 11, then card
    // 100003 for 100001, then a pack on top. The order of the cases therefore matters.
    const auto room = testing::expectReply(offer(ana, roomId, c.coins, c.card, c.pack)).room();
    EXPECT_EQ(room.status(), "open") << c.coins << c.card << c.pack;
    EXPECT_EQ(room.confirmed_user_ids_size(), 0);
    EXPECT_EQ(room.completed_user_ids_size(), 0);
    // Confirms again so that the next pass has something to take back.
    confirm(ana, roomId);
    confirm(bob, roomId);
  }
}

TEST_F(TradingWorldTest, WhenOneLeavesAnOpenRoomTheOtherLearnsThatTheUserLeft) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  const std::string bob = signInToTrading(kBob, "BobTrades");
  const std::string roomId = openRoom(ana, bob, kBob);
  auto leave = withSession<trading::LeaveRoomRequest>(bob);
  leave.set_room_id(roomId);
  EXPECT_TRUE(reply<trading::LeaveRoomResponse>("LeaveRoom", leave).ok());

  // The two answers differ: Ana still belongs to the room and is told why it is over, code 9,
  // while for Bob, who left, the room can no longer be found, code 5.
  const auto room = getRoom(ana, roomId);
  EXPECT_EQ(room.status, 9);
  EXPECT_TRUE(room.statusMessage.contains("user left")) << room.statusMessage.toStdString();
  EXPECT_EQ(offer(ana, roomId, 10).status, 9);
  EXPECT_EQ(getRoom(bob, roomId).status, 5);
  // Leaving an unknown room is reported by ok false in the reply and not by a status.
  leave.set_room_id("no-such-room");
  EXPECT_FALSE(reply<trading::LeaveRoomResponse>("LeaveRoom", leave).ok());
}

TEST_F(TradingWorldTest, RandomTradePairsTwoWaitingTradersInOneRoom) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  const std::string bob = signInToTrading(kBob, "BobTrades");
  auto wishlist = withSession<trading::UpdateWishlistRequest>(ana);
  trading::WishlistItem* item = wishlist.add_items();
  item->set_card_id("100002");
  item->set_desired_count(1);
  reply<trading::UpdateWishlistResponse>("UpdateWishlist", wishlist);

  // A second call by the waiting trader must not pair her with herself; she is still told that she
  // waits.
  EXPECT_TRUE(randomTrade(ana).queued());
  EXPECT_TRUE(randomTrade(ana).queued()) << "the hub repeats the call while it waits";

  // The match is made by the second trader's call, which returns the room at once. Ana is told on
  // her next call, so she has to keep asking, and both replies must name the same room and match.
  const auto bobs = randomTrade(bob);
  EXPECT_FALSE(bobs.queued());
  EXPECT_EQ(bobs.partner_user_id(), kAna);
  EXPECT_EQ(bobs.partner_display_name(), "AnaTrades");
  ASSERT_EQ(bobs.partner_wishlist_size(), 1);
  EXPECT_EQ(bobs.partner_wishlist(0).card_id(), "100002");
  EXPECT_FALSE(bobs.room_id().empty());

  const auto anas = randomTrade(ana);
  EXPECT_FALSE(anas.queued());
  EXPECT_EQ(anas.partner_user_id(), kBob);
  EXPECT_EQ(anas.room_id(), bobs.room_id());
  EXPECT_EQ(anas.match_id(), bobs.match_id());
  for (const std::string& token : {ana, bob}) {
    EXPECT_TRUE(getRoom(token, bobs.room_id()).reply);
  }

  // A new call queues again, and cancelling takes the trader out.
  EXPECT_TRUE(randomTrade(ana).queued());
  // The match was handed over once, so Ana's further call put her in the queue again. Cancelling
  // reports whether she was in it: true the first time, false when repeated.
  const auto cancel = withSession<trading::CancelRandomTradeRequest>(ana);
  EXPECT_TRUE(reply<trading::CancelRandomTradeResponse>("CancelRandomTrade", cancel).ok());
  EXPECT_FALSE(reply<trading::CancelRandomTradeResponse>("CancelRandomTrade", cancel).ok());
  // Had the cancelled entry stayed, Bob would be paired with Ana here.
  EXPECT_TRUE(randomTrade(bob).queued()) << "nobody left to pair with";
}

}  // namespace
}  // namespace ostrel

namespace ostrel::testing {
namespace {

// Adds nothing to the fixture; the class only gives these tests a suite of their own, in the
// namespace of the test worlds.
class TradingWorldNamesTest : public WorldsFixture {};

TEST_F(TradingWorldNamesTest, DisplayNamesAreUniqueIgnoringCaseAndALockedOneStays) {
  signInToTrading("ana@example.com", "Striker");
  const std::string bobGame = signIn("bob@example.com");
  const trading::LoginResponse taken =
      expectReply(tradingLogin("bob@example.com", bobGame, "STRIKER"));
  // The refusal does not use up the attempt: the same game session can choose another name right
  // after.
  EXPECT_FALSE(taken.ok());
  EXPECT_EQ(taken.error(), "Display name already used.");
  const std::string bob = tradingSession("bob@example.com", bobGame, "Keeper");
  EXPECT_FALSE(bob.empty());

  // Set on the world object, not through a call. It stops a change of name, not the sign-in
  // itself.
  trading_.lockDisplayName("bob@example.com");
  const trading::LoginResponse locked =
      expectReply(tradingLogin("bob@example.com", bobGame, "Goalie"));
  EXPECT_FALSE(locked.ok());
  EXPECT_EQ(locked.error(), "Display name locked.");
  EXPECT_TRUE(expectReply(tradingLogin("bob@example.com", bobGame, "Keeper")).ok())
      << "the locked name itself still signs in";
}

TEST_F(TradingWorldNamesTest, TheDemoTraderAcceptsInvitesJoinsRandomTradesAndInvitesOnce) {
  trading_.addDemoTrader();
  const std::string ana = signInToTrading("ana@example.com", "Ana");
  const auto listOf = [&](const std::string& token) {
    trading::ListInvitesRequest request;
    request.mutable_session()->set_session_token(token);
    return replyOfMethod<trading::ListInvitesResponse>(
        tradingChannel_, "/trading.TradingService/ListInvites", request);
  };
  trading::ListInvitesResponse invites = listOf(ana);
  ASSERT_EQ(invites.incoming_size(), 1);
  EXPECT_EQ(invites.incoming(0).from_display_name(), TradingWorld::kDemoTraderName);
  // A second sign-in must not bring a second invite; the token from the first one is still good
  // and is used in the calls below.
  signInToTrading("ana@example.com", "Ana");
  EXPECT_EQ(listOf(ana).incoming_size(), 1) << "once per trader";

  trading::SendInviteRequest send;
  send.mutable_session()->set_session_token(ana);
  send.set_to_user_id(TradingWorld::kDemoTraderId);
  replyOfMethod<trading::SendInviteResponse>(tradingChannel_, "/trading.TradingService/SendInvite",
                                             send);
  // Nothing in this test answers the invite, so it can only have been accepted by the world
  // itself, by the time the list is read.
  invites = listOf(ana);
  ASSERT_EQ(invites.outgoing_size(), 1);
  EXPECT_EQ(invites.outgoing(0).status(), "accepted");
  EXPECT_FALSE(invites.outgoing(0).room_id().empty());

  trading::RandomTradeRequest random;
  random.mutable_session()->set_session_token(ana);
  // The first call still says queued although the demo trader is there; the pairing comes with the
  // second call, so a client gets to see the waiting step as well.
  const auto queued = replyOfMethod<trading::RandomTradeResponse>(
      tradingChannel_, "/trading.TradingService/RandomTrade", random);
  EXPECT_TRUE(queued.queued());
  const auto matched = replyOfMethod<trading::RandomTradeResponse>(
      tradingChannel_, "/trading.TradingService/RandomTrade", random);
  EXPECT_FALSE(matched.queued());
  EXPECT_EQ(matched.partner_display_name(), TradingWorld::kDemoTraderName);
  EXPECT_FALSE(matched.room_id().empty());
}

}  // namespace
}  // namespace ostrel::testing
