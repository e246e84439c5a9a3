/*
 * Tests the life of a game session: how it begins by login or restore, when it is checked again,
 * how a renewed token replaces the old one and what ends it. Most tests sign in, move the virtual
 * clock, script a reply and then compare the token in memory, the keychain item, the settings and
 * the posted notifications, which have to agree. Several hold a reply on the server to change the
 * session, let a time-out pass or release the client while a call is running. The rest cover error
 * mapping, a client without a transport and the connection settings.
 */
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <QFile>

#include "GameClientFixture.h"
#include "net/GameClientKeys.h"
#include "net/GrpcCall.h"
#include "net/SignedInAccount.h"
#include "platform/Console.h"
#include "platform/OperationTimeout.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using testing::errorOf;
using testing::valueOf;

// The message posted when a session ends and the server gave no reason of its own.
const QString kExpired = QString(GameText::sessionExpired);

// Whether `task` ended with a reply; a time-out races on a value.
template <class T>
QCoro::Task<bool> answered(QCoro::Task<T> task) {
  // A failure is rethrown here, so the result is true or an error and not false.
  co_await std::move(task);
  co_return true;
}

class GameSessionTest : public testing::GameClientFixture {
protected:
  // Scripts CheckSession to answer `reply` and counts the checks.
  void checkAnswers(const game::CheckSessionResponse& reply) { replyTo("CheckSession", reply); }

  // Without an argument the token in the reply is blank, which means the client keeps the token it
  // holds.
  static game::CheckSessionResponse valid(const std::string& renewedToken = {}) {
    game::CheckSessionResponse reply;
    reply.set_valid(true);
    reply.set_session_token(renewedToken);
    return reply;
  }

  // Counts from the start of the test, so a test compares totals and not differences.
  std::size_t checks() const { return received("CheckSession").size(); }
};

// --- Sign-in

TEST_F(GameSessionTest, LoginHoldsAndStoresTheSession) {
  // Set to true first, so that false at the end shows the login with a display name cleared it.
  settings_.setValue("needs_username_setup", true);
  onGame<game::LoginRequest, game::LoginResponse>("Login", [](const game::LoginRequest&) {
    game::LoginResponse reply;
    reply.set_session_token("tok-1");
    reply.set_trading_display_name("  Captain  ");
    return reply;
  });
  // Gives the sign-in something to empty; with an empty cache the check below would prove nothing.
  cache_.store({game::SbcSetDefinition()});
  EXPECT_TRUE(valueOf(service().login(" player@example.com ", " pass word ")));

  const auto request = lastRequest<game::LoginRequest>("Login");
  EXPECT_EQ(request.username(), " player@example.com ");  // sent unchanged
  EXPECT_EQ(request.password(), " pass word ");
  EXPECT_EQ(service().sessionToken(), "tok-1");
  // A login counts as a session check, so the 300 seconds to the next one start here.
  EXPECT_EQ(service().lastSessionRefreshCheckAt(), clock_.now());
  EXPECT_EQ(keychainItem(KeychainAccount::sessionToken), "tok-1");
  // Only the stored copy is trimmed: the server got the name with its spaces, the settings hold it
  // without them.
  EXPECT_EQ(settings_.stringValue("auth_username"), "player@example.com");
  EXPECT_EQ(settings_.stringValue("trading_display_name"), "Captain");
  EXPECT_EQ(settings_.boolValue("needs_username_setup"), false);
  EXPECT_EQ(valueOf(cache_.cachedSetsIgnoringAge()), std::nullopt);  // emptied by the sign-in
  // The token never reaches the settings file.
  settings_.sync();
  // The sync above writes pending values to disk first; otherwise the token could be missing from
  // the file merely because nothing was written yet.
  QFile file(settings_.filePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("tok-1"));
}

