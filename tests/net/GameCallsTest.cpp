/*
 * Runs the game client's calls against a scripted server and checks what goes out and what comes
 * back. everyCall is a table of calls, each with its session rule, the request bytes expected and
 * a canned reply; three tests walk it, with a token, without one and with a failing server. The
 * other tests script single replies to cover level rewards, refusals inside a reply, clamped
 * numbers, size limits and the SBC cache. Notifications arrive through the event loop, so a test
 * calls settle before it reads them.
 */
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <limits>

#include "GameClientFixture.h"
#include "net/AppNotifications.h"
#include "net/GameClientKeys.h"
#include "net/GrpcCall.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using testing::discard;
using testing::errorOf;
using testing::valueOf;

// What a call does about the session token. Validated calls fail and send nothing when no token is
// held. IfHeld calls send the token if there is one and go out without it otherwise. None calls
// leave the session out even while the user is signed in.
enum class SessionMode { Validated, IfHeld, None };

using RequestBytes = std::function<std::string(const std::optional<QString>& token)>;

// The encoding of the request a call must send: `fill` sets its own fields, the session holds
// `token` when there is one.
template <class Request>
RequestBytes expect(std::function<void(Request&)> fill = {}) {
  // The lambda keeps its own copy of fill, since it runs long after expect has returned.
  return [fill](const std::optional<QString>& token) {
    Request request;
    // A request type without a session field skips this branch at compile time. Without a token
    // mutable_session must not be called: touching it marks the submessage as present and changes
    // the encoded bytes, even if it stays empty.
    if constexpr (requires { request.mutable_session(); }) {
      if (token) request.mutable_session()->set_session_token(token->toStdString());
    }
    // An empty std::function throws when called, and the default argument is one; it stands for a
    // request with no fields of its own.
    if (fill) fill(request);
    return request.SerializeAsString();
  };
}

template <class Reply>
std::string okReply() {
  Reply reply;
  // Sets ok on the reply types that have it. DeleteAccount and GrantAdReward turn a reply without
  // ok into an error, so their rows could not return a value otherwise.
  if constexpr (requires { reply.set_ok(true); }) reply.set_ok(true);
  return reply.SerializeAsString();
}

// One row of the table. The expected request is a function and not a string, because the same row
// is compared once with a token and once without.
struct CallCase {
  std::string method;
  SessionMode session;
  std::function<QCoro::Task<void>(GRPCLoginService&)> invoke;
  RequestBytes request;
  std::string reply;
};

