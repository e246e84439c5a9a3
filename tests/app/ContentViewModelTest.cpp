/*
 * Drives the root view model against a scripted gRPC server and a clock that moves only when told,
 * and checks session restore, app configuration, sign-out, the work after a sign-in and the
 * polling loops. Stored state and server answers are set up before the launch, because the model
 * acts on them as it starts; then a test moves the clock or the scene phase and waits for the
 * effect. A handler that returns no reply holds its call until releaseHeld, which lets a test
 * place an answer after a time-out, a sign-out or a second request.
 */
#include <gtest/gtest.h>
#include <atomic>

#include <QSignalSpy>

#include "RootViewFixture.h"
#include "app/RootViewKeys.h"
#include "app/ServerSettingsKeys.h"
#include "menu/MainMenuViewModel.h"
#include "net/GameClientKeys.h"
#include "net/SignedInAccount.h"
#include "platform/Crypto.h"
#include "platform/OperationTimeout.h"
#include "players/PerUserNames.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

class RestoreTest : public RootViewFixture {};

TEST_F(RestoreTest, WithoutStoredTokenStartsSignedOutWithoutCheckAfterSplashPause) {
  settings_.setValue(QString(GameSettingsKey::needsUsernameSetup), true);
  settings_.setValue("grpc_host_override_device", "elsewhere:1");
  model().start();
  // The splash pause has to be asleep on the test clock before the clock moves, so that the
  // advances count against it: 349 ms leave the app not ready, and the 350th makes it ready.
  ASSERT_TRUE(eventually([&] { return clock_.sleeperCount() > 0; }));
  EXPECT_FALSE(model().isAppReady());
  clock_.advance(349ms);
  processPostedEvents();
  EXPECT_FALSE(model().isAppReady());
  clock_.advance(1ms);
  processPostedEvents();
  EXPECT_TRUE(model().isAppReady());
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_FALSE(model().errorMessage());
  EXPECT_FALSE(wasCalled("CheckSession"));
  // A missing value reads as true here and fails, so the flag must really be written as false and
  // not just removed.
  EXPECT_FALSE(settings_.boolValue(QString(GameSettingsKey::needsUsernameSetup)).value_or(true));
  EXPECT_FALSE(settings_.contains("grpc_host_override_device"));
  EXPECT_EQ(settings_.stringValue(QString(ServerSettingsKeys::serverMode)), "production");
}

TEST_F(RestoreTest, ValidVerifiedSessionSignsInAndRunsTheBootstrap) {
  storeToken("tok-1");
  answerCheck(true);
  answerVerification(true);
  // 50 of 200 cards are 25.0 percent, which the settings record as 2500 basis points.
  game::GetCollectionProgressResponse progress;
  progress.set_owned_count(50);
  progress.set_total_count(200);
  replyTo("GetCollectionProgress", progress);
  game::GetUserStatsResponse stats;
  stats.set_coins(1200);
  stats.set_xp(40);
  replyTo("GetUserStats", stats);
  settings_.setValue(QString(GameSettingsKey::authUsername), "Player@Example.com");
  // This method belongs to another service, so it is scripted by its full path; replyTo takes a
  // bare method name of the game service.
  answer("/games.GamesService/SubmitOverallCollectionPercent",
         games::SubmitOverallCollectionPercentResponse());
  launch();
  ASSERT_TRUE(model().isLoggedIn());
  EXPECT_FALSE(model().pendingVerification());
  EXPECT_FALSE(model().errorMessage());
  EXPECT_FALSE(model().isPreparingPostLoginUI());  // a restore never shows the loading overlay
  // Each step's result is waited for on its own: the replies come in any order.
  ASSERT_TRUE(eventually([&] { return model().coins() == 1200; }));
  ASSERT_TRUE(eventually([&] { return model().collectionPercent() == 25.0; }));
  ASSERT_TRUE(eventually([&] {
    return settings_.integerValue(QString(RootSettingsKey::overallPercentLastBps)) == 2500;
  }));
  // The status comes after the three parallel steps and the 0.6 s floor of the overlay.
  EXPECT_EQ(received("GetEmailVerificationStatus").size(), 1u);
  // The one status request so far is the restore's own. The second is the bootstrap's and comes
  // only after the loading floor has passed.
  passLoadingFloor();
  ASSERT_TRUE(eventually([&] { return received("GetEmailVerificationStatus").size() == 2; }));
  EXPECT_TRUE(model().hasInvitePolling());
  EXPECT_TRUE(model().hasConfigPolling());
  EXPECT_EQ(saleStarts_, 1);
  EXPECT_TRUE(model().showsUsernameSetup());  // a user name but no display name: setup is owed
}

TEST_F(RestoreTest, CheckSlowerThanSixSecondsTimesOutAndDeletesTheSession) {
  storeToken("tok-1");
  // Without a reply the call stays held at the server. Waiting for it to be held makes sure the
  // check is really in flight before the clock moves.
  tls_.server.onUnary(gameMethod("CheckSession"),
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  startModel();
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  processPostedEvents();
  clock_.advance(6s);
  processPostedEvents();
  // The late answer would be a good one: valid, not banned. It must still lose against the
  // time-out, with the token gone from both the keychain and the service, or a slow server could
  // leave the model signed out with a live session.
  game::CheckSessionResponse valid;
  valid.set_valid(true);
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(valid.SerializeAsString()));  // at 7 s
  finishRestore();
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_EQ(model().errorMessage(), QString(kTimeoutErrorMessage));
  EXPECT_FALSE(keychainItem(KeychainAccount::sessionToken));
  EXPECT_FALSE(service().sessionToken());
}

