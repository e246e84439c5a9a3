/*
 * Exercises the game world's sign-in, session, email verification, card, pack, daily reward,
 * account deletion and lightning round calls from the client side, and compares the replies with
 * exact values. The fixture builds a fresh world, server and channel for a test, so accounts,
 * coins and stock do not carry over from one test to the next. A test usually signs in first,
 * passes the returned session token to the typed helpers, and reads codes back from the captured
 * console. Time moves by advancing the virtual clock, which is why timestamps, expiry and daily
 * resets can be checked for equality. Where a call has no setup of its own, such as granting
 * coins, tests reach into the world's ledger directly. Derived fixtures change either the player
 * list or the starting time.
 */
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <chrono>
#include <map>

#include "ServiceCall.h"
#include "messages/game.pb.h"
#include "net/ConnectionSetup.h"
#include "net/SessionExpiry.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Random.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using testing::GameWorld;
using testing::replyOf;

// One day is 86,400,000 ms, so kDayMs / 2 is the twelve hours from noon to the next daily reset.
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

// The game world served over TLS on loopback, reached through the app's own transport and calls.
class GameWorldTest : public ::testing::Test {
protected:
  // The default argument keeps the fixture default-constructible, which TEST_F needs. Derived
  // fixtures pass another player list here, because the world receives it at construction, before
  // any account exists.
  explicit GameWorldTest(QByteArray playersDocument = {})
      : world_(clock_, systemRandom(), playersDocument) {
    // The server must be answering for the world before a test makes its first call. This runs in
    // the constructor body, when all members, including server_, are already built.
    world_.serveOn(server_);
    // The authority's certificate has to be on disk before the transport is built, since the
    // target refers to it only by path.
    ca_.writeCertificate(caPath_);
    // Host and authority both say "localhost", one of the names that the server certificate is
    // issued for, so the host name check of the TLS handshake can succeed. The port is taken from
    // the running server instead of being fixed.
    TransportTarget target;
    target.host = "localhost";
    target.port = server_.port();
    target.authority = "localhost";
    target.systemTrustRootsPath = caPath_;
    channel_ = buildTlsTransport(target);
  }

  // The world reads the same clock_, so a value taken here before a call can be compared for
  // equality with the times in the reply, as long as the clock is not advanced in between.
  qint64 nowMs() const { return clock_.now().toMSecsSinceEpoch(); }

  // Reply comes first in the template list so that a caller names only that type, while Request is
  // deduced from the argument. The method string and the two types must belong to the same call;
  // the compiler does not check that.
  template <class Reply, class Request>
  Reply reply(const std::string& method, const Request& request) {
    return replyOf<Reply>(channel_, method, request);
  }

  // Used where the outcome itself is under test. It keeps the status code and message beside an
  // optional reply, so a call that fails and a reply that carries a refusal can be told apart.
  template <class Reply, class Request>
  testing::CallOutcome<Reply> call(const std::string& method, const Request& request) {
    return testing::callGame<Reply>(channel_, method, request);
  }

  // The one sign-in call serves passwords and providers alike: a password that starts with
  // "google:" or "apple:" carries a provider token. The whole reply is returned, so tests of
  // refused logins can look at an empty session token without a failure being recorded.
  game::LoginResponse login(const std::string& username, const std::string& password) {
    game::LoginRequest request;
    request.set_username(username);
    request.set_password(password);
    return reply<game::LoginResponse>("Login", request);
  }

  // Registers (or signs into) an account and returns its session token.
  std::string signIn(const std::string& email = "ana@example.com",
                     const std::string& password = "correct horse") {
    const game::LoginResponse response = login(email, password);
    // ASSERT macros cannot be used in a function that returns a value, so this records the failure
    // and goes on. The caller then works with an empty token, and its later failures follow from
    // this one.
    EXPECT_FALSE(response.session_token().empty()) << "no session for " << email;
    return response.session_token();
  }

  // Works for any request type that has a session field. Further fields are set by the caller on
  // the returned copy.
  template <class Request>
  static Request signedIn(const std::string& token) {
    Request request;
    // mutable_session() creates the nested message even when the token is empty. A request made
    // here therefore has a session, unlike a default-constructed one, and the server answers the
    // two cases with different messages.
    request.mutable_session()->set_session_token(token);
    return request;
  }

  // A reply of card ids and counts as a map.
  template <class Reply>
  static std::map<std::string, int> countsOf(const Reply& reply) {
    std::map<std::string, int> cards;
    // The two repeated fields are parallel: counts(i) belongs to card_ids(i). Stopping at the
    // shorter one avoids reading past the end, and leaves out an id without a count.
    for (int i = 0; i < reply.card_ids_size() && i < reply.counts_size(); ++i) {
      // Adding instead of assigning keeps a repeated id right: ids {"7", "7"} with counts {1, 2}
      // give {"7": 3}. The map also makes comparisons independent of the order in the reply.
      cards[reply.card_ids(i)] += reply.counts(i);
    }
    return cards;
  }

  std::map<std::string, int> ownedCards(const std::string& token) {
    return countsOf(reply<game::GetOwnedCardsResponse>(
        "GetOwnedCards", signedIn<game::GetOwnedCardsRequest>(token)));
  }

  // The group name travels in the request's color field just as the caller wrote it, so any
  // folding of case and spaces is done on the server's side.
  std::map<std::string, int> collectionCards(const std::string& token, const std::string& group) {
    auto request = signedIn<game::GetCollectionCardsRequest>(token);
    request.set_color(group);
    return countsOf(reply<game::GetCollectionCardsResponse>("GetCollectionCards", request));
  }

  game::CheckSessionResponse checkSession(const std::string& token) {
    return reply<game::CheckSessionResponse>("CheckSession",
                                             signedIn<game::CheckSessionRequest>(token));
  }

  game::GetEmailVerificationStatusResponse verificationStatus(const std::string& token) {
    return reply<game::GetEmailVerificationStatusResponse>(
        "GetEmailVerificationStatus", signedIn<game::GetEmailVerificationStatusRequest>(token));
  }

  game::StartEmailVerificationResponse startVerification(const std::string& token,
                                                         const std::string& email) {
    auto request = signedIn<game::StartEmailVerificationRequest>(token);
    request.set_email(email);
    return reply<game::StartEmailVerificationResponse>("StartEmailVerification", request);
  }

  // Takes no address: the server sends the new code to the address that is already pending for the
  // account.
  game::ResendEmailVerificationCodeResponse resendCode(const std::string& token) {
    return reply<game::ResendEmailVerificationCodeResponse>(
        "ResendEmailVerificationCode", signedIn<game::ResendEmailVerificationCodeRequest>(token));
  }