std::vector<CallCase> everyCall() {
  const auto validated = SessionMode::Validated;
  return {
      {"OpenPack", validated, [](auto& s) { return discard(s.openPack("pack 1")); },
       expect<game::OpenPackRequest>([](auto& r) { r.set_pack_id("pack 1"); }),
       okReply<game::OpenPackResponse>()},
      {"GetOwnedPacks", validated, [](auto& s) { return discard(s.getOwnedPacks()); },
       expect<game::GetOwnedPacksRequest>(), okReply<game::GetOwnedPacksResponse>()},
      {"PurchasePack", validated, [](auto& s) { return discard(s.purchasePack("gold", 3, true)); },
       expect<game::PurchasePackRequest>([](auto& r) {
         r.set_pack_id("gold");
         r.set_quantity(3);
         r.set_save_for_later(true);
       }),
       okReply<game::PurchasePackResponse>()},
      {"OpenOwnedPack", validated, [](auto& s) { return discard(s.openOwnedPack("owned-7")); },
       expect<game::OpenOwnedPackRequest>([](auto& r) { r.set_owned_pack_id("owned-7"); }),
       okReply<game::OpenOwnedPackResponse>()},
      {"RequestPlayerPick", validated,
       [](auto& s) { return discard(s.requestPlayerPick("pick-pack")); },
       expect<game::RequestPlayerPickRequest>([](auto& r) { r.set_pack_id("pick-pack"); }),
       okReply<game::RequestPlayerPickResponse>()},
      {"ConfirmPlayerPick", validated,
       [](auto& s) { return discard(s.confirmPlayerPick("pick-1", "card-9")); },
       expect<game::ConfirmPlayerPickRequest>([](auto& r) {
         r.set_pick_session_id("pick-1");
         r.set_chosen_card_id("card-9");
       }),
       okReply<game::ConfirmPlayerPickResponse>()},
      {"GetPlayersFull", validated, [](auto& s) { return discard(s.getPlayersFull()); },
       expect<game::GetPlayersFullRequest>(), okReply<game::GetPlayersFullResponse>()},
      {"GetPacks", SessionMode::IfHeld, [](auto& s) { return discard(s.getPacks()); },
       expect<game::GetPacksRequest>(), okReply<game::GetPacksResponse>()},
      {"GetAppConfig", SessionMode::IfHeld, [](auto& s) { return discard(s.getAppConfig()); },
       expect<game::GetAppConfigRequest>(), okReply<game::GetAppConfigResponse>()},
      {"GetPreloadedPacks", SessionMode::None,
       [](auto& s) { return discard(s.getPreloadedPacks("token-pack")); },
       expect<game::GetPreloadedPacksRequest>([](auto& r) { r.set_pack_id("token-pack"); }),
       okReply<game::GetPreloadedPacksResponse>()},
      {"GetPackImage", SessionMode::IfHeld,
       [](auto& s) { return discard(s.getPackImage("packs/gold.png")); },
       expect<game::GetPackImageRequest>([](auto& r) { r.set_path("packs/gold.png"); }),
       okReply<game::GetPackImageResponse>()},
      {"GetCollectionProgress", validated,
       [](auto& s) { return discard(s.getCollectionProgress()); },
       expect<game::GetCollectionProgressRequest>(),
       okReply<game::GetCollectionProgressResponse>()},
      {"GetCollectionCards", validated,
       [](auto& s) { return discard(s.getCollectionCards("Gold ")); },
       expect<game::GetCollectionCardsRequest>([](auto& r) { r.set_color("Gold "); }),
       okReply<game::GetCollectionCardsResponse>()},
      {"GetOwnedCards", validated, [](auto& s) { return discard(s.getOwnedCards()); },
       expect<game::GetOwnedCardsRequest>(), okReply<game::GetOwnedCardsResponse>()},
      {"GetSwaps", validated, [](auto& s) { return discard(s.getSwaps()); },
       expect<game::GetSwapsRequest>(), okReply<game::GetSwapsResponse>()},
      {"ApplySwap", validated, [](auto& s) { return discard(s.applySwap("swap-2")); },
       expect<game::ApplySwapRequest>([](auto& r) { r.set_swap_id("swap-2"); }),
       okReply<game::ApplySwapResponse>()},
      {"GetSbcSets", validated, [](auto& s) { return discard(s.getSbcSets(true)); },
       expect<game::GetSbcSetsRequest>(), okReply<game::GetSbcSetsResponse>()},
      {"ApplySbcSquad", validated,
       [](auto& s) {
         // c1 is listed twice on purpose: the ids must go out in this order, with the repeat kept.
         return discard(s.applySbcSquad("set-1", "squad-2", {"c1", "c2", "c1"}));
       },
       expect<game::ApplySbcSquadRequest>([](auto& r) {
         r.set_set_id("set-1");
         r.set_squad_id("squad-2");
         for (const char* card : {"c1", "c2", "c1"}) r.add_card_ids(card);
       }),
       okReply<game::ApplySbcSquadResponse>()},
      {"GetUserStats", validated, [](auto& s) { return discard(s.getUserStats()); },
       expect<game::GetUserStatsRequest>(), okReply<game::GetUserStatsResponse>()},
      {"GetEmailVerificationStatus", validated,
       [](auto& s) { return discard(s.getEmailVerificationStatus()); },
       expect<game::GetEmailVerificationStatusRequest>(),
       okReply<game::GetEmailVerificationStatusResponse>()},
      {"StartEmailVerification", validated,
       [](auto& s) { return discard(s.startEmailVerification(" Me@Example.com ")); },
       expect<game::StartEmailVerificationRequest>(
           [](auto& r) { r.set_email(" Me@Example.com "); }),
       okReply<game::StartEmailVerificationResponse>()},
      {"ResendEmailVerificationCode", validated,
       [](auto& s) { return discard(s.resendEmailVerificationCode()); },
       expect<game::ResendEmailVerificationCodeRequest>(),
       okReply<game::ResendEmailVerificationCodeResponse>()},
      {"VerifyEmailCode", validated, [](auto& s) { return discard(s.verifyEmailCode(" 0042 ")); },
       expect<game::VerifyEmailCodeRequest>([](auto& r) { r.set_code(" 0042 "); }),
       okReply<game::VerifyEmailCodeResponse>()},
      {"DeleteAccount", validated, [](auto& s) { return discard(s.deleteAccount()); },
       expect<game::DeleteAccountRequest>(), okReply<game::DeleteAccountResponse>()},
      {"GetDailyLoginStatus", validated, [](auto& s) { return discard(s.getDailyLoginStatus()); },
       expect<game::GetDailyLoginStatusRequest>(), okReply<game::GetDailyLoginStatusResponse>()},
      {"ClaimDailyLoginReward", validated,
       [](auto& s) { return discard(s.claimDailyLoginReward(true, "daily_sheet")); },
       expect<game::ClaimDailyLoginRewardRequest>([](auto& r) {
         r.set_triple_with_ad(true);
         r.set_placement("daily_sheet");
       }),
       okReply<game::ClaimDailyLoginRewardResponse>()},
      {"GetLightningRoundStatus", validated,
       [](auto& s) { return discard(s.getLightningRoundStatus()); },
       expect<game::GetLightningRoundStatusRequest>(),
       okReply<game::GetLightningRoundStatusResponse>()},
      {"OpenLightningPack", validated,
       [](auto& s) { return discard(s.openLightningPack(9007199254740993, "bolt", false)); },
       expect<game::OpenLightningPackRequest>([](auto& r) {
         // This id is 2^53 + 1, the first whole number that a double cannot hold. If it passed
         // through a double on the way, it would arrive as 9007199254740992.
         r.set_round_id(9007199254740993);
         r.set_pack_id("bolt");
       }),
       okReply<game::OpenLightningPackResponse>()},
      {"GrantAdReward", validated, [](auto& s) { return discard(s.grantAdReward(25, "pack_x2")); },
       expect<game::GrantAdRewardRequest>([](auto& r) {
         r.set_coins(25);
         r.set_placement("pack_x2");
       }),
       okReply<game::GrantAdRewardResponse>()},
  };
}

