#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "SignInFixture.h"
#include "app/AppPerUserNames.h"
#include "app/RootViewKeys.h"
#include "app/SignInKeys.h"
#include "market/MarketRules.h"
#include "messages/market.pb.h"
#include "messages/trading.pb.h"
#include "net/GameClientKeys.h"
#include "net/SignedInAccount.h"
#include "platform/OperationTimeout.h"
#include "platform/Paths.h"
#include "players/PerUserNames.h"
#include "players/PlayersKeys.h"
#include "support/TestFiles.h"
#include "teams/TeamsKeys.h"
#include "trading/common/TradingHelpers.h"
#include "trading/common/TradingKeys.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// Two accounts on one device, one after the other, and the ways the first one leaves.
class AccountWaysOutTest : public SignInFixture {
protected:
  const QString ana_ = QStringLiteral("ana@mail.com");
  const QString bea_ = QStringLiteral("bea@mail.com");

  AccountWaysOutTest() { removesOwnedCardFile_ = true; }
  ~AccountWaysOutTest() override { setPerUserNames({}); }

  static QString documentsFile(QLatin1StringView prefix, const QString& account,
                               QLatin1StringView suffix) {
    return Paths::documentsDirectory() + "/" + perUserFileName(prefix, account, suffix);
  }
  QString ownedCardFileOf(const QString& account) const {
    return documentsFile(PlayersKeys::ownedCardsFilePrefix, account,
                         PlayersKeys::ownedCardsFileSuffix);
  }
  static void write(const QString& path, const QByteArray& bytes) {
    testing::writeFile(path, bytes);
  }
  static QByteArray read(const QString& path) { return testing::readFile(path); }

  // What a signed-in account leaves on the device: its trading login, display name and status
  // message, the username setup done, and its owned-card file.
  void leaveTraces(const QString& prefix) {
    keychain_.save(prefix + "-trade", QString(KeychainAccount::tradingSessionToken));
    keychain_.save(prefix + "9", QString(KeychainAccount::tradingDisplayName));
    settings_.setValue(QString(GameSettingsKey::tradingDisplayName), prefix + "9");
    settings_.setValue(QString(RootSettingsKey::tradingStatusMessage), "Hi from " + prefix);
    settings_.setValue(QString(GameSettingsKey::hasSetUsername), true);
    settings_.setValue(QString(GameSettingsKey::needsUsernameSetup), false);
    ASSERT_TRUE(awaitTask(ownedCards_.save({prefix + "-card"})).succeeded());
  }

  void signInWithGoogle(const QString& email, const std::string& token) {
    google_.credential = IdentityCredential{QStringLiteral("id-token"), email, "u-" + email};
    answerLogin(token);
    form().startProviderSignIn(SignInViewModel::Google);
    ASSERT_TRUE(eventually([&] { return model().isLoggedIn(); }));
    ASSERT_TRUE(loadingEnds());
  }

  // Bea signs in by e-mail, with a display name and a trading login of her own.
  void signInAsBea() {
    trading::LoginResponse tradingLogin;
    tradingLogin.set_ok(true);
    tradingLogin.set_session_token("bea-trade");
    answer("/trading.TradingService/Login", tradingLogin);
    game::LoginResponse login;
    login.set_session_token("tok-bea");
    login.set_trading_display_name("Bea7");
    replyTo("Login", login);
    answerStatus(true, {}, 1000, 1000);
    fillForm(bea_, QStringLiteral("secret-pass"));
    form().loginWithEmail();
    ASSERT_TRUE(loadingEnds());
    ASSERT_TRUE(model().isLoggedIn());
  }

  void signInWithEmail(const QString& typed, const std::string& token) {
    answerLogin(token);
    answerStatus(true, {}, 1000, 1000);
    fillForm(typed, QStringLiteral("secret-pass"));
    form().loginWithEmail();
    ASSERT_TRUE(loadingEnds());
    ASSERT_TRUE(model().isLoggedIn());
  }
};