  // A wrong code is not free: it uses up one of the pending verification's attempts. The code is
  // passed on untrimmed.
  game::VerifyEmailCodeResponse verifyCode(const std::string& token, const std::string& code) {
    auto request = signedIn<game::VerifyEmailCodeRequest>(token);
    request.set_code(code);
    return reply<game::VerifyEmailCodeResponse>("VerifyEmailCode", request);
  }

  game::GetDailyLoginStatusResponse dailyStatus(const std::string& token) {
    return reply<game::GetDailyLoginStatusResponse>(
        "GetDailyLoginStatus", signedIn<game::GetDailyLoginStatusRequest>(token));
  }

  // Claiming changes the account's balance and streak, so the status must be read before this call
  // to see the day as still claimable.
  game::ClaimDailyLoginRewardResponse claimDaily(const std::string& token) {
    auto request = signedIn<game::ClaimDailyLoginRewardRequest>(token);
    request.set_placement("daily_login");
    return reply<game::ClaimDailyLoginRewardResponse>("ClaimDailyLoginReward", request);
  }

  game::GetUserStatsResponse userStats(const std::string& token) {
    return reply<game::GetUserStatsResponse>("GetUserStats",
                                             signedIn<game::GetUserStatsRequest>(token));
  }

  // The code that the server last wrote to its log for `email`.
  std::string loggedCode(const QString& email) const {
    const QString prefix = "[TestGameServer] Verification code for " + email + ": ";
    const QStringList lines = console_.lines();
    // The search runs backwards because a resend logs a second line with the same prefix, and the
    // newest code is the one that counts.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
      if (line->startsWith(prefix)) return line->mid(prefix.size()).toStdString();
    }
    // A missing line is recorded as a failure without ending the test, since this function returns
    // a value. The empty string that follows is not a six-digit code.
    ADD_FAILURE() << "no verification code was logged for " << email.toStdString();
    return {};
  }

  // A six-digit code that is not `code`.
  static std::string otherThan(const std::string& code) {
    // The result only has to differ from `code`: "000000" gives "111111", and any other code, such
    // as "482913", gives "000000".
    return code == "000000" ? "111111" : "000000";
  }

  // Members are built in the order of declaration and destroyed in reverse, and several depend on
  // earlier ones. The capture comes before the world that logs through the console, the clock
  // before the world that reads it, and the channel goes away before the server it is connected
  // to. Keep this order when adding a member.
  ConsoleCapture console_;
  VirtualClock clock_;
  testing::TestCertificateAuthority ca_;
  GameWorld world_;
  // This initializer calls ca_, so ca_ must stay declared above it. The certificate covers both
  // the name and the loopback address, and the client accepts it through the authority file
  // written in the constructor.
  testing::ScriptedGrpcServer server_{ca_.issue({"localhost"}, {"127.0.0.1"})};
  QTemporaryDir dir_;
  // Built from dir_, which must therefore be declared first. The directory and the certificate in
  // it are removed when the fixture is destroyed.
  QString caPath_ = dir_.path() + "/ca.pem";
  std::shared_ptr<grpc::Channel> channel_;
};

TEST_F(GameWorldTest, LoginRegistersANewAddressAndCheckSessionAcceptsItsSession) {
  const game::LoginResponse first = login(" Ana@Example.com ", "correct horse");
  ASSERT_FALSE(first.session_token().empty());
  EXPECT_FALSE(first.banned());

  const game::CheckSessionResponse check = checkSession(first.session_token());
  EXPECT_TRUE(check.valid());
  EXPECT_FALSE(check.banned());
  EXPECT_EQ(check.username(), "ana@example.com");
  EXPECT_EQ(check.session_token(), "");  // the token is kept, not renewed

  // The same address and password sign in again, with a session of their own.
  const std::string second = signIn("ana@example.com", "correct horse");
  // A new sign-in adds a session and does not replace the old one: the tokens differ, and both are
  // accepted afterwards.
  EXPECT_NE(second, first.session_token());
  EXPECT_TRUE(checkSession(second).valid());
  EXPECT_TRUE(checkSession(first.session_token()).valid());
}