TEST_F(RestoreTest, CheckThatNeverAnswersEndsAtSixSeconds) {
  storeToken("tok-1");
  tls_.server.onUnary(gameMethod("CheckSession"),
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  startModel();
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  processPostedEvents();
  // The server never answers: the time-out cancels the call instead of waiting for it.
  clock_.advance(6s);
  // Nothing is released in this test, so the restore can finish only if the time-out ends the wait
  // by itself. A model that waited for the cancelled call's reply would hang here.
  finishRestore();
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_EQ(model().errorMessage(), QString(kTimeoutErrorMessage));
  EXPECT_FALSE(keychainItem(KeychainAccount::sessionToken));
}

// What the session check answers, and the error text that must be on display afterwards.
struct EndedSessionCase {
  bool banned;
  std::string reason;
  // None means that the form opens without an error: a session that merely ended is dropped
  // silently, while a ban shows the server's reason word for word, as with Cheating.
  std::optional<QString> message;
};

class EndedSessionTest : public RootViewFixture,
                         public ::testing::WithParamInterface<EndedSessionCase> {};

TEST_P(EndedSessionTest, InvalidOrBannedSessionEndsSignedOut) {
  storeToken("tok-1");
  answerCheck(false, GetParam().banned, GetParam().reason);
  launch();
  settle();
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_EQ(model().errorMessage(), GetParam().message);
  EXPECT_FALSE(keychainItem(KeychainAccount::sessionToken));
}

INSTANTIATE_TEST_SUITE_P(Restore, EndedSessionTest,
                         ::testing::Values(EndedSessionCase{false, {}, std::nullopt},
                                           EndedSessionCase{true, "Cheating", "Cheating"}));

struct UnverifiedCase {
  std::string pendingEmail;
  QString message;
};

class UnverifiedTest : public RootViewFixture,
                       public ::testing::WithParamInterface<UnverifiedCase> {};

TEST_P(UnverifiedTest, UnverifiedAccountGoesToVerification) {
  storeToken("tok-1");
  answerCheck(true);
  answerVerification(false, GetParam().pendingEmail);
  launch();
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_TRUE(model().pendingVerification());
  EXPECT_EQ(model().verificationMessage(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Restore, UnverifiedTest,
                         ::testing::Values(UnverifiedCase{"New@Mail.test",
                                                          "Enter the code sent to New@Mail.test"},
                                           UnverifiedCase{"", "Verify your email to continue."}));

TEST_F(RestoreTest, VerificationStatusSlowerThanFourSecondsCountsAsVerified) {
  storeToken("tok-1");
  answerCheck(true);
  tls_.server.onUnary(gameMethod("GetEmailVerificationStatus"),
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  startModel();
  ASSERT_TRUE(eventually([&] { return received("GetEmailVerificationStatus").size() == 1; }));
  // The four seconds pass while the status call is still held, and the failure is released only
  // afterwards. Neither the silence nor the late failure may keep the player out: only an answer
  // that says unverified leads to the verification step.
  clock_.advance(4s);
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE, "x"));
  finishRestore();
  EXPECT_TRUE(model().isLoggedIn());
}

TEST_F(RestoreTest, DisplayNameComesBackFromTheKeychainAsStored) {
  keychain_.save("  Keeper  ", QString(KeychainAccount::tradingDisplayName));
  // No session token is stored, so the name comes back without any sign-in. The two spaces on
  // either side must survive, since the name is restored as it was saved and not tidied on the
  // way.
  launch();
  EXPECT_EQ(settings_.stringValue(QString(GameSettingsKey::tradingDisplayName)), "  Keeper  ");
  EXPECT_TRUE(model().hasSetUsername());
  EXPECT_FALSE(model().needsUsernameSetup());
}

struct UsernameSetupCase {
  QString username;
  std::string displayName;                 // as the session check reports it
  std::optional<std::string> checkedName;  // the check's username; none: the stored one
  bool signedIn;
  // The cover needs both a signed-in user and a missing display name: player without a display
  // name sees it, player known as Keeper does not, and a user who is not signed in does not
  // either.
  bool shows;
};

class UsernameSetupTest : public RootViewFixture,
                          public ::testing::WithParamInterface<UsernameSetupCase> {};

TEST_P(UsernameSetupTest, CoverNeedsSignedInNameAndNoDisplayName) {
  settings_.setValue(QString(GameSettingsKey::authUsername), GetParam().username);
  storeToken("tok-1");
  answerCheck(true, false, {}, GetParam().displayName, GetParam().checkedName);
  answerVerification(true);
  launch();
  EXPECT_EQ(model().isLoggedIn(), GetParam().signedIn);
  EXPECT_EQ(model().showsUsernameSetup(), GetParam().shows);
}

// A blank stored name takes the session check's; a session that names nobody is no session.
INSTANTIATE_TEST_SUITE_P(
    Restore, UsernameSetupTest,
    ::testing::Values(UsernameSetupCase{"player", "", std::nullopt, true, true},
                      UsernameSetupCase{"   ", "", std::string("checked@mail.test"), true, true},
                      UsernameSetupCase{"   ", "", std::string(), false, false},
                      UsernameSetupCase{"player", "Keeper", std::nullopt, true, false}));

// App configuration.

class AppConfigTest : public RootViewFixture {};

TEST_F(AppConfigTest, ReviewAccountDecision) {
  // The digest is taken from the trimmed, lower-case name. A name typed with capitals, blanks or a
  // line end must come to the same digest, and the hex digits of a listed entry may be in either
  // case.
  const QString digest = Crypto::sha256Hex(QByteArray("player@example.com"));
  const QStringList upper{digest.toUpper()};
  struct Case {
    const char* name;
    QString username;
    // The gate, when present, outranks the mode: mode on with gate off gives no, mode off with
    // gate on gives yes. Without a gate the mode decides, and with neither of them the answer is
    // no.
    std::optional<bool> mode;
    std::optional<bool> gate;
    // Entries are compared whole and are not trimmed: a digest with a blank on either end, or only
    // its first 63 digits, does not match. Such an entry is passed over, so a correct one later in
    // the list still counts.
    std::optional<QStringList> hashes;
    bool review;
  };
  const Case cases[] = {
      {"upper-case digest", "player@example.com", true, std::nullopt, upper, true},
      {"trimmed, lower-cased name", "  Player@Example.COM \n", true, std::nullopt, upper, true},
      {"gate off decides", "player@example.com", true, false, upper, false},
      {"gate on decides", "player@example.com", false, true, upper, true},
      {"no switch", "player@example.com", std::nullopt, std::nullopt, upper, false},
      {"no digests", "player@example.com", true, std::nullopt, QStringList{}, false},
      {"blank name", "  ", true, std::nullopt, QStringList{Crypto::sha256Hex("")}, false},
      {"other name", "other@example.com", true, std::nullopt, upper, false},
      {"a space before the digest", "player@example.com", true, std::nullopt,
       QStringList{" " + digest}, false},
      {"a space after the digest", "player@example.com", true, std::nullopt,
       QStringList{digest + " "}, false},
      {"a later entry matches", "player@example.com", true, std::nullopt,
       QStringList{digest + " ", digest.left(63), digest}, true},
  };
  for (const Case& c : cases) {
    // The second argument is left empty in every case, so the outcome rests on the name, the two
    // switches and the digests alone.
    EXPECT_EQ(isReviewPlaceholderAccount(c.username, std::nullopt, c.mode, c.gate, c.hashes),
              c.review)
        << c.name;
  }
}

TEST_F(AppConfigTest, DecodesOptionalMembersAndRejectsWrongTypes) {
  const auto full = AppConfigResponse::decode(
      R"({"hide_player_faces":true,"review_placeholder_email_hashes":["ab"],"x":1})");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->hidePlayerFaces, true);
  // A member that was not sent stays empty instead of becoming false, which keeps "not sent" apart
  // from "switched off". The unknown member x is ignored.
  EXPECT_FALSE(full->reviewPlaceholderMode);
  EXPECT_EQ(full->reviewPlaceholderEmailHashes, QStringList{"ab"});
  // An explicit null is accepted, unlike a value of the wrong type.
  EXPECT_TRUE(AppConfigResponse::decode(R"({"hide_player_faces":null})"));
  // One wrong type refuses the whole document, even if the rest is fine. Nothing is converted: 1
  // is not true, 0 is not false, and a single string is not a list of one.
  for (const char* bad :
       {"", "[]", "{", R"({"hide_player_faces":"yes"})", R"({"hide_player_faces":1})",
        R"({"review_placeholder_mode":0})", R"({"review_placeholder_email_gate_enabled":"true"})",
        R"({"review_placeholder_email_hashes":[1]})",
        R"({"review_placeholder_email_hashes":"ab"})"}) {
    EXPECT_FALSE(AppConfigResponse::decode(bad)) << bad;
  }
}

TEST_F(AppConfigTest, ChangedFlagsClearTheImageCachesOnceAndUnchangedOnesNot) {
  AppConfigResponse hide;
  hide.hidePlayerFaces = true;
  model().applyAppConfig(hide);
  settle();
  EXPECT_EQ(settings_.boolValue(QString(RootSettingsKey::hidePlayerFaces)), true);
  // The mode was not in the response, and applying it stores false for the missing member.
  EXPECT_EQ(settings_.boolValue(QString(RootSettingsKey::reviewPlaceholderMode)), false);
  EXPECT_EQ(imageCacheClears_, 1);
  EXPECT_EQ(rarityTableClears_, 1);
  // The same flags again: the count of cache clears must stay at 1, since a configuration that is
  // read repeatedly would otherwise throw the images away each time.
  model().applyAppConfig(hide);
  settle();
  EXPECT_EQ(imageCacheClears_, 1);
  // An empty response counts as everything off. The flag goes from true to false, which is a
  // change, so the image cache is cleared a second time.
  model().applyAppConfig(AppConfigResponse{});
  settle();
  EXPECT_EQ(settings_.boolValue(QString(RootSettingsKey::hidePlayerFaces)), false);
  EXPECT_EQ(imageCacheClears_, 2);
}

TEST_F(AppConfigTest, UndecodableConfigurationChangesNothing) {
  settings_.setValue(QString(RootSettingsKey::hidePlayerFaces), true);
  game::GetAppConfigResponse bad;
  // A string in place of a boolean makes the payload undecodable. It must not be taken for an
  // empty configuration, which would turn the stored true into false and clear the image cache.
  bad.set_payload(R"({"hide_player_faces":"no"})");
  replyTo("GetAppConfig", bad);
  launch();
  EXPECT_EQ(settings_.boolValue(QString(RootSettingsKey::hidePlayerFaces)), true);
  EXPECT_EQ(imageCacheClears_, 0);
}

// Sign-out and invalidation.

class SignOutTest : public RootViewFixture {
protected:
  // Restores a verified session and returns once the 900 coins have arrived, so the stats reply
  // has been applied before the test goes on. An assertion that fails in here ends this helper
  // only, and the calling test runs on.
  void signInRestored(const std::string& displayName = {}) {
    storeToken("tok-1");
    answerCheck(true, false, {}, displayName);
    answerVerification(true);
    game::GetUserStatsResponse stats;
    stats.set_coins(900);
    replyTo("GetUserStats", stats);
    launch();
    ASSERT_TRUE(model().isLoggedIn());
    ASSERT_TRUE(eventually([&] { return model().coins() == 900; }));
  }
};

TEST_F(SignOutTest, SignOutCancelsEveryLoopAndClearsTheUsersState) {
  settings_.setValue(QString(GameSettingsKey::authUsername), "player");
  settings_.setValue(QString(GameSettingsKey::tradingDisplayName), "Keeper");
  settings_.setValue(QString(RootSettingsKey::tradingStatusMessage), "Hi");
  settings_.setValue("current_username", "player");
  signInRestored();
  // The trading session is placed both in memory and in the keychain, because sign-out has to
  // clear the two separately. A token left in the keychain could be picked up at the next launch.
  trading_->setSessionToken(QString("trade-tok"));
  keychain_.save("trade-tok", QString(KeychainAccount::tradingSessionToken));
  model().signOut();
  model().signOut();  // twice is harmless
  settle();
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_FALSE(model().hasInvitePolling());
  EXPECT_FALSE(model().hasConfigPolling());
  EXPECT_FALSE(model().hasPostLoginBootstrap());
  EXPECT_EQ(model().coins(), 0);
  EXPECT_EQ(model().xp(), 0);
  EXPECT_EQ(model().collectionPercent(), 0);
  EXPECT_EQ(model().progressStats(), UserProgressStats::defaultStats);
  EXPECT_FALSE(service().sessionToken());
  EXPECT_FALSE(trading_->sessionToken());
  EXPECT_FALSE(keychainItem(KeychainAccount::sessionToken));
  EXPECT_FALSE(keychainItem(KeychainAccount::tradingSessionToken));
  EXPECT_FALSE(keychainItem(KeychainAccount::tradingDisplayName));
  EXPECT_EQ(settings_.stringValue(QString(GameSettingsKey::tradingDisplayName)), "");
  EXPECT_EQ(settings_.stringValue(QString(RootSettingsKey::tradingStatusMessage)), "");
  EXPECT_FALSE(settings_.contains("current_username"));
  // The user name outlives a plain sign-out; the test below shows that forgetting the account is
  // what removes it.
  EXPECT_EQ(settings_.stringValue(QString(GameSettingsKey::authUsername)), "player");
  EXPECT_GE(squadResets_, 1);
  EXPECT_GE(saleStops_, 1);
  // No loop wakes up to call anyone.
  const auto calls = tls_.server.received("/trading.TradingService/ListInvites").size();
  // 300 s is more than the longest wait of these loops, the 180 s of the players loop, so a loop
  // that had survived would wake and either call the server or go back to sleep. No sleeper may be
  // left at all.
  clock_.advance(300s);
  settle();
  EXPECT_EQ(tls_.server.received("/trading.TradingService/ListInvites").size(), calls);
  EXPECT_EQ(clock_.sleeperCount(), 0);
}

TEST_F(SignOutTest, ForgettingTheAccountClearsNameFlagsAndPercentRecord) {
  settings_.setValue(QString(GameSettingsKey::authUsername), "player");
  settings_.setValue(QString(RootSettingsKey::overallPercentLastBps), 2500);
  signInRestored();
  model().signOutAndForgetAccount();
  EXPECT_FALSE(settings_.contains(QString(GameSettingsKey::authUsername)));
  // The value -1 means that nothing is on record. Zero would not do, as it is a percentage a user
  // can really have and it would hold back the first report of an empty collection.
  EXPECT_EQ(settings_.integerValue(QString(RootSettingsKey::overallPercentLastBps)), -1);
  EXPECT_EQ(settings_.boolValue(QString(GameSettingsKey::hasSetUsername)), false);
  EXPECT_EQ(providerSignOuts_, 1);
}

struct InvalidationCase {
  // Only a string under "message" is shown. A notification without one, or with the number 42 in
  // its place, gets the default text.
  QVariantMap info;
  QString message;
};

class InvalidationTest : public SignOutTest,
                         public ::testing::WithParamInterface<InvalidationCase> {};

TEST_P(InvalidationTest, NotificationSignsOutWithItsMessageOrTheDefault) {
  signInRestored();
  center_.post(QString(NotificationName::authSessionDidInvalidate), GetParam().info);
  settle();
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_EQ(model().errorMessage(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    SignOut, InvalidationTest,
    ::testing::Values(InvalidationCase{{{"message", QString("Banned: spam")}}, "Banned: spam"},
                      InvalidationCase{{}, "Your session expired. Please sign in again."},
                      InvalidationCase{{{"message", 42}},
                                       "Your session expired. Please sign in again."}));

TEST_F(SignOutTest, InvalidationWhileSignedOutWithoutTokenChangesNothing) {
  launch();
  center_.post(QString(NotificationName::authSessionDidInvalidate), {{"message", "x"}});
  settle();
  EXPECT_FALSE(model().errorMessage());
  // No squad reset means that the sign-out did not run at all, which an empty error message alone
  // would not prove.
  EXPECT_EQ(squadResets_, 0);
}

TEST_F(SignOutTest, ForegroundCheckKeepsUserOnTransportFailureAndEndsExpiredSession) {
  signInRestored();
  // A failed transport says nothing about the session, so the player stays signed in. Only an
  // answer from the server, as scripted further down, may end it.
  failWith("CheckSession", grpc::StatusCode::UNAVAILABLE, "no route");
  // The phase passes through the background first, so that becoming active is a change the model
  // can react to.
  scene_.setPhase(ScenePhase::Background);
  scene_.setPhase(ScenePhase::Active);
  // The first of the two checks was the restore's. Waiting for the second shows that the
  // foreground did ask, so staying signed in is a result and not just a check that has not run
  // yet.
  ASSERT_TRUE(eventually([&] { return received("CheckSession").size() == 2; }));
  settle();
  EXPECT_TRUE(model().isLoggedIn());
  answerCheck(false);
  scene_.setPhase(ScenePhase::Background);
  scene_.setPhase(ScenePhase::Active);
  ASSERT_TRUE(eventually([&] { return !model().isLoggedIn(); }));
  EXPECT_EQ(model().errorMessage(), QString(RootText::sessionExpired));
}

// What the sign-in form holds once a session ended, as QML reads it on the change signal: an
// expiry or a ban empties the password; an account deletion also the address and the stored name.
TEST_F(SignOutTest, AnEndedSessionLeavesNoPasswordInTheForm) {
  struct Case {
    const char* name;
    // Ends the session in this case's way. The notification is followed by a settle, while the
    // deletion is a direct call whose effects are expected as soon as it returns.
    std::function<void()> end;
    QString draft;
    bool keepsStoredName;
  };
  const Case cases[] = {
      {"expiry",
       [&] {
         center_.post(QString(NotificationName::authSessionDidInvalidate), {});
         settle();
       },
       "player@example.com", true},
      {"ban",
       [&] {
         center_.post(QString(NotificationName::authSessionDidInvalidate),
                      {{"message", QString("Banned: spam")}});
         settle();
       },
       "player@example.com", true},
      {"account deletion", [&] { model().signOutAndForgetAccount(); }, "", false},
  };
  launch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.setValue(QString(GameSettingsKey::authUsername), "player@example.com");
    signIn();
    model().setUsernameDraft("player@example.com");
    model().setPassword("hunter22");
    model().setLoggedIn(true);
    QStringList drafts;
    QStringList passwords;
    // QML reads a property again only when its change signal fires, so the values are taken inside
    // the signal. A password emptied after the last signal would still stand in the form, and
    // checking the model directly would not show that.
    const auto seen = QObject::connect(&model(), &ContentViewModel::stateChanged, [&] {
      drafts.append(model().property("usernameDraft").toString());
      passwords.append(model().property("password").toString());
    });
    c.end();
    // The handler writes to lists that live for one pass of the loop, while the model lives on
    // through all cases, so the connection has to end here.
    QObject::disconnect(seen);
    EXPECT_FALSE(model().isLoggedIn());
    // Taking the last entry of an empty list is not allowed, so the test stops here if no signal
    // came.
    ASSERT_FALSE(passwords.isEmpty());
    EXPECT_EQ(passwords.last().toStdString(), "");
    EXPECT_EQ(drafts.last().toStdString(), c.draft.toStdString());
    EXPECT_EQ(settings_.contains(QString(GameSettingsKey::authUsername)), c.keepsStoredName);
  }
}

// The dashboard belongs to one sign-in: the next user gets a fresh one, with no screen of the
// previous user's left open and their own stored previews.
TEST_F(SignOutTest, EverySignInMakesItsOwnMainMenu) {
  launch();
  EXPECT_EQ(model().mainMenu(), nullptr);
  QSignalSpy menus(&model(), &ContentViewModel::mainMenuChanged);
  signIn();  // names its own account; the one this test follows is named below
  // The account has to be named before the model is logged in: the menu exists as soon as
  // setLoggedIn returns, and its storage key is made for the user known by then.
  SignedInAccount::signIn(settings_, QStringLiteral("first@example.com"));
  model().setLoggedIn(true);
  ASSERT_NE(model().mainMenu(), nullptr);
  EXPECT_EQ(model().property("mainMenu").value<QObject*>(), model().mainMenu());
  // A cover is opened and left open across the sign-out, so that a menu carried over to the second
  // user would give itself away below.
  model().mainMenu()->open(QStringLiteral("store"));
  EXPECT_TRUE(model().mainMenu()->myCardsTop3Key().endsWith(
      perUserNamePart(QStringLiteral("first@example.com"))));
  // The menu reads the collection through the root's hook.
  model().mainMenu()->appear();
  EXPECT_TRUE(QTest::qWaitFor([&] { return collectionEntryReads_ == 2; }, 10000));
  model().mainMenu()->disappear();
  model().signOut();
  EXPECT_EQ(model().mainMenu(), nullptr);
  signIn("tok-2");
  SignedInAccount::signIn(settings_, QStringLiteral("second@example.com"));
  model().setLoggedIn(true);
  ASSERT_NE(model().mainMenu(), nullptr);
  EXPECT_FALSE(model().mainMenu()->isAnyCoverPresented());
  EXPECT_TRUE(model().mainMenu()->myCardsTop3Key().endsWith(
      perUserNamePart(QStringLiteral("second@example.com"))));
  // Three changes in all: the first menu made, that menu gone at sign-out, and the second one
  // made. A swap without the empty state in between would give fewer.
  EXPECT_EQ(menus.count(), 3);
  settle();
}

// A foreground check that gets its answer only after the user signed out and in again says
// nothing about the new session, whatever it says.
TEST_F(SignOutTest, ALateForegroundCheckLeavesTheNextSessionSignedIn) {
  struct Case {
    const char* name;
    ScriptedGrpcServer::Reply reply;
  };
  // Both answers would end a session if they were about the current one: the first is a default
  // reply, which has valid unset, and the second is an expiry error.
  const Case cases[] = {
      {"not valid",
       ScriptedGrpcServer::Reply::ok(game::CheckSessionResponse().SerializeAsString())},
      {"an expiry failure",
       ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAUTHENTICATED, "session expired")},
  };
  replyTo("GetUserStats", game::GetUserStatsResponse());
  launch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    signIn("tok-a");
    model().setLoggedIn(true);
    // From here on the check is held, so the foreground's question stays open while the user
    // changes.
    tls_.server.onUnary(gameMethod("CheckSession"),
                        [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
    scene_.setPhase(ScenePhase::Background);
    scene_.setPhase(ScenePhase::Active);
    ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
    model().signOut();
    signIn("tok-b");
    model().setLoggedIn(true);
    // Created after the new sign-in, so that sign-in is not counted. It also catches a session
    // that ends and comes back at once, which the final state would hide.
    QSignalSpy loggedInChanges(&model(), &ContentViewModel::isLoggedInChanged);
    tls_.server.releaseHeld(c.reply);
    // A later call on the same connection comes back after the released one.
    valueOf(service().getAppConfig());
    settle();
    EXPECT_TRUE(model().isLoggedIn());
    EXPECT_EQ(loggedInChanges.count(), 0);
    EXPECT_EQ(model().errorMessageText().toStdString(), "");
    EXPECT_EQ(service().sessionToken(), "tok-b");
    // The next case starts signed out again and scripts its own held check.
    model().signOut();
  }
}

TEST_F(SignOutTest, SignInFollowedBySignOutCancelsTheBootstrap) {
  launch();
  tls_.server.onUnary(gameMethod("GetUserStats"),
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  storeToken("tok-1");
  signIn("tok-2");
  // The loading overlay is raised by hand before the login. Sign-out has to take it down, since
  // the cancelled bootstrap does not live to do so.
  model().setPreparingPostLoginUI(true);
  model().setLoggedIn(true);
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  model().signOut();
  // The amount is easy to spot: coins at 5000 instead of 0 would mean that the previous user's
  // late stats were applied after the sign-out.
  game::GetUserStatsResponse stats;
  stats.set_coins(5000);
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(stats.SerializeAsString()));
  // A later call on the same connection comes back after the released one.
  valueOf(service().getAppConfig());
  // One second is beyond the 0.6 s floor of the overlay, so anything still waiting for that floor
  // would have gone on by now.
  clock_.advance(1s);
  settle();
  EXPECT_FALSE(model().isPreparingPostLoginUI());
  EXPECT_EQ(model().coins(), 0);
  EXPECT_EQ(model().progressStats(), UserProgressStats::defaultStats);
  EXPECT_FALSE(model().hasPostLoginBootstrap());
}

TEST_F(SignOutTest, ForegroundWhileSignedOutRefreshesTheConfigurationOnly) {
  launch();
  ASSERT_TRUE(eventually([&] { return received("GetAppConfig").size() == 1; }));  // the launch's
  // The launch's read has come back once a later call on the same connection has; a foreground
  // while it still runs would be served by it.
  valueOf(service().getAppConfig());
  settle();
  // Counted only after the launch's read has ended, so that the foreground adds exactly one
  // request.
  const auto configs = received("GetAppConfig").size();
  scene_.setPhase(ScenePhase::Background);
  scene_.setPhase(ScenePhase::Active);
  ASSERT_TRUE(eventually([&] { return received("GetAppConfig").size() == configs + 1; }));
  // Signed out, there is no session to ask about and no sale stream to start again.
  EXPECT_FALSE(wasCalled("CheckSession"));
  EXPECT_EQ(saleStarts_, 0);
}

TEST_F(SignOutTest, AConfigurationReadInFlightServesTheAsksMeanwhile) {
  tls_.server.onUnary(gameMethod("GetAppConfig"),
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  const auto foreground = [&] {
    scene_.setPhase(ScenePhase::Background);
    scene_.setPhase(ScenePhase::Active);
    processPostedEvents();
  };
  launch();
  ASSERT_TRUE(eventually([&] { return received("GetAppConfig").size() == 1; }));  // the launch's
  foreground();
  EXPECT_EQ(received("GetAppConfig").size(), 1u) << "joined the launch's read";
  tls_.server.releaseHeld(
      ScriptedGrpcServer::Reply::ok(game::GetAppConfigResponse().SerializeAsString()));
  // Once it has ended, the next ask reads again.
  ASSERT_TRUE(eventually([&] {
    // Until the model has handled the released reply, a foreground still joins the old read, so it
    // is repeated. The count cannot run past 2: the second read is held as well, and any further
    // foreground joins that one.
    foreground();
    return received("GetAppConfig").size() == 2;
  }));
  tls_.server.releaseHeld(
      ScriptedGrpcServer::Reply::ok(game::GetAppConfigResponse().SerializeAsString()));
}

TEST_F(SignOutTest, AnAskDuringAConfigurationReadWaitsForItAndGetsItsOutcome) {
  tls_.server.onUnary(gameMethod("GetAppConfig"),
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  std::stop_source firstStop;
  // The first asker brings a stop token of its own and the second has none, so the two can leave
  // the shared read independently.
  TaskWatcher<void> first(model().refreshAppConfig(firstStop.get_token()));
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  TaskWatcher<void> second(model().refreshAppConfig());
  // The second ask must not finish early: its caller would go on with the old flags while the new
  // ones are still under way.
  EXPECT_FALSE(second.settle()) << "returned before the read in flight ended";
  // The first asker's stop leaves the reply to the second.
  firstStop.request_stop();
  game::GetAppConfigResponse hide;
  hide.set_payload(R"({"hide_player_faces":true})");
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(hide.SerializeAsString()));
  first.wait();
  second.wait();
  EXPECT_EQ(received("GetAppConfig").size(), 1u);
  EXPECT_EQ(settings_.boolValue(QString(RootSettingsKey::hidePlayerFaces)), true);
  // One reply serves both askers and is applied once. Applying it per asker would send no further
  // request, but it could clear the caches again.
  EXPECT_EQ(imageCacheClears_, 1);
}

TEST_F(SignOutTest, AnAskForAnotherUserSendsItsOwnReadAndTheOldAnswerIsLeft) {
  // The first read is held; the next one is answered at once.
  std::atomic<int> calls{0};
  tls_.server.onUnary(gameMethod("GetAppConfig"), [&calls](const auto&) {
    // Only the first call is held. The counter is atomic because the handler raises it while the
    // test is reading it.
    if (calls++ == 0) return std::optional<ScriptedGrpcServer::Reply>();
    game::GetAppConfigResponse shown;
    shown.set_payload(R"({"hide_player_faces":false})");
    return std::optional(ScriptedGrpcServer::Reply::ok(shown.SerializeAsString()));
  });
  TaskWatcher<void> first(model().refreshAppConfig());
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  // Changing the account is enough to send the second read; the test does not ask for it. Joining
  // the held one would give the new user the answer meant for the old one.
  SignedInAccount::signIn(settings_, QStringLiteral("another.player"));
  ASSERT_TRUE(eventually([&] { return calls.load() == 2; }));
  ASSERT_TRUE(eventually(
      [&] { return settings_.boolValue(QString(RootSettingsKey::hidePlayerFaces)) == false; }));
  game::GetAppConfigResponse hide;
  hide.set_payload(R"({"hide_player_faces":true})");
  // The old answer says true and arrives last. It must be dropped, or the previous user's flag
  // would replace the false that is already stored for the new one.
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(hide.SerializeAsString()));
  first.wait();
  EXPECT_EQ(settings_.boolValue(QString(RootSettingsKey::hidePlayerFaces)), false);
}

TEST_F(SignOutTest, BackgroundStopsTheSaleStreamAndForegroundRestartsIt) {
  signInRestored();
  EXPECT_EQ(saleStarts_, 1);
  scene_.setPhase(ScenePhase::Background);
  // Checked without waiting: the stream is stopped and started within the phase change itself, not
  // in a later event.
  EXPECT_EQ(saleStops_, 1);
  scene_.setPhase(ScenePhase::Active);
  EXPECT_EQ(saleStarts_, 2);
}

// Bootstrap rules.

TEST(CollectionPercent, PercentAndBasisPoints) {
  struct Case {
    qint64 owned, total;
    double percent;
    int bps;
  };
  // A total of 0 gives 0 instead of a division by zero, 300 of 200 is capped at 100, and -5 is
  // raised to 0. One of 80000 is 0.00125 percent, or 0.125 basis points, which rounds to 0; the
  // 0.005 percent further down is half a basis point and rounds up to 1.
  const Case cases[] = {{50, 200, 25.0, 2500},    {1, 0, 0, 0},
                        {300, 200, 100.0, 10000}, {-5, 200, 0, 0},
                        {1, 3, 100.0 / 3, 3333},  {1, 80000, 0.00125, 0}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(collectionPercentOf(c.owned, c.total), c.percent) << c.owned << "/" << c.total;
    EXPECT_EQ(basisPointsOf(collectionPercentOf(c.owned, c.total)), c.bps);
  }
  EXPECT_EQ(basisPointsOf(0.005), 1);  // half away from zero
}

class BootstrapTest : public RootViewFixture {};

TEST_F(BootstrapTest, OverallPercentIsSubmittedOncePerUserAndThenOnlyWhenGrown) {
  settings_.setValue(QString(RootSettingsKey::overallPercentLastUsername), "player");
  settings_.setValue(QString(RootSettingsKey::overallPercentLastBps), 2600);
  // Names are compared without regard to case, so PLAYER is held against player's record of 2600:
  // 2550 is no growth and 2601 is.
  EXPECT_FALSE(model().shouldSubmitOverallPercent("PLAYER", 2550));
  EXPECT_TRUE(model().shouldSubmitOverallPercent("PLAYER", 2601));
  // Asking does not move the record, even when the answer was yes. If it did, a submission that
  // then failed would never be tried again.
  EXPECT_EQ(settings_.integerValue(QString(RootSettingsKey::overallPercentLastBps)), 2600);
  // Another user resets the record to -1, so even 0 basis points count as growth and the first
  // value is sent. Without the reset the previous user's 2600 would hold it back.
  EXPECT_TRUE(model().shouldSubmitOverallPercent("other", 0));
  EXPECT_EQ(settings_.integerValue(QString(RootSettingsKey::overallPercentLastBps)), -1);
  EXPECT_EQ(settings_.stringValue(QString(RootSettingsKey::overallPercentLastUsername)), "other");
}

TEST_F(BootstrapTest, LevelUpToastOnlyAfterFirstStatsAndWhenAnnounced) {
  UserProgressStats stats;
  stats.level = 3;
  // The first stats only set the level to compare with. Although they are announced, no toast
  // appears, as otherwise each launch would celebrate level 3 anew.
  model().applyUserStats(stats, true);
  EXPECT_FALSE(model().levelUpToast());
  EXPECT_EQ(settings_.integerValue(QString(RootSettingsKey::lastSeenLevel)), 3);
  stats.level = 4;
  // A rise that is not announced stays silent, but the level still moves on to 4.
  model().applyUserStats(stats, false);
  EXPECT_FALSE(model().levelUpToast());
  stats.level = 5;
  stats.levelXp = 10;
  stats.nextLevelXp = 800;
  model().applyUserStats(stats, true);
  ASSERT_TRUE(model().levelUpToast());
  // The toast carries the new level 5 with 10 of 800 XP. The remaining members stay empty, because
  // these stats name nothing for them.
  EXPECT_EQ(*model().levelUpToast(), (LevelUpToastPayload{5, 10, 800, 0, QString(), 0}));
}

TEST_F(BootstrapTest, TheLevelProgressReachesTheMenuThroughItsProperty) {
  QSignalSpy changes(&model(), &ContentViewModel::stateChanged);
  UserProgressStats stats;
  stats.levelProgressBps = 6500;
  model().applyUserStats(stats, false);
  // Both are needed for the menu: the property holds 6500, and a signal makes QML read it again.
  EXPECT_GE(changes.count(), 1);
  EXPECT_EQ(model().property("levelProgressBps").toInt(), 6500);
}

// Loops.

TEST(InviteBackOff, Tables) {
  struct Row {
    int failures;
    int offline, noSession, listingFailed;
  };
  // The offline wait doubles from 4 s and stops at 30: 16 s after three failures, then 30 and not
  // 32. The other two stop at 12 s, so they reach their cap after three failures.
  const Row rows[] = {{0, 2, 2, 2},    {1, 4, 4, 4},    {2, 8, 8, 8},
                      {3, 16, 12, 12}, {4, 30, 12, 12}, {5, 30, 12, 12}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.failures);
    // Those two delays are asked for from the first failure on, so their entries in the row for 0
    // are not checked. The wait without a trading session also has a value for 0 failures.
    if (r.failures > 0) {
      EXPECT_EQ(inviteOfflineDelay(r.failures).count(), r.offline);
      EXPECT_EQ(inviteListingFailedDelay(r.failures).count(), r.listingFailed);
    }
    EXPECT_EQ(inviteNoTradingSessionDelay(r.failures).count(), r.noSession);
  }
}

// Adds tools for the polling loops: what they asked the clock to sleep, and a way to let time pass
// without outrunning them.
class LoopTest : public SignOutTest {
protected:
  // The sleeps requested since `from`, in seconds, that match one of `waits`.
  std::vector<long> sleepsSince(std::size_t from) const {
    std::vector<long> seconds;
    const auto& all = clock_.requestedSleeps();
    for (std::size_t i = from; i < all.size(); ++i) {
      // Fractions are cut off, so a sleep of less than a second is listed as 0.
      seconds.push_back(long(std::chrono::duration_cast<std::chrono::seconds>(all[i]).count()));
    }
    return seconds;
  }

  void runFor(std::chrono::seconds total) {
    // Time passes one second at a time, with a settle after each, so a loop that wakes can do its
    // work and ask for its next sleep before the clock goes on. One jump of 180 s would leave a
    // loop with a 15 s wait no chance to take its twelve turns.
    for (auto t = 0s; t < total; t += 1s) {
      clock_.advance(1s);
      settle();
    }
  }
};

TEST_F(LoopTest, OfflineLoopsBackOffAsTheirTablesSay) {
  settings_.setValue(QString(GameSettingsKey::tradingDisplayName), "Keeper");
  signInRestored();
  setOnline(false);
  runFor(240s);  // let every loop settle into its offline pattern
  const std::size_t from = clock_.requestedSleeps().size();
  runFor(180s);
  // In 180 s the invite and players loops each fit about six waits of 30 s, twelve together, and
  // the configuration loop about twelve of 15 s. The limits of 10 and 11 leave room for waits that
  // began before the window.
  const auto sleeps = sleepsSince(from);
  // Invite loop at its cap of 30 s, configuration loop 15 s, players loop 30 s.
  EXPECT_GE(std::count(sleeps.begin(), sleeps.end(), 30L), 10);
  EXPECT_GE(std::count(sleeps.begin(), sleeps.end(), 15L), 11);
  // The 180 s wait belongs to the players loop when online; used offline, it would notice a
  // returning connection far too late.
  EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 180L), 0);
}