enum class WayOut {
  menuSignOut,
  accountDeletion,
  expiryReportedByACall,
  ban,
  launchCheckInvalid,
  launchCheckTimeOut,
  launchCheckTransportFailure,
};

struct WayOutCase {
  const char* name;
  WayOut way;
  bool keepsFiles;  // a launch that could not check the session keeps them
  std::optional<QString> error;
};

class WayOutTest : public AccountWaysOutTest, public ::testing::WithParamInterface<WayOutCase> {
protected:
  static bool atLaunch(WayOut way) {
    return way == WayOut::launchCheckInvalid || way == WayOut::launchCheckTimeOut ||
           way == WayOut::launchCheckTransportFailure;
  }

  void leave(WayOut way) {
    switch (way) {
      case WayOut::menuSignOut:
        model().signOut();
        break;
      case WayOut::accountDeletion:
        model().signOutAndForgetAccount();
        break;
      case WayOut::expiryReportedByACall:
        failWith("GetUserStats", grpc::StatusCode::UNAUTHENTICATED, "session expired");
        EXPECT_FALSE(awaitTask(service().getUserStats()).succeeded());
        replyTo("GetUserStats", game::GetUserStatsResponse());
        break;
      case WayOut::ban:
        answerCheck(false, true, "Cheating");
        EXPECT_FALSE(awaitTask(service().checkSession()).succeeded());
        break;
      case WayOut::launchCheckInvalid:
        answerCheck(false);
        launch();
        break;
      case WayOut::launchCheckTimeOut:
        holdMethod("CheckSession");
        startModel();
        ASSERT_TRUE(tls_.server.waitForHeld(1));
        settle();
        clock_.advance(6s);
        finishRestore();
        break;
      case WayOut::launchCheckTransportFailure:
        failWith("CheckSession", grpc::StatusCode::UNAVAILABLE, "no route");
        launch();
        break;
    }
    settle();
  }
};

// Every way out ends the whole sign-in: the next account signs in to its own trading login,
// display name and files. A launch that could not check the session keeps the account's files
// for its own next sign-in.
TEST_P(WayOutTest, TheNextAccountGetsNothingOfTheFirst) {
  const WayOutCase& c = GetParam();
  if (atLaunch(c.way)) {
    // The last run signed ana in and was stopped.
    SignedInAccount::signIn(settings_, ana_);
    storeToken("tok-ana");
    ASSERT_NO_FATAL_FAILURE(leaveTraces("ana"));
  } else {
    launch();
    ASSERT_NO_FATAL_FAILURE(signInWithGoogle(ana_, "tok-ana"));
    ASSERT_NO_FATAL_FAILURE(leaveTraces("ana"));
    trading_->setSessionToken(QStringLiteral("ana-trade"));
    EXPECT_EQ(model().infoMessage(), QString(SignInText::signedInWithGoogle));
  }
  const QString anasFile = ownedCardFileOf(ana_);
  ASSERT_TRUE(QFile::exists(anasFile));

  ASSERT_NO_FATAL_FAILURE(leave(c.way));

  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_FALSE(SignedInAccount::name(settings_));
  EXPECT_FALSE(service().sessionToken());
  EXPECT_FALSE(trading_->sessionToken());
  EXPECT_FALSE(keychainItem(KeychainAccount::sessionToken));
  EXPECT_FALSE(keychainItem(KeychainAccount::tradingSessionToken));
  EXPECT_FALSE(keychainItem(KeychainAccount::tradingDisplayName));
  EXPECT_EQ(settings_.stringValue(QString(GameSettingsKey::tradingDisplayName)).value_or(""), "");
  EXPECT_EQ(settings_.stringValue(QString(RootSettingsKey::tradingStatusMessage)).value_or(""), "");
  EXPECT_EQ(settings_.boolValue(QString(GameSettingsKey::hasSetUsername)), false);
  // The form keeps no secret and no line of the account's sign-in; the launch's error shows.
  EXPECT_TRUE(model().password().isEmpty());
  EXPECT_FALSE(model().infoMessage());
  if (c.error) {
    EXPECT_EQ(model().errorMessage(), c.error);
  }
  EXPECT_TRUE(eventually([&] { return QFile::exists(anasFile) == c.keepsFiles; }));
  EXPECT_EQ(squadResets_, c.keepsFiles ? 0 : 1);

  // Bea signs in next, with a display name of her own: her own trading login.
  ASSERT_NO_FATAL_FAILURE(signInAsBea());
  EXPECT_EQ(SignedInAccount::name(settings_), bea_);
  EXPECT_TRUE(valueOf(model().ensureTradingSession()));
  EXPECT_EQ(trading_->sessionToken(), "bea-trade");
  // The invite loop may have logged in too: always as her.
  const auto logins = tls_.server.received("/trading.TradingService/Login");
  ASSERT_FALSE(logins.empty());
  for (const auto& call : logins) {
    EXPECT_EQ(decodeWireBytes<trading::LoginRequest>(call.request).user_id(), "bea@mail.com");
  }
  EXPECT_EQ(settings_.stringValue(QString(RootSettingsKey::tradingStatusMessage)).value_or(""), "");
  EXPECT_TRUE(valueOf(ownedCards_.load()).isEmpty());

  // Ana again: what the way out kept of hers is there.
  model().signOut();
  ASSERT_NO_FATAL_FAILURE(signInWithEmail(ana_, "tok-ana-2"));
  EXPECT_EQ(valueOf(ownedCards_.load()).contains("ana-card"), c.keepsFiles);
}

