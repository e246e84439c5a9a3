/*
 * Tests the way into trading, from the first connection through the name gate to the hub. Each
 * fixture test builds a view model over local servers, starts a sign-in with appear(),
 * submitDraft(), saveUsername() or a refresh, and waits for the answer with eventually(). The
 * outcome is then read in several places: the screen, the error text, the name in the settings and
 * in the keychain, and the number of Login calls the server received. The stored display name
 * decides between gate and hub, so a test can also switch the screen by writing that setting. Some
 * tests script the Login replies to control their order.
 */
#include <QSignalSpy>

#include "TradingFixture.h"
#include "trading/entry/TradingEntryViewModel.h"
#include "trading/hub/TradingMainMenuViewModel.h"

namespace ostrel::testing {
namespace {

class TradingEntryTest : public TradingFixture {
protected:
  TradingEntryViewModel& makeEntry() {
    TradingEntryViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { ++closes_; };
    entry_ = std::make_unique<TradingEntryViewModel>(environment(), std::move(callbacks), 1500);
    return *entry_;
  }
  // The view model is dropped and its posted events are run here, while the clients, settings and
  // clock it points to still exist in the base fixture.
  ~TradingEntryTest() override {
    entry_.reset();
    processPostedEvents();
  }

  // A missing name and an empty one both read as an empty string here; keychainName() does tell
  // them apart, with nullopt for no entry.
  QString storedName() const {
    return me_->settings.stringValue(QString(TradingKeys::displayName)).value_or(QString());
  }
  std::optional<QString> keychainName() {
    return valueOf(me_->keychain.load(QString(TradingKeys::displayNameAccount)));
  }
  // The screen can reach the hub as soon as the name is stored, so tests wait for this as well
  // before they read what else the sign-in leaves behind.
  bool signInsEnded() {
    return eventually([&] { return !entry_->isLoading(); });
  }