TEST_F(LoopTest, InviteLoopOffersTheFirstPendingInviteAndPausesWhileShown) {
  settings_.setValue(QString(GameSettingsKey::tradingDisplayName), "Keeper");
  keychain_.save("trade-tok", QString(KeychainAccount::tradingSessionToken));
  trading::ListInvitesResponse reply;
  auto* upper = reply.add_incoming();
  upper->set_invite_id("a");
  // The status is compared with its letter case, so Pending does not count. The prompt therefore
  // offers b, the first entry with a lower-case pending, and not a, which comes first in the list.
  upper->set_status("Pending");
  auto* first = reply.add_incoming();
  first->set_invite_id("b");
  first->set_status("pending");
  auto* second = reply.add_incoming();
  second->set_invite_id("c");
  second->set_status("pending");
  answer("/trading.TradingService/ListInvites", reply);
  signInRestored("Keeper");
  ASSERT_TRUE(eventually([&] { return model().showInvitePrompt(); }));
  EXPECT_EQ(model().pendingInvite()->invite_id(), "b");
  const auto calls = tls_.server.received("/trading.TradingService/ListInvites").size();
  // 20 s is several times the loop's short waits, so an unpaused loop would have listed again
  // while the prompt was up.
  runFor(20s);
  EXPECT_EQ(tls_.server.received("/trading.TradingService/ListInvites").size(), calls);
}