class GameCallsTest : public testing::GameClientFixture {
protected:
  // Scripts the server with the row's canned reply. The handler owns a copy of it, because the
  // handler stays registered after the table that c belongs to is gone.
  void answer(const CallCase& c) {
    const std::string reply = c.reply;
    tls_.server.onUnary(testing::gameMethod(c.method), [reply](const auto&) {
      return testing::ScriptedGrpcServer::Reply::ok(reply);
    });
  }
};

TEST_F(GameCallsTest, EveryCallSendsItsRequestOnceWithTheSessionToken) {
  signIn("tok-1");
  const std::vector<CallCase> calls = everyCall();
  // Fixes the size of the table, so that a row lost from it is noticed here; a call added to it
  // needs this number raised.
  EXPECT_EQ(calls.size(), 29u);
  for (const CallCase& c : calls) {
    SCOPED_TRACE(c.method);
    answer(c);
    valueOf(c.invoke(service()));
    const auto sent = received(c.method);
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<QString> token =
        c.session == SessionMode::None ? std::nullopt : std::optional<QString>("tok-1");
    // Compares the whole encoding, so a field the client sets without being asked to shows up just
    // as a missing one does.
    EXPECT_EQ(sent[0].request, c.request(token));
    EXPECT_EQ(sent[0].authority, "localhost");
    // The token travels in the request's session field only, not in an authorization header.
    EXPECT_EQ(sent[0].metadata.count("authorization"), 0u);
  }
  // Right after signing in, the validated calls use the token without asking the server about it
  // first. The cache tests that move the clock on script a CheckSession reply.
  EXPECT_TRUE(received("CheckSession").empty());
}

TEST_F(GameCallsTest, WithoutATokenValidatedCallsFailWithMissingSessionAndSendNothing) {
  for (const CallCase& c : everyCall()) {
    SCOPED_TRACE(c.method);
    // The server is ready to answer even the calls that must not arrive. An empty list of received
    // calls is then the client's own doing, not the result of a missing handler.
    answer(c);
    if (c.session == SessionMode::Validated) {
      EXPECT_EQ(errorOf(c.invoke(service())), AppError("Session", 1, "Missing session"));
      EXPECT_TRUE(received(c.method).empty());
    } else {
      valueOf(c.invoke(service()));
      const auto sent = received(c.method);
      ASSERT_EQ(sent.size(), 1u);
      // An absent session and an empty one encode differently, so this also catches a client that
      // sends a session without a token.
      EXPECT_EQ(sent[0].request, c.request(std::nullopt));  // no session field at all
    }
  }
  EXPECT_TRUE(received("CheckSession").empty());
  settle();
  EXPECT_TRUE(grantPosts_.isEmpty());
}