INSTANTIATE_TEST_SUITE_P(
    AccountWaysOut, WayOutTest,
    ::testing::Values(
        WayOutCase{"menu_sign_out", WayOut::menuSignOut, false, std::nullopt},
        WayOutCase{"account_deletion", WayOut::accountDeletion, false, std::nullopt},
        WayOutCase{"expiry_reported_by_a_call", WayOut::expiryReportedByACall, false,
                   QString(RootText::sessionExpired)},
        WayOutCase{"ban", WayOut::ban, false, QStringLiteral("Cheating")},
        WayOutCase{"launch_check_invalid", WayOut::launchCheckInvalid, true, std::nullopt},
        WayOutCase{"launch_check_time_out", WayOut::launchCheckTimeOut, true,
                   QString(kTimeoutErrorMessage)},
        // The banner reads the app's unavailable text, not gRPC's words.
        WayOutCase{"launch_check_transport_failure", WayOut::launchCheckTransportFailure, true,
                   QString(GameText::unavailable)}),
    [](const auto& info) { return std::string(info.param.name); });

enum class SignInFlow { launch, emailSignIn, signUp, verification };

struct ExpiryWhileSigningInCase {
  const char* name;
  SignInFlow flow;
  const char* expiringMethod;
};

class ExpiryWhileSigningInTest : public AccountWaysOutTest,
                                 public ::testing::WithParamInterface<ExpiryWhileSigningInCase> {};

// A call after the sign-in's first says the session expired: the launch, an e-mail sign-in, a
// sign-up and a verification each end on the sign-in form with the expiry text, never in the
// menu without a session.
TEST_P(ExpiryWhileSigningInTest, EndsThatSignInWithTheExpiryText) {
  const ExpiryWhileSigningInCase& c = GetParam();
  const QString ana = QStringLiteral("ana@gmail.com");  // an address a sign-up takes
  answerStatus(false, {}, 1000, 1000);
  answerSend(true, true);
  failWith(c.expiringMethod, grpc::StatusCode::UNAUTHENTICATED, "session expired");
  if (c.flow == SignInFlow::launch) {
    SignedInAccount::signIn(settings_, ana);
    storeToken("tok-ana");
    answerCheck(true);
    launch();
  } else {
    launch();
    answerLogin("tok-ana");
    fillForm(ana, QStringLiteral("secret-pass"));
    if (c.flow == SignInFlow::signUp) {
      form().createAccount();
    } else {
      form().loginWithEmail();
    }
    if (c.flow == SignInFlow::verification) {
      ASSERT_TRUE(loadingEnds());
      ASSERT_TRUE(model().pendingVerification());
      model().setVerificationCode(QStringLiteral("123456"));
      verification().verifyEmailCode();
    }
  }
  ASSERT_TRUE(loadingEnds());
  settle();
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_FALSE(model().pendingVerification());
  EXPECT_FALSE(service().sessionToken());
  EXPECT_FALSE(SignedInAccount::name(settings_));
  EXPECT_EQ(model().errorMessage(), QString(RootText::sessionExpired));
}