// Ten thousand waiting invites, or a server that refuses every answer, cannot hold the player:
// each invite that arrives is offered once, after the daily cover, and a refused answer says why.
TEST_F(LoopTest, EachArrivedInviteIsOfferedOnceAndOnlyAfterTheDailyCover) {
  settings_.setValue(QString(GameSettingsKey::tradingDisplayName), "Keeper");
  keychain_.save("trade-tok", QString(KeychainAccount::tradingSessionToken));
  const char* list = "/trading.TradingService/ListInvites";
  const auto listing = [](int count) {
    trading::ListInvitesResponse reply;
    for (int i = 0; i < count; ++i) {
      auto* invite = reply.add_incoming();
      invite->set_invite_id("inv-" + std::to_string(i));
      invite->set_from_display_name("Trader " + std::to_string(i));
      invite->set_status("pending");
    }
    return reply;
  };
  // The clock moves on until `done`.
  const auto passUntil = [&](const std::function<bool()>& done) {
    // The condition is tested before the clock moves, so time stops as soon as it holds and no
    // later poll slips in before the checks.
    return eventually([&] {
      if (done()) return true;
      clock_.advance(250ms);
      return false;
    });
  };
  // Each listing is asked for after the reply of the one before was read.
  const auto listingsPass = [&](std::size_t listings) {
    // Counted from the requests so far. As each listing follows the reading of the one before,
    // three more of them prove that at least two further replies were fully handled, which makes a
    // missing prompt meaningful.
    const std::size_t before = tls_.server.received(list).size();
    EXPECT_TRUE(eventually([&] {
      if (tls_.server.received(list).size() >= before + listings) return true;
      clock_.advance(250ms);
      return false;
    }));
  };
  answer(list, listing(10000));
  // A day that is enabled and claimable, with its reward, makes the daily cover appear after the
  // loading floor, while the invite is already waiting.
  game::GetDailyLoginStatusResponse daily;
  daily.set_enabled(true);
  daily.set_claimable(true);
  daily.set_day(1);
  daily.add_rewards()->set_day(1);
  replyTo("GetDailyLoginStatus", daily);
  signInRestored("Keeper");
  ASSERT_TRUE(eventually([&] { return model().showInvitePrompt(); }));
  EXPECT_EQ(model().pendingInvite()->invite_id(), "inv-0");
  passLoadingFloor();
  ASSERT_TRUE(eventually([&] { return model().showsDailyLoginRewardSheet(); }));

  // The refusal is scripted before the decline, which sends its answer to the server at once.
  fail("/trading.TradingService/RespondInvite", grpc::StatusCode::FAILED_PRECONDITION,
       "Invite of kim@mail.example.org gone");
  model().declinePendingInvite();
  // The prompt closes without waiting for the server, so a refused answer cannot keep the player
  // in front of it.
  EXPECT_FALSE(model().showsInvitePrompt());
  ASSERT_TRUE(eventually([&] { return model().tradingWarningToast().has_value(); }));
  // The mail address in the server's text reaches the toast as the word User, so the other
  // player's address is not shown.
  EXPECT_EQ(model().tradingWarningToast(),
            QString("FAILURE failedPrecondition: Invite of User gone"));
  // Nothing is listed, nor offered, while the daily cover is up.
  const std::size_t listed = tls_.server.received(list).size();
  runFor(10s);
  EXPECT_EQ(tls_.server.received(list).size(), listed);
  EXPECT_FALSE(model().showsInvitePrompt()) << "not over the daily cover";
  model().completeDailyLoginReward();
  ASSERT_FALSE(model().showsDailyLoginRewardSheet());
  // The loop runs again and lists the same 10000 invites. The other 9999 arrived together with
  // inv-0 and are not offered one after another, or the player would have to close each of them.
  listingsPass(3);
  EXPECT_FALSE(model().showsInvitePrompt()) << "neither the refused one nor the others again";

  // One that arrives later is offered, once.
  trading::ListInvitesResponse later = listing(3);
  // The new id stands between inv-0 and inv-2, which are already known. The loop has to look past
  // the first entry and recognise a new invite by its id, not by its place or by the length of the
  // list.
  later.mutable_incoming(1)->set_invite_id("inv-new");
  answer(list, later);
  ASSERT_TRUE(passUntil([&] { return model().showsInvitePrompt(); }));
  EXPECT_EQ(model().pendingInvite()->invite_id(), "inv-new");
  answer("/trading.TradingService/RespondInvite", trading::RespondInviteResponse());
  model().acceptPendingInvite();
  EXPECT_FALSE(model().showsInvitePrompt());
  // The server goes on listing inv-new as pending, since its scripted list is unchanged. It must
  // stay away because it has been offered once, not because it has left the list.
  listingsPass(3);
  EXPECT_FALSE(model().showsInvitePrompt());
}