TEST_F(GameCallsTest, AFailedCallIsMappedAndPostsNoRewards) {
  signIn();
  for (const CallCase& c : everyCall()) {
    SCOPED_TRACE(c.method);
    failWith(c.method, grpc::StatusCode::NOT_FOUND, "no such thing");
    const AppError error = errorOf(c.invoke(service()));
    // 5 is gRPC's number for NOT_FOUND, and the message puts the status name before the server's
    // words. The forced GetSbcSets fails like the rest, as no list is cached for it to fall back
    // on.
    EXPECT_EQ(error, AppError("FAILURE", 5, "FAILURE notFound: no such thing"));
  }
  settle();
  EXPECT_TRUE(grantPosts_.isEmpty());
  EXPECT_TRUE(invalidations_.isEmpty());
  // NOT_FOUND says nothing about the session, so the token survives all these failures. An
  // UNAUTHENTICATED "session expired" does end it, as the cache tests below show.
  EXPECT_EQ(service().sessionToken(), "tok-1");
}

// --- Level rewards

template <class Reply>
std::string refusedReplyWithGrants() {
  Reply reply;
  // The condition asks for set_ok but the branch sets only the error: ok keeps its default of
  // false, and that makes the reply a refusal.
  if constexpr (requires { reply.set_ok(false); }) reply.set_error("refused");
  // Two grants go in, level 0 with 10 coins and level 5 with 500. Only the second may reach the
  // notification, with all four of its fields.
  auto* none = reply.add_level_rewards();
  none->set_level(0);
  none->set_coins(10);
  auto* five = reply.add_level_rewards();
  five->set_level(5);
  five->set_coins(500);
  five->set_pack_id("gold");
  five->set_pack_qty(2);
  return reply.SerializeAsString();
}

TEST_F(GameCallsTest, EightCallsPostTheirLevelRewardsOfLevelAboveZeroWhateverOkSays) {
  struct Case {
    std::string method;
    std::function<QCoro::Task<void>(GRPCLoginService&)> invoke;
    std::string reply;
  };
  const std::vector<Case> cases = {
      {"OpenPack", [](auto& s) { return discard(s.openPack("p")); },
       refusedReplyWithGrants<game::OpenPackResponse>()},
      {"PurchasePack", [](auto& s) { return discard(s.purchasePack("p", 1, false)); },
       refusedReplyWithGrants<game::PurchasePackResponse>()},
      {"OpenOwnedPack", [](auto& s) { return discard(s.openOwnedPack("o")); },
       refusedReplyWithGrants<game::OpenOwnedPackResponse>()},
      {"ConfirmPlayerPick", [](auto& s) { return discard(s.confirmPlayerPick("x", "y")); },
       refusedReplyWithGrants<game::ConfirmPlayerPickResponse>()},
      {"ApplySwap", [](auto& s) { return discard(s.applySwap("w")); },
       refusedReplyWithGrants<game::ApplySwapResponse>()},
      {"ApplySbcSquad", [](auto& s) { return discard(s.applySbcSquad("a", "b", {})); },
       refusedReplyWithGrants<game::ApplySbcSquadResponse>()},
      {"ClaimDailyLoginReward", [](auto& s) { return discard(s.claimDailyLoginReward(false, "")); },
       refusedReplyWithGrants<game::ClaimDailyLoginRewardResponse>()},
      {"OpenLightningPack", [](auto& s) { return discard(s.openLightningPack(1, "p", false)); },
       refusedReplyWithGrants<game::OpenLightningPackResponse>()},
  };
  signIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // The list grows across the loop, so each case has to start from an empty one for the count of
    // 1 to hold.
    grantPosts_.clear();
    const std::string reply = c.reply;
    tls_.server.onUnary(testing::gameMethod(c.method), [reply](const auto&) {
      return testing::ScriptedGrpcServer::Reply::ok(reply);
    });
    valueOf(c.invoke(service()));
    settle();
    ASSERT_EQ(grantPosts_.size(), 1);
    const LevelRewardGrants grants = levelRewardGrantsOf(grantPosts_[0]);
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0].level(), 5);
    EXPECT_EQ(grants[0].coins(), 500);
    EXPECT_EQ(grants[0].pack_id(), "gold");
    EXPECT_EQ(grants[0].pack_qty(), 2);

    // A reply without grants posts nothing.
    grantPosts_.clear();
    // Zero bytes are a valid protobuf message with each field at its default: no grants, and ok
    // false where the type has it. The call still succeeds.
    tls_.server.onUnary(testing::gameMethod(c.method),
                        [](const auto&) { return testing::ScriptedGrpcServer::Reply::ok({}); });
    valueOf(c.invoke(service()));
    // Posts are delivered by the event loop. Without this step the list would be empty whatever
    // the call had posted, and the check below would prove nothing.
    settle();
    EXPECT_TRUE(grantPosts_.isEmpty());
  }
}

