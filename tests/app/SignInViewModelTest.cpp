/*
 * Runs sign-in from the form's actions to the state the root model ends in, against a scripted
 * server, scripted or browser providers and a virtual clock. Most tests script the replies, fill
 * the form, start an action, wait for the loading flag to drop, and then compare the requests
 * received, the stored settings and the messages shown. The later parts follow the account name
 * through the sign-in paths, the browser wait that gets no answer, and the coordinator that lets
 * just one completion through. Replies must be scripted before the action starts, and virtual time
 * moves only when a test moves it.
 */
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QUrlQuery>
#include <map>

#include "SignInFixture.h"
#include "app/RootViewKeys.h"
#include "app/SignInKeys.h"
#include "net/GameClientKeys.h"
#include "net/SignedInAccount.h"
#include "platform/OAuthIdentityProvider.h"
#include "platform/Paths.h"
#include "players/PerUserNames.h"
#include "players/PlayersKeys.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

class SignInTest : public SignInFixture {};

// Log In ---------------------------------------------------------------------------------------

TEST_F(SignInTest, LogInSendsTheTrimmedEmailInItsOwnCaseAndThePasswordAsTyped) {
  answerLogin("tok-1");
  // A verified status lets the login pass the verification gate, so the test ends signed in.
  answerStatus(true, {}, 1000, 1000);
  fillForm("  Player@Gmail.com \n", " pass word ");
  form().loginWithEmail();
  // Read before any waiting: loginWithEmail() raises the flag before it returns, so the form is
  // busy at once and a second press is blocked.
  EXPECT_TRUE(model().isLoading());
  EXPECT_EQ(form().logInTitle(), "Signing in...");
  EXPECT_FALSE(form().logInEnabled());
  EXPECT_EQ(form().logInOpacity(), 1.0);  // the busy flag does not dim it
  EXPECT_FALSE(form().providerButtonsEnabled());
  ASSERT_TRUE(loadingEnds());
  const auto request = lastRequest<game::LoginRequest>("Login");
  // Log In trims the address but keeps its case, whereas Create Account also lower-cases it. The
  // password keeps its outer blanks.
  EXPECT_EQ(request.username(), "Player@Gmail.com");
  EXPECT_EQ(request.password(), " pass word ");
  EXPECT_TRUE(model().isLoggedIn());
  EXPECT_TRUE(model().isPreparingPostLoginUI());
  EXPECT_EQ(settings_.stringValue(QString(GameSettingsKey::authUsername)), "Player@Gmail.com");
  EXPECT_EQ(model().usernameDraft(), "  Player@Gmail.com \n");  // the fields keep their texts
  EXPECT_EQ(model().password(), " pass word ");
  EXPECT_FALSE(form().popupShown());
}

TEST_F(SignInTest, LogInWithBlankEmailIsEnabledButDoesNothing) {
  fillForm("   ", "secret");
  model().setErrorMessage(QStringLiteral("old"));
  // Enabling looks at the raw text, and three blanks are not empty. Trimming happens only inside
  // loginWithEmail(), which then stops before it raises the loading flag.
  EXPECT_TRUE(form().logInEnabled());
  form().loginWithEmail();
  EXPECT_FALSE(model().isLoading());
  EXPECT_FALSE(model().errorMessage());  // cleared all the same
  // Gives a call sent by mistake the time to reach the server, without which the check below could
  // pass too early.
  settle();
  EXPECT_FALSE(wasCalled("Login"));
  fillForm("a@gmail.com", "");
  // An empty password alone is enough to disable the button, and here, unlike while busy, it is
  // dimmed too.
  EXPECT_FALSE(form().logInEnabled());
  EXPECT_EQ(form().logInOpacity(), 0.5);
}

// Three ways a login ends without a session: the call itself fails, the reply carries a ban, or
// the reply is neither a ban nor holds a token.
enum class LoginReply { Throws, Ban, NoSession };

struct LogInFailureCase {
  const char* name;
  LoginReply reply;
  QString message;  // how the shown text begins
};

class LogInFailureTest : public SignInFixture,
                         public ::testing::WithParamInterface<LogInFailureCase> {};

TEST_P(LogInFailureTest, ShowsTheTextAndStaysSignedOut) {
  switch (GetParam().reply) {
    case LoginReply::Throws:
      failWith("Login", grpc::StatusCode::UNAVAILABLE, "down");
      break;
    case LoginReply::Ban:
      answerLogin("", true, "Cheating");
      break;
    case LoginReply::NoSession:
      answerLogin("");
      break;
  }
  // Left over from an earlier action, to show that Log In clears it as it starts, before any reply
  // has come.
  model().setInfoMessage(QStringLiteral("Signed in with Google."));
  fillForm("player@gmail.com", "secret-pass");
  form().loginWithEmail();
  EXPECT_FALSE(model().infoMessage());
  ASSERT_TRUE(loadingEnds());
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_FALSE(model().pendingVerification());
  ASSERT_TRUE(model().errorMessage());
  EXPECT_TRUE(model().errorMessage()->startsWith(GetParam().message))
      << model().errorMessage()->toStdString();
  EXPECT_TRUE(form().popupShown());
  EXPECT_TRUE(form().popupIsError());
  // The status call belongs after a session is obtained, so none of these failures may reach it.
  EXPECT_FALSE(wasCalled("GetEmailVerificationStatus"));
}

