/*
 * Runs OAuthIdentityProvider through whole sign-ins against a local OpenID provider and a test
 * browser. The provider listens on a loopback port, hands an authorization address to an OpenUrl
 * callback, waits for the redirect to come back, and trades the code for an ID token at the token
 * endpoint. The callback decides how a test proceeds: it lets the browser follow the address, just
 * records it, or reports that nothing could be opened. The last test covers the factory that
 * builds providers from the app configuration.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <chrono>

#include "platform/Clock.h"
#include "platform/IdentityProviderFactory.h"
#include "platform/OAuthIdentityProvider.h"
#include "support/AwaitTask.h"
#include "support/ScriptedRandom.h"
#include "testing/TestBrowser.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/TestImageCdn.h"
#include "testing/TestOpenIdProvider.h"

namespace ostrel {
namespace {

using testing::awaitTask;
using testing::ScriptedRandom;
using testing::TaskWatcher;
using testing::TestBrowser;
using testing::TestCertificateAuthority;
using testing::TestOpenIdProvider;

// The URL alphabet without padding, used both to read the parts of an ID token and to work out the
// expected verifier and state texts.
constexpr QByteArray::Base64Options kBase64Url =
    QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Fixed random bytes that make the request predictable: 32 bytes encode to a verifier of 43
// characters and 16 bytes to a state of 22.
const QByteArray kVerifierBytes(32, '\x11');
const QByteArray kStateBytes(16, '\x22');

// Decodes fully, so that an address carried inside a parameter, such as redirect_uri, comes back
// as text QUrl can parse again.
QString queryValue(const QUrl& url, const QString& key) {
  return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

// Whether something still listens there (a listener on this thread accepts in the kernel).
bool accepts(quint16 port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  // Blocks without turning this thread's event loop. A closed port on loopback normally refuses at
  // once, so the ten seconds matter only if no answer comes.
  return socket.waitForConnected(10000);
}

// Reads the middle of the three dot-separated parts and does not check the signature. A token with
// another number of parts, or with claims that do not parse, gives an empty object, so the
// comparisons in the test fail instead of crashing.
QJsonObject claimsOf(const QString& idToken) {
  const QStringList parts = idToken.split('.');
  if (parts.size() != 3) return {};
  return QJsonDocument::fromJson(QByteArray::fromBase64(parts[1].toLatin1(), kBase64Url)).object();
}

class OAuthIdentityProviderTest : public ::testing::Test {
protected:
  // Order matters among these members: the path needs dir_, the root is written through ca_, and
  // openId_ takes a certificate from ca_ and the clock, so those come first.
  TestCertificateAuthority ca_;
  QTemporaryDir dir_;
  QString caPath_ = dir_.path() + QStringLiteral("/ca.pem");
  bool caWritten_ = ca_.writeCertificate(caPath_);  // before the browser reads it
  VirtualClock clock_;
  TestOpenIdProvider openId_{
      ca_.issue({QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1")}),
      clock_,
      systemRandom(),
      {QStringLiteral("ostrel-test")}};
  TestBrowser browser_{caPath_};
  // Holds 48 bytes, the verifier's 32 followed by the state's 16, in the order the provider draws
  // them. That covers one complete sign-in.
  ScriptedRandom random_{kVerifierBytes + kStateBytes};
  // The addresses the provider asked to open, in order. An empty list means that a sign-in ended
  // before it reached the browser.
  QList<QUrl> opened_;

  // The root was written by a member initialiser, where ASSERT cannot be used, so its result is
  // checked here.
  void SetUp() override { ASSERT_TRUE(caWritten_); }

  // The browser may still be reading the listener's answer page when the sign-in has ended. Its
  // visits end before it goes: a visit whose reply goes with it would never resume.
  void TearDown() override {
    const QDeadlineTimer guard(30000);
    QTimer wake;  // only so that waiting for events never blocks past the guard
    wake.start(100);
    while (browser_.visitsInFlight() > 0 && !guard.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // If the guard ran out with a visit still open, the test fails here instead of hanging.
    EXPECT_EQ(browser_.visitsInFlight(), 0);
  }

  // Describes a provider that points at the local endpoints. The query is appended to the
  // authorization endpoint, which lets a test steer the answer, as with ?decision=deny. The name
  // ends up in the failure text and errorDomain becomes the domain of the errors, so expectError
  // relies on both values.
  OAuthProviderSettings settings(const QString& authorizationQuery = {}) const {
    OAuthProviderSettings settings;
    settings.name = QStringLiteral("Google");
    settings.errorDomain = QStringLiteral("GoogleSignIn");
    settings.missingTokenMessage = QStringLiteral("Missing ID token");
    settings.endpoints.clientId = QStringLiteral("ostrel-test");
    settings.endpoints.authorizationEndpoint = openId_.authorizationEndpoint() + authorizationQuery;
    settings.endpoints.tokenEndpoint = openId_.tokenEndpoint();
    settings.endpoints.scopes = QStringLiteral("openid email");
    settings.trustRootsFile = caPath_;
    return settings;
  }

  // The browser loads what the provider opens, as the system browser would.
  OAuthIdentityProvider::OpenUrl browse() {
    // The callback keeps a pointer to the fixture, which outlives the provider made inside a test
    // body. Returning true tells the provider that the address was opened.
    return [this](const QUrl& url) {
      opened_.append(url);
      browser_.open(url);
      return true;
    };
  }

  // Only records the address: the test answers on the loopback listener itself.
  OAuthIdentityProvider::OpenUrl record() {
    return [this](const QUrl& url) {
      opened_.append(url);
      return true;
    };
  }

  quint16 listenerPort() const {
    return opened_.isEmpty() ? 0 : QUrl(queryValue(opened_.first(), "redirect_uri")).port();
  }

  static void expectError(const AppError& error, int code, const QString& message) {
    EXPECT_EQ(error.domain(), QStringLiteral("GoogleSignIn"));
    EXPECT_EQ(error.code(), code);
    EXPECT_EQ(error.message(), message);
  }
};

TEST_F(OAuthIdentityProviderTest, SignsInThroughTheBrowserWithPkceAndReadsTheIdToken) {
  OAuthIdentityProvider provider(settings(), random_, browse());
  // One await covers the whole round trip: authorization page, redirect to the listener, token
  // exchange and reading the token.
  const auto outcome = awaitTask(provider.signIn(nullptr));
  // The cause is printed because the error's message is a general text for the user and would not
  // say what went wrong.
  ASSERT_TRUE(outcome.value) << (outcome.error ? outcome.error->cause().value_or("").toStdString()
                                               : std::string());

  const IdentityCredential& credential = *outcome.value;
  EXPECT_EQ(credential.email, QStringLiteral("player@example.com"));
  EXPECT_EQ(credential.userId, QStringLiteral("test-user"));
  const QJsonObject claims = claimsOf(credential.identityToken);
  EXPECT_EQ(claims.value("aud").toString(), "ostrel-test");
  EXPECT_EQ(claims.value("iss").toString(), openId_.baseUrl());
  EXPECT_GT(claims.value("exp").toInteger(), claims.value("iat").toInteger());

  // The request the browser was sent with: loopback redirect, S256 challenge of the verifier
  // and the state, both from the injected random source.
  ASSERT_EQ(opened_.size(), 1);
  const QUrl authorization = opened_.first();
  // The query is removed before comparing because the provider adds its parameters to the
  // configured endpoint.
  EXPECT_EQ(authorization.adjusted(QUrl::RemoveQuery).toString(), openId_.authorizationEndpoint());
  EXPECT_EQ(queryValue(authorization, "response_type"), "code");
  EXPECT_EQ(queryValue(authorization, "client_id"), "ostrel-test");
  EXPECT_EQ(queryValue(authorization, "scope"), "openid email");
  EXPECT_EQ(queryValue(authorization, "state"), kStateBytes.toBase64(kBase64Url));
  EXPECT_EQ(queryValue(authorization, "code_challenge_method"), "S256");
  // The challenge is computed over the verifier's encoded text of 43 characters, not over the 32
  // raw bytes.
  EXPECT_EQ(queryValue(authorization, "code_challenge"),
            pkceChallenge(kVerifierBytes.toBase64(kBase64Url)));
  // The redirect goes over plain http to the numeric loopback address, and its port is whichever
  // one the listener got.
  const QUrl redirect(queryValue(authorization, "redirect_uri"));
  EXPECT_EQ(redirect.scheme(), "http");
  EXPECT_EQ(redirect.host(), "127.0.0.1");
  EXPECT_EQ(redirect.path(), OAuthIdentityProvider::callbackPath);

  // The browser landed on the listener's page, and the listener is gone.
  ASSERT_FALSE(browser_.pages().isEmpty());
  // The first page is the authorization endpoint's redirect and the last is the listener's own
  // answer, which the port comparison confirms.
  EXPECT_EQ(browser_.pages().first().status, 302);
  EXPECT_EQ(browser_.pages().last().url.port(), redirect.port());
  EXPECT_EQ(browser_.pages().last().status, 200);
  EXPECT_FALSE(accepts(redirect.port()));
  // The code is exchanged a single time, and the token endpoint recorded no error for it.
  EXPECT_EQ(openId_.tokenRequestCount(), 1);
  EXPECT_TRUE(openId_.lastTokenError().isEmpty());
}

TEST_F(OAuthIdentityProviderTest, AnAccountWithoutEmailGivesNoEmail) {
  openId_.setAccount({QStringLiteral("apple-000123"), std::nullopt});
  OAuthIdentityProvider provider(settings(), random_, browse());
  const IdentityCredential credential = testing::valueOf(provider.signIn(nullptr));
  EXPECT_FALSE(credential.identityToken.isEmpty());
  // A missing email stays absent and does not become an empty string, while the user id is still
  // filled in.
  EXPECT_EQ(credential.email, std::nullopt);
  EXPECT_EQ(credential.userId, QStringLiteral("apple-000123"));
}

TEST_F(OAuthIdentityProviderTest, DenyingTheRequestIsACancellation) {
  OAuthIdentityProvider provider(settings(QStringLiteral("?decision=deny")), random_, browse());
  // A denial in the browser has the same code and text as a stop by the user, so callers need not
  // tell the two apart. No code was issued, so the token endpoint is not called.
  expectError(testing::errorOf(provider.signIn(nullptr)), IdentityProviderError::cancelled,
              OAuthSignInTexts::cancelled);
  EXPECT_EQ(openId_.tokenRequestCount(), 0);
  EXPECT_FALSE(accepts(listenerPort()));
}

TEST_F(OAuthIdentityProviderTest, AStopWhileWaitingForTheBrowserCancelsAndClosesTheListener) {
  // Nothing visits the recorded address, so the sign-in stays waiting on its listener until the
  // stop.
  OAuthIdentityProvider provider(settings(), random_, record());
  std::stop_source stop;
  TaskWatcher<IdentityCredential> watcher(provider.signIn(nullptr, stop.get_token()));
  // Shows that the sign-in is really pending, so that the end seen later comes from the stop.
  EXPECT_FALSE(watcher.settle());
  ASSERT_TRUE(accepts(listenerPort())) << "waits on its loopback listener";

  stop.request_stop();
  // At once, also when no event loop turns again (the app's exit).
  EXPECT_FALSE(accepts(listenerPort()));
  // Closing the port happened inside the stop request; the task's outcome is collected here, once
  // events are processed again.
  ASSERT_TRUE(watcher.settle());
  ASSERT_TRUE(watcher.outcome().error);
  expectError(*watcher.outcome().error, IdentityProviderError::cancelled,
              OAuthSignInTexts::cancelled);
  EXPECT_FALSE(accepts(listenerPort()));

  // A stop before the start opens nothing.
  std::stop_source early;
  early.request_stop();
  // The address from the first sign-in is still in the list and would hide whether the second one
  // opened anything.
  opened_.clear();
  expectError(testing::errorOf(provider.signIn(nullptr, early.get_token())),
              IdentityProviderError::cancelled, OAuthSignInTexts::cancelled);
  EXPECT_TRUE(opened_.isEmpty());
}

// The browser came back, and the token endpoint holds its answer: a stop (the form's Cancel)
// ends the exchange at once with the cancellation, not at the transfer's inactivity limit.
TEST_F(OAuthIdentityProviderTest, AStopDuringTheTokenExchangeCancelsAtOnce) {
  // Serves the token endpoint alone. The authorization page still comes from openId_, so the
  // browser returns with a real code before the exchange gets stuck.
  testing::TestImageCdn tokenEndpoint(
      ca_.issue({QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1")}));
  tokenEndpoint.hold(QStringLiteral("/token"));
  OAuthProviderSettings held = settings();
  held.endpoints.tokenEndpoint = tokenEndpoint.baseUrl() + QStringLiteral("/token");
  OAuthIdentityProvider provider(held, random_, browse());
  std::stop_source stop;
  TaskWatcher<IdentityCredential> watcher(provider.signIn(nullptr, stop.get_token()));
  // A held request proves that the redirect has arrived and the exchange has begun, so the stop
  // does not fall into the earlier wait for the browser.
  ASSERT_TRUE(tokenEndpoint.waitForHeld(1));
  EXPECT_FALSE(watcher.settle());

  stop.request_stop();
  const auto& outcome = watcher.wait(std::chrono::seconds(30));
  ASSERT_TRUE(outcome.finished);
  ASSERT_TRUE(outcome.error);
  expectError(*outcome.error, IdentityProviderError::cancelled, OAuthSignInTexts::cancelled);
  // Released after the outcome was checked, so the server's answer cannot be what ended the
  // sign-in.
  tokenEndpoint.releaseAll();
}

TEST_F(OAuthIdentityProviderTest, AnAnswerWithAnotherStateIsRejectedAndItsCodeNotUsed) {
  // The address is just recorded, so the test can send the listener requests of its own before any
  // genuine redirect.
  OAuthIdentityProvider provider(settings(), random_, record());
  TaskWatcher<IdentityCredential> watcher(provider.signIn(nullptr));
  ASSERT_FALSE(watcher.settle());
  const QUrl redirect(queryValue(opened_.first(), "redirect_uri"));

  // Other paths of the listener change nothing.
  QUrl favicon = redirect;
  favicon.setPath(QStringLiteral("/favicon.ico"));
  const auto other = awaitTask(browser_.visit(favicon));
  ASSERT_TRUE(other.value);
  EXPECT_EQ(other.value->last().status, 404);
  // A request for another path is answered with 404 and the sign-in goes on waiting. Browsers ask
  // for a favicon by themselves, and that must not end it.
  EXPECT_FALSE(watcher.settle());

  QUrl forged = redirect;
  // A code is present, but the state is not the one this sign-in sent. That ends the sign-in as
  // failed, not as cancelled.
  forged.setQuery(QStringLiteral("code=stolen&state=someone-else"));
  (void)awaitTask(browser_.visit(forged));
  const auto& outcome = watcher.wait();
  ASSERT_TRUE(outcome.error);
  expectError(*outcome.error, OAuthSignInError::failed,
              OAuthSignInTexts::failed.arg(QStringLiteral("Google")));
  // The code from the forged answer was never passed on to the token endpoint.
  EXPECT_EQ(openId_.tokenRequestCount(), 0);
  EXPECT_FALSE(accepts(redirect.port()));
}

TEST_F(OAuthIdentityProviderTest, TokenEndpointFailuresAndRepliesWithoutAUsableIdToken) {
  // The code and message are what the user-facing side gets; cause is the technical detail, and an
  // empty one means the row does not check it.
  struct Case {
    const char* what;
    TestOpenIdProvider::Response reply;
    int code;
    QString message;
    QString cause;
  };
  const QString failed = OAuthSignInTexts::failed.arg(QStringLiteral("Google"));
  // The rows fall into two groups. An error status or a body that is not JSON counts as failed; a
  // JSON reply whose id_token is absent, empty or unreadable counts as missingIdentityToken. The
  // cause names the status and the error field of the body, so 400 with invalid_grant gives "400
  // (invalid_grant)", and a body without that field gives "unknown".
  const Case cases[] = {
      {"refused",
       {400, R"({"error":"invalid_grant"})"},
       OAuthSignInError::failed,
       failed,
       "The token endpoint answered 400 (invalid_grant)."},
      {"server error",
       {500, "<html>oops</html>"},
       OAuthSignInError::failed,
       failed,
       "The token endpoint answered 500 (unknown)."},
      {"not JSON", {200, "<html>welcome</html>"}, OAuthSignInError::failed, failed, {}},
      {"no id_token",
       {200, R"({"access_token":"a","token_type":"Bearer"})"},
       OAuthSignInError::missingIdentityToken,
       "Missing ID token",
       {}},
      {"empty id_token",
       {200, R"({"id_token":""})"},
       OAuthSignInError::missingIdentityToken,
       "Missing ID token",
       {}},
      {"not a JWT",
       {200, R"({"id_token":"opaque-token"})"},
       OAuthSignInError::missingIdentityToken,
       "Missing ID token",
       {}},
      {"claims not JSON",
       {200, R"({"id_token":"eyJhbGciOiJub25lIn0.bm90IGpzb24.c2ln"})"},
       OAuthSignInError::missingIdentityToken,
       "Missing ID token",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openId_.setTokenReply(c.reply);
    // Every row is a complete sign-in that draws a verifier and a state, so each gets its own 48
    // bytes instead of sharing random_.
    ScriptedRandom random(kVerifierBytes + kStateBytes);
    // Makes listenerPort read this row's listener and not the one from the row before.
    opened_.clear();
    OAuthIdentityProvider provider(settings(), random, browse());
    const AppError error = testing::errorOf(provider.signIn(nullptr));
    expectError(error, c.code, c.message);
    if (!c.cause.isEmpty()) {
      EXPECT_EQ(error.cause(), c.cause);
    }
    // The listener must be gone after a failure in the exchange too, not just after a success.
    EXPECT_FALSE(accepts(listenerPort()));
  }
}

TEST_F(OAuthIdentityProviderTest, EndpointsThatAreNotSafeAreRefusedBeforeTheBrowserOpens) {
  struct Case {
    const char* what;
    QString authorizationEndpoint;
    QString tokenEndpoint;
  };
  // Uses the provider's real port on localhost, so the address differs from the accepted one in
  // its scheme: plain http is refused for the token endpoint even on this machine.
  const QString plainToken = QStringLiteral("http://localhost:%1/token").arg(openId_.port());
  // Each row spoils one endpoint and leaves the other valid, so the refusal can be traced to a
  // single value.
  const Case cases[] = {
      {"token endpoint over http", openId_.authorizationEndpoint(), plainToken},
      {"token endpoint not an address", openId_.authorizationEndpoint(), "token"},
      {"authorization page over http elsewhere", "http://accounts.example/authorize",
       openId_.tokenEndpoint()},
      {"authorization page of another scheme", "javascript:alert(1)", openId_.tokenEndpoint()},
      {"not configured", "", openId_.tokenEndpoint()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OAuthProviderSettings unsafe = settings();
    unsafe.endpoints.authorizationEndpoint = c.authorizationEndpoint;
    unsafe.endpoints.tokenEndpoint = c.tokenEndpoint;
    OAuthIdentityProvider provider(unsafe, random_, browse());
    // The caller sees the same general failure text as for a failed exchange.
    expectError(testing::errorOf(provider.signIn(nullptr)), OAuthSignInError::failed,
                OAuthSignInTexts::failed.arg(QStringLiteral("Google")));
  }
  // Checked once after the loop, because the list gathers the addresses of all rows: one opened
  // page in any of them would show here.
  EXPECT_TRUE(opened_.isEmpty());
  EXPECT_EQ(openId_.authorizationCount(), 0);
}

TEST_F(OAuthIdentityProviderTest, ABrowserThatCannotOpenFailsAndClosesTheListener) {
  OAuthIdentityProvider provider(settings(), random_, [this](const QUrl& url) {
    // The address is recorded before the refusal, since listenerPort needs it to find the listener
    // that must be closed. The listener already runs at this point, as its port is part of the
    // address.
    opened_.append(url);
    return false;
  });
  expectError(testing::errorOf(provider.signIn(nullptr)), OAuthSignInError::failed,
              OAuthSignInTexts::failed.arg(QStringLiteral("Google")));
  EXPECT_FALSE(accepts(listenerPort()));
}

TEST(IdentityProviderFactory, MakesOnlyTheConfiguredProviders) {
  // With nothing configured the factory gives a null pointer and not a provider that would fail
  // later, so callers can use null to tell that a kind is unavailable.
  const AppConfiguration unset = AppConfiguration::fromJson("{}");
  EXPECT_EQ(makeIdentityProvider(IdentityProviderKind::google, unset), nullptr);
  EXPECT_EQ(makeIdentityProvider(IdentityProviderKind::apple, unset), nullptr);

  // Google is complete here, while Apple has its client id and authorization endpoint but a token
  // endpoint made of one space.
  const AppConfiguration configuration = AppConfiguration::fromJson(R"({
    "TrustRootsFile": "/tmp/ca.pem",
    "GoogleSignInClientID": "google-client",
    "GoogleSignInAuthorizationEndpoint": "https://accounts.example/authorize",
    "GoogleSignInTokenEndpoint": "https://accounts.example/token",
    "AppleSignInClientID": "apple-client",
    "AppleSignInAuthorizationEndpoint": "https://appleid.example/auth/authorize",
    "AppleSignInTokenEndpoint": " "
  })");
  EXPECT_EQ(makeIdentityProvider(IdentityProviderKind::apple, configuration), nullptr)
      << "a blank endpoint leaves it unset";
  const auto google = makeIdentityProvider(IdentityProviderKind::google, configuration);
  // The factory returns the general provider type, so the cast is needed to reach settings(), and
  // it also proves which class was made.
  const auto* oauth = dynamic_cast<const OAuthIdentityProvider*>(google.get());
  ASSERT_NE(oauth, nullptr);
  EXPECT_EQ(oauth->settings().errorDomain, "GoogleSignIn");
  EXPECT_EQ(oauth->settings().missingTokenMessage, "Missing ID token");
  EXPECT_EQ(oauth->settings().endpoints.clientId, "google-client");
  EXPECT_EQ(oauth->settings().endpoints.scopes, "openid email");
  EXPECT_EQ(oauth->settings().trustRootsFile, "/tmp/ca.pem");

  // The same Apple client with a real token endpoint now yields a provider, so the blank value was
  // what held it back above.
  const auto apple =
      makeIdentityProvider(IdentityProviderKind::apple,
                           AppConfiguration::fromJson(R"({"AppleSignInClientID": "apple-client",
        "AppleSignInAuthorizationEndpoint": "https://appleid.example/auth/authorize",
        "AppleSignInTokenEndpoint": "https://appleid.example/auth/token"})"));
  const auto* appleOauth = dynamic_cast<const OAuthIdentityProvider*>(apple.get());
  ASSERT_NE(appleOauth, nullptr);
  // The domain, the missing token text and the scopes come from the kind and are not in the
  // configuration. Apple's scopes also ask for the name.
  EXPECT_EQ(appleOauth->settings().errorDomain, "AppleSignIn");
  EXPECT_EQ(appleOauth->settings().missingTokenMessage, "Missing Apple identity token");
  EXPECT_EQ(appleOauth->settings().endpoints.scopes, "openid email name");
}

}  // namespace
}  // namespace ostrel