TEST_F(LoopTest, ListingFailuresBackOffFourEightTwelve) {
  settings_.setValue(QString(GameSettingsKey::tradingDisplayName), "Keeper");
  keychain_.save("trade-tok", QString(KeychainAccount::tradingSessionToken));
  fail("/trading.TradingService/ListInvites", grpc::StatusCode::UNAVAILABLE, "down");
  signInRestored();
  // The bootstrap's last 4 s time-out (the daily login status, asked for after the verification
  // status has answered) is asked for first, so that every 4, 8 or 12 s sleep from here on is the
  // invite loop's; the loop starts listing once a display name exists.
  passLoadingFloor();
  ASSERT_TRUE(eventually([&] { return received("GetDailyLoginStatus").size() == 1; }));
  // Taken before the loop can list anything, so the wait after the first failure is sure to lie in
  // the part that is searched.
  std::size_t seen = clock_.requestedSleeps().size();
  settings_.setValue(QString(GameSettingsKey::tradingDisplayName), "Keeper");
  // Without a display name the loop sleeps 3 s at a time; this wakes it to find the name and list
  // for the first time.
  clock_.advance(3s);
  const char* method = "/trading.TradingService/ListInvites";
  ASSERT_TRUE(eventually([&] { return tls_.server.received(method).size() == 1; }));
  // Each failed listing waits 4, 8, 12, 12 s before the next one.
  for (int seconds : {4, 8, 12, 12}) {
    const std::chrono::nanoseconds wait = std::chrono::seconds(seconds);
    const auto asked = [&] {
      // Only sleeps asked for since the last round count. Otherwise the second 12 s wait would be
      // found at once in the first one's entry.
      const auto& sleeps = clock_.requestedSleeps();
      return std::find(sleeps.begin() + std::ptrdiff_t(seen), sleeps.end(), wait) != sleeps.end();
    };
    ASSERT_TRUE(eventually(asked)) << seconds;
    const auto before = tls_.server.received(method).size();
    // The clock stops one second short: for the 8 s wait, 7 s must bring no call, and the last
    // second must bring exactly one.
    clock_.advance(wait - 1s);
    settle();
    EXPECT_EQ(tls_.server.received(method).size(), before) << seconds;
    // The mark moves before the last second passes. That second sets off the next listing, whose
    // failure may ask for the following wait straight away, and a mark set later would skip it.
    seen = clock_.requestedSleeps().size();
    clock_.advance(1s);
    ASSERT_TRUE(eventually([&] { return tls_.server.received(method).size() == before + 1; }))
        << seconds;
  }
}

TEST_F(LoopTest, PlayersLoopWaitsThreeMinutesWhileInFrontAndOnline) {
  const std::size_t before = sleepsOf(180s);
  signInRestored();
  // Exactly one more wait of 180 s: the players loop has made its first pass after the sign-in and
  // gone to sleep.
  EXPECT_EQ(sleepsOf(180s), before + 1);
  scene_.setPhase(ScenePhase::Background);
  runFor(180s);  // the pass that was sleeping wakes in the background and waits 10 s at a time
  EXPECT_GE(sleepsOf(10s), 17u);
}

TEST_F(LoopTest, NoDisplayNameMeansNoTradingCallAndThreeSecondWaits) {
  signInRestored();
  // 30 s gives the loop about ten waits of 3 s. In none of its turns may it list invites or even
  // log in to trading, as there is no name to do it under.
  runFor(30s);
  EXPECT_TRUE(tls_.server.received("/trading.TradingService/ListInvites").empty());
  EXPECT_TRUE(tls_.server.received("/trading.TradingService/Login").empty());
}

}  // namespace
}  // namespace ostrel::testing
