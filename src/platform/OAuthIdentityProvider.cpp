/*
 * Runs one browser sign-in as a coroutine: it checks both endpoints, opens a local port, sends the
 * browser to the authorization page, waits for the redirect, and trades the returned code for an
 * identity token. A fresh verifier and state tie these steps together: the state must come back in
 * the redirect, and the verifier, sent first only as a hash, is shown in the token request. Each
 * way out is a credential, a failure with a cause, or a cancellation, the last for a stop request
 * or a denial by the user.
 */
#include "platform/OAuthIdentityProvider.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QUrlQuery>

#include "platform/Crypto.h"
#include "platform/HttpsSession.h"
#include "platform/JsonWebToken.h"
#include "platform/LoopbackRedirectListener.h"

namespace ostrel {
namespace {

// RFC 7636 asks for 43 to 128 characters: 32 random bytes make 43.
constexpr std::size_t kVerifierBytes = 32;
// 16 bytes become 22 base64url characters without padding, none of which needs escaping in a URL.
constexpr std::size_t kStateBytes = 16;

bool isLoopbackHost(const QString& host) {
  return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
         host == QLatin1String("localhost");
}

// The user types a password on that page: https, except for a page served on this machine.
bool isAcceptableAuthorizationEndpoint(const QUrl& url) {
  // A text that does not parse, such as an empty setting, ends here, before its scheme is looked
  // at.
  if (!url.isValid() || url.host().isEmpty()) return false;
  if (url.scheme() == QLatin1String("https")) return true;
  return url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

bool isHttpsUrl(const QUrl& url) {
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// Builds one `name=value` pair, for the URL query and the form body alike. The value must be UTF-8
// and is escaped, so "a b&c" becomes "a%20b%26c"; the name is written as it stands and must need
// no escaping.
QByteArray formField(const char* name, const QByteArray& value) {
  return QByteArray(name) + '=' + QUrl::toPercentEncoding(QString::fromUtf8(value));
}

// What a provider's error parameter may show in a cause: its short code, nothing longer.
QString errorCodeText(const QString& error) {
  // An empty code fails the pattern too, so a reply without one reads "unknown".
  static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
  return code.match(error).hasMatch() ? error : QStringLiteral("unknown");
}

// Appends the request's fields to any query the endpoint already has: "a=1" becomes
// "a=1&response_type=code&...", and without a query no leading "&" is written.
QUrl authorizationUrl(const QUrl& endpoint, const SignInProviderEndpoints& provider,
                      const QString& redirectUri, const QByteArray& state,
                      const QByteArray& challenge) {
  // Encoded here in full, so that no "+" or "&" of a value is read as anything else.
  QByteArray query = endpoint.query(QUrl::FullyEncoded).toLatin1();
  const QList<QByteArray> fields{
      formField("response_type", "code"),
      formField("client_id", provider.clientId.toUtf8()),
      formField("redirect_uri", redirectUri.toUtf8()),
      formField("scope", provider.scopes.toUtf8()),
      formField("state", state),
      formField("code_challenge", challenge),
      formField("code_challenge_method", "S256"),
  };
  for (const QByteArray& field : fields) {
    if (!query.isEmpty()) query += '&';
    query += field;
  }
  QUrl url = endpoint;
  url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
  return url;
}

// A missing key gives an empty string, so callers treat an absent parameter and an empty one
// alike.
QString queryValue(const QUrlQuery& query, const QString& key) {
  return query.queryItemValue(key, QUrl::FullyDecoded);
}

bool openInSystemBrowser(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

}  // namespace

// Hashes the encoded verifier text, not the random bytes behind it, because that text is what the
// token endpoint receives and hashes for its comparison. The 32-byte digest gives 43 characters.
QByteArray pkceChallenge(const QByteArray& verifier) {
  return Crypto::sha256(verifier).toBase64(kBase64UrlNoPadding);
}

// `random` is kept by reference and must outlive the provider.
OAuthIdentityProvider::OAuthIdentityProvider(OAuthProviderSettings settings, RandomSource& random,
                                             OpenUrl openUrl)
    : settings_(std::move(settings)),
      random_(random),
      openUrl_(openUrl ? std::move(openUrl) : OpenUrl(openInSystemBrowser)) {}

AppError OAuthIdentityProvider::failure(const QString& cause) const {
  return AppError(settings_.errorDomain, OAuthSignInError::failed,
                  OAuthSignInTexts::failed.arg(settings_.name), cause);
}

AppError OAuthIdentityProvider::cancellation() const {
  return AppError(settings_.errorDomain, IdentityProviderError::cancelled,
                  OAuthSignInTexts::cancelled);
}

// The coroutine reads `settings_` again after it has been suspended, so the provider must stay
// alive until the task ends.
QCoro::Task<IdentityCredential> OAuthIdentityProvider::signIn(QWindow* /*presentingWindow*/,
                                                              std::stop_token stop) {
  // The browser is the system's own window; nothing is presented on ours.
  const SignInProviderEndpoints& provider = settings_.endpoints;
  if (!provider.isConfigured()) throw failure(QStringLiteral("The provider is not configured."));
  const QUrl authorizationEndpoint(provider.authorizationEndpoint, QUrl::StrictMode);
  const QUrl tokenEndpoint(provider.tokenEndpoint, QUrl::StrictMode);
  if (!isAcceptableAuthorizationEndpoint(authorizationEndpoint)) {
    throw failure(QStringLiteral("The authorization endpoint is not an https address."));
  }
  // The code and the verifier go there: never in the clear.
  if (!isHttpsUrl(tokenEndpoint)) {
    throw failure(QStringLiteral("The token endpoint is not an https address."));
  }
  // Checked before a port is opened or a page shown, so a sign-in already stopped leaves no trace
  // on the screen.
  if (stop.stop_requested()) throw cancellation();

  const QByteArray verifier = random_.bytes(kVerifierBytes).toBase64(kBase64UrlNoPadding);
  const QByteArray state = random_.bytes(kStateBytes).toBase64(kBase64UrlNoPadding);
  // The port has to be open first: the redirect address comes from the listener and is part of the
  // authorization URL, and the browser's answer needs someone listening.
  LoopbackRedirectListener listener(callbackPath);
  if (!listener.listen()) {
    throw failure(QStringLiteral("No local port could be opened for the provider's answer."));
  }
  const QString redirectUri = listener.redirectUri();
  const QUrl authorization = authorizationUrl(authorizationEndpoint, provider, redirectUri, state,
                                              pkceChallenge(verifier));
  if (!openUrl_(authorization)) {
    throw failure(QStringLiteral("The browser could not be opened."));
  }

  // No redirect means the wait ended without an answer, which counts as a cancellation. The port
  // is closed before the answer is examined, so one attempt takes one answer.
  const std::optional<QUrlQuery> redirect = co_await listener.waitForRedirect(stop);
  listener.close();
  if (!redirect) throw cancellation();
  // An answer without this attempt's state may have been sent by anyone: it is not used.
  if (queryValue(*redirect, QStringLiteral("state")) != QString::fromLatin1(state)) {
    throw failure(QStringLiteral("The answer did not belong to this sign-in."));
  }
  // Read only after the state matched, so an unrelated answer cannot pass for the user's denial.
  // "access_denied" ends as a cancellation; any other error is a failure that names its code.
  const QString error = queryValue(*redirect, QStringLiteral("error"));
  if (error == QLatin1String("access_denied")) throw cancellation();
  if (!error.isEmpty()) {
    throw failure(
        QStringLiteral("The provider refused the sign-in (%1).").arg(errorCodeText(error)));
  }
  const QString code = queryValue(*redirect, QStringLiteral("code"));
  if (code.isEmpty()) throw failure(QStringLiteral("The answer carried no authorization code."));

  // `redirect_uri` repeats the exact value of the authorization request, port included, since the
  // provider compares the two. The verifier proves that the sender of the code also began the
  // sign-in.
  const QByteArray body = formField("grant_type", "authorization_code") + '&' +
                          formField("code", code.toUtf8()) + '&' +
                          formField("redirect_uri", redirectUri.toUtf8()) + '&' +
                          formField("client_id", provider.clientId.toUtf8()) + '&' +
                          formField("code_verifier", verifier);
  HttpsSession session(HttpsSession::Options{settings_.trustRootsFile});
  const QByteArray contentType = "application/x-www-form-urlencoded";
  HttpResponse reply;
  // An error thrown once a stop was requested is swallowed here and becomes the cancellation
  // below; other errors go on to the caller. `reply` then still holds its defaults, so the stop
  // check must come before the status check.
  try {
    reply = co_await session.post(tokenEndpoint, body, contentType, stop);
  } catch (const AppError&) {
    if (!stop.stop_requested()) throw;
  }
  if (stop.stop_requested()) throw cancellation();
  if (reply.statusCode != 200) {
    // A body that is not a JSON object yields an empty code. Status 400 with
    // {"error":"invalid_grant"} gives "The token endpoint answered 400 (invalid_grant)."
    const QString replyError =
        QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("error")).toString();
    throw failure(QStringLiteral("The token endpoint answered %1 (%2).")
                      .arg(reply.statusCode)
                      .arg(errorCodeText(replyError)));
  }
  co_return credentialFrom(reply.body);
}

// Takes the credential from the token reply. A reply that is not a JSON object is a general
// failure, while an object whose `id_token` gives no claims throws the provider's own
// missing-token error.
IdentityCredential OAuthIdentityProvider::credentialFrom(const QByteArray& tokenReply) const {
  const QJsonDocument document = QJsonDocument::fromJson(tokenReply);
  if (!document.isObject()) throw failure(QStringLiteral("The token reply was not readable."));
  const AppError missingToken(settings_.errorDomain, OAuthSignInError::missingIdentityToken,
                              settings_.missingTokenMessage);
  const QString idToken = document.object().value(QStringLiteral("id_token")).toString();
  const std::optional<QJsonObject> claims = unverifiedTokenClaims(idToken.toUtf8());
  if (!claims) throw missingToken;

  IdentityCredential credential;
  credential.identityToken = idToken;
  credential.userId = claims->value(QStringLiteral("sub")).toString();
  // The e-mail is optional: a claim that is missing, not a string or only spaces leaves the field
  // untouched.
  const QString email = claims->value(QStringLiteral("email")).toString().trimmed();
  if (!email.isEmpty()) credential.email = email;
  return credential;
}

}  // namespace ostrel