// Provider sign-ins use the ordinary Login method. The password is the provider's prefix and its
// token, such as "google:id-token", and the user name is the e-mail or empty. Without an e-mail
// the client asks CheckSession who signed in, here "relay.9@example", and stores that name.
TEST_F(GameSessionTest, ProviderSignInSendsTheEmailAsUserAndTheTokenAsPassword) {
  struct Case {
    const char* name;
    std::function<QCoro::Task<bool>(GRPCLoginService&)> signIn;
    std::string username;
    std::string password;
    // Without an e-mail the session check names the account, never the name stored before.
    QString account;
  };
  const std::vector<Case> cases = {
      {"google with e-mail", [](auto& s) { return s.loginWithGoogle("id-token", "a@b.example"); },
       "a@b.example", "google:id-token", "a@b.example"},
      {"google without e-mail", [](auto& s) { return s.loginWithGoogle("id-token", {}); }, "",
       "google:id-token", "relay.9@example"},
      {"apple with e-mail", [](auto& s) { return s.loginWithApple("apple-jwt", "c@d.example"); },
       "c@d.example", "apple:apple-jwt", "c@d.example"},
      {"apple without e-mail", [](auto& s) { return s.loginWithApple("apple-jwt", {}); }, "",
       "apple:apple-jwt", "relay.9@example"},
  };
  game::LoginResponse reply;
  reply.set_session_token("tok-p");
  replyTo("Login", reply);
  game::CheckSessionResponse check;
  check.set_valid(true);
  check.set_username("relay.9@example");
  replyTo("CheckSession", check);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for each row, so that a name left by the row before cannot satisfy the check.
    settings_.setValue("auth_username", "earlier");
    EXPECT_TRUE(valueOf(c.signIn(service())));
    const auto request = lastRequest<game::LoginRequest>("Login");
    EXPECT_EQ(request.username(), c.username);
    EXPECT_EQ(request.password(), c.password);
    EXPECT_EQ(settings_.stringValue("auth_username"), c.account);
    EXPECT_EQ(SignedInAccount::name(settings_), c.account);
    EXPECT_EQ(service().sessionToken(), "tok-p");
  }
  // A session that names nobody is no sign-in.
  check.set_username("");
  replyTo("CheckSession", check);
  // Drops the token of the last row; otherwise the checks below could see that one instead of the
  // result of the refused sign-in.
  service().signOut();
  EXPECT_FALSE(valueOf(service().loginWithApple("apple-jwt", {})));
  EXPECT_FALSE(service().sessionToken());
  EXPECT_FALSE(SignedInAccount::name(settings_));
}

TEST_F(GameSessionTest, BannedOrTokenlessSignInChangesNothing) {
  settings_.setValue("auth_username", "earlier");
  // The ban wins over the token in the same reply: the login throws the ban reason and the token
  // is not kept.
  game::LoginResponse banned;
  banned.set_banned(true);
  banned.set_ban_reason("Cheating detected");
  banned.set_session_token("ignored");
  replyTo("Login", banned);
  const AppError error = errorOf(service().login("player", "pw"));
  EXPECT_EQ(error, AppError("Login", 1, "Cheating detected"));

  // A reply with neither a ban nor a token is no error; the login just returns false.
  replyTo("Login", game::LoginResponse());
  EXPECT_FALSE(valueOf(service().login("player", "pw")));

  EXPECT_EQ(service().sessionToken(), std::nullopt);
  EXPECT_EQ(secrets_.itemCount(), 0);
  EXPECT_EQ(settings_.stringValue("auth_username"), "earlier");
  EXPECT_FALSE(settings_.contains("trading_display_name"));
  // Delivers queued notifications first, since the list would be empty before that even if one had
  // been posted.
  settle();
  EXPECT_TRUE(invalidations_.isEmpty());
}

// --- Revalidation

TEST_F(GameSessionTest, RevalidatesAt300SecondsAndNotBefore) {
  // The sign-in sets the time of the last check, from which the 300 seconds are counted.
  signIn("tok-1");
  checkAnswers(valid("tok-2"));
  replyTo("GetSwaps", game::GetSwapsResponse());

  // 299.9 s is still under the limit. The 100 ms added below make it exactly 300.0 s, where the
  // check is already due, so the limit itself is included.
  advance(299900ms);
  valueOf(service().getSwaps());
  EXPECT_EQ(checks(), 0u);

  advance(100ms);  // exactly 300.0 s after the sign-in
  valueOf(service().getSwaps());
  ASSERT_EQ(checks(), 1u);
  // The check carries the old token, as the new one is only known from its reply; the call that
  // waited for the check then carries the new one.
  EXPECT_EQ(lastRequest<game::CheckSessionRequest>("CheckSession").session().session_token(),
            "tok-1");
  // The renewed token goes out with the call, is kept and stored.
  EXPECT_EQ(lastRequest<game::GetSwapsRequest>("GetSwaps").session().session_token(), "tok-2");
  EXPECT_EQ(keychainItem(KeychainAccount::sessionToken), "tok-2");
  EXPECT_EQ(service().lastSessionRefreshCheckAt(), clock_.now());

  // Checked just now: the next call goes out without a check.
  valueOf(service().getSwaps());
  EXPECT_EQ(checks(), 1u);
}