// --- In-band outcomes

TEST_F(GameCallsTest, DeleteAccountTurnsARefusalIntoAnError) {
  signIn();
  // Neither ok nor an error text is set, so the client supplies its own message. Once the server
  // gives a text, as in the next step, that text is used instead.
  game::DeleteAccountResponse refused;
  replyTo("DeleteAccount", refused);
  EXPECT_EQ(errorOf(service().deleteAccount()),
            AppError("DeleteAccount", 1, "Failed to delete account"));
  refused.set_error("Account has open trades");
  replyTo("DeleteAccount", refused);
  EXPECT_EQ(errorOf(service().deleteAccount()),
            AppError("DeleteAccount", 1, "Account has open trades"));

  game::DeleteAccountResponse deleted;
  deleted.set_ok(true);
  // The time needs more than 32 bits and is not a whole number of seconds, so a narrowed or
  // rounded value would show.
  deleted.set_deleted_at_ms(1735732800123);
  deleted.add_blocked_emails("a@example.com");
  deleted.add_blocked_emails("b@example.com");
  replyTo("DeleteAccount", deleted);
  const DeletedAccount result = valueOf(service().deleteAccount());
  EXPECT_EQ(result.deletedAtMs, 1735732800123);
  EXPECT_EQ(result.blockedEmails, (QStringList{"a@example.com", "b@example.com"}));
  // Nothing changes on the device.
  EXPECT_EQ(service().sessionToken(), "tok-1");
  // The token is looked up in the keychain as well as in the service, since the two could drift
  // apart.
  EXPECT_EQ(keychainItem(KeychainAccount::sessionToken), "tok-1");
  settle();
  EXPECT_TRUE(invalidations_.isEmpty());
}

TEST_F(GameCallsTest, GrantAdRewardTurnsARefusalIntoAnError) {
  signIn();
  replyTo("GrantAdReward", game::GrantAdRewardResponse());
  // Unlike DeleteAccount, this call has no text of its own for a refusal without a reason: the
  // message stays empty.
  EXPECT_EQ(errorOf(service().grantAdReward(10, "p")), AppError("Reward", 1, ""));
  game::GrantAdRewardResponse refused;
  refused.set_error("Daily limit reached");
  replyTo("GrantAdReward", refused);
  EXPECT_EQ(errorOf(service().grantAdReward(10, "p")),
            AppError("Reward", 1, "Daily limit reached"));

  game::GrantAdRewardResponse granted;
  granted.set_ok(true);
  // ok alone decides between result and error. A negative number of coins is handed on as it is.
  granted.set_coins(-5);
  replyTo("GrantAdReward", granted);
  EXPECT_EQ(valueOf(service().grantAdReward(10, "p")), -5);
}

TEST_F(GameCallsTest, OtherRefusalsAndBansAreReturnedAsReplies) {
  signIn();
  game::ApplySwapResponse refused;
  refused.set_error("Swap expired");
  replyTo("ApplySwap", refused);
  const game::ApplySwapResponse swap = valueOf(service().applySwap("s"));
  // Here the refusal is part of the result, so a caller has to look at ok itself; no exception
  // reports it.
  EXPECT_FALSE(swap.ok());
  EXPECT_EQ(swap.error(), "Swap expired");

  game::OpenPackResponse banned;
  banned.set_banned(true);
  banned.set_ban_reason("Banned");
  banned.add_cards("c1");
  replyTo("OpenPack", banned);
  // The reply comes back whole, with the ban, its reason and the cards together. A ban reported
  // inside a reply neither drops the token nor posts a session end.
  EXPECT_EQ(valueOf(service().openPack("p")), banned);
  EXPECT_EQ(service().sessionToken(), "tok-1");
  settle();
  EXPECT_TRUE(invalidations_.isEmpty());
}

