/*
 * Drives the username setup model against a scripted trading server and checks what the player
 * sees, what is stored and when completion is signalled. A save runs from setDraft and
 * saveUsername through the local name rules to the Login call. Its answer comes back through the
 * event loop, so tests run or wait on that loop before they look at the outcome. The server either
 * answers at once or holds the call, which gives a test time to act while the save is running.
 * Settings, keychain and trading client belong to the fixture and are shared with the model, so
 * tests read the effects straight from them.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "RootViewFixture.h"
#include "app/UsernameSetupKeys.h"
#include "app/UsernameSetupViewModel.h"
#include "net/GameClientKeys.h"
#include "net/SignedInAccount.h"

namespace ostrel::testing {
namespace {

const std::string kTradingLogin = "/trading.TradingService/Login";

// Only an accepted login carries a session token, so a token found in the client afterwards is
// proof that the accepting reply arrived. An empty error together with the flag makes the model
// choose the message itself.
trading::LoginResponse tradingLoginReply(bool ok, const std::string& error = {},
                                         bool usernameRequired = false) {
  trading::LoginResponse reply;
  reply.set_ok(ok);
  reply.set_session_token(ok ? "trade-tok" : "");
  reply.set_error(error);
  reply.set_username_required(usernameRequired);
  return reply;
}

// The username setup's model over the trading client of the scripted server, next to the root
// model whose cover it ends, with its completions and the saving flag seen at each one counted.
class UsernameSetupTest : public RootViewFixture {
protected:
  // Held by pointer so that a test can destroy the model while its login is still running.
  std::unique_ptr<UsernameSetupViewModel> setup_;
  int completions_ = 0;
  // Starts as true, so the later check for false passes only if completion was signalled and
  // saving had already ended by then.
  bool savingAtCompletion_ = true;

  UsernameSetupTest() {
    // The account and the game session are in place before the model is built; the login request
    // is later expected to carry this account as its user id.
    settings_.setValue(QString(GameSettingsKey::authUsername), "player@example.com");
    SignedInAccount::signIn(settings_, "player@example.com");
    service().restoreSession("game-tok");
    UsernameSetupViewModel::Environment environment;
    environment.tradingClient = trading_.get();
    environment.keychain = &keychain_;
    environment.settings = &settings_;
    setup_ = std::make_unique<UsernameSetupViewModel>(environment);
    // No receiver object is given, so the lambda runs directly inside the emission and reads
    // isSaving at that very moment. The connection ends with the model.
    QObject::connect(setup_.get(), &UsernameSetupViewModel::complete, [this] {
      ++completions_;
      savingAtCompletion_ = setup_->isSaving();
    });
  }

  ~UsernameSetupTest() override {
    // The model goes first and the posted events are run while the base fixture's client, keychain
    // and settings still exist, because the model was given plain pointers to them.
    setup_.reset();
    processPostedEvents();
  }

  UsernameSetupViewModel& setup() { return *setup_; }

  std::size_t loginCalls() const { return tls_.server.received(kTradingLogin).size(); }

  void save(const QString& draft) {
    setup().setDraft(draft);
    setup().saveUsername();
  }

  // Both stores have to agree: a name found in only one of them fails, and nullopt asks for it to
  // be absent from both.
  bool savedDisplayNameIs(const std::optional<QString>& expected) {
    return settings_.stringValue(QString(GameSettingsKey::tradingDisplayName)) == expected &&
           keychainItem(KeychainAccount::tradingDisplayName) == expected;
  }
};

TEST(UsernameSetupRules, ChecksLengthThenCharactersThenWords) {
  const QString tooShort(UsernameSetupText::tooShort);
  const QString characters(UsernameSetupText::disallowedCharacters);
  const QString profane(UsernameSetupText::profane);
  struct Case {
    QString name;
    std::optional<QString> error;
  };
  // Length counts characters as a reader sees them. The joined family emoji is five code points
  // but one character, so with "abc" it makes four and is too short. "abcd" plus one emoji makes
  // five, passes the length check and is then refused for its characters. The profane cases show
  // that the word check looks past underscores and stretched letters and also matches inside a
  // longer word.
  const Case cases[] = {
      {"", tooShort},
      {"abcd", tooShort},
      {"abcde", std::nullopt},
      {QString::fromUtf8("abc\U0001F600"), tooShort},  // an emoji is one character
      {QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467abc"), tooShort},
      {QString::fromUtf8("abce\u0301"), tooShort},  // a letter with a combining accent is one
      {QString::fromUtf8("abcd\U0001F600"), characters},
      {"ab cde", characters},
      {"ab-cde", characters},
      {"ab.cde", characters},
      {"abcde!", characters},
      {QString::fromUtf8("Zo\u00EB_M\u00FCller"), std::nullopt},
      {QString::fromUtf8("Zoe\u0308_Mu\u0308ller"), std::nullopt},  // marks pass
      {QString::fromUtf8("\u0418\u0433\u0440\u043E\u043A"), std::nullopt},
      {QString::fromUtf8("\u9078\u624B\u306E\u540D\u524D"), std::nullopt},
      {QString::fromUtf8("\u0661\u0662\u0663\u0664\u0665"), std::nullopt},  // other digits
      {"Keeper_01", std::nullopt},
      {"crap", tooShort},  // a short blocked word gets the length message
      {"hell_boy", profane},
      {"fuuuuck", profane},
      {"Scunthorpe", profane},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(usernameSetupError(c.name), c.error) << c.name.toStdString();
  }
}

TEST_F(UsernameSetupTest, RejectedDraftsShowTheFirstFailureAndSendNothing) {
  struct Case {
    QString draft;
    QLatin1StringView message;
  };
  // The rules judge the trimmed draft: "  abcd  \n" is nine characters as typed but four after
  // trimming, so it is too short. The outer spaces of the last draft are likewise gone before the
  // character check, which would otherwise answer first.
  const Case cases[] = {
      {"  abcd  \n", UsernameSetupText::tooShort},
      {"ab cd_e", UsernameSetupText::disallowedCharacters},
      {" glass_hell ", UsernameSetupText::profane},
  };
  for (const Case& c : cases) {
    save(c.draft);
    EXPECT_EQ(setup().errorMessage(), QString(c.message)) << c.draft.toStdString();
    EXPECT_EQ(setup().draft(), c.draft);  // kept as typed
    EXPECT_FALSE(setup().isSaving());
  }
  // Anything queued by a rejected save gets its chance to run before the counts are compared with
  // zero.
  processPostedEvents();
  EXPECT_EQ(loginCalls(), 0u);
  EXPECT_EQ(completions_, 0);
}

TEST_F(UsernameSetupTest, SuccessRegistersStoresTheTrimmedNameThenCompletesOnce) {
  // The root model's cover is brought up first, so that the end of the test can see it drop once
  // complete reaches completeUsernameSetup.
  model().setLoggedIn(true);
  model().setAppReady(true);
  settings_.setValue(QString(GameSettingsKey::needsUsernameSetup), true);
  ASSERT_TRUE(model().showsUsernameSetup());
  QObject::connect(setup_.get(), &UsernameSetupViewModel::complete, &model(),
                   &ContentViewModel::completeUsernameSetup);
  // An empty optional makes the server hold the call until releaseHeld supplies the answer, which
  // keeps the model in its saving state meanwhile.
  tls_.server.onUnary(kTradingLogin,
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  // Leaves an error message behind, without which the later check that a new save clears it would
  // prove nothing.
  setup().setDraft("bad");
  setup().saveUsername();
  ASSERT_TRUE(setup().errorMessage());

  save("  Keeper_01 \n");
  EXPECT_TRUE(setup().isSaving());
  EXPECT_FALSE(setup().errorMessage());  // cleared when the save starts
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  setup().saveUsername();  // a second tap while saving does nothing
  processPostedEvents();
  EXPECT_EQ(loginCalls(), 1u);
  // The name counts as set only after the server has accepted it, not when the call goes out.
  EXPECT_FALSE(settings_.contains(QString(GameSettingsKey::hasSetUsername)));

  tls_.server.releaseHeld(
      ScriptedGrpcServer::Reply::ok(tradingLoginReply(true).SerializeAsString()));
  ASSERT_TRUE(eventually([&] { return completions_ > 0; }));
  EXPECT_EQ(completions_, 1);
  EXPECT_FALSE(savingAtCompletion_);
  EXPECT_FALSE(setup().isSaving());
  EXPECT_FALSE(setup().errorMessage());

  const auto request = lastRequestOf<trading::LoginRequest>(kTradingLogin);
  EXPECT_EQ(request.user_id(), "player@example.com");
  EXPECT_EQ(request.display_name(), "Keeper_01");
  EXPECT_EQ(request.status_message(), "");
  EXPECT_EQ(trading_->sessionToken(), "trade-tok");
  EXPECT_TRUE(savedDisplayNameIs(QString("Keeper_01")));
  EXPECT_EQ(settings_.boolValue(QString(GameSettingsKey::hasSetUsername)), true);
  EXPECT_EQ(settings_.boolValue(QString(GameSettingsKey::needsUsernameSetup)), false);
  EXPECT_FALSE(model().showsUsernameSetup());
}

TEST_F(UsernameSetupTest, FailedLoginShowsItsMessageStoresNothingAndAllowsARetry) {
  struct Case {
    const char* name;
    std::optional<trading::LoginResponse> reply;  // none: the call fails
    QString message;
  };
  // The server's own text comes first. Without it the username-required flag selects the message,
  // and with neither a general one is shown. A call that fails outright gives the game's
  // unavailable text, not the "trading is down" of the status.
  const Case cases[] = {
      {"name taken", tradingLoginReply(false, "That username is taken."),
       "That username is taken."},
      {"username required", tradingLoginReply(false, "", true), "Trading username required."},
      {"refused without text", tradingLoginReply(false), "Trading login failed."},
      {"transport failure", std::nullopt, QString(GameText::unavailable)},
  };
  // An earlier name sits in both stores, so a refused save that overwrote or erased it would be
  // noticed.
  settings_.setValue(QString(GameSettingsKey::tradingDisplayName), "Earlier");
  keychain_.save("Earlier", QString(KeychainAccount::tradingDisplayName));
  // The cases share one model, so from the second one on each save is also a retry after a
  // failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply) {
      answer(kTradingLogin, *c.reply);
    } else {
      fail(kTradingLogin, grpc::StatusCode::UNAVAILABLE, "trading is down");
    }
    save("Keeper_01");
    ASSERT_TRUE(eventually([&] { return !setup().isSaving(); }));
    EXPECT_EQ(setup().errorMessage(), c.message);
    EXPECT_EQ(setup().draft(), "Keeper_01");
    EXPECT_TRUE(savedDisplayNameIs(QString("Earlier")));
    EXPECT_FALSE(settings_.contains(QString(GameSettingsKey::hasSetUsername)));
    EXPECT_EQ(completions_, 0);
  }

  answer(kTradingLogin, tradingLoginReply(true));
  // Saved again without setting the draft, which works only because the failure left the typed
  // name in place.
  setup().saveUsername();
  ASSERT_TRUE(eventually([&] { return completions_ == 1; }));
  EXPECT_FALSE(setup().errorMessage());
  EXPECT_TRUE(savedDisplayNameIs(QString("Keeper_01")));
}

TEST_F(UsernameSetupTest, ModelGoneDuringTheLoginStillStoresTheRegisteredName) {
  tls_.server.onUnary(kTradingLogin,
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  save("Keeper_01");
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  // Destroyed while the call is held: the server is about to register the name, so storing it must
  // not depend on the model being alive. Completion stays at zero because its sender is gone.
  setup_.reset();
  tls_.server.releaseHeld(
      ScriptedGrpcServer::Reply::ok(tradingLoginReply(true).SerializeAsString()));
  // The model can no longer be asked whether it is saving, so the client's new session token
  // serves as the sign that the answer arrived.
  ASSERT_TRUE(eventually([&] { return trading_->sessionToken().has_value(); }));
  EXPECT_TRUE(savedDisplayNameIs(QString("Keeper_01")));
  EXPECT_EQ(settings_.boolValue(QString(GameSettingsKey::hasSetUsername)), true);
  EXPECT_EQ(completions_, 0);
}

TEST_F(UsernameSetupTest, PrefillFillsOnlyAnEmptyDraft) {
  struct Case {
    QString draft;
    std::optional<QString> stored;
    QString expected;
  };
  const Case cases[] = {
      {"", QString("Keeper"), "Keeper"},
      {"Mine", QString("Keeper"), "Mine"},
      {"", std::nullopt, ""},
  };
  // Settings and draft carry over between cases, so each round writes or removes the stored name
  // and resets the draft before prefilling.
  for (const Case& c : cases) {
    if (c.stored) {
      settings_.setValue(QString(GameSettingsKey::tradingDisplayName), *c.stored);
    } else {
      settings_.remove(QString(GameSettingsKey::tradingDisplayName));
    }
    setup().setDraft(c.draft);
    setup().prefillDraft();
    EXPECT_EQ(setup().draft(), c.expected) << c.draft.toStdString();
  }
}

// The cover going away ends its presentation: the next one starts with every property at its
// default (the change signals tell QML), and a save still running is forgotten: its answer
// stores nothing, shows nothing and completes nothing.
TEST_F(UsernameSetupTest, EndingThePresentationForgetsItsNameErrorAndSave) {
  answer(kTradingLogin, tradingLoginReply(false, "That username is taken."));
  save("Keeper_01");
  ASSERT_TRUE(eventually([&] { return !setup().isSaving(); }));
  ASSERT_TRUE(setup().errorMessage());
  // The spies are made after the failed save, so they count only what endPresentation changes: one
  // signal for the draft and one for the error.
  QSignalSpy drafts(&setup(), &UsernameSetupViewModel::draftChanged);
  QSignalSpy errors(&setup(), &UsernameSetupViewModel::errorMessageChanged);
  setup().endPresentation();
  EXPECT_EQ(drafts.count(), 1);
  EXPECT_EQ(errors.count(), 1);
  EXPECT_EQ(setup().draft(), "");
  EXPECT_FALSE(setup().hasError());

  tls_.server.onUnary(kTradingLogin,
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  save("Keeper_02");
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  QSignalSpy saving(&setup(), &UsernameSetupViewModel::isSavingChanged);
  // Unlike destroying the model during a login, ending the presentation also gives up storing the
  // name, as the checks after the late answer show.
  setup().endPresentation();
  EXPECT_EQ(saving.count(), 1);
  EXPECT_FALSE(setup().isSaving());
  tls_.server.releaseHeld(
      ScriptedGrpcServer::Reply::ok(tradingLoginReply(true).SerializeAsString()));
  ASSERT_TRUE(eventually([&] { return trading_->sessionToken().has_value(); }));
  // The trading client still takes the late token; settling afterwards gives a wrong reaction of
  // the model time to appear before the checks that nothing changed.
  settle();
  EXPECT_EQ(completions_, 0);
  EXPECT_FALSE(setup().hasError());
  EXPECT_FALSE(setup().isSaving());
  EXPECT_TRUE(savedDisplayNameIs(std::nullopt));
  EXPECT_FALSE(settings_.contains(QString(GameSettingsKey::hasSetUsername)));
}

// The root view's cover condition: signed in, ready, setup owed, not done, and an account.
TEST_F(UsernameSetupTest, CoverShowsExactlyWhileEveryConditionHolds) {
  struct Case {
    bool loggedIn;
    bool ready;
    std::optional<bool> needsSetup;
    std::optional<bool> hasSet;
    std::optional<QString> account;
    bool shows;
  };
  // A missing key counts differently for the two flags: without needsUsernameSetup no setup is
  // owed, while without hasSetUsername it is simply not done yet. An account made only of white
  // space counts as none.
  const Case cases[] = {
      {true, true, true, false, QString("player"), true},
      {true, true, true, std::nullopt, QString("player"), true},
      {false, true, true, false, QString("player"), false},
      {true, false, true, false, QString("player"), false},
      {true, true, false, false, QString("player"), false},
      {true, true, std::nullopt, false, QString("player"), false},
      {true, true, true, true, QString("player"), false},
      {true, true, true, false, QString(" \n\t"), false},
      {true, true, true, false, QString(""), false},
      {true, true, true, false, std::nullopt, false},
  };
  // An empty optional removes the key, so that the case really tests absence instead of inheriting
  // the value of the case before it.
  auto store = [&](QLatin1StringView key, const auto& value) {
    if (value) {
      settings_.setValue(QString(key), *value);
    } else {
      settings_.remove(QString(key));
    }
  };
  for (const Case& c : cases) {
    store(GameSettingsKey::needsUsernameSetup, c.needsSetup);
    store(GameSettingsKey::hasSetUsername, c.hasSet);
    store(GameSettingsKey::currentUsername, c.account);
    model().setLoggedIn(c.loggedIn);
    model().setAppReady(c.ready);
    EXPECT_EQ(model().showsUsernameSetup(), c.shows)
        << c.loggedIn << c.ready << c.needsSetup.value_or(false) << c.hasSet.value_or(false)
        << c.account.value_or("<none>").toStdString();
  }
}

}  // namespace
}  // namespace ostrel::testing