INSTANTIATE_TEST_SUITE_P(
    AccountWaysOut, ExpiryWhileSigningInTest,
    ::testing::Values(ExpiryWhileSigningInCase{"launch_status_read", SignInFlow::launch,
                                               "GetEmailVerificationStatus"},
                      ExpiryWhileSigningInCase{"email_sign_in_status_read", SignInFlow::emailSignIn,
                                               "GetEmailVerificationStatus"},
                      ExpiryWhileSigningInCase{"sign_up_code_request", SignInFlow::signUp,
                                               "StartEmailVerification"},
                      ExpiryWhileSigningInCase{"verification_check", SignInFlow::verification,
                                               "VerifyEmailCode"}),
    [](const auto& info) { return std::string(info.param.name); });

// A device left by an earlier version with a trading login but no session: the next account does
// not trade as the last one.
TEST_F(AccountWaysOutTest, ALaunchWithNobodySignedInDropsATradingLoginLeftBehind) {
  keychain_.save("ana-trade", QString(KeychainAccount::tradingSessionToken));
  launch();
  EXPECT_FALSE(keychainItem(KeychainAccount::tradingSessionToken));
}

// A device left by an earlier version with a status message but nobody signed in: the next
// account's first trading login sends no status of the last one's.
TEST_F(AccountWaysOutTest, AStatusMessageLeftBehindIsNotSentAsTheNextAccounts) {
  settings_.setValue(QString(RootSettingsKey::tradingStatusMessage), "Hi from ana");
  launch();
  ASSERT_NO_FATAL_FAILURE(signInAsBea());
  EXPECT_TRUE(valueOf(model().ensureTradingSession()));
  const auto logins = tls_.server.received("/trading.TradingService/Login");
  ASSERT_FALSE(logins.empty());
  for (const auto& call : logins) {
    const auto request = decodeWireBytes<trading::LoginRequest>(call.request);
    EXPECT_EQ(request.user_id(), "bea@mail.com");
    EXPECT_EQ(request.status_message(), "");
  }
}

// A provider sign-in that names its account only through the session check, which fails: the
// session is not kept, and the next launch signs nobody in as the account that signed out before.
TEST_F(AccountWaysOutTest, ANamelessSignInWhoseCheckFailsKeepsNoSession) {
  settings_.setValue(QString(GameSettingsKey::authUsername), QStringLiteral("earlier@me.com"));
  failWith("CheckSession", grpc::StatusCode::UNAVAILABLE, "no route");
  apple_.credential = IdentityCredential{QStringLiteral("id-token"), std::nullopt, "u-1"};
  answerLogin("tok-relay");
  form().startProviderSignIn(SignInViewModel::Apple);
  ASSERT_TRUE(loadingEnds());
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_FALSE(keychainItem(KeychainAccount::sessionToken));
  EXPECT_FALSE(service().sessionToken());

  // The next launch.
  signIn_.reset();
  model_.reset();
  answerCheck(true);
  answerVerification(true);
  launch();
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_FALSE(SignedInAccount::name(settings_));
}