// --- Request and result shapes

TEST_F(GameCallsTest, PurchaseQuantityIsRaisedToOneAndKeptInRange) {
  struct Case {
    qint64 quantity;
    int sent;
  };
  // 0 and -3 are raised to 1, while 1 and 5 pass unchanged. 2^40 does not fit the 32-bit field and
  // is sent as 2147483647; plain truncation would have made it 0.
  const std::vector<Case> cases = {
      {0, 1}, {-3, 1}, {1, 1}, {5, 5}, {qint64(1) << 40, std::numeric_limits<int>::max()}};
  signIn();
  replyTo("PurchasePack", game::PurchasePackResponse());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quantity);
    valueOf(service().purchasePack("p", c.quantity, false));
    const auto request = lastRequest<game::PurchasePackRequest>("PurchasePack");
    EXPECT_EQ(request.quantity(), c.sent);
    EXPECT_FALSE(request.save_for_later());
  }
}

TEST_F(GameCallsTest, GrantAdRewardSendsAmountsClampedTo32Bits) {
  signIn();
  game::GrantAdRewardResponse granted;
  granted.set_ok(true);
  replyTo("GrantAdReward", granted);
  // -(2^40) is sent as -2147483648, where truncation would give 0. The lower end is the type's own
  // minimum: a negative amount is not raised to 1 as a purchase quantity is.
  valueOf(service().grantAdReward(-(qint64(1) << 40), "p"));
  EXPECT_EQ(lastRequest<game::GrantAdRewardRequest>("GrantAdReward").coins(),
            std::numeric_limits<int>::min());
}

TEST_F(GameCallsTest, CardCountsPairIdsWithCountsUpToTheShorterList) {
  struct Case {
    std::vector<std::string> ids;
    std::vector<int> counts;
    std::vector<CardCount> expected;
  };
  // Three ids with the counts 1 and 2 give two pairs: "c" is dropped, not paired with a zero. A
  // spare count is dropped in the same way, and with no ids the result is empty.
  const std::vector<Case> cases = {
      {{"a", "b", "c"}, {1, 2}, {{"a", 1}, {"b", 2}}},
      {{"a", "b"}, {1, 2, 3}, {{"a", 1}, {"b", 2}}},
      {{}, {4}, {}},
      {{"a", "a"}, {1, 7}, {{"a", 1}, {"a", 7}}},  // no merging
  };
  signIn();
  for (const Case& c : cases) {
    game::GetCollectionCardsResponse collection;
    game::GetOwnedCardsResponse owned;
    // The same lists fill both replies, because getCollectionCards and getOwnedCards must pair
    // them by the same rule.
    for (const std::string& id : c.ids) {
      collection.add_card_ids(id);
      owned.add_card_ids(id);
    }
    for (int count : c.counts) {
      collection.add_counts(count);
      owned.add_counts(count);
    }
    replyTo("GetCollectionCards", collection);
    replyTo("GetOwnedCards", owned);
    EXPECT_EQ(valueOf(service().getCollectionCards("gold")), c.expected);
    EXPECT_EQ(valueOf(service().getOwnedCards()), c.expected);
  }
}