  std::unique_ptr<TradingEntryViewModel> entry_;
  int closes_ = 0;
};

TEST_F(TradingEntryTest, FirstOpeningConnectsThenShowsTheGateWithTheServiceText) {
  TradingEntryViewModel& entry = makeEntry();
  QSignalSpy screens(&entry, &TradingEntryViewModel::screenChanged);
  EXPECT_EQ(entry.screen(), "connecting");
  entry.appear();
  ASSERT_TRUE(eventually([&] { return entry.didCheckExistingProfile(); }));
  EXPECT_EQ(entry.screen(), "gate");
  EXPECT_GE(screens.count(), 1);
  EXPECT_EQ(entry.errorMessage(), QString("Trading username required."));
  // Taken from the part of the account name before the @.
  EXPECT_EQ(entry.suggestedUsername(), "ana");
  EXPECT_EQ(entry.hubViewModel(), nullptr);

  entry.submitDraft("   ");
  processPostedEvents();
  // The one call counted is the nameless Login that appear() sent; the blank draft must not add a
  // second.
  EXPECT_EQ(calls("Login"), 1u) << "a blank draft sends nothing";
  entry.submitDraft("  Ana  ");
  ASSERT_TRUE(eventually([&] { return entry.screen() == "hub"; }));
  ASSERT_TRUE(signInsEnded());
  EXPECT_EQ(storedName(), "Ana");
  EXPECT_EQ(keychainName(), QString("Ana"));
  ASSERT_NE(entry.hubViewModel(), nullptr);
  EXPECT_EQ(entry.hubViewModel()->resolvedDisplayName(), "Ana");
  EXPECT_FALSE(entry.hasError());
}

TEST_F(TradingEntryTest, TheProfileNameIsStoredAndTheStatusLosesItsReactionLines) {
  // Signs in through the client directly, so the service knows a profile while the settings hold
  // no name yet. The view model must therefore start at "connecting" and learn the name from the
  // service.
  valueOf(me().tradingClient->login(kMe, "  Server Name ", "Hi"));
  me().settings.setValue(QString(TradingKeys::statusMessage), "Hello\n:emoji:5:\xF0\x9F\x94\xA5");
  TradingEntryViewModel& entry = makeEntry();
  EXPECT_EQ(entry.screen(), "connecting");
  entry.appear();
  ASSERT_TRUE(eventually([&] { return entry.didCheckExistingProfile(); }));
  EXPECT_EQ(entry.screen(), "hub");
  EXPECT_EQ(storedName(), "Server Name");
  EXPECT_EQ(keychainName(), QString("Server Name"));
  // The line in the reaction form is cut out together with its line break, and the ordinary text
  // stays.
  EXPECT_EQ(me().settings.stringValue(QString(TradingKeys::statusMessage)), QString("Hello"));
  // Another writer emptying the name (a sign-out) leaves the hub.
  me().settings.setValue(QString(TradingKeys::displayName), QString());
  // Checked without waiting: the view model follows the settings at once and lets go of the hub
  // model in the same step.
  EXPECT_EQ(entry.screen(), "gate");
  EXPECT_EQ(entry.hubViewModel(), nullptr);
}

TEST_F(TradingEntryTest, WithoutAnAccountNameNothingIsSent) {
  me().settings.setValue(QString(TradingKeys::signedInAccount), QString());
  TradingEntryViewModel& entry = makeEntry();
  entry.appear();
  // The check counts as done even though no call was made; otherwise the screen would stay at
  // "connecting" for good.
  ASSERT_TRUE(eventually([&] { return entry.didCheckExistingProfile(); }));
  EXPECT_EQ(entry.screen(), "gate");
  EXPECT_EQ(entry.errorMessage(),
            QString("Missing account username. Log in again before trading."));
  EXPECT_EQ(calls("Login"), 0u);
}

TEST_F(TradingEntryTest, RefreshWithABlankNameAsksForOne) {
  TradingEntryViewModel& entry = makeEntry();
  // No name is passed and none is stored. Unlike appear(), which lets the service answer a
  // nameless Login, this path stops before sending.
  valueOf(entry.connectTrading(std::nullopt, false, false));
  EXPECT_EQ(entry.errorMessage(), QString("Choose a trading username to continue."));
  EXPECT_EQ(calls("Login"), 0u);
}

TEST_F(TradingEntryTest, ATakenOrLockedNameIsDroppedAndTheGateShowsWhy) {
  other("bob@example.com", "Striker");
  // Read after the other player's sign-in, which is itself a Login on the same server.
  const std::size_t before = calls("Login");
  TradingEntryViewModel& entry = makeEntry();
  entry.appear();
  ASSERT_TRUE(eventually([&] { return entry.didCheckExistingProfile(); }));
  entry.saveUsername("striker");
  // One call from appear() and one from saveUsername(). The refused name differs from the taken
  // one only in case, so names are compared without regard to it.
  ASSERT_TRUE(eventually([&] { return calls("Login") == before + 2; }));
  ASSERT_TRUE(signInsEnded());
  EXPECT_EQ(entry.errorMessage(), QString("Display name already used."));
  EXPECT_EQ(storedName(), "");
  EXPECT_EQ(entry.screen(), "gate");

  entry.saveUsername("Keeper");
  ASSERT_TRUE(eventually([&] { return entry.screen() == "hub"; }));
  ASSERT_TRUE(signInsEnded());
  trading_.lockDisplayName(kMe);
  // With the name locked at the service, a different stored name makes the refresh ask for a
  // change, which is refused.
  me().settings.setValue(QString(TradingKeys::displayName), "Renamed");
  entry.refresh();
  // The third call saved "Keeper" and the fourth is the refresh; writing the setting alone sends
  // nothing.
  ASSERT_TRUE(eventually([&] { return calls("Login") == before + 4; }));
  ASSERT_TRUE(signInsEnded());
  EXPECT_EQ(entry.errorMessage(), QString("Display name locked."));
  EXPECT_EQ(entry.screen(), "gate");
  EXPECT_EQ(keychainName(), std::nullopt);
}

TEST_F(TradingEntryTest, AnErrorTextMasksAddressesAndOnlyTheNewestSignInApplies) {
  int logins = 0;
  tradingServer_.onUnary(
      "/trading.TradingService/Login",
      [&](const ScriptedGrpcServer::ReceivedCall&) -> std::optional<ScriptedGrpcServer::Reply> {
        if (++logins == 1) return std::nullopt;  // held until released
        trading::LoginResponse reply;
        reply.set_ok(true);
        reply.set_session_token("t2");
        reply.mutable_profile()->set_display_name("Newer");
        return ScriptedGrpcServer::Reply::ok(reply.SerializeAsString());
      });
  TradingEntryViewModel& entry = makeEntry();
  entry.saveUsername("First");
  // Makes sure "First" has reached the server before "Second" is sent; in the other order the
  // wrong one would be held.
  ASSERT_TRUE(tradingServer_.waitForHeld(1));
  entry.saveUsername("Second");
  ASSERT_TRUE(eventually([&] { return storedName() == "Newer"; }));
  trading::LoginResponse older;
  older.set_ok(false);
  older.set_error("Refused for ana@example.com");
  tradingServer_.releaseHeld(ScriptedGrpcServer::Reply::ok(older.SerializeAsString()));
  ASSERT_TRUE(eventually([&] { return tradingServer_.heldCount() == 0; }));
  processPostedEvents();
  // That nothing happens cannot be waited for with a condition, so the late reply gets a fixed
  // time to arrive and be ignored.
  QTest::qWait(50);
  processPostedEvents();
  EXPECT_EQ(storedName(), "Newer");
  EXPECT_FALSE(entry.hasError()) << "the older sign-in's failure is not shown";
  EXPECT_FALSE(entry.isLoading());

  entry.saveUsername("Third");
  ASSERT_TRUE(eventually([&] { return logins == 3; }));
  ASSERT_TRUE(signInsEnded());
  tradingServer_.onUnary(
      "/trading.TradingService/Login", [](const ScriptedGrpcServer::ReceivedCall&) {
        // The ok field is left unset and reads as false, so this reply is a refusal.
        trading::LoginResponse reply;
        reply.set_error("No trader kim.lee@mail.example.org here");
        return std::optional(ScriptedGrpcServer::Reply::ok(reply.SerializeAsString()));
      });
  entry.refresh();
  ASSERT_TRUE(eventually([&] { return entry.hasError(); }));
  // The whole address, with its dots and subdomain, is replaced by "User", and the words around it
  // stay.
  EXPECT_EQ(entry.errorMessage(), QString("No trader User here"));
}

// A sign-in that stops before sending is the newest one: it ends the "Connecting..." of an older
// sign-in still on its way.
TEST_F(TradingEntryTest, AnEarlyStopEndsTheLoadingOfAnOlderSignIn) {
  tradingServer_.onUnary(
      "/trading.TradingService/Login",
      [](const ScriptedGrpcServer::ReceivedCall&) -> std::optional<ScriptedGrpcServer::Reply> {
        return std::nullopt;
      });
  TradingEntryViewModel& entry = makeEntry();
  entry.saveUsername("First");
  ASSERT_TRUE(tradingServer_.waitForHeld(1));
  ASSERT_TRUE(entry.isLoading());
  // Created after the first sign-in began loading, so it records only what the second one causes.
  QSignalSpy changes(&entry, &TradingEntryViewModel::stateChanged);
  entry.saveUsername("   ");
  // True at once, although the first call is still held: the blank name overtakes it as the newest
  // sign-in and clears the loading state.
  EXPECT_FALSE(entry.isLoading());
  EXPECT_FALSE(changes.isEmpty());
  EXPECT_EQ(entry.errorMessage(), QString(TradingKeys::chooseUsername));
  // Answers the held call, so that it is not left open when the test ends.
  tradingServer_.releaseHeld(
      ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE, "x"));
}

TEST(TradingEntryRules, SuggestedUsername) {
  struct Case {
    const char* authUsername;
    const char* suggested;
  };
  // The name is cut at the @ and trimmed; with nothing before the @ there is no suggestion.
  const Case cases[] = {
      {"ana.b@mail.com", "ana.b"}, {"  keeper  ", "keeper"}, {"@home", ""}, {"", ""}};
  QTemporaryDir dir;
  Settings settings(dir.path() + "/s.ini");
  for (const Case& c : cases) {
    settings.setValue(QString(TradingKeys::signedInAccount), QString::fromUtf8(c.authUsername));
    // Only the settings are filled in, so building the view model and asking for a suggestion must
    // work without a client, clock or network.
    TradingEnvironment environment;
    environment.settings = &settings;
    TradingEntryViewModel entry(environment, {});
    EXPECT_EQ(entry.suggestedUsername(), c.suggested) << c.authUsername;
  }
}

}  // namespace
}  // namespace ostrel::testing