INSTANTIATE_TEST_SUITE_P(SignIn, LogInFailureTest,
                         ::testing::Values(LogInFailureCase{"throws", LoginReply::Throws,
                                                            QString(GameText::unavailable)},
                                           LogInFailureCase{"ban", LoginReply::Ban, "Cheating"},
                                           LogInFailureCase{
                                               "no_session", LoginReply::NoSession,
                                               QString(SignInText::invalidCredentials)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The verification gate after Log In.

struct GateCase {
  const char* name;
  bool verified;
  // Empty means that the server knows of no address awaiting a code, which makes the login request
  // one itself.
  std::string pendingEmail;
  bool sendSucceeds;
  bool signedIn;
  // Compared only for cases that end on the verification screen.
  QString message;
  // True only when the account is unverified and has no pending address; a code already sent is
  // not sent again.
  bool codeRequested;
};

class VerificationGateTest : public SignInFixture,
                             public ::testing::WithParamInterface<GateCase> {};

TEST_P(VerificationGateTest, StatusDecidesBetweenSignedInAndVerification) {
  const GateCase& c = GetParam();
  answerLogin("tok-1");
  // The times are 60 seconds apart and must arrive unchanged in the root model, which would then
  // count down from 60.
  answerStatus(c.verified, c.pendingEmail, 5000, 65000);
  // The failing reply carries its own error text, yet the expected message is the app's hint to
  // tap resend, and it is not marked as an error.
  answerSend(c.sendSucceeds, c.sendSucceeds, c.sendSucceeds ? "" : "mail is down");
  fillForm("Player@Gmail.com", "secret-pass");
  // A code left from an earlier attempt, which opening the verification screen has to empty.
  model().setVerificationCode(QStringLiteral("999"));
  form().loginWithEmail();
  ASSERT_TRUE(loadingEnds());
  EXPECT_EQ(model().isLoggedIn(), c.signedIn);
  EXPECT_EQ(model().pendingVerification(), !c.signedIn);
  EXPECT_EQ(wasCalled("StartEmailVerification"), c.codeRequested);
  if (c.codeRequested) {
    EXPECT_EQ(lastRequest<game::StartEmailVerificationRequest>("StartEmailVerification").email(),
              "Player@Gmail.com");
  }
  // What follows describes the verification screen, which a signed-in account does not see.
  if (c.signedIn) return;
  EXPECT_EQ(model().verificationMessage(), c.message);
  EXPECT_FALSE(model().verificationIsError());
  EXPECT_TRUE(model().verificationCode().isEmpty());
  EXPECT_EQ(model().verificationServerTimeMs(), 5000);
  EXPECT_EQ(model().verificationResendAvailableAtMs(), 65000);
  // Ending up at verification is no failure of the login, so the form shows no error even when the
  // code could not be sent.
  EXPECT_FALSE(model().errorMessage());
  EXPECT_TRUE(service().sessionToken());  // the verification calls are authenticated
}

INSTANTIATE_TEST_SUITE_P(
    SignIn, VerificationGateTest,
    ::testing::Values(GateCase{"verified", true, "", true, true, {}, false},
                      GateCase{"pending_email_known", false, "New@Mail.test", true, false,
                               "Enter the code sent to New@Mail.test", false},
                      GateCase{"code_sent", false, "", true, false, "Code sent to Player@Gmail.com",
                               true},
                      GateCase{"code_send_failed", false, "", false, false,
                               QString(SignInText::tapResendAfterLogin), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInTest, StatusSlowerThanFourSecondsSignsInWithoutVerification) {
  answerLogin("tok-1");
  // The status call is left without an answer, so only the four-second limit can end the wait.
  // Running out of time counts in the player's favour: the login goes through.
  holdMethod("GetEmailVerificationStatus");
  fillForm("player@gmail.com", "secret-pass");
  form().loginWithEmail();
  // The login has to have reached the status call before time moves, or the advance could pass
  // before the limit has begun to run.
  ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
  // Tests both sides of the limit: at 3999 ms the form must still be loading, and one more
  // millisecond makes 4000 and ends it.
  clock_.advance(3999ms);
  settle();
  EXPECT_TRUE(model().isLoading());
  clock_.advance(1ms);
  ASSERT_TRUE(loadingEnds());
  EXPECT_TRUE(model().isLoggedIn());
  EXPECT_FALSE(model().pendingVerification());
}

// Create Account -------------------------------------------------------------------------------

TEST_F(SignInTest, FailedCheckSendsNothingAndLeavesTheBusyFlag) {
  fillForm("player@example.com", "secret-pass");
  model().setLoading(true);  // another action is under way
  form().createAccount();
  EXPECT_EQ(model().errorMessage(), QString(SignInText::domainNotAccepted));
  // The checks run before createAccount() touches the flag, so it stays as another action left it:
  // still true here, still false in the second half.
  EXPECT_TRUE(model().isLoading());
  model().setLoading(false);
  fillForm(" Player@GMAIL.COM ", "short");
  form().createAccount();
  EXPECT_EQ(model().errorMessage(), QString(SignInText::passwordTooShort));
  EXPECT_FALSE(model().isLoading());
  settle();
  EXPECT_FALSE(wasCalled("Login"));
}

struct CreationCase {
  const char* name;
  bool sendSucceeds;
  // Has no effect when sending fails, because the status is not asked for then.
  bool statusAnswers;
  QString message;
  // Whether the screen's times come from the status reply; otherwise they come from the fallback
  // of the local clock and 0.
  bool statusTimes;
};

class AccountCreationTest : public SignInFixture,
                            public ::testing::WithParamInterface<CreationCase> {};

// Creation goes through Login with the normalised address, then asks for a code, and reads the
// status only if the code was sent. Neither a failed send nor a failed status undoes the account:
// the player reaches verification either way, only with another message or other times.
TEST_P(AccountCreationTest, EveryNewAccountGoesToVerification) {
  const CreationCase& c = GetParam();
  answerLogin("tok-1");
  answerSend(c.sendSucceeds, c.sendSucceeds);
  if (c.statusAnswers) {
    answerStatus(false, "player@gmail.com", 5000, 35000);
  } else {
    failWith("GetEmailVerificationStatus", grpc::StatusCode::UNAVAILABLE, "down");
  }
  fillForm("  Player@GMail.com ", "secret-pass");
  form().createAccount();
  ASSERT_TRUE(loadingEnds());
  EXPECT_EQ(lastRequest<game::LoginRequest>("Login").username(), "player@gmail.com");
  EXPECT_EQ(settings_.stringValue(QString(GameSettingsKey::authUsername)), "player@gmail.com");
  // Marks the account as new, so that the choice of a username is still to come.
  EXPECT_EQ(settings_.boolValue(QString(GameSettingsKey::needsUsernameSetup)), true);
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_TRUE(model().pendingVerification());
  EXPECT_EQ(model().verificationMessage(), c.message);
  EXPECT_FALSE(model().verificationIsError());
  EXPECT_TRUE(model().verificationCode().isEmpty());
  if (c.statusTimes) {
    EXPECT_EQ(model().verificationServerTimeMs(), 5000);
    EXPECT_EQ(model().verificationResendAvailableAtMs(), 35000);
  } else {
    // Without a status reply the clock's own time stands in for the server's, and a resend time of
    // 0 lies far before it. The remaining wait is then 0 seconds, so the player can ask for a new
    // code at once.
    EXPECT_EQ(model().verificationServerTimeMs(), clock_.now().toMSecsSinceEpoch());
    EXPECT_EQ(model().verificationResendAvailableAtMs(), 0);
  }
  EXPECT_EQ(wasCalled("GetEmailVerificationStatus"), c.sendSucceeds);
  // The screen shows the address as typed.
  EXPECT_EQ(verification().email(), "  Player@GMail.com ");
}

INSTANTIATE_TEST_SUITE_P(
    SignIn, AccountCreationTest,
    ::testing::Values(
        CreationCase{"status_read", true, true, "Code sent to player@gmail.com", true},
        CreationCase{"status_unavailable", true, false, "Code sent to player@gmail.com", false},
        CreationCase{"sending_failed", false, true, QString(SignInText::accountCreatedTapResend),
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInTest, CreationWithoutSessionSaysSo) {
  answerLogin("");
  fillForm("player@gmail.com", "secret-pass");
  form().createAccount();
  ASSERT_TRUE(loadingEnds());
  // The same empty reply gives another text here than in Log In, since wrong credentials would
  // make no sense for a new account.
  EXPECT_EQ(model().errorMessage(), QString(SignInText::couldNotCreateAccount));
  EXPECT_FALSE(model().pendingVerification());
  EXPECT_FALSE(wasCalled("StartEmailVerification"));
}

// The popup ------------------------------------------------------------------------------------

TEST_F(SignInTest, PopupShowsTheErrorOverTheInfoOnlyWhileSignedOut) {
  model().setInfoMessage(QStringLiteral("Signed in with Apple."));
  EXPECT_TRUE(form().popupShown());
  EXPECT_FALSE(form().popupIsError());
  EXPECT_EQ(form().popupMessage(), "Signed in with Apple.");
  // Both messages are now set, and the error takes precedence without removing the info.
  model().setErrorMessage(QStringLiteral("Nope"));
  EXPECT_TRUE(form().popupIsError());
  EXPECT_EQ(form().popupMessage(), "Nope");
  // Has to clear both; clearing the error alone would bring the info popup back.
  form().dismissPopup();
  EXPECT_FALSE(model().errorMessage());
  EXPECT_FALSE(model().infoMessage());
  EXPECT_FALSE(form().popupShown());
  model().setInfoMessage(QStringLiteral("kept"));
  // The info message is still set, so it is the signed-in state alone that hides the popup.
  model().setLoggedIn(true);
  EXPECT_FALSE(form().popupShown());
}

TEST_F(SignInTest, LogoSettingsFallBackToTheirDefaults) {
  // Only the pad scale is stored. The phone keeps its default of 15.35, which shows that the two
  // scales have separate keys.
  settings_.setValue(QString(SignInSettingsKey::logoScalePad), 20.0);
  const QVariantMap phone = form().logoPhone();
  EXPECT_EQ(phone.value("scale").toDouble(), 15.35);
  EXPECT_EQ(phone.value("offsetX").toDouble(), 2.0);
  EXPECT_EQ(phone.value("offsetY").toDouble(), 32.0);
  EXPECT_EQ(form().logoPad().value("scale").toDouble(), 20.0);
}

// Provider sign-in -----------------------------------------------------------------------------

struct ProviderCase {
  const char* name;
  SignInViewModel::Provider provider;
  // Runs after the test has set up a successful sign-in, so a case states only what differs from
  // success.
  std::function<void(SignInFixture&, ScriptedIdentityProvider&)> script;
  std::optional<QString> error;  // none: signed in
};

// The scripts are free lambdas and cannot reach the fixture's protected members. The public
// helpers here open just what they need, and the scripts cast the SignInFixture they receive back
// to this class, which is its real type in this suite.
class ProviderSignInTest : public SignInFixture,
                           public ::testing::WithParamInterface<ProviderCase> {
public:
  ScriptedIdentityProvider& providerFor(SignInViewModel::Provider provider) {
    return provider == SignInViewModel::Google ? google_ : apple_;
  }
  void answerProviderLogin(const std::string& token, bool banned = false,
                           const std::string& reason = {}) {
    answerLogin(token, banned, reason);
  }
  void setWindowActive(bool active) { windowActive_ = active; }
};

IdentityCredential credential(const QString& token, std::optional<QString> email) {
  return IdentityCredential{token, std::move(email), QStringLiteral("user-1")};
}

TEST_P(ProviderSignInTest, EndsSignedInOrWithTheText) {
  const ProviderCase& c = GetParam();
  ScriptedIdentityProvider& provider = providerFor(c.provider);
  // The blanks around the address must be gone from the stored name and the draft, while its
  // capitals stay.
  provider.credential = credential("id-token", QStringLiteral(" Keeper@iCloud.com "));
  answerProviderLogin("tok-1");
  // Comes after the defaults, so it can override them, and before the start, since a provider with
  // no hold answers immediately.
  c.script(*this, provider);
  model().setErrorMessage(QStringLiteral("old"));
  form().startProviderSignIn(c.provider);
  ASSERT_TRUE(loadingEnds());
  // Holds for both providers and for failures too: no coordinator may outlive its attempt.
  EXPECT_EQ(form().appleSignInCoordinator(), nullptr);
  if (c.error) {
    EXPECT_FALSE(model().isLoggedIn());
    EXPECT_EQ(model().errorMessage(), c.error);
    return;
  }
  EXPECT_EQ(provider.presentedOn, &window_);
  EXPECT_TRUE(model().isLoggedIn());
  EXPECT_TRUE(model().isPreparingPostLoginUI());
  EXPECT_FALSE(model().pendingVerification());  // never verified here
  EXPECT_FALSE(wasCalled("GetEmailVerificationStatus"));
  const auto request = lastRequest<game::LoginRequest>("Login");
  const bool google = c.provider == SignInViewModel::Google;
  // A provider sign-in uses the same Login call as the form and sends its token as the password,
  // prefixed with the provider: "id-token" from Google becomes "google:id-token".
  EXPECT_EQ(request.password(), google ? "google:id-token" : "apple:id-token");
  EXPECT_EQ(settings_.stringValue(QString(GameSettingsKey::authUsername)), "Keeper@iCloud.com");
  EXPECT_EQ(model().usernameDraft(), "Keeper@iCloud.com");
  EXPECT_EQ(model().infoMessage(),
            QString(google ? SignInText::signedInWithGoogle : SignInText::signedInWithApple));
}

// For the cases that keep the successful setup as it is.
const auto noScript = [](SignInFixture&, ScriptedIdentityProvider&) {};

INSTANTIATE_TEST_SUITE_P(
    SignIn, ProviderSignInTest,
    ::testing::Values(ProviderCase{"google_success", SignInViewModel::Google, noScript,
                                   std::nullopt},
                      ProviderCase{"apple_success", SignInViewModel::Apple, noScript, std::nullopt},
                      ProviderCase{"google_cancelled", SignInViewModel::Google,
                                   [](SignInFixture&, ScriptedIdentityProvider& p) {
                                     p.error = ScriptedIdentityProvider::cancellation();
                                   },
                                   "The sign-in was cancelled."},
                      ProviderCase{"apple_cancelled", SignInViewModel::Apple,
                                   [](SignInFixture&, ScriptedIdentityProvider& p) {
                                     p.error = ScriptedIdentityProvider::cancellation();
                                   },
                                   "The sign-in was cancelled."},
                      ProviderCase{"google_without_token", SignInViewModel::Google,
                                   [](SignInFixture&, ScriptedIdentityProvider& p) {
                                     // Overrides the whole credential with one whose token is
                                     // empty. The provider itself succeeds, so the failure has to
                                     // be found in its result.
                                     p.credential = credential({}, std::nullopt);
                                   },
                                   QString(SignInText::missingIdToken)},
                      ProviderCase{"apple_without_token", SignInViewModel::Apple,
                                   [](SignInFixture&, ScriptedIdentityProvider& p) {
                                     p.credential = credential({}, std::nullopt);
                                   },
                                   QString(SignInText::missingAppleIdentityToken)},
                      ProviderCase{"google_without_window", SignInViewModel::Google,
                                   [](SignInFixture& f, ScriptedIdentityProvider&) {
                                     // The form was not created yet, but would notice this later
                                     // too, because it asks for the window through a callback. The
                                     // two providers report a missing window with different texts.
                                     static_cast<ProviderSignInTest&>(f).setWindowActive(false);
                                   },
                                   QString(SignInText::missingRootViewController)},
                      ProviderCase{"apple_without_window", SignInViewModel::Apple,
                                   [](SignInFixture& f, ScriptedIdentityProvider&) {
                                     static_cast<ProviderSignInTest&>(f).setWindowActive(false);
                                   },
                                   QString(SignInText::missingPresentationWindow)},
                      ProviderCase{"google_no_session", SignInViewModel::Google,
                                   [](SignInFixture& f, ScriptedIdentityProvider&) {
                                     // Takes the place of the "tok-1" reply scripted before, so
                                     // the provider succeeds and the server grants no session.
                                     static_cast<ProviderSignInTest&>(f).answerProviderLogin("");
                                   },
                                   QString(SignInText::googleSignInFailed)},
                      ProviderCase{"apple_no_session", SignInViewModel::Apple,
                                   [](SignInFixture& f, ScriptedIdentityProvider&) {
                                     static_cast<ProviderSignInTest&>(f).answerProviderLogin("");
                                   },
                                   QString(SignInText::appleSignInFailed)},
                      ProviderCase{"apple_banned", SignInViewModel::Apple,
                                   [](SignInFixture& f, ScriptedIdentityProvider&) {
                                     // A ban shows the server's reason instead of the provider's
                                     // general failure text.
                                     static_cast<ProviderSignInTest&>(f).answerProviderLogin(
                                         "", true, "Cheating");
                                   },
                                   "Cheating"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every sign-in path names the account before the app shows it signed in, so that the first
// calls of its screens are bound to it and its files carry its name. A name left by the account
// before never names the next one.
struct AccountNamingCase {
  const char* name;
  // Runs one complete sign-in path, including the replies it needs.
  std::function<void(SignInFixture&)> signIn;
  std::optional<QString> account;  // none: the sign-in fails and nobody is signed in
};

// Each helper scripts one path and starts it. They are public because the case lambdas call them
// from outside the class, after casting the fixture back to this type.
class AccountNamingTest : public SignInFixture,
                          public ::testing::WithParamInterface<AccountNamingCase> {
public:
  // The name the server gives for the session, which is needed when a provider shares no e-mail
  // address.
  void answerSessionName(const std::string& name) {
    game::CheckSessionResponse reply;
    reply.set_valid(true);
    reply.set_username(name);
    replyTo("CheckSession", reply);
  }
  // Returns as soon as the attempt has started; the test body waits for its end.
  void provider(SignInViewModel::Provider which, std::optional<QString> email) {
    (which == SignInViewModel::Apple ? apple_ : google_).credential =
        IdentityCredential{QStringLiteral("id-token"), std::move(email), QStringLiteral("u-1")};
    answerLogin("tok-1");
    form().startProviderSignIn(which);
  }
  void emailSignIn(const QString& email) {
    answerLogin("tok-1");
    answerStatus(true, {}, 1000, 1000);
    fillForm(email, QStringLiteral("secret-pass"));
    form().loginWithEmail();
  }
  // Goes through both stages, creation and then the code, and returns only once the account is
  // signed in. An ASSERT that fails in here leaves just this function, and the test body then
  // carries on.
  void signUpWithCode(const QString& email) {
    answerLogin("tok-1");
    answerSend(true, true);
    answerStatus(false, email.toLower().toStdString(), 5000, 35000);
    fillForm(email, QStringLiteral("secret-pass"));
    form().createAccount();
    ASSERT_TRUE(loadingEnds());
    ASSERT_TRUE(model().pendingVerification());
    game::VerifyEmailCodeResponse verified;
    verified.set_ok(true);
    verified.set_verified(true);
    replyTo("VerifyEmailCode", verified);
    // verifyEmailCode() takes the code from the root model, so it has to be set first.
    model().setVerificationCode(QStringLiteral("123456"));
    verification().verifyEmailCode();
    // The screen holds "Verified!" a moment before it goes.
    ASSERT_TRUE(eventually([&] {
      // Each poll moves the virtual clock by half a second, because the pause after "Verified!"
      // would not pass by itself.
      advance(500ms);
      return model().isLoggedIn();
    }));
  }
};

TEST_P(AccountNamingTest, TheAccountIsNamedBeforeItsFirstScreenCalls) {
  const AccountNamingCase& c = GetParam();
  // The account before left its e-mail in the form and signed out.
  settings_.setValue(QString(GameSettingsKey::authUsername), QStringLiteral("earlier@me.com"));
  // The call only has to arrive. Leaving it open keeps a reply from adding further changes during
  // the checks.
  holdMethod("GetUserStats");
  std::optional<QString> namedWhenSignedIn;
  QString fileWhenSignedIn;
  // Takes the name and the file at the very moment the signal fires, which is when the screens
  // react. Reading them only afterwards would miss a name that was set too late.
  QObject::connect(&model(), &ContentViewModel::isLoggedInChanged, [&] {
    // The signal also fires when the account signs out, which must not overwrite what was
    // captured.
    if (!model().isLoggedIn()) return;
    namedWhenSignedIn = SignedInAccount::name(settings_);
    fileWhenSignedIn = ownedCards_.fileURL();
  });
  c.signIn(*this);
  // The second condition covers paths that are already signed in, whatever the loading flag says
  // by then.
  ASSERT_TRUE(eventually([&] { return !model().isLoading() || model().isLoggedIn(); }));
  if (!c.account) {
    ASSERT_TRUE(loadingEnds());
    EXPECT_FALSE(model().isLoggedIn());
    // The earlier address was in the settings at the start, so this shows that a failed sign-in
    // does not fall back to it.
    EXPECT_FALSE(SignedInAccount::name(settings_));
    return;
  }
  // Proves that the first screen calls really went out after the sign-in, rather than only the
  // flag having changed.
  ASSERT_TRUE(eventually([&] { return !received("GetUserStats").empty(); }));
  EXPECT_EQ(namedWhenSignedIn, c.account);
  EXPECT_EQ(SignedInAccount::name(settings_), c.account);
  EXPECT_EQ(fileWhenSignedIn, Paths::documentsDirectory() + "/" +
                                  perUserFileName(PlayersKeys::ownedCardsFilePrefix, c.account,
                                                  PlayersKeys::ownedCardsFileSuffix));
}

INSTANTIATE_TEST_SUITE_P(
    SignIn, AccountNamingTest,
    ::testing::Values(
        AccountNamingCase{"email_sign_in",
                          [](SignInFixture& f) {
                            static_cast<AccountNamingTest&>(f).emailSignIn(" Ana.B@Mail.com ");
                          },
                          "ana.b@mail.com"},
        AccountNamingCase{"sign_up_with_code",
                          [](SignInFixture& f) {
                            static_cast<AccountNamingTest&>(f).signUpWithCode("New@GMail.com");
                          },
                          "new@gmail.com"},
        AccountNamingCase{"google",
                          [](SignInFixture& f) {
                            static_cast<AccountNamingTest&>(f).provider(
                                SignInViewModel::Google, QStringLiteral("g@mail.com"));
                          },
                          "g@mail.com"},
        AccountNamingCase{"apple_with_email",
                          [](SignInFixture& f) {
                            static_cast<AccountNamingTest&>(f).provider(
                                SignInViewModel::Apple, QStringLiteral("a@icloud.com"));
                          },
                          "a@icloud.com"},
        AccountNamingCase{"apple_without_email",
                          [](SignInFixture& f) {
                            auto& t = static_cast<AccountNamingTest&>(f);
                            // With no address from Apple, the name has to come from the session
                            // check.
                            t.answerSessionName("relay.7@apple.test");
                            t.provider(SignInViewModel::Apple, std::nullopt);
                          },
                          "relay.7@apple.test"},
        AccountNamingCase{"apple_without_any_name",
                          [](SignInFixture& f) {
                            auto& t = static_cast<AccountNamingTest&>(f);
                            // Neither the provider nor the server gives a name. The sign-in must
                            // then fail, even though Login returned a token, since the account's
                            // files would have no name to carry.
                            t.answerSessionName("");
                            t.provider(SignInViewModel::Apple, std::nullopt);
                          },
                          std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInTest, ARestoredSessionKeepsItsAccountWhateverTheServerSpells) {
  // Signed in with capitals while the server's reply below has none, so a comparison that minds
  // case would take them for two accounts.
  SignedInAccount::signIn(settings_, QStringLiteral("Ana.B@Mail.com"));
  // Taken before the launch, as the reference for both checks of the file further down.
  const QString file = ownedCards_.fileURL();
  // The stored token is what makes the launch restore a session instead of showing the form.
  storeToken("tok-1");
  game::CheckSessionResponse reply;
  reply.set_valid(true);
  reply.set_username("ana.b@mail.com");
  replyTo("CheckSession", reply);
  answerVerification(true);
  launch();
  ASSERT_TRUE(eventually([&] { return model().isLoggedIn(); }));
  EXPECT_EQ(SignedInAccount::name(settings_), "ana.b@mail.com");
  EXPECT_EQ(ownedCards_.fileURL(), file);
  // The next check renames nothing either.
  advance(std::chrono::hours(1));
  EXPECT_TRUE(valueOf(service().checkSession()));
  EXPECT_EQ(ownedCards_.fileURL(), file);
}

TEST_F(SignInTest, ALaunchWithNobodySignedInHasNoAccount) {
  // The last launch's account signed out without this launch's knowing (its token is gone).
  SignedInAccount::signIn(settings_, QStringLiteral("gone@mail.com"));
  // No token was stored, so the name in the settings is all that is left of the last account, and
  // the launch has to drop it.
  launch();
  // Waits for the launch to finish, since nobody is signed in at its start either and the check
  // below would prove nothing.
  ASSERT_TRUE(eventually([&] { return model().isAppReady(); }));
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_FALSE(SignedInAccount::name(settings_));
}

TEST_F(SignInTest, ProvidersThatAreNotSetUpSaySo) {
  // Must come before the first form(), which hands the providers over only once, as it is created.
  providersConfigured_ = false;
  form().startProviderSignIn(SignInViewModel::Apple);
  // The loading flag has to drop after this failure as well, or the second provider could not be
  // tried.
  ASSERT_TRUE(loadingEnds());
  EXPECT_EQ(model().errorMessage(), QString(SignInText::appleNotConfigured));
  form().startProviderSignIn(SignInViewModel::Google);
  ASSERT_TRUE(loadingEnds());
  EXPECT_EQ(model().errorMessage(), QString(SignInText::googleNotConfigured));
  EXPECT_FALSE(wasCalled("Login"));
}

TEST_F(SignInTest, AppleCoordinatorIsHeldOnlyWhileTheSheetIsUp) {
  // Keeps the provider waiting for ten virtual seconds, during which the sheet counts as up and
  // the state in between can be checked.
  apple_.holdFor = 10s;
  apple_.error = ScriptedIdentityProvider::cancellation();
  model().setErrorMessage(QStringLiteral("old"));
  form().startProviderSignIn(SignInViewModel::Apple);
  settle();
  EXPECT_TRUE(model().isLoading());
  EXPECT_FALSE(model().errorMessage());
  EXPECT_FALSE(form().providerButtonsEnabled());
  ASSERT_NE(form().appleSignInCoordinator(), nullptr);
  // The sheet is anchored to the window that the form's callback returned.
  EXPECT_EQ(form().appleSignInCoordinator()->anchor(), &window_);
  // Ends the hold. Only now does the scripted provider throw its cancellation, which releases the
  // coordinator and sets the message.
  clock_.advance(10s);
  ASSERT_TRUE(loadingEnds());
  EXPECT_EQ(form().appleSignInCoordinator(), nullptr);
  EXPECT_EQ(model().errorMessage(), "The sign-in was cancelled.");
}

// A provider sign-in in the browser that never answers ---------------------------------------

// Whether anything still listens on `port` of this machine (a listener accepts in the kernel,
// whether or not its thread turns its event loop).
bool accepts(quint16 port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  // Blocks for up to ten real seconds, not virtual ones, and needs no running event loop. A
  // refused connection returns false without using up that time.
  return socket.waitForConnected(10000);
}

// The form as QML reads it: a property's value, and whether its change signal fired since the
// last `watch`.
class FormAsQmlSeesIt {
public:
  explicit FormAsQmlSeesIt(QObject& form) : form_(form) {}

  void watch() {
    // Drops the spies together with the signals they counted, so that changedValue() reports only
    // what happened since this call.
    spies_.clear();
    const QMetaObject* meta = form_.metaObject();
    // Starting at propertyOffset() skips the properties inherited from base classes and leaves
    // those of the form's own class.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      if (!property.hasNotifySignal()) continue;
      // QSignalSpy expects the string that the SIGNAL() macro would make, which is the signature
      // with "2" in front.
      spies_.emplace(property.name(),
                     std::make_unique<QSignalSpy>(
                         &form_, QByteArray("2") + property.notifySignal().methodSignature()));
    }
  }
  // The value QML reads now, when the property told QML that it changed; else nothing.
  std::optional<QVariant> changedValue(const char* name) const {
    const auto found = spies_.find(name);
    // An unknown property and one that did not signal look the same to the caller; both fail a
    // comparison with an expected value.
    if (found == spies_.end() || found->second->isEmpty()) return std::nullopt;
    return form_.property(name);
  }

private:
  QObject& form_;
  std::map<std::string, std::unique_ptr<QSignalSpy>> spies_;
};

// Google and Apple as this desktop has them: the web sign-in in the system browser, here one
// that opens the page and never comes back (a tab the player closed).
class BrowserSignInTest : public SignInFixture {
protected:
  // Runs after this class's own members are built and before any test body calls form(), which is
  // when the two pointers are read.
  BrowserSignInTest() {
    googleProvider_ = &browserGoogle_;
    appleProvider_ = &browserApple_;
  }
  // Before the providers go.
  ~BrowserSignInTest() override {
    // The base destructor would reset the form too, but it runs after this class's members are
    // destroyed, and the form would then still point at providers that no longer exist.
    signIn_.reset();
    processPostedEvents();
  }

  // Uses no members, which matters because it is called while the members below are still being
  // initialised. Neither endpoint is contacted in these tests: the page is only recorded, and a
  // token would be fetched only after an answer.
  OAuthProviderSettings providerSettings(const QString& name) const {
    OAuthProviderSettings settings;
    settings.name = name;
    settings.errorDomain = name + QStringLiteral("SignIn");
    settings.missingTokenMessage = QStringLiteral("Missing ID token");
    settings.endpoints.clientId = QStringLiteral("ostrel-test");
    settings.endpoints.authorizationEndpoint = QStringLiteral("https://localhost:9/authorize");
    settings.endpoints.tokenEndpoint = QStringLiteral("https://localhost:9/token");
    settings.endpoints.scopes = QStringLiteral("openid email");
    return settings;
  }

  // The loopback port of the last page the browser was sent to.
  quint16 listenerPort() const {
    // With no page opened there is no port, and accepts() fails for 0.
    if (opened_.isEmpty()) return 0;
    // The redirect address is itself percent-encoded inside the query, so it has to be fully
    // decoded before QUrl can find its port.
    return QUrl(QUrlQuery(opened_.last())
                    .queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded))
        .port();
  }

  QList<QUrl> opened_;
  // Stays above the two providers, since members are initialised in the order of their declaration
  // and both take this one. Returning true reports that the page was opened, so the provider goes
  // on to wait for an answer.
  OAuthIdentityProvider::OpenUrl browserThatNeverReturns_ = [this](const QUrl& url) {
    opened_.append(url);
    return true;
  };
  OAuthIdentityProvider browserGoogle_{providerSettings(QStringLiteral("Google")), systemRandom(),
                                       browserThatNeverReturns_};
  OAuthIdentityProvider browserApple_{providerSettings(QStringLiteral("Apple")), systemRandom(),
                                      browserThatNeverReturns_};
};

// Plays four ways out for both providers, eight rounds on one fixture, so a round that left a
// flag, a timer or a listener behind would disturb the next.
TEST_F(BrowserSignInTest, EveryWayOutEndsTheWaitAndShutsTheLoopbackPort) {
  struct Case {
    const char* name;
    std::function<void()> leave;
    // What the popup shows afterwards; none: the form went with the window.
    std::optional<QString> error;
  };
  const QString cancelled(SignInText::signInCancelled);
  const QString signedOutText = QStringLiteral("Your session expired. Please sign in again.");
  const Case ways[] = {
      {"cancel", [this] { form().cancelProviderSignIn(); }, cancelled},
      {"no answer in five minutes",
       [this] {
         // Stops one second short of the limit to show that the wait and its port are still there,
         // then lets the last second pass, which ends them.
         clock_.advance(SignInTiming::providerSignInTimeout - 1s);
         settle();
         EXPECT_TRUE(form().canCancelSignIn()) << "still waits a second before";
         EXPECT_TRUE(accepts(listenerPort()));
         clock_.advance(1s);
       },
       cancelled},
      // The way out's own text stays; the wait adds none.
      {"sign-out",
       [this, signedOutText] {
         model().signOut();
         model().setErrorMessage(signedOutText);
         model().setPassword(QStringLiteral("secret-pass"));  // the way out emptied it
       },
       signedOutText},
      // The window closes: the app's teardown ends the form with no event loop turning after it.
      {"window closes", [this] { signIn_.reset(); }, std::nullopt},
  };
  for (const SignInViewModel::Provider provider :
       {SignInViewModel::Google, SignInViewModel::Apple}) {
    for (const Case& way : ways) {
      SCOPED_TRACE(std::string(way.name) +
                   (provider == SignInViewModel::Google ? ", Google" : ", Apple"));
      // Keeps the count and the port below tied to this round's page.
      opened_.clear();
      // Both fields are filled so that the busy state alone decides logInEnabled; with an empty
      // password it would be false from the start and would not signal.
      fillForm("player@gmail.com", "secret-pass");
      // Wrapped anew in each round, because the round that closes the window destroys the form and
      // form() then builds another.
      FormAsQmlSeesIt qml(form());
      qml.watch();
      form().startProviderSignIn(provider);
      settle();
      ASSERT_EQ(opened_.size(), 1);
      ASSERT_TRUE(accepts(listenerPort()));
      EXPECT_EQ(qml.changedValue("canCancelSignIn"), QVariant(true));
      EXPECT_EQ(qml.changedValue("providerButtonsEnabled"), QVariant(false));
      EXPECT_EQ(qml.changedValue("logInEnabled"), QVariant(false));

      // Forgets the signals of the start, so the ones checked after the way out can come only from
      // it.
      qml.watch();
      way.leave();
      // Checked with no event loop turn in between: the port has to close within the call itself,
      // since no loop runs any more when the window closes.
      EXPECT_FALSE(accepts(listenerPort())) << "the port shuts as the wait ends";
      if (!way.error) {
        settle();
        // The form that would have lowered the flag is gone while the root model of this fixture
        // lives on, so it is lowered by hand for the next round.
        model().setLoading(false);  // the root went with the window too
        continue;
      }
      ASSERT_TRUE(loadingEnds());
      EXPECT_EQ(model().errorMessage(), way.error);
      EXPECT_FALSE(model().isLoggedIn());
      EXPECT_EQ(form().appleSignInCoordinator(), nullptr);
      // Every button is usable again, as QML is told.
      EXPECT_EQ(qml.changedValue("canCancelSignIn"), QVariant(false));
      EXPECT_EQ(qml.changedValue("providerButtonsEnabled"), QVariant(true));
      EXPECT_EQ(qml.changedValue("logInEnabled"), QVariant(true));
      EXPECT_EQ(qml.changedValue("popupMessage"), QVariant(*way.error));
      // A time-out that survived its attempt could cancel a later one, so the clock must have
      // nothing left to wake.
      EXPECT_FALSE(clock_.timeUntilNextWake()) << "no time-out left running";
    }
  }
  EXPECT_FALSE(wasCalled("Login"));
}

// The Apple coordinator ------------------------------------------------------------------------

class AppleCoordinatorTest : public SignInFixture {
protected:
  // Far longer than any time these tests let pass, so by default the provider stays silent and the
  // completions come from the direct calls below. A test that wants the provider to answer sets a
  // shorter hold.
  AppleCoordinatorTest() { apple_.holdFor = 1h; }
};

TEST_F(AppleCoordinatorTest, FirstCompletionWinsAndLaterOnesAreIgnored) {
  struct Case {
    const char* name;
    bool successFirst;
  };
  for (const Case& c : {Case{"success then error", true}, Case{"error then success", false}}) {
    // A new coordinator for each order, because one that has completed has no continuation left to
    // resume.
    AppleSignInCoordinator coordinator(&window_, apple_);
    // The attempt has to be started first, since the completions below need a waiting
    // continuation.
    TaskWatcher<AppleSignInResult> attempt(coordinator.signIn());
    const std::exception_ptr error =
        std::make_exception_ptr(ScriptedIdentityProvider::cancellation());
    if (c.successFirst) {
      coordinator.didCompleteWithCredential(credential("tok", std::nullopt));
      coordinator.didCompleteWithError(error);
    } else {
      coordinator.didCompleteWithError(error);
      coordinator.didCompleteWithCredential(credential("tok", std::nullopt));
    }
    // The first completion uses up the continuation, so the second finds nothing to resume.
    // Resuming a coroutine twice would be undefined behaviour.
    EXPECT_FALSE(coordinator.hasPendingContinuation()) << c.name;
    ASSERT_TRUE(attempt.settle()) << c.name;
    if (c.successFirst) {
      ASSERT_TRUE(attempt.outcome().value) << c.name;
      EXPECT_EQ(attempt.outcome().value->identityToken, "tok");
      // A missing address stays missing and is not turned into an empty text, so the caller can
      // tell that it has to look for the name elsewhere.
      EXPECT_FALSE(attempt.outcome().value->email);  // no e-mail shared
    } else {
      ASSERT_TRUE(attempt.outcome().error) << c.name;
      EXPECT_EQ(attempt.outcome().error->code(), IdentityProviderError::cancelled);
    }
  }
}

TEST_F(AppleCoordinatorTest, EmptyTokenIsAMissingToken) {
  AppleSignInCoordinator coordinator(&window_, apple_);
  TaskWatcher<AppleSignInResult> attempt(coordinator.signIn());
  // The address is there, so the empty token alone turns this completion into an error.
  coordinator.didCompleteWithCredential(credential({}, QStringLiteral("a@me.com")));
  ASSERT_TRUE(attempt.settle());
  ASSERT_TRUE(attempt.outcome().error);
  // Compares the whole error, domain and code included, not just its text.
  EXPECT_EQ(*attempt.outcome().error,
            AppError("AppleSignIn", 0, QString(SignInText::missingAppleIdentityToken)));
}

TEST_F(AppleCoordinatorTest, ProviderOutcomeAfterAnEarlierCompletionIsIgnored) {
  apple_.holdFor = 5s;
  apple_.credential = credential("late", std::nullopt);
  AppleSignInCoordinator coordinator(&window_, apple_);
  TaskWatcher<AppleSignInResult> attempt(coordinator.signIn());
  // Already set without any settling: the attempt runs up to the provider's hold as soon as it is
  // started.
  EXPECT_EQ(apple_.presentedOn, &window_);
  coordinator.didCompleteWithCredential(credential("first", QStringLiteral("a@me.com")));
  // Lets the hold run out after the attempt was completed, so the provider now delivers "late" to
  // a coordinator that no longer waits.
  clock_.advance(5s);
  settle();
  ASSERT_TRUE(attempt.settle());
  ASSERT_TRUE(attempt.outcome().value);
  // The result is that of the first completion; the provider's own later answer changes neither
  // the token nor the address.
  EXPECT_EQ(attempt.outcome().value->identityToken, "first");
  EXPECT_EQ(attempt.outcome().value->email, "a@me.com");
}

}  // namespace
}  // namespace ostrel::testing
