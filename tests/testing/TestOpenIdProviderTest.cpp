/*
 * Plays the client's side of the OpenID authorization-code flow with PKCE against the test
 * provider. A test browser opens the authorization page, the code is read from the redirect it is
 * sent on, and a form post to the token endpoint trades that code for an ID token. The provider
 * and the tests share one virtual clock, so token times can be compared exactly and a code can
 * expire without waiting. An exchange uses up its code, so each new attempt starts with another
 * visit to the authorization page.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "platform/Clock.h"
#include "platform/HttpsSession.h"
#include "platform/Random.h"
#include "support/AwaitTask.h"
#include "testing/TestBrowser.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/TestOpenIdProvider.h"

namespace ostrel {
namespace {

using testing::TestBrowser;
using testing::TestCertificateAuthority;
using testing::TestOpenIdProvider;
using testing::valueOf;

// PKCE challenges and the parts of a JWT both use base64url without padding; a trailing '=' would
// break the comparisons below.
constexpr QByteArray::Base64Options kBase64Url =
    QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Only the URL of this redirect is read, never what the address answers.
const QString kRedirect = QStringLiteral("http://127.0.0.1:9/oauth2/callback");
// 45 characters long; PKCE asks for 43 to 128.
const QByteArray kVerifier = "verifier-0123456789-0123456789-0123456789-abc";

// The S256 challenge: 32 bytes of hash become 43 characters.
QByteArray challengeOf(const QByteArray& verifier) {
  return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256).toBase64(kBase64Url);
}

// Serves both as a query string and as a post body. Only values are escaped, so names must be
// plain ASCII: ':' and '/' in a redirect become %3A and %2F. An empty value still sends its field,
// as "code_verifier=".
QByteArray form(const QList<std::pair<const char*, QString>>& fields) {
  QByteArray body;
  for (const auto& [name, value] : fields) {
    if (!body.isEmpty()) body += '&';
    body += QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
  }
  return body;
}

// The order of the members matters: the certificate file needs the directory and the authority,
// and the provider needs the authority and the clock, so each is declared after what it uses.
class TestOpenIdProviderTest : public ::testing::Test {
protected:
  TestCertificateAuthority ca_;
  QTemporaryDir dir_;
  QString caPath_ = dir_.path() + QStringLiteral("/ca.pem");
  // Written in an initializer so that the file exists before browser_ is given its path.
  bool caWritten_ = ca_.writeCertificate(caPath_);
  VirtualClock clock_;
  TestOpenIdProvider provider_{ca_.issue({QStringLiteral("localhost")}),
                               clock_,
                               systemRandom(),
                               {QStringLiteral("client-a"), QStringLiteral("client-b")}};
  TestBrowser browser_{caPath_};

  // A fatal failure here keeps the test body from running without the certificate file.
  void SetUp() override { ASSERT_TRUE(caWritten_); }

  // The authorization step as the browser sees it: the redirect it is sent on, or nothing.
  QUrl authorize(const QString& query, const QString& endpoint = {}) {
    QUrl url(endpoint.isEmpty() ? provider_.authorizationEndpoint() : endpoint);
    url.setQuery(query);
    const QList<TestBrowser::Page> pages = valueOf(browser_.visit(url));
    // The first page is the provider's own answer and the second is where its 302 led. A refusal
    // has no second page and gives an empty URL.
    if (pages.size() < 2 || pages.first().status != 302) return {};
    return pages[1].url;
  }

  // Empty when the provider refused, because an empty URL has no "code" item.
  QString codeFor(const QString& clientId = QStringLiteral("client-a")) {
    const QUrl redirect = authorize(QString::fromLatin1(form({
        {"response_type", "code"},
        {"client_id", clientId},
        {"redirect_uri", kRedirect},
        {"state", "s-1"},
        {"code_challenge", QString::fromLatin1(challengeOf(kVerifier))},
        {"code_challenge_method", "S256"},
    })));
    return QUrlQuery(redirect).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
  }

  HttpResponse exchange(const QByteArray& body) {
    HttpsSession session(HttpsSession::Options{caPath_});
    return valueOf(
        session.post(QUrl(provider_.tokenEndpoint()), body, "application/x-www-form-urlencoded"));
  }
};

TEST_F(TestOpenIdProviderTest, ApprovesAtOnceAndExchangesTheCodeForAnIdToken) {
  const QString code = codeFor();
  ASSERT_FALSE(code.isEmpty());
  const HttpResponse reply = exchange(form({{"grant_type", "authorization_code"},
                                            {"code", code},
                                            {"redirect_uri", kRedirect},
                                            {"client_id", "client-a"},
                                            {"code_verifier", QString::fromLatin1(kVerifier)}}));
  ASSERT_EQ(reply.statusCode, 200) << reply.body.toStdString();
  const QString idToken = QJsonDocument::fromJson(reply.body).object().value("id_token").toString();
  const QStringList parts = idToken.split('.');
  // Header, claims and signature; fatal because the parts are indexed below.
  ASSERT_EQ(parts.size(), 3);
  // HS256 with the run's secret.
  const QByteArray signature =
      QMessageAuthenticationCode::hash((parts[0] + '.' + parts[1]).toLatin1(),
                                       provider_.signingSecret(), QCryptographicHash::Sha256);
  // The signature covers the first two parts as encoded, dot included, not their decoded JSON.
  EXPECT_EQ(parts[2].toLatin1(), signature.toBase64(kBase64Url));
  const QJsonObject claims =
      QJsonDocument::fromJson(QByteArray::fromBase64(parts[1].toLatin1(), kBase64Url)).object();
  EXPECT_EQ(claims.value("aud").toString(), "client-a");
  EXPECT_EQ(claims.value("sub").toString(), "test-user");
  EXPECT_EQ(claims.value("email").toString(), "player@example.com");
  // Exact, since nothing advances the clock between issue and check; the token lasts 3600 seconds,
  // one hour.
  EXPECT_EQ(claims.value("iat").toInteger(), clock_.now().toSecsSinceEpoch());
  EXPECT_EQ(claims.value("exp").toInteger(), clock_.now().toSecsSinceEpoch() + 3600);
}

TEST_F(TestOpenIdProviderTest, TheTokenEndpointChecksEveryPartOfTheExchange) {
  struct Case {
    const char* what;
    QList<std::pair<const char*, QString>> changes;
    QString error;
  };
  // Each row spoils one field of a valid exchange. client-b is a registered client, so its row
  // shows that a code is bound to the client it was issued to.
  const Case cases[] = {
      {"wrong verifier",
       {{"code_verifier", "another-verifier-0123456789-0123456789-01"}},
       "invalid_grant"},
      {"no verifier", {{"code_verifier", ""}}, "invalid_grant"},
      {"other client", {{"client_id", "client-b"}}, "invalid_client"},
      {"other redirect",
       {{"redirect_uri", "http://127.0.0.1:10/oauth2/callback"}},
       "invalid_grant"},
      {"unknown code", {{"code", "made-up"}}, "invalid_grant"},
      {"other grant", {{"grant_type", "password"}}, "unsupported_grant_type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fetched anew for each row, so that a refusal comes from the changed field and not from a
    // code already spent.
    const QString code = codeFor();
    QList<std::pair<const char*, QString>> fields{
        {"grant_type", "authorization_code"},
        {"code", code},
        {"redirect_uri", kRedirect},
        {"client_id", "client-a"},
        {"code_verifier", QString::fromLatin1(kVerifier)}};
    for (const auto& [name, value] : c.changes) {
      for (auto& field : fields) {
        // Compares the text; == would compare the pointers.
        if (qstrcmp(field.first, name) == 0) field.second = value;
      }
    }
    const HttpResponse refused = exchange(form(fields));
    EXPECT_EQ(refused.statusCode, 400);
    EXPECT_EQ(QJsonDocument::fromJson(refused.body).object().value("error").toString(), c.error);
  }

  // A code is spent by its first exchange, even a refused one, and expires unused.
  QString code = codeFor();
  // Captures by reference, so the same lambda sends the second code once it is assigned below.
  const auto right = [&code] {
    return form({{"grant_type", "authorization_code"},
                 {"code", code},
                 {"redirect_uri", kRedirect},
                 {"client_id", "client-a"},
                 {"code_verifier", QString::fromLatin1(kVerifier)}});
  };
  EXPECT_EQ(exchange(right()).statusCode, 200);
  EXPECT_EQ(exchange(right()).statusCode, 400);
  code = codeFor();
  // This code was never exchanged, so only its age can explain the refusal.
  clock_.advance(std::chrono::minutes(11));
  EXPECT_EQ(exchange(right()).statusCode, 400);
}

TEST_F(TestOpenIdProviderTest, TheAuthorizationPageRedirectsOnlyToLoopbackAddressesOfKnownClients) {
  // The challenge can be a dummy because these codes are never exchanged. `extra` is appended
  // unescaped and must bring its own '&'.
  const auto query = [](const QString& clientId, const QString& redirect,
                        const QString& extra = {}) {
    return QString::fromLatin1(form({{"response_type", "code"},
                                     {"client_id", clientId},
                                     {"redirect_uri", redirect},
                                     {"state", "s-2"},
                                     {"code_challenge", "abc"},
                                     {"code_challenge_method", "S256"}})) +
           extra;
  };
  // An empty URL means that the browser was not sent on at all, not even with an error.
  EXPECT_EQ(authorize(query("someone", kRedirect)), QUrl()) << "unknown client";
  EXPECT_EQ(authorize(query("client-a", "https://evil.example/callback")), QUrl());
  EXPECT_EQ(authorize(query("client-a", "http://192.168.1.5:9/callback")), QUrl());

  // Client and address are acceptable here, so the denial does travel by redirect, with the
  // caller's state and no code.
  const QUrl denied = authorize(query("client-a", kRedirect, "&decision=deny"));
  EXPECT_EQ(QUrlQuery(denied).queryItemValue("error"), "access_denied");
  EXPECT_EQ(QUrlQuery(denied).queryItemValue("state"), "s-2");
  EXPECT_FALSE(QUrlQuery(denied).hasQueryItem("code"));

  // The plain-http page for browsers answers the same way; the token exchange is not there.
  ASSERT_TRUE(provider_.listenForBrowsers());
  const QUrl approved =
      authorize(query("client-b", kRedirect), provider_.browserAuthorizationEndpoint());
  EXPECT_FALSE(QUrlQuery(approved).queryItemValue("code").isEmpty());
  // Keeps the plain listener's host and port and swaps only the path.
  QUrl plainToken(provider_.browserAuthorizationEndpoint());
  plainToken.setPath("/token");
  const QList<TestBrowser::Page> pages = valueOf(browser_.visit(plainToken));
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0].status, 404);
}

}  // namespace
}  // namespace ostrel