TEST_F(GameCallsTest, PartsOfRepliesComeBackAsTheirResults) {
  signIn();
  replyTo("GetCollectionProgress", game::GetCollectionProgressResponse());
  // A reply with nothing set is a result and not an error: 0 owned of 0.
  EXPECT_EQ(valueOf(service().getCollectionProgress()), (CollectionProgress{0, 0}));
  game::GetCollectionProgressResponse progress;
  progress.set_owned_count(12);
  progress.set_total_count(900);
  replyTo("GetCollectionProgress", progress);
  EXPECT_EQ(valueOf(service().getCollectionProgress()), (CollectionProgress{12, 900}));

  game::GetPackImageResponse image;
  // The length is given because the data contains a zero byte. Without it the string would end at
  // that byte, and the test could not show that the rest comes through.
  image.set_image(std::string("\x89PNG\0\1", 6));
  image.set_mime_type("image/png");
  replyTo("GetPackImage", image);
  const PackImage packImage = valueOf(service().getPackImage("a.png"));
  EXPECT_EQ(packImage.image, QByteArray("\x89PNG\0\1", 6));
  EXPECT_EQ(packImage.mimeType, "image/png");

  game::GetAppConfigResponse config;
  config.set_payload(R"({"x":1})");
  replyTo("GetAppConfig", config);
  EXPECT_EQ(valueOf(service().getAppConfig()), QByteArray(R"({"x":1})"));

  game::GetOwnedPacksResponse packs;
  // "second" is added before "first", so a client that sorted the packs by id would swap them and
  // fail the checks below.
  packs.add_packs()->set_owned_id("second");
  packs.add_packs()->set_owned_id("first");
  replyTo("GetOwnedPacks", packs);
  const std::vector<game::OwnedPack> owned = valueOf(service().getOwnedPacks());
  ASSERT_EQ(owned.size(), 2u);
  EXPECT_EQ(owned[0].owned_id(), "second");
  EXPECT_EQ(owned[1].owned_id(), "first");

  game::GetUserStatsResponse stats;
  stats.set_coins(70);
  // The reply sets no level: the 2 checked below is worked out from these 450 xp.
  stats.set_xp(450);
  replyTo("GetUserStats", stats);
  const UserProgressStats progressStats = valueOf(service().getUserStats());
  EXPECT_EQ(progressStats.level, 2);
  EXPECT_EQ(progressStats.coins, 70);
}

TEST_F(GameCallsTest, OnlyThePlayerListAcceptsRepliesAboveTheDefaultLimit) {
  signIn();
  game::GetPlayersFullResponse players;
  // 15 MiB gets through because this one method has a raised limit. The 5 MiB for GetPacks is
  // smaller, yet over gRPC's default of 4 MiB, so the size alone does not decide.
  players.set_payload(std::string(15 * 1024 * 1024, 'p'));
  replyTo("GetPlayersFull", players);
  game::GetPacksResponse packs;
  packs.set_payload(std::string(5 * 1024 * 1024, 'k'));
  replyTo("GetPacks", packs);

  EXPECT_EQ(valueOf(service().getPlayersFull()).size(), 15 * 1024 * 1024);
  const AppError error = errorOf(service().getPacks());
  EXPECT_EQ(error.domain(), "FAILURE");
  EXPECT_EQ(error.code(), 8);
  // The code stays 8, RESOURCE_EXHAUSTED, but gRPC's own message about the size is replaced by the
  // client's fixed text.
  EXPECT_EQ(error.message(), kReplyTooLargeText);
}

TEST_F(GameCallsTest, AMalformedReplyIsAnInternalFailure) {
  signIn();
  tls_.server.onUnary(testing::gameMethod("GetSwaps"), [](const auto&) {
    // The status is ok but the message is cut short: its length byte promises five bytes and one
    // follows. The length of 3 is passed so that exactly these bytes are sent.
    return testing::ScriptedGrpcServer::Reply::ok(std::string("\x0a\x05\x0a", 3));
  });
  const AppError error = errorOf(service().getSwaps());
  // 13 is gRPC's INTERNAL. The server reported success, so the client itself makes this failure
  // when parsing goes wrong.
  EXPECT_EQ(error.code(), 13);
  EXPECT_TRUE(error.message().startsWith("FAILURE internalError: Failed to parse the reply"))
      << error.message().toStdString();
}

// --- SBC sets and the cache

game::SbcSetDefinition sbcSet(const std::string& id) {
  game::SbcSetDefinition set;
  set.set_id(id);
  set.add_squads()->set_constraints_json(R"({"min":80})");
  return set;
}

game::GetSbcSetsResponse sbcSetsReply(std::initializer_list<const char*> ids) {
  game::GetSbcSetsResponse reply;
  for (const char* id : ids) *reply.add_sets() = sbcSet(id);
  return reply;
}

// Reduces a list to its ids in order, which is enough to tell which of the stored or scripted
// lists came back.
std::vector<std::string> idsOf(const SbcSetsCache::Sets& sets) {
  std::vector<std::string> ids;
  for (const auto& set : sets) ids.push_back(set.id());
  return ids;
}