// One e-mail address typed two ways is one account: one set of files, and its listing is its own.
TEST_F(AccountWaysOutTest, AnAddressTypedTwoWaysIsOneAccount) {
  market::MarketListing listing;
  listing.set_listing_id("L1");
  listing.set_seller_user_id("ana.b@mail.com");  // as the server folds it
  launch();
  ASSERT_NO_FATAL_FAILURE(signInWithEmail(QStringLiteral(" Ana.B@Mail.com "), "tok-1"));
  const QString account = SignedInAccount::name(settings_).value_or(QString());
  EXPECT_EQ(account, "ana.b@mail.com");
  EXPECT_TRUE(isOwnListing(listing, account));
  const QString file = ownedCards_.fileURL();
  saveLocalWishlist(settings_, {QStringLiteral("wished")}, account);
  model().signOut();

  ASSERT_NO_FATAL_FAILURE(signInWithEmail(QStringLiteral("ana.b@MAIL.com"), "tok-2"));
  EXPECT_EQ(SignedInAccount::name(settings_), account);
  EXPECT_EQ(ownedCards_.fileURL(), file);
  EXPECT_EQ(loadLocalWishlist(settings_, account), QStringList{QStringLiteral("wished")});
  EXPECT_TRUE(isOwnListing(listing, *SignedInAccount::name(settings_)));
  // The form keeps what was typed.
  EXPECT_EQ(model().usernameDraft(), "ana.b@MAIL.com");
}

// An update across a restored session: what the account its settings named kept under the old
// names (the characters replaced, the address with capitals) is found again; an account whose old
// name was the same gets none of it.
TEST_F(AccountWaysOutTest, AnUpdateAcrossARestoredSessionFindsTheOldFilesOfItsAccountOnly) {
  const QString stored = QStringLiteral("Ana.B@Mail.com");
  const QString collider = QStringLiteral("Ana_B@Mail.com");
  const QString oldPart = legacyPerUserNamePart(stored);
  ASSERT_EQ(oldPart, legacyPerUserNamePart(collider));
  const QString ana = SignedInAccount::valueOf(stored);
  const QString squadsOf = Paths::documentsDirectory() + "/" + TeamsKeys::teamsFilePrefix;
  write(squadsOf + oldPart + TeamsKeys::teamsFileSuffix, "ana's squads");
  settings_.setValue(QString(TradingKeys::wishlistPrefix) + oldPart,
                     QStringList{QStringLiteral("w1")});
  // Filed yesterday under the address as typed.
  write(Paths::documentsDirectory() + "/" +
            perUserFileName(PlayersKeys::ownedCardsFilePrefix, stored,
                            PlayersKeys::ownedCardsFileSuffix),
        "ana's cards");
  settings_.setValue(QString(PlayersKeys::currentUsername), stored);
  storeToken("tok-ana");

  // The launch of the new version.
  setPerUserNames(appPerUserNames());
  adoptStoredPerUserNames(settings_);
  answerCheck(true, false, {}, "Ana9", "ana.b@mail.com");
  answerVerification(true);
  launch();
  ASSERT_TRUE(model().isLoggedIn());
  EXPECT_EQ(SignedInAccount::name(settings_), ana);
  EXPECT_EQ(read(documentsFile(TeamsKeys::teamsFilePrefix, ana, TeamsKeys::teamsFileSuffix)),
            "ana's squads");
  EXPECT_EQ(loadLocalWishlist(settings_, ana), QStringList{QStringLiteral("w1")});
  EXPECT_EQ(read(ownedCardFileOf(ana)), "ana's cards");

  // What is left under the old names is never adopted again, by her or by another.
  write(squadsOf + oldPart + TeamsKeys::teamsFileSuffix, "left behind");
  settings_.setValue(QString(TradingKeys::wishlistPrefix) + oldPart,
                     QStringList{QStringLiteral("w2")});
  model().signOut();
  adoptStoredPerUserNames(settings_);
  ASSERT_NO_FATAL_FAILURE(signInWithEmail(collider, "tok-other"));
  const QString other = SignedInAccount::name(settings_).value_or(QString());
  EXPECT_EQ(other, "ana_b@mail.com");
  EXPECT_FALSE(
      QFile::exists(documentsFile(TeamsKeys::teamsFilePrefix, other, TeamsKeys::teamsFileSuffix)));
  EXPECT_TRUE(loadLocalWishlist(settings_, other).isEmpty());
  EXPECT_EQ(loadLocalWishlist(settings_, ana), QStringList{QStringLiteral("w1")});
}

}  // namespace
}  // namespace ostrel::testing