TEST_F(GameWorldTest, RefusedLoginsGetAReplyWithoutASession) {
  // The account has to exist already, otherwise the wrong-password case below would register it
  // instead of being refused.
  signIn("ana@example.com", "correct horse");
  struct Case {
    const char* what;
    std::string username;
    std::string password;
  };
  // Only the first case meets an existing account. The others must be stopped before an account is
  // made, by the address format, the password's length (seven characters are too few) or a
  // provider prefix with no token after it.
  const Case cases[] = {
      {"wrong password", "ana@example.com", "correct horsE"},
      {"empty password", "bob@example.com", ""},
      {"empty address", "", "correct horse"},
      {"not an address", "bob", "correct horse"},
      {"address without a domain", "bob@example", "correct horse"},
      {"password too short", "bob@example.com", "1234567"},
      {"empty Google token", "bob@example.com", "google:"},
      {"empty Apple token", "", "apple:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lambda is called on the spot, so the request is filled in and passed as a single
    // argument.
    const auto outcome = call<game::LoginResponse>("Login", [&] {
      game::LoginRequest request;
      request.set_username(c.username);
      request.set_password(c.password);
      return request;
    }());
    // The assertion also guards the lines below, which dereference the optional reply.
    ASSERT_TRUE(outcome.reply) << "a refusal is a reply, not a failed call";
    EXPECT_EQ(outcome.reply->session_token(), "");
    EXPECT_FALSE(outcome.reply->banned());
  }
  // A refused registration left nothing behind: the address registers with a valid password.
  EXPECT_FALSE(signIn("bob@example.com", "long enough").empty());
}

TEST_F(GameWorldTest, ProviderSignInsAreVerifiedAccountsOfTheirOwn) {
  const std::string google = signIn("Ana@Example.com", "google:id-token");
  // No code was requested for this account: an address that comes with a provider sign-in counts
  // as verified from the start.
  const auto googleStatus = verificationStatus(google);
  EXPECT_TRUE(googleStatus.verified());
  EXPECT_EQ(googleStatus.verified_email(), "ana@example.com");
  EXPECT_EQ(checkSession(google).username(), "ana@example.com");

  // The password account of the same address is another account, still to be verified.
  const std::string password = signIn("ana@example.com", "correct horse");
  // The address alone does not identify an account. If the two sign-ins shared one, this status
  // would already be verified through the provider.
  EXPECT_FALSE(verificationStatus(password).verified());

  // Without an address the provider account is known by its token.
  const std::string apple = signIn("", "apple:identity-token");
  EXPECT_TRUE(checkSession(apple).valid());
  EXPECT_EQ(checkSession(apple).username(), "");
  EXPECT_TRUE(verificationStatus(apple).verified());
}

// An unsigned-looking JWT whose payload names `subject`; `nonce` makes each token new.
std::string jwtFor(const QString& subject, int nonce) {
  // Base64url without padding is the encoding that JWT parts use; ordinary Base64 could put '+',
  // '/' or '=' into the token.
  const auto part = [](const QJsonObject& object) {
    return QJsonDocument(object)
        .toJson(QJsonDocument::Compact)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  };
  const QByteArray header = part({{"alg", "RS256"}, {"typ", "JWT"}});
  // The nonce changes the payload and so the whole token, while the subject stays the same. That
  // lets a test tell an account keyed by subject from one keyed by the raw token.
  const QByteArray payload = part({{"sub", subject}, {"nonce", nonce}});
  // The third part is the same text for any subject, so it is not a signature over the payload.
  // These tokens are accepted in the tests all the same, which shows that sign-in here does not
  // depend on a valid signature.
  return (header + '.' + payload + ".c2lnbmF0dXJl").toStdString();
}

// A provider issues a new token on every sign-in: without an address, the account is the one of
// the token's subject at that provider.
TEST_F(GameWorldTest, ProviderAccountsWithoutAnAddressFollowTheTokenSubject) {
  // Session tokens differ on each sign-in, so accounts are compared by their key, looked up in the
  // world itself. An unknown session gives an empty key, which is why the first result is asserted
  // to be non-empty before others are compared with it.
  const auto accountOf = [&](const std::string& password) {
    const std::optional<GameWorld::User> user = world_.userForSession(signIn("", password));
    return user ? user->accountKey : QString();
  };
  const QString first = accountOf("google:" + jwtFor("user-1", 1));
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(accountOf("google:" + jwtFor("user-1", 2)), first);
  EXPECT_NE(accountOf("google:" + jwtFor("user-2", 3)), first);
  // The same subject at another provider is another account, so the provider is part of the
  // identity: "user-1" at Google and "user-1" at Apple do not meet.
  EXPECT_NE(accountOf("apple:" + jwtFor("user-1", 4)), first);
  EXPECT_EQ(accountOf("apple:" + jwtFor("user-1", 5)), accountOf("apple:" + jwtFor("user-1", 6)));

  // A token that is no JWT, or one that names no subject, is the account by itself.
  struct Case {
    const char* what;
    std::string token;
  };
  // Each token breaks off at a different stage of reading the subject: no parts to split, a
  // payload that does not decode, one that decodes but does not parse, and one that parses without
  // naming a subject.
  const Case cases[] = {
      {"plain token", "opaque-token"},
      {"payload not base64url", "a.%%%.c"},
      {"payload not JSON", "a." + QByteArray("not json").toBase64().toStdString() + ".c"},
      {"no subject", jwtFor("", 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString account = accountOf("google:" + c.token);
    ASSERT_FALSE(account.isEmpty());
    // The same token again leads to the same account, so the fallback is stable and does not
    // create an account per sign-in.
    EXPECT_EQ(accountOf("google:" + c.token), account);
    EXPECT_NE(account, first);
  }
  // Two tokens without a subject differ only in their nonce and must not share an account.
  // Otherwise all users with such tokens would end up in one.
  EXPECT_NE(accountOf("google:" + jwtFor("", 8)), accountOf("google:" + jwtFor("", 9)));
}

TEST_F(GameWorldTest, SignedInCallsFailAsAnExpiredSessionWithoutAKnownToken) {
  struct Case {
    const char* what;
    // An absent value means that the request has no session message at all, which is a different
    // case from a session whose token is empty.
    std::optional<std::string> token;
    const char* statusMessage;
  };
  const Case cases[] = {
      {"no session", std::nullopt, "Missing session"},
      {"unknown token", "not-a-token", "Invalid session"},
      {"empty token", "", "Invalid session"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::GetUserStatsRequest request;
    // Even touching mutable_session() would create the session, so the call is skipped entirely
    // for the case that expects "Missing session".
    if (c.token) request.mutable_session()->set_session_token(*c.token);
    const auto outcome = call<game::GetUserStatsResponse>("GetUserStats", request);
    EXPECT_FALSE(outcome.reply);
    // 16 is gRPC's UNAUTHENTICATED. The message matters as well, because isSessionExpiredError is
    // given both.
    EXPECT_EQ(outcome.status, 16);
    EXPECT_EQ(outcome.statusMessage, c.statusMessage);
    // The app takes the failure for an expired session and signs out.
    EXPECT_TRUE(isSessionExpiredError(outcome.status, outcome.statusMessage));
  }
  // CheckSession answers in band.
  EXPECT_FALSE(checkSession("not-a-token").valid());
  EXPECT_FALSE(
      reply<game::CheckSessionResponse>("CheckSession", game::CheckSessionRequest{}).valid());
}

TEST_F(GameWorldTest, AnSbcSquadOfNoServedSetIsRefusedInBand) {
  const std::string token = signIn();
  // The request carries a session but names no set. The session is accepted, and the refusal then
  // comes in ok() and error(), with the call itself succeeding.
  const auto outcome = call<game::ApplySbcSquadResponse>(
      "ApplySbcSquad", signedIn<game::ApplySbcSquadRequest>(token));
  ASSERT_TRUE(outcome.reply);
  EXPECT_FALSE(outcome.reply->ok());
  EXPECT_EQ(outcome.reply->error(), "There is no such SBC.");
}

TEST_F(GameWorldTest, LoggedCodeVerifiesTheAddress) {
  const std::string token = signIn();
  auto status = verificationStatus(token);
  EXPECT_FALSE(status.verified());
  EXPECT_EQ(status.pending_email(), "");
  EXPECT_EQ(status.server_time_ms(), nowMs());

  // Taken before the call so that the deadlines can be computed from it. The virtual clock stands
  // still during the call, so both are exact sums.
  const qint64 startedAt = nowMs();
  const auto started = startVerification(token, " Ana@Example.com ");
  EXPECT_TRUE(started.ok());
  EXPECT_TRUE(started.sent());
  EXPECT_EQ(started.normalized_email(), "ana@example.com");
  EXPECT_EQ(started.otp_expires_at_ms(), startedAt + GameWorld::kCodeLifetimeMs);
  EXPECT_EQ(started.resend_available_at_ms(), startedAt + GameWorld::kResendDelayMs);
  const std::string code = loggedCode("ana@example.com");
  ASSERT_EQ(code.size(), 6u);
  EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);

  clock_.advance(5s);
  status = verificationStatus(token);
  EXPECT_FALSE(status.verified());
  EXPECT_EQ(status.pending_email(), "ana@example.com");
  // The server time follows the clock while the two deadlines below stay where they were: they are
  // fixed points in time, not remaining durations.
  EXPECT_EQ(status.server_time_ms(), startedAt + 5000);
  EXPECT_EQ(status.otp_expires_at_ms(), started.otp_expires_at_ms());
  EXPECT_EQ(status.resend_available_at_ms(), started.resend_available_at_ms());
  // Asking for the status does not use up an attempt; only wrong codes do.
  EXPECT_EQ(status.attempts_remaining(), GameWorld::kCodeAttempts);

  // The space and the line break stand for what a pasted code may bring along; the server trims
  // them before comparing.
  const auto verified = verifyCode(token, " " + code + "\n");
  EXPECT_TRUE(verified.ok());
  EXPECT_TRUE(verified.verified());
  EXPECT_EQ(verified.verified_email(), "ana@example.com");
  EXPECT_EQ(verified.error(), "");

  status = verificationStatus(token);
  EXPECT_TRUE(status.verified());
  EXPECT_EQ(status.verified_email(), "ana@example.com");
  EXPECT_EQ(status.pending_email(), "");

  // Verified stays verified; no further code is sent.
  EXPECT_TRUE(verifyCode(token, code).verified());
  const auto again = startVerification(token, "ana@example.com");
  EXPECT_FALSE(again.ok());
  EXPECT_FALSE(again.sent());
  EXPECT_EQ(again.error(), "This email address is already verified.");
}

TEST_F(GameWorldTest, WrongCodesUseUpTheAttempts) {
  const std::string token = signIn();
  startVerification(token, "ana@example.com");
  const std::string code = loggedCode("ana@example.com");

  // ok() and verified() answer different questions: the call was processed, but the code did not
  // match. Callers must look at verified() to know whether the address is confirmed.
  const auto wrong = verifyCode(token, otherThan(code));
  EXPECT_TRUE(wrong.ok());
  EXPECT_FALSE(wrong.verified());
  EXPECT_EQ(wrong.error(), "Incorrect code. 4 attempts left.");
  EXPECT_EQ(verificationStatus(token).attempts_remaining(), 4);
  // One attempt is already used, so the loop makes those up to the last but one. With "4 attempts
  // left" after the first, the total is five: the loop makes attempts 2, 3 and 4, and the fifth
  // follows below with its own message.
  for (int attempt = 2; attempt < GameWorld::kCodeAttempts; ++attempt) {
    verifyCode(token, otherThan(code));
  }
  EXPECT_EQ(verifyCode(token, otherThan(code)).error(), "Incorrect code. Request a new code.");

  // The correct code is refused too once the attempts are gone, so guessing on after the limit
  // cannot succeed.
  const auto locked = verifyCode(token, code);
  EXPECT_FALSE(locked.verified());
  EXPECT_EQ(locked.error(), "Too many attempts. Request a new code.");

  // Thirty seconds is the resend delay. A new code brings back the full number of attempts, and
  // without the wait the resend would be refused.
  clock_.advance(30s);
  ASSERT_TRUE(resendCode(token).sent());
  EXPECT_EQ(verificationStatus(token).attempts_remaining(), GameWorld::kCodeAttempts);
  EXPECT_TRUE(verifyCode(token, loggedCode("ana@example.com")).verified());
}

TEST_F(GameWorldTest, NewCodeOnlyAfterThirtySecondsAndItReplacesTheOldOne) {
  const std::string token = signIn();
  const auto nothing = resendCode(token);
  EXPECT_FALSE(nothing.ok());
  EXPECT_EQ(nothing.error(), "No verification is in progress.");
  EXPECT_EQ(verifyCode(token, "123456").error(), "No verification is in progress.");

  startVerification(token, "ana@example.com");
  const std::string first = loggedCode("ana@example.com");

  // Half a second is left of the thirty, and the message rounds it up to 1 s, so a user is not
  // told to wait 0 s.
  clock_.advance(29500ms);
  const auto early = resendCode(token);
  EXPECT_FALSE(early.ok());
  EXPECT_FALSE(early.sent());
  EXPECT_EQ(early.error(), "Please wait 1 s before requesting another code.");
  // Starting again with the same address is held to the same delay, so it cannot be used to get
  // around the wait for a resend.
  EXPECT_EQ(startVerification(token, "ana@example.com").error(), early.error());

  // Exactly thirty seconds have now passed, and that is enough: the boundary itself already allows
  // a new code.
  clock_.advance(500ms);
  const qint64 resentAt = nowMs();
  const auto resent = resendCode(token);
  EXPECT_TRUE(resent.ok());
  EXPECT_TRUE(resent.sent());
  EXPECT_EQ(resent.otp_expires_at_ms(), resentAt + GameWorld::kCodeLifetimeMs);
  EXPECT_EQ(resent.resend_available_at_ms(), resentAt + GameWorld::kResendDelayMs);
  const std::string second = loggedCode("ana@example.com");
  // Two random six-digit codes can turn out equal, and then the first one would rightly be
  // accepted. The check is skipped in that case so the test does not fail by chance.
  if (second != first) {
    EXPECT_FALSE(verifyCode(token, first).verified());
  }
  EXPECT_TRUE(verifyCode(token, second).verified());
}

TEST_F(GameWorldTest, CodesExpireAfterTenMinutes) {
  const std::string token = signIn();
  startVerification(token, "ana@example.com");
  const std::string code = loggedCode("ana@example.com");

  // The clock stops exactly at the deadline, which already counts as expired: a code is good for
  // less than ten minutes, not for ten minutes inclusive. The resend delay is long over by then,
  // so the resend below goes through at once.
  clock_.advance(10min);
  const auto expired = verifyCode(token, code);
  EXPECT_FALSE(expired.verified());
  EXPECT_EQ(expired.error(), "This code has expired. Request a new one.");

  ASSERT_TRUE(resendCode(token).sent());
  EXPECT_TRUE(verifyCode(token, loggedCode("ana@example.com")).verified());
}

TEST_F(GameWorldTest, AnotherAddressGetsACodeAtOnce) {
  const std::string token = signIn();
  startVerification(token, "ana@example.com");
  // No time has passed since the first code, so the delay belongs to the pending address and not
  // to the account. The new address takes the place of the old one as the pending address.
  const auto other = startVerification(token, "ana.b@example.org");
  EXPECT_TRUE(other.sent());
  EXPECT_EQ(verificationStatus(token).pending_email(), "ana.b@example.org");
  EXPECT_EQ(verifyCode(token, loggedCode("ana.b@example.org")).verified_email(),
            "ana.b@example.org");

  const std::string second = signIn("bob@example.com", "long enough");
  // A fresh account is used because the first one now has a verified address. Here the refusal can
  // only be about the address, which has no domain.
  const auto invalid = startVerification(second, "bob");
  EXPECT_FALSE(invalid.ok());
  EXPECT_EQ(invalid.error(), "Enter a valid email address.");
}

TEST_F(GameWorldTest, NewAccountStartsWithCoinsAndNoExperience) {
  const auto stats = userStats(signIn());
  EXPECT_EQ(stats.coins(), GameWorld::kStartingCoins);
  EXPECT_EQ(stats.xp(), 0);
  EXPECT_EQ(stats.total_xp(), 0);
  EXPECT_EQ(stats.level(), 0);  // the app's level curve decides
  EXPECT_EQ(stats.max_level(), 100);
}

TEST_F(GameWorldTest, NewAccountOwnsAStarterSetWithDuplicatesAndOneSavedPack) {
  const std::string ana = signIn();
  // Both the first and the third card come twice, so the account holds five copies of three
  // different cards. Collection progress below counts different cards, hence 3 and not 5.
  const std::map<std::string, int> starter{{"100001", 2}, {"100002", 1}, {"100003", 2}};
  EXPECT_EQ(ownedCards(ana), starter);
  const auto progress = reply<game::GetCollectionProgressResponse>(
      "GetCollectionProgress", signedIn<game::GetCollectionProgressRequest>(ana));
  EXPECT_EQ(progress.owned_count(), 3);
  EXPECT_EQ(progress.total_count(), 3);

  // The collection groups of the built-in list: "gold", "rare_gold" and "silver".
  struct Case {
    const char* group;
    std::map<std::string, int> cards;
  };
  const Case cases[] = {
      {"gold", {{"100001", 2}}},
      {" Rare Gold ", {{"100002", 1}}},  // folded as the app folds a group name
      {"silver", {{"100003", 2}}},
      {"bronze", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    EXPECT_EQ(collectionCards(ana, c.group), c.cards);
  }

  // What one account gives away is not taken from the next one's starter set.
  const auto key = world_.userForSession(ana)->accountKey;
  // A move names the asset, its id, the amount, the account it comes from and the one it goes to.
  // With no receiver the cards leave the game, and as both copies go, the card drops out of the
  // collection and the progress falls from 3 to 2.
  ASSERT_TRUE(
      world_.ledger().transfer({{}, {{testing::Ledger::Asset::card, "100001", 2, key, {}}}}).ok());
  EXPECT_EQ(collectionCards(ana, "gold"), (std::map<std::string, int>{}));
  EXPECT_EQ(reply<game::GetCollectionProgressResponse>(
                "GetCollectionProgress", signedIn<game::GetCollectionProgressRequest>(ana))
                .owned_count(),
            2);
  const std::string bob = signIn("bob@example.com", "long enough");
  EXPECT_EQ(ownedCards(bob), starter);
  EXPECT_EQ(world_.ledger().holdings(world_.userForSession(bob)->accountKey)->packs,
            (std::map<std::string, qint64>{{GameWorld::kStarterPackId, 1}}));
}

TEST_F(GameWorldTest, SavedPacksAreTheAccountsPacksInTheLedgerWithTheirCatalogueSnapshots) {
  const std::string ana = signIn();
  const auto ownedPacks = [&](const std::string& token) {
    return reply<game::GetOwnedPacksResponse>("GetOwnedPacks",
                                              signedIn<game::GetOwnedPacksRequest>(token));
  };
  const auto start = ownedPacks(ana);
  ASSERT_EQ(start.packs_size(), 1);
  // A saved pack is identified by its catalogue id, so several packs of one kind form a single
  // entry with a quantity.
  EXPECT_EQ(start.packs(0).owned_id(), GameWorld::kStarterPackId);
  EXPECT_EQ(start.packs(0).quantity(), 1);
  EXPECT_EQ(start.packs(0).pack().pack_id(), GameWorld::kStarterPackId);
  EXPECT_EQ(start.packs(0).pack().name(), "Starter Pack");
  EXPECT_EQ(start.packs(0).pack().count(), 3);
  EXPECT_EQ(start.packs(0).pack().price(), 0);
  EXPECT_EQ(start.packs(0).pack().filters_json(), "");  // the pack has no filters

  using Move = testing::Ledger::Move;
  const QString key = world_.userForSession(ana)->accountKey;
  // Two kinds of pack are granted and the starter pack is taken away in one transfer. The reply
  // should then hold two entries, the starter entry being gone instead of showing a quantity of 0.
  ASSERT_TRUE(
      world_.ledger()
          .transfer({{},
                     {Move{testing::Ledger::Asset::pack, "gold_pack", 2, {}, key},
                      Move{testing::Ledger::Asset::pack, "winter_pack", 1, {}, key},
                      Move{testing::Ledger::Asset::pack, GameWorld::kStarterPackId, 1, key, {}}}})
          .ok());
  const auto saved = ownedPacks(ana);
  ASSERT_EQ(saved.packs_size(), 2);
  // Reading by position relies on the packs arriving in the order of their ids, "gold_pack" before
  // "winter_pack".
  const game::OwnedPack& gold = saved.packs(0);
  EXPECT_EQ(gold.owned_id(), "gold_pack");
  EXPECT_EQ(gold.quantity(), 2);
  EXPECT_EQ(gold.pack().name(), "Gold Pack");
  EXPECT_EQ(gold.pack().price(), 750);
  EXPECT_EQ(gold.pack().count(), 9);
  // The filters travel as JSON text inside the message, so they have to be parsed before their
  // content can be checked.
  const QJsonObject filters =
      QJsonDocument::fromJson(QByteArray::fromStdString(gold.pack().filters_json())).object();
  EXPECT_EQ(filters.value("any_of").toArray().size(), 1);
  EXPECT_FALSE(gold.pack().rarity_json().empty());
  // A pack whose sale has ended is still saved, with its snapshot.
  EXPECT_EQ(saved.packs(1).owned_id(), "winter_pack");
  EXPECT_EQ(saved.packs(1).pack().name(), "Winter Pack");

  // Another account sees only its own.
  const auto bob = ownedPacks(signIn("bob@example.com", "long enough"));
  ASSERT_EQ(bob.packs_size(), 1);
  EXPECT_EQ(bob.packs(0).owned_id(), GameWorld::kStarterPackId);
  EXPECT_EQ(call<game::GetOwnedPacksResponse>("GetOwnedPacks", game::GetOwnedPacksRequest{}).status,
            16);
}

TEST_F(GameWorldTest, ARestoredWorldKeepsAccountsSessionsAndHoldingsButNoPendingCode) {
  const std::string token = signIn();
  ASSERT_TRUE(startVerification(token, "ana.b@example.org").ok());
  const std::string code = loggedCode("ana.b@example.org");
  const auto cards = ownedCards(token);
  // Taken while a verification is pending, to show what happens to it: the address is saved, but
  // its code is left empty.
  const GameWorld::Saved saved = world_.saved();
  EXPECT_TRUE(saved.accounts.at(0).code.isEmpty()) << "a code is never saved";

  world_.restore(saved);
  // Saving again right after a restore must give an equal value, so nothing that saved() covers is
  // lost or altered on the way.
  EXPECT_EQ(world_.saved(), saved);
  EXPECT_TRUE(checkSession(token).valid());
  EXPECT_EQ(ownedCards(token), cards);
  EXPECT_EQ(userStats(token).coins(), GameWorld::kStartingCoins);
  EXPECT_EQ(verificationStatus(token).pending_email(), "ana.b@example.org");
  // The clock has not moved, so the code is not really ten minutes old. With the code itself gone,
  // the world answers as it does for an expired one, and the user is told to request another.
  const auto verified = verifyCode(token, code);
  EXPECT_FALSE(verified.verified());
  EXPECT_EQ(verified.error(), "This code has expired. Request a new one.");
}

TEST_F(GameWorldTest, DailyRewardIsClaimedOncePerDayAlongTheCycle) {
  const std::string token = signIn();
  auto status = dailyStatus(token);
  EXPECT_TRUE(status.enabled());
  EXPECT_TRUE(status.claimable());
  EXPECT_FALSE(status.claimed_today());
  // day() is the position in the seven-day cycle that a claim would pay now, while streak_day()
  // counts the days claimed so far. Before the first claim they are 1 and 0.
  EXPECT_EQ(status.day(), 1);
  EXPECT_EQ(status.streak_day(), 0);
  EXPECT_TRUE(status.ad_triple_enabled());
  EXPECT_EQ(status.server_time_ms(), nowMs());
  // The virtual clock starts at noon: the next day begins twelve hours later.
  EXPECT_EQ(status.next_reset_time_ms(), nowMs() + kDayMs / 2);
  ASSERT_EQ(status.rewards_size(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(status.rewards(i).day(), i + 1);
    EXPECT_EQ(status.rewards(i).coins(), GameWorld::kDailyRewardCoins[i]);
  }

  auto claim = claimDaily(token);
  EXPECT_TRUE(claim.ok());
  EXPECT_FALSE(claim.already_claimed());
  EXPECT_EQ(claim.day(), 1);
  EXPECT_EQ(claim.multiplier(), 1);
  EXPECT_EQ(claim.coins_awarded(), 100);
  EXPECT_EQ(claim.coins_balance(), GameWorld::kStartingCoins + 100);

  // A second claim on the same day is not an error: ok() stays true, already_claimed() reports it,
  // and the balance comes back unchanged. Repeating the call is therefore harmless to the account.
  const auto twice = claimDaily(token);
  EXPECT_TRUE(twice.ok());
  EXPECT_TRUE(twice.already_claimed());
  EXPECT_EQ(twice.day(), 1);
  EXPECT_EQ(twice.coins_awarded(), 0);
  EXPECT_EQ(twice.coins_balance(), GameWorld::kStartingCoins + 100);
  status = dailyStatus(token);
  EXPECT_FALSE(status.claimable());
  EXPECT_TRUE(status.claimed_today());
  EXPECT_EQ(status.streak_day(), 1);

  // Days 2 to 7, then the cycle begins again while the streak goes on.
  qint64 balance = GameWorld::kStartingCoins + 100;
  for (int day = 2; day <= 8; ++day) {
    SCOPED_TRACE(day);
    clock_.advance(24h);
    // Going to zero-based and back keeps the result within 1 to 7: day 7 gives 6 % 7 + 1 = 7, and
    // day 8 gives 7 % 7 + 1 = 1.
    const int cycleDay = (day - 1) % 7 + 1;
    status = dailyStatus(token);
    EXPECT_TRUE(status.claimable());
    EXPECT_EQ(status.day(), cycleDay);
    // The streak read before the claim still stands at the previous day and does not wrap: on day
    // 8 the cycle shows 1 while the streak shows 7, then 8 after the claim.
    EXPECT_EQ(status.streak_day(), day - 1);
    claim = claimDaily(token);
    // The reward table is indexed from 0 while cycle days start at 1, so day 1 pays entry 0.
    balance += GameWorld::kDailyRewardCoins[cycleDay - 1];
    EXPECT_EQ(claim.day(), cycleDay);
    EXPECT_EQ(claim.coins_balance(), balance);
    EXPECT_EQ(dailyStatus(token).streak_day(), day);
  }
  EXPECT_EQ(userStats(token).coins(), balance);

  // A missed day starts the cycle and the streak again.
  clock_.advance(48h);
  // The clock moved two days past the last claim, so one whole calendar day went by without any.
  // The status already shows the reset before a new claim is made.
  status = dailyStatus(token);
  EXPECT_EQ(status.day(), 1);
  EXPECT_EQ(status.streak_day(), 0);
  EXPECT_EQ(claimDaily(token).coins_awarded(), 100);
  EXPECT_EQ(dailyStatus(token).streak_day(), 1);
}

TEST_F(GameWorldTest, AppConfigurationIsServedWithEveryFlagOffAndWithoutASession) {
  for (const bool withSession : {false, true}) {
    SCOPED_TRACE(withSession);
    // signIn() runs only when withSession is true, so the first pass asks the server before any
    // account exists.
    const auto request =
        withSession ? signedIn<game::GetAppConfigRequest>(signIn()) : game::GetAppConfigRequest{};
    const auto response = reply<game::GetAppConfigResponse>("GetAppConfig", request);
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(response.payload()));
    ASSERT_TRUE(document.isObject());
    const QJsonObject config = document.object();
    for (const char* flag : {"hide_player_faces", "review_placeholder_mode",
                             "review_placeholder_email_gate_enabled"}) {
      // The type is checked first because a missing key would also read as false through toBool().
      // Without this line an absent flag would pass the test.
      EXPECT_TRUE(config.value(flag).isBool()) << flag;
      EXPECT_FALSE(config.value(flag).toBool()) << flag;
    }
    EXPECT_TRUE(config.value("review_placeholder_email_hashes").toArray().isEmpty());
  }
}

TEST_F(GameWorldTest, PlayerListIsTheBuiltInDocumentForASignedInAccount) {
  const auto response = reply<game::GetPlayersFullResponse>(
      "GetPlayersFull", signedIn<game::GetPlayersFullRequest>(signIn()));
  // The bytes are compared, not the parsed content, so any reformatting of the document on its way
  // to the client would show here.
  EXPECT_EQ(QByteArray::fromStdString(response.payload()), GameWorld::builtInPlayersDocument());
  const QJsonObject document =
      QJsonDocument::fromJson(QByteArray::fromStdString(response.payload())).object();
  EXPECT_EQ(document.value("config_version").toInt(), 1);
  const QJsonArray players = document.value("players").toArray();
  ASSERT_EQ(players.size(), 3);
  for (const QJsonValue& player : players) {
    // Ids are strings and ratings are numbers in this document; QJsonValue converts neither into
    // the other.
    EXPECT_TRUE(player.toObject().value("id").isString());
    EXPECT_TRUE(player.toObject().value("rating").isDouble());
  }

  EXPECT_EQ(
      call<game::GetPlayersFullResponse>("GetPlayersFull", game::GetPlayersFullRequest{}).status,
      16);
}

// Replaces the player list with a bare array holding one card that has an id but neither a rating
// nor a colour. Tests on this fixture show how little a card needs in order to be served and
// owned.
class GivenPlayerListTest : public GameWorldTest {
protected:
  GivenPlayerListTest() : GameWorldTest(R"([{"id": "7"}])") {}
};

TEST_F(GivenPlayerListTest, IsServedAsGiven) {
  const auto response = reply<game::GetPlayersFullResponse>(
      "GetPlayersFull", signedIn<game::GetPlayersFullRequest>(signIn()));
  EXPECT_EQ(response.payload(), R"([{"id": "7"}])");
}

TEST_F(GivenPlayerListTest, AOneCardListMakesAStarterSetOfThatCard) {
  const std::string token = signIn();
  // The only card takes the first place of the starter set and so comes twice, like "100001" in
  // the built-in list. The missing second and third cards are no error.
  EXPECT_EQ(ownedCards(token), (std::map<std::string, int>{{"7", 2}}));
  EXPECT_EQ(collectionCards(token, "unknown"), (std::map<std::string, int>{{"7", 2}}))
      << "a card without a colour is in the group \"unknown\"";
  const auto progress = reply<game::GetCollectionProgressResponse>(
      "GetCollectionProgress", signedIn<game::GetCollectionProgressRequest>(token));
  EXPECT_EQ(progress.owned_count(), 1);
  EXPECT_EQ(progress.total_count(), 1);
}

// Gives the world text that is not JSON, so the document can be passed on but no cards can be read
// from it.
class UndecodablePlayerListTest : public GameWorldTest {
protected:
  UndecodablePlayerListTest() : GameWorldTest("not a player list") {}
};

TEST_F(UndecodablePlayerListTest, IsStillServedButNoCardCanBeOwned) {
  const std::string token = signIn();
  EXPECT_EQ(reply<game::GetPlayersFullResponse>("GetPlayersFull",
                                                signedIn<game::GetPlayersFullRequest>(token))
                .payload(),
            "not a player list");
  // With no known cards the starter set is empty, yet sign-in still works and the account gets its
  // coins, so an unreadable list does not prevent registration.
  EXPECT_TRUE(ownedCards(token).empty());
  EXPECT_EQ(reply<game::GetCollectionProgressResponse>(
                "GetCollectionProgress", signedIn<game::GetCollectionProgressRequest>(token))
                .total_count(),
            0);
  const auto stats =
      reply<game::GetUserStatsResponse>("GetUserStats", signedIn<game::GetUserStatsRequest>(token));
  EXPECT_EQ(stats.coins(), GameWorld::kStartingCoins);
}

TEST_F(GameWorldTest, DeletedAccountLosesItsSessionsAndBlocksItsAddress) {
  const std::string token = signIn("ana@example.com", "correct horse");
  // The second session of the same account shows that deletion ends them all, not only the one
  // that asked for it.
  const std::string other = signIn("ana@example.com", "correct horse");
  startVerification(token, "ana.b@example.org");
  // Verifying a second address ties it to the account, and deletion then blocks it along with the
  // sign-in address. The reply lists the sign-in address first.
  verifyCode(token, loggedCode("ana.b@example.org"));

  const qint64 deletedAt = nowMs();
  const auto deleted = reply<game::DeleteAccountResponse>(
      "DeleteAccount", signedIn<game::DeleteAccountRequest>(token));
  EXPECT_TRUE(deleted.ok());
  EXPECT_EQ(deleted.error(), "");
  EXPECT_EQ(deleted.deleted_at_ms(), deletedAt);
  ASSERT_EQ(deleted.blocked_emails_size(), 2);
  EXPECT_EQ(deleted.blocked_emails(0), "ana@example.com");
  EXPECT_EQ(deleted.blocked_emails(1), "ana.b@example.org");

  for (const std::string& session : {token, other}) {
    EXPECT_FALSE(checkSession(session).valid());
    EXPECT_EQ(call<game::GetUserStatsResponse>("GetUserStats",
                                               signedIn<game::GetUserStatsRequest>(session))
                  .statusMessage,
              "Invalid session");
  }
  EXPECT_EQ(login("ana@example.com", "correct horse").session_token(), "");
  EXPECT_EQ(login("ana.b@example.org", "correct horse").session_token(), "");
  // The block is on the address and not on the kind of sign-in: a provider token for a blocked
  // address gets no session either.
  EXPECT_EQ(login("ana.b@example.org", "google:id-token").session_token(), "");
  EXPECT_FALSE(signIn("bob@example.com", "long enough").empty());
}

// The lightning round's packs, sold from one stock that every account draws from.
class LightningRoundWorldTest : public GameWorldTest {
protected:
  // The base constructor has already built the world at noon, and advancing by 6 h 15 min reaches
  // 18:15. Tests therefore begin with an active round.
  LightningRoundWorldTest() { clock_.advance(6h + 15min); }  // the daily round at 18:15 UTC

  game::GetLightningRoundStatusResponse status(const std::string& token) {
    return reply<game::GetLightningRoundStatusResponse>(
        "GetLightningRoundStatus", signedIn<game::GetLightningRoundStatusRequest>(token));
  }

  // A purchase has to name the round it saw, so a request that refers to another round can be
  // refused. With save set, the pack is kept unopened, at a higher price.
  game::OpenLightningPackResponse open(const std::string& token, qint64 roundId,
                                       const std::string& packId, bool save = false) {
    auto request = signedIn<game::OpenLightningPackRequest>(token);
    request.set_round_id(roundId);
    request.set_pack_id(packId);
    request.set_save_for_later(save);
    return reply<game::OpenLightningPackResponse>("OpenLightningPack", request);
  }

  // Coins are created by a move with no sender. The function returns void because ASSERT macros
  // need that; a failed assertion leaves only this helper, and the calling test goes on.
  void giveCoins(const std::string& token, qint64 coins) {
    const auto user = world_.userForSession(token);
    ASSERT_TRUE(user);
    ASSERT_TRUE(
        world_.ledger()
            .transfer({{}, {{testing::Ledger::Asset::coins, {}, coins, {}, user->accountKey}}})
            .ok());
  }

  // Returns 0 when the account holds no such pack and -1 when the token belongs to no account, so
  // a wrong token cannot be mistaken for an empty shelf.
  qint64 savedPacks(const std::string& token, const std::string& packId) {
    const auto user = world_.userForSession(token);
    if (!user) return -1;
    const auto holdings =
        world_.ledger().holdings(user->accountKey).value_or(testing::Ledger::Holdings{});
    const auto pack = holdings.packs.find(packId);
    return pack == holdings.packs.end() ? 0 : pack->second;
  }
};

TEST_F(LightningRoundWorldTest, OpensAndSavesFromTheSharedStockThatASecondAccountSeesFall) {
  const std::string ana = signIn("ana@example.com");
  const std::string ben = signIn("ben@example.com");
  const auto before = status(ana);
  ASSERT_TRUE(before.active());
  ASSERT_EQ(before.packs_size(), 2);
  EXPECT_EQ(before.remaining_stock(), before.total_stock());
  // The tests rely on the order of the offer, with the cheaper pack first.
  const game::PackSnapshot cheap = before.packs(0).pack();
  const game::PackSnapshot dear = before.packs(1).pack();
  // All copies are added up, because a drawn card may be one that the account already owns.
  // Counting different ids would then miss it.
  int ownedBefore = 0;
  for (const auto& [id, count] : ownedCards(ana)) ownedBefore += count;

  const auto opened = open(ana, before.round_id(), cheap.pack_id());
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(opened.opened_cards_size(), cheap.count());
  EXPECT_EQ(opened.opened_card_ratings_size(), cheap.count());
  EXPECT_EQ(opened.price_charged(), cheap.price());
  EXPECT_EQ(opened.coins(), GameWorld::kStartingCoins - cheap.price());
  EXPECT_EQ(opened.remaining_stock(), before.total_stock() - 1);
  int ownedAfter = 0;
  for (const auto& [id, count] : ownedCards(ana)) ownedAfter += count;
  EXPECT_EQ(ownedAfter, ownedBefore + cheap.count());
  // The second account has bought nothing yet and still sees one pack fewer, which shows that the
  // stock is not kept per account.
  EXPECT_EQ(status(ben).remaining_stock(), before.total_stock() - 1);

  // Saving costs twice the price and gives the pack, no cards.
  const auto saved = open(ben, before.round_id(), cheap.pack_id(), true);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(saved.opened_cards_size(), 0);
  EXPECT_EQ(saved.price_charged(), 2 * cheap.price());
  EXPECT_EQ(userStats(ben).coins(), GameWorld::kStartingCoins - 2 * cheap.price());
  EXPECT_EQ(savedPacks(ben, cheap.pack_id()), 1);
  // Saving costs double but takes a single pack from the stock. After one opened and one saved
  // pack the total is down by two, not three.
  EXPECT_EQ(status(ana).remaining_stock(), before.total_stock() - 2);
}

TEST_F(LightningRoundWorldTest, RefusalsComeInTheReplyAndMoveNothing) {
  const std::string ana = signIn();
  const auto round = status(ana);
  const std::string dear = round.packs(1).pack().pack_id();
  struct Case {
    const char* name;
    qint64 roundId;
    std::string packId;
    bool save;
    std::string error;
    bool inactive;
  };
  // Each case spoils one thing and leaves the rest valid, so the error has one possible cause. The
  // first uses saving to double the price of the dearer pack, which puts it beyond the starting
  // coins. Only the wrong round sets inactive(), as the others leave the round open for another
  // try.
  const std::vector<Case> cases = {
      {"too few coins", round.round_id(), dear, true, "Not enough coins.", false},
      {"another round", round.round_id() + 1, dear, false, "This lightning round is not running.",
       true},
      {"a pack not offered", round.round_id(), "no_such_pack", false,
       "That pack is not offered in this round.", false},
      {"no pack", round.round_id(), "", false, "That pack is not offered in this round.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto refused = open(ana, c.roundId, c.packId, c.save);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), c.error);
    EXPECT_EQ(refused.inactive(), c.inactive);
    EXPECT_EQ(refused.opened_cards_size(), 0);
    // Coins and stock are read again after each refusal, so a purchase that was half carried out
    // would show in the case that caused it.
    EXPECT_EQ(userStats(ana).coins(), GameWorld::kStartingCoins);
    EXPECT_EQ(status(ana).remaining_stock(), round.total_stock());
  }

  // Once the round is over nothing sells.
  clock_.advance(15min);
  // Fifteen minutes after its start the round has ended. The request repeats a valid round id and
  // the cheaper pack, which the account could pay for, so only the time can be the reason for the
  // refusal.
  const auto over = open(ana, round.round_id(), round.packs(0).pack().pack_id());
  EXPECT_FALSE(over.ok());
  EXPECT_TRUE(over.inactive());
}

TEST_F(LightningRoundWorldTest, AnEmptyStockIsSoldOutForEveryAccount) {
  const std::string ana = signIn("ana@example.com");
  const std::string ben = signIn("ben@example.com");
  const auto round = status(ana);
  const game::PackSnapshot cheap = round.packs(0).pack();
  // Grants exactly what the whole stock costs at the cheaper price, so the purchases below do not
  // run out of coins first. The cast makes the multiplication 64-bit before the result reaches the
  // ledger.
  giveCoins(ana, qint64(round.total_stock()) * cheap.price());
  for (int i = 0; i < round.total_stock(); ++i) {
    ASSERT_TRUE(open(ana, round.round_id(), cheap.pack_id()).ok()) << i;
  }
  const auto empty = status(ben);
  EXPECT_TRUE(empty.sold_out());
  EXPECT_EQ(empty.remaining_stock(), 0);
  // This account still has its starting coins, enough for the cheaper pack, so the refusal comes
  // from the stock alone. The check below confirms that nothing was charged.
  const auto refused = open(ben, round.round_id(), cheap.pack_id());
  EXPECT_FALSE(refused.ok());
  EXPECT_TRUE(refused.sold_out());
  EXPECT_EQ(refused.error(), "This lightning round is sold out.");
  EXPECT_EQ(userStats(ben).coins(), GameWorld::kStartingCoins);

  // The next round has its stock whole again.
  clock_.advance(24h);
  // A day later it is 18:15 again and the next daily round is running. The stock belongs to a
  // round, so the one sold out yesterday does not carry over.
  EXPECT_EQ(status(ben).remaining_stock(), round.total_stock());
}

}  // namespace
}  // namespace ostrel