TEST_F(GameSessionTest, UncheckedCallsNeverRevalidate) {
  signIn();
  replyTo("GetPacks", game::GetPacksResponse());
  // Twelve times the interval, yet getPacks sends the token it holds without checking it.
  advance(3600s);
  valueOf(service().getPacks());
  EXPECT_EQ(checks(), 0u);
  EXPECT_EQ(lastRequest<game::GetPacksRequest>("GetPacks").session().session_token(), "tok-1");
}

// A clock whose time the test sets, also backwards.
class SettableClock final : public Clock {
public:
  QDateTime time = QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC);
  QDateTime now() const override { return time; }
  // Stands still and sleeps end at once, so only the wall time set by the test decides whether a
  // check is due.
  std::chrono::nanoseconds monotonicNow() const override { return {}; }
  QCoro::Task<void> sleep(std::chrono::nanoseconds, std::stop_token) override { co_return; }
};

// Builds its own client, because the fixture's client is bound to the virtual clock. The clock is
// declared before the client and so outlives it.
TEST_F(GameSessionTest, ACheckTimeInTheFutureCountsAsRecent) {
  SettableClock clock;
  GRPCLoginService::Environment environment;
  environment.connection = GRPCLoginService::connectionSpec(
      AppConfiguration::fromJson(QJsonDocument(QJsonObject{{"GameServerHost", "localhost"},
                                                           {"GameServerPort", tls_.server.port()},
                                                           {"TrustRootsFile", tls_.caPath}})
                                     .toJson()));
  environment.keychain = &keychain_;
  environment.settings = &settings_;
  environment.clock = &clock;
  environment.sbcSetsCache = &cache_;
  environment.notifications = &center_;
  GRPCLoginService service(std::move(environment));
  game::LoginResponse login;
  login.set_session_token("tok-1");
  replyTo("Login", login);
  checkAnswers(valid());
  ASSERT_TRUE(valueOf(service.login("player", "pw")));
  const QDateTime signedInAt = clock.time;

  // The time since the last check is now -3600 s, which is less than 300 s, so no check is made
  // and the check time stays at the sign-in. That is why 299.9 s after the sign-in is still too
  // early and 300 s is not.
  clock.time = signedInAt.addSecs(-3600);  // the device clock was set back
  valueOf(service.ensureSession(true));
  clock.time = signedInAt.addMSecs(299900);
  valueOf(service.ensureSession(true));
  EXPECT_EQ(checks(), 0u);
  clock.time = signedInAt.addSecs(300);
  valueOf(service.ensureSession(true));
  EXPECT_EQ(checks(), 1u);
}

TEST_F(GameSessionTest, ARestoredTokenIsCheckedBeforeItsFirstUse) {
  // A restored token has no check time, which makes a check due at once however little time has
  // passed.
  service().restoreSession("from-keychain");
  EXPECT_EQ(service().lastSessionRefreshCheckAt(), std::nullopt);
  checkAnswers(valid());
  EXPECT_EQ(valueOf(service().ensureSession(true)), "from-keychain");
  EXPECT_EQ(checks(), 1u);
  // Without validation the token comes back unchecked.
  advance(1h);
  EXPECT_EQ(valueOf(service().ensureSession(false)), "from-keychain");
  EXPECT_EQ(checks(), 1u);
}

TEST_F(GameSessionTest, AnEmptyTokenCountsAsHeld) {
  // Whether a session is held depends on a token being present, not on its text. An empty one is
  // still checked, and can still expire.
  service().restoreSession("");
  checkAnswers(valid());
  EXPECT_EQ(valueOf(service().ensureSession(true)), "");
  EXPECT_EQ(checks(), 1u);
  // The check above has just been made, so getSwaps goes out directly and meets this failure.
  failWith("GetSwaps", grpc::StatusCode::UNAUTHENTICATED, "unauthenticated");
  errorOf(service().getSwaps());
  EXPECT_EQ(service().sessionToken(), std::nullopt);  // the expiry check ran for it
}