TEST_F(GameCallsTest, AFreshCacheAnswersWithoutACallEvenWhenEmpty) {
  signIn();
  // An empty list is a real answer and must not be taken for a missing one. The scripted "server"
  // set would show up in the result if the client went on to fetch.
  valueOf(cache_.store({}));
  replyTo("GetSbcSets", sbcSetsReply({"server"}));
  EXPECT_TRUE(valueOf(service().getSbcSets()).empty());
  EXPECT_TRUE(received("GetSbcSets").empty());

  // Forced: fetched, stored and returned.
  EXPECT_EQ(idsOf(valueOf(service().getSbcSets(true))), std::vector<std::string>{"server"});
  EXPECT_EQ(received("GetSbcSets").size(), 1u);
  EXPECT_EQ(idsOf(*valueOf(cache_.freshSets())), std::vector<std::string>{"server"});

  // Stale: fetched again.
  advance(601s);
  // After 601 seconds the cached list no longer counts as fresh. The last session check has aged
  // by the same step, so a valid CheckSession reply is scripted too. The lambda is called on the
  // spot, which hands replyTo the message itself.
  replyTo("CheckSession", [] {
    game::CheckSessionResponse valid;
    valid.set_valid(true);
    return valid;
  }());
  replyTo("GetSbcSets", sbcSetsReply({"newer", "sets"}));
  EXPECT_EQ(idsOf(valueOf(service().getSbcSets())), (std::vector<std::string>{"newer", "sets"}));
  // Two in all, the forced fetch and this one; the first unforced call was answered by the cache.
  EXPECT_EQ(received("GetSbcSets").size(), 2u);
}

TEST_F(GameCallsTest, WithoutATokenTheCacheIsNotAsked) {
  // The list is fresh and would be returned to a signed-in user. Without a token the call fails
  // before the cache is read, and nothing is sent.
  valueOf(cache_.store({sbcSet("cached")}));
  EXPECT_EQ(errorOf(service().getSbcSets()), AppError("Session", 1, "Missing session"));
  EXPECT_TRUE(received("GetSbcSets").empty());
}

TEST_F(GameCallsTest, AFailedFetchFallsBackToACachedListOfAnyAge) {
  signIn();
  valueOf(cache_.store({sbcSet("old")}));
  // An hour makes the list too old to answer by itself, so the client has to try the server first
  // and the list can serve only as the fallback.
  advance(3600s);
  game::CheckSessionResponse valid;
  valid.set_valid(true);
  replyTo("CheckSession", valid);
  // The failure even looks like an expired session, and still has no effect.
  failWith("GetSbcSets", grpc::StatusCode::UNAUTHENTICATED, "session expired");
  EXPECT_EQ(idsOf(valueOf(service().getSbcSets())), std::vector<std::string>{"old"});
  // One call did arrive, so the old list was returned after a failed fetch and not in place of
  // one.
  EXPECT_EQ(received("GetSbcSets").size(), 1u);
  EXPECT_EQ(service().sessionToken(), "tok-1");
  settle();
  EXPECT_TRUE(invalidations_.isEmpty());

  // With nothing cached the mapped failure is thrown, with its effects.
  valueOf(cache_.clear());
  // The server fails just as before; the one difference is that no list is left to return. 16 is
  // gRPC's UNAUTHENTICATED, and now that the failure is mapped the token is dropped with it.
  EXPECT_EQ(errorOf(service().getSbcSets(true)),
            AppError("FAILURE", 16, "FAILURE unauthenticated: session expired"));
  EXPECT_EQ(service().sessionToken(), std::nullopt);
}

TEST_F(GameCallsTest, ApplyingASquadEmptiesTheCacheOnlyAfterASuccessfulCall) {
  signIn();
  valueOf(cache_.store({sbcSet("cached")}));
  failWith("ApplySbcSquad", grpc::StatusCode::UNAVAILABLE, "down");
  // Waits until the call has failed; which error it gives does not matter here, only that the
  // cache is still filled afterwards.
  errorOf(service().applySbcSquad("s", "q", {"c"}));
  EXPECT_TRUE(valueOf(cache_.freshSets()).has_value());

  game::ApplySbcSquadResponse refused;
  refused.set_error("Constraints not met");
  replyTo("ApplySbcSquad", refused);
  EXPECT_EQ(valueOf(service().applySbcSquad("s", "q", {"c"})).error(), "Constraints not met");
  // The server said no, but the call itself went through, and that is enough to empty the cache.
  // The check ignores age, because freshSets would give nothing for a list that is merely old.
  EXPECT_EQ(valueOf(cache_.cachedSetsIgnoringAge()), std::nullopt);
}

}  // namespace
}  // namespace ostrel