TEST_F(GameSessionTest, WithoutATokenNothingIsChecked) {
  // The two report a missing token differently: checkSession returns false, ensureSession throws.
  // Neither sends anything.
  EXPECT_FALSE(valueOf(service().checkSession()));
  EXPECT_EQ(errorOf(service().ensureSession(true)), AppError("Session", 1, "Missing session"));
  EXPECT_TRUE(tls_.server.received().empty());
}

// --- CheckSession replies

TEST_F(GameSessionTest, CheckSessionRepliesMoveTheSession) {
  // A row has either a result or an error. An empty tokenAfter means that the token must be gone
  // from memory and keychain and the check time cleared as well.
  struct Case {
    const char* name;
    game::CheckSessionResponse reply;
    std::optional<bool> result;  // no value: throws
    std::optional<AppError> error;
    std::optional<QString> tokenAfter;
    std::optional<QString> notification;  // the "message" posted, if any
  };
  // Only white space, so it is treated as no renewal and does not overwrite the held token.
  game::CheckSessionResponse blankToken = valid("  \n ");
  game::CheckSessionResponse invalid;
  game::CheckSessionResponse bannedWithReason;
  bannedWithReason.set_banned(true);
  // Also marked valid, to show that the ban is what counts when a reply says both.
  bannedWithReason.set_valid(true);
  bannedWithReason.set_ban_reason("Account suspended");
  game::CheckSessionResponse bannedWithoutReason;
  bannedWithoutReason.set_banned(true);
  const std::vector<Case> cases = {
      {"valid, renewed", valid("tok-new"), true, {}, "tok-new", {}},
      {"valid, blank renewal keeps the token", blankToken, true, {}, "tok-1", {}},
      {"not valid", invalid, false, {}, {}, kExpired},
      {"banned",
       bannedWithReason,
       {},
       AppError("Session", 1, "Account suspended"),
       {},
       "Account suspended"},
      {"banned without reason", bannedWithoutReason, {}, AppError("Session", 1, ""), {}, kExpired},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Signs in again for each row, as some rows end the session.
    signIn("tok-1");
    // Moves time on so that the check time of a valid reply differs from that of the sign-in;
    // without it a check that did not update the time would go unnoticed.
    advance(1s);
    invalidations_.clear();
    checkAnswers(c.reply);
    // Yields the value or the error without throwing, so the same two comparisons serve both kinds
    // of row.
    const auto outcome = testing::awaitTask(service().checkSession());
    EXPECT_EQ(outcome.value, c.result);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(service().sessionToken(), c.tokenAfter);
    EXPECT_EQ(keychainItem(KeychainAccount::sessionToken), c.tokenAfter);
    if (c.tokenAfter) {
      EXPECT_EQ(service().lastSessionRefreshCheckAt(), clock_.now());
    } else {
      EXPECT_EQ(service().lastSessionRefreshCheckAt(), std::nullopt);
    }
    settle();
    if (c.notification) {
      ASSERT_EQ(invalidations_.size(), 1);
      EXPECT_EQ(invalidations_[0].value("message").toString(), *c.notification);
    } else {
      EXPECT_TRUE(invalidations_.isEmpty());
    }
  }
}

TEST_F(GameSessionTest, AValidCheckAppliesTheUserNameAndDisplayName) {
  signIn();
  // A known name to start from, so that the trimmed "renamed" must come from the check.
  settings_.setValue("auth_username", "before");
  game::CheckSessionResponse reply = valid();
  reply.set_username("  renamed\n");
  reply.set_trading_display_name(" Trader ");
  checkAnswers(reply);
  EXPECT_TRUE(valueOf(service().checkSession()));
  EXPECT_EQ(settings_.stringValue("auth_username"), "renamed");
  EXPECT_EQ(settings_.stringValue("trading_display_name"), "Trader");
  // The display name is kept in two places, the settings and the keychain, and both must change
  // together.
  EXPECT_EQ(keychainItem(KeychainAccount::tradingDisplayName), "Trader");

  reply.set_username("   ");
  checkAnswers(reply);
  EXPECT_TRUE(valueOf(service().checkSession()));
  EXPECT_EQ(settings_.stringValue("auth_username"), "renamed");  // a blank name changes nothing
}

// The caller does not see the negative check itself. It gets the same error as if no token had
// been held, its own request is not sent, and the app learns of the expiry by the notification.
TEST_F(GameSessionTest, AnInvalidCheckInsideACallEndsItWithMissingSession) {
  signIn();
  advance(300s);
  checkAnswers(game::CheckSessionResponse());
  EXPECT_EQ(errorOf(service().getSwaps()), AppError("Session", 1, "Missing session"));
  EXPECT_TRUE(received("GetSwaps").empty());
  settle();
  ASSERT_EQ(invalidations_.size(), 1);
  EXPECT_EQ(invalidations_[0].value("message").toString(), kExpired);
}

TEST_F(GameSessionTest, ALateCheckReplyDoesNotTouchASessionThatChangedMeanwhile) {
  signIn("tok-old");
  tls_.server.onUnary(testing::gameMethod("CheckSession"), [](const auto&) {
    return std::nullopt;  // held until the test answers
  });
  testing::TaskWatcher<bool> check(service().checkSession());
  // Waits until the check for the old token is at the server; otherwise the sign-out could come
  // before the request went out.
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  service().signOut();
  signIn("tok-new");
  game::CheckSessionResponse stale;  // "not valid" about the old token
  tls_.server.releaseHeld(testing::ScriptedGrpcServer::Reply::ok(stale.SerializeAsString()));
  // The caller still gets an answer, but a reply about "tok-old" must not drop "tok-new" from
  // memory or keychain, nor post an expiry.
  EXPECT_EQ(check.wait().value, false);
  EXPECT_EQ(service().sessionToken(), "tok-new");
  EXPECT_EQ(keychainItem(KeychainAccount::sessionToken), "tok-new");
  settle();
  EXPECT_TRUE(invalidations_.isEmpty());
}

// A call bounded by a time-out ends at it, also while the session check it runs first (due after
// 300 s) gets no answer: the caller's stop reaches that check too.
TEST_F(GameSessionTest, ATimeOutAlsoStopsTheSessionCheckACallRunsFirst) {
  using Call = std::function<QCoro::Task<bool>(GRPCLoginService&, std::stop_token)>;
  // Both calls run the session check first, and the wrapper gives them one result type although
  // their replies differ.
  const struct {
    std::string method;
    Call call;
  } cases[] = {
      {"GetEmailVerificationStatus",
       [](GRPCLoginService& s, std::stop_token stop) {
         return answered(s.getEmailVerificationStatus(std::move(stop)));
       }},
      {"GetDailyLoginStatus",
       [](GRPCLoginService& s, std::stop_token stop) {
         return answered(s.getDailyLoginStatus(std::move(stop)));
       }},
  };
  tls_.server.onUnary(testing::gameMethod("CheckSession"), [](const auto&) {
    return std::nullopt;  // never answered
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    signIn();
    // Makes the check due, counted from the sign-in of this row.
    advance(300s);
    testing::TaskWatcher<bool> call(withTimeout(
        clock_, 4.0, [&](std::stop_token stop) { return c.call(service(), std::move(stop)); }));
    // The clock may move only once the check is waiting at the server, or the time-out could
    // strike before it was sent.
    ASSERT_TRUE(tls_.server.waitForHeld(1));
    // Reaches the 4.0 s limit on the virtual clock, the one the time-out was given.
    advance(4s);
    EXPECT_EQ(call.wait(10s).error, timeoutError());
    // The call stopped at its check, so its own request did not go out.
    EXPECT_TRUE(received(c.method).empty());
    // Answers the held check, so that the next row starts with nothing held from this one.
    tls_.server.releaseHeld(testing::ScriptedGrpcServer::Reply::ok(valid().SerializeAsString()));
  }
}

TEST_F(GameSessionTest, ALateFailureOfAnEarlierSessionDoesNotEndTheNewOne) {
  signIn("tok-old");
  // The sign-in was just now, so no check comes first and it is GetSwaps that is held.
  tls_.server.onUnary(testing::gameMethod("GetSwaps"), [](const auto&) { return std::nullopt; });
  testing::TaskWatcher<std::vector<game::SwapDefinition>> swaps(service().getSwaps());
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  service().signOut();
  signIn("tok-new");
  // This text would end the session if the token that was sent were still the current one.
  tls_.server.releaseHeld(testing::ScriptedGrpcServer::Reply::failure(
      grpc::StatusCode::UNAUTHENTICATED, "session expired"));
  // The caller of the old request still gets its failure in the usual mapped form; only the effect
  // on the session is left out.
  EXPECT_EQ(swaps.wait().error,
            AppError("FAILURE", 16, "FAILURE unauthenticated: session expired"));
  EXPECT_EQ(service().sessionToken(), "tok-new");
  EXPECT_EQ(keychainItem(KeychainAccount::sessionToken), "tok-new");
  settle();
  EXPECT_TRUE(invalidations_.isEmpty());
}

// A released client cancels what it still runs; each call ends with the unavailable error and
// touches nothing of the client (under the address sanitizer, a late reply would read freed
// memory).
TEST_F(GameSessionTest, AReleasedClientCancelsItsRunningCalls) {
  using Call = std::function<QCoro::Task<void>(GRPCLoginService&)>;
  const struct {
    std::string method;
    Call call;
  } cases[] = {
      {"GetSwaps", [](GRPCLoginService& s) { return testing::discard(s.getSwaps()); }},
      {"CheckSession", [](GRPCLoginService& s) { return testing::discard(s.checkSession()); }},
      // Its failure would fall back on the cache, which belongs to the client's environment.
      {"GetSbcSets", [](GRPCLoginService& s) { return testing::discard(s.getSbcSets(true)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // Each row needs a client of its own, because the row before released its client.
    service_ = makeService();
    signIn();
    tls_.server.onUnary(testing::gameMethod(c.method), [](const auto&) { return std::nullopt; });
    testing::TaskWatcher<void> call(c.call(service()));
    ASSERT_TRUE(tls_.server.waitForHeld(1));
    // Destroys the client while the request is held at the server, which is the moment under test.
    service_.reset();
    EXPECT_EQ(call.wait(10s).error,
              GRPCLoginService::makeUnavailableError(ClientRelease::releasedCause()));
    // The answer comes after the client is gone and must reach nothing of it.
    tls_.server.releaseHeld(testing::ScriptedGrpcServer::Reply::ok(std::string()));
  }
  // A cancelled call is not an expired session, so no notification may be waiting.
  settle();
  EXPECT_TRUE(invalidations_.isEmpty());
}

// --- Expiry by a failed call, and the error mapping

TEST_F(GameSessionTest, AnExpiredSessionReplyDropsTheSessionAndTellsTheApp) {
  signIn("tok-1");
  cache_.store({});
  // Mixed case on purpose: the words that mean an expired session are found whatever their case,
  // while the error keeps the server's spelling.
  failWith("GetSwaps", grpc::StatusCode::UNAUTHENTICATED, "Session EXPIRED, Unauthenticated");
  // When the notification arrives, the keychain item is already gone.
  std::optional<qsizetype> itemsWhenNotified;
  // A second observer beside the fixture's, to record the state of the store at the moment of
  // delivery. An app that reads the keychain when told of the expiry must not find the old token.
  center_.addObserver(QString(NotificationName::authSessionDidInvalidate), &observer_,
                      [&](const QVariantMap&) { itemsWhenNotified = secrets_.itemCount(); });
  const AppError error = errorOf(service().getSwaps());
  EXPECT_EQ(error,
            AppError("FAILURE", 16, "FAILURE unauthenticated: Session EXPIRED, Unauthenticated"));
  EXPECT_EQ(service().sessionToken(), std::nullopt);
  EXPECT_EQ(service().lastSessionRefreshCheckAt(), std::nullopt);
  settle();
  ASSERT_EQ(invalidations_.size(), 1);
  EXPECT_EQ(invalidations_[0], (QVariantMap{{"message", kExpired}}));
  EXPECT_EQ(itemsWhenNotified, 0);
  EXPECT_EQ(keychainItem(KeychainAccount::sessionToken), std::nullopt);
  EXPECT_EQ(valueOf(cache_.cachedSetsIgnoringAge()), std::nullopt);
}

TEST_F(GameSessionTest, TheSameFailureWithoutATokenExpiresNothing) {
  // Uses getPacks because it is sent even without a token; getSwaps would stop at the missing
  // session and not reach the server.
  failWith("GetPacks", grpc::StatusCode::UNAUTHENTICATED, "unauthenticated");
  EXPECT_EQ(errorOf(service().getPacks()).message(), "FAILURE unauthenticated: unauthenticated");
  settle();
  EXPECT_TRUE(invalidations_.isEmpty());
}

TEST_F(GameSessionTest, FailuresAreMappedIntoTheFailureFormat) {
  // The server's own text decides about expiry, not the status alone. Code 7 ends the session for
  // "Token not accepted" but not for "no entry", code 13 does for "Invalid Session", and code 16
  // with "who are you" does not, although its mapped message contains "unauthenticated".
  struct Case {
    GrpcCallFailure failure;
    bool expires;
    QString message;
    std::optional<QString> cause = std::nullopt;
  };
  // A transport failure reads as the service's unavailable text; its status stays the cause.
  const std::vector<Case> cases = {
      {GrpcCallFailure(14, "connection refused", QString("socket closed")), false,
       QString(GameText::unavailable), QString("FAILURE unavailable: connection refused")},
      {GrpcCallFailure(7, "Token not accepted"), true,
       "FAILURE permissionDenied: Token not accepted"},
      {GrpcCallFailure(7, "no entry"), false, "FAILURE permissionDenied: no entry"},
      {GrpcCallFailure(16, "who are you"), false, "FAILURE unauthenticated: who are you"},
      {GrpcCallFailure(13, "Invalid Session"), true, "FAILURE internalError: Invalid Session"},
      {GrpcCallFailure(4, "Deadline Exceeded"), false, QString(GameText::unavailable),
       QString("FAILURE deadlineExceeded: Deadline Exceeded")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    // Held anew for each row, since a row that expires the session drops the token.
    service().restoreSession("tok");
    // Mapping does more than build the error: for an expiry text it also drops the held token,
    // which the last check of the row looks at.
    const AppError error = service().mapError(c.failure);
    EXPECT_EQ(error, AppError("FAILURE", c.failure.statusCode(), c.message, c.cause));
    EXPECT_EQ(service().sessionToken().has_value(), !c.expires);
  }
}

TEST_F(GameSessionTest, SignOutDropsTheSessionQuietly) {
  signIn();
  settings_.setValue("trading_display_name", "Trader");
  // Belongs to the trading session and is stored beside the game token, to show that signing out
  // removes only the latter.
  keychain_.save("trade-token", QString(KeychainAccount::tradingSessionToken));
  cache_.store({});
  service().signOut();
  EXPECT_EQ(service().sessionToken(), std::nullopt);
  EXPECT_EQ(keychainItem(KeychainAccount::sessionToken), std::nullopt);
  EXPECT_EQ(valueOf(cache_.cachedSetsIgnoringAge()), std::nullopt);
  // Nothing else is touched and nothing is sent or posted.
  EXPECT_EQ(keychainItem(KeychainAccount::tradingSessionToken), "trade-token");
  EXPECT_EQ(settings_.stringValue("trading_display_name"), "Trader");
  EXPECT_EQ(received("Login").size(), 1u);
  // The one request of the whole test is the Login, so signing out told the server nothing.
  EXPECT_EQ(tls_.server.received().size(), 1u);
  settle();
  EXPECT_TRUE(invalidations_.isEmpty());
}

TEST_F(GameSessionTest, TradingDisplayNameIsStoredTrimmedOrCleared) {
  service().applyTradingDisplayName("  Winger \t");
  EXPECT_EQ(settings_.stringValue("trading_display_name"), "Winger");
  // These two flags are opposites and change together with the name: a name sets true and false, a
  // blank one false and true.
  EXPECT_EQ(settings_.boolValue("has_set_username"), true);
  EXPECT_EQ(settings_.boolValue("needs_username_setup"), false);
  EXPECT_EQ(keychainItem(KeychainAccount::tradingDisplayName), "Winger");

  // Trims to nothing, which clears the name: the settings key and the keychain item are removed,
  // not stored empty.
  service().applyTradingDisplayName(" \n ");
  EXPECT_FALSE(settings_.contains("trading_display_name"));
  EXPECT_EQ(settings_.boolValue("has_set_username"), false);
  EXPECT_EQ(settings_.boolValue("needs_username_setup"), true);
  EXPECT_EQ(keychainItem(KeychainAccount::tradingDisplayName), std::nullopt);
}

TEST_F(GameSessionTest, AuthUsernameIsStoredTrimmedAndNeverBlanked) {
  service().saveAuthUsername("  name ");
  EXPECT_EQ(settings_.stringValue("auth_username"), "name");
  // Unlike the display name, a blank user name is ignored and the earlier one stays.
  service().saveAuthUsername("   ");
  EXPECT_EQ(settings_.stringValue("auth_username"), "name");
}

// --- The disabled client

TEST_F(GameSessionTest, ADisabledClientFailsEveryCallWithoutSending) {
  // Must exist before the client is built, as the lines are printed during construction.
  ConsoleCapture console;
  int attempts = 0;
  // Fails each time it is asked and numbers the attempts, which shows that the client tries twice,
  // first the primary transport and then the fallback.
  service_ = makeService([&](const TransportTarget&) -> std::shared_ptr<grpc::Channel> {
    throw TransportBuildError(QString("attempt %1").arg(++attempts));
  });
  EXPECT_EQ(console.lines(),
            (QStringList{"[GRPCLoginService] Warning: primary transport init failed: attempt 1",
                         "[GRPCLoginService] Error: fallback transport init failed: attempt 2"}));
  // The cause is the text of the second failure; the first one appears only on the console.
  const AppError unavailable("GRPCLoginService", -1,
                             "The Kickvault service is temporarily unavailable. Please try again.",
                             QString("attempt 2"));
  EXPECT_EQ(service().startupError(), unavailable);

  EXPECT_EQ(errorOf(service().login("player", "pw")), unavailable);
  EXPECT_EQ(errorOf(service().loginWithApple("jwt", {})), unavailable);
  // Without a token the validated calls below would end with the missing session instead of the
  // transport error.
  service().restoreSession("tok");
  EXPECT_EQ(errorOf(service().checkSession()), unavailable);
  // A failure to reach the server says nothing about the token, so it is kept.
  EXPECT_EQ(service().sessionToken(), "tok");  // not an expiry
  EXPECT_EQ(errorOf(service().getPacks()), unavailable);
  EXPECT_EQ(errorOf(service().getPreloadedPacks("p")), unavailable);
  // The validated calls stop at their check, which fails the same way.
  EXPECT_EQ(errorOf(service().getSwaps()), unavailable);
  EXPECT_EQ(errorOf(service().grantAdReward(5, "ad")), unavailable);
  // The server is running all the time, so an empty list means that the client sent nothing.
  EXPECT_TRUE(tls_.server.received().empty());
}

// Only turns a configuration into a specification, so it needs neither the fixture nor a server.
TEST(GameConnectionSpec, TheConfiguredServerIsReachedThroughTheConfiguredRoots) {
  const AppConfiguration configuration = AppConfiguration::fromJson(
      R"({"GameServerHost": "Game.Example.NET", "GameServerPort": 8443,
          "TrustRootsFile": "/etc/roots.pem"})");
  const ConnectionSpec spec = GRPCLoginService::connectionSpec(configuration);
  EXPECT_EQ(spec.typeName, "GRPCLoginService");
  // The host keeps the case it was written in.
  EXPECT_EQ(spec.host, "Game.Example.NET");
  EXPECT_EQ(spec.port, 8443);
  EXPECT_EQ(spec.systemTrustRootsPath, "/etc/roots.pem");
  // The configured roots travel in the specification, while the other security settings stay at
  // their defaults.
  EXPECT_EQ(makeTransportSecurity(spec), TransportSecurity{});
  ASSERT_EQ(spec.methodLimits.size(), 1u);
  EXPECT_EQ(spec.methodLimits[0].service, "game.GameService");
  EXPECT_EQ(spec.methodLimits[0].method, "GetPlayersFull");
  // 20 x 1024 x 1024 bytes, a limit set for this one method only.
  EXPECT_EQ(spec.methodLimits[0].maxBytes, 20971520);
}

}  // namespace
}  // namespace ostrel
