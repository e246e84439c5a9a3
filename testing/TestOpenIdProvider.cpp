/*
 * Plays the provider side of an authorization-code sign-in with PKCE. The authorization endpoint
 * checks the client and its redirect address, stores a grant under a random code and sends the
 * code back in a redirect. The token endpoint takes that grant out again, compares it with the
 * form it received and answers with a signed ID token. Two listeners share the socket and request
 * handling: TLS offers both endpoints, while the optional plain one for browsers offers
 * authorization alone. Time and randomness come from the objects passed in, so a caller can
 * control expiry and codes.
 */
#include "testing/TestOpenIdProvider.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/HttpReasonPhrase.h"
#include "platform/JsonWebToken.h"
#include "platform/Random.h"

namespace ostrel::testing {
namespace {

const QString kTypeName = QStringLiteral("TestOpenIdProvider");
// Limits both a head that has not ended yet and the declared body length.
constexpr qsizetype kMaximumRequestSize = 64 * 1024;
constexpr qint64 kCodeLifetimeSeconds = 600;
// Used for the `expires_in` answer and for the token's `exp` claim, which must agree.
constexpr qint64 kTokenLifetimeSeconds = 3600;

// The text is inserted as HTML without escaping; callers pass fixed sentences.
QByteArray page(const QByteArray& text) {
  return "<!DOCTYPE html><html><body><p>" + text + "</p></body></html>";
}

// The text of an object starts with "{", which `read` relies on to choose the content type.
QByteArray json(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool isLoopbackRedirect(const QUrl& url) {
  const QString host = url.host();
  return url.isValid() && url.scheme() == QLatin1String("http") && url.fragment().isEmpty() &&
         (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
          host == QLatin1String("::1"));
}

// application/x-www-form-urlencoded, "+" as space.
QHash<QString, QString> formFields(const QByteArray& form) {
  // A repeated name keeps its last value, because `insert` replaces the earlier one.
  QHash<QString, QString> fields;
  for (const QByteArray& pair : form.split('&')) {
    if (pair.isEmpty()) continue;
    const qsizetype equals = pair.indexOf('=');
    const auto decode = [](QByteArray part) {
      // The plus signs are replaced before percent-decoding, so an encoded plus survives:
      // "a+b%2Bc" becomes "a b+c".
      return QUrl::fromPercentEncoding(part.replace('+', ' '));
    };
    fields.insert(decode(pair.left(equals)), equals < 0 ? QString() : decode(pair.mid(equals + 1)));
  }
  return fields;
}

// Encoding the value keeps an "&" or "=" inside it from splitting the query; the name goes in as
// given.
QByteArray formField(const char* name, const QString& value) {
  return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

}  // namespace

// The first 32 bytes drawn from the random source become the token signing secret, so a source
// with a fixed sequence gives its later bytes to codes and access tokens. Tokens from one provider
// object do not verify against the secret of another unless their sources give the same bytes.
TestOpenIdProvider::TestOpenIdProvider(const TestCertificateAuthority::Identity& identity,
                                       Clock& clock, RandomSource& random, QStringList clientIds,
                                       QObject* parent)
    : QObject(parent),
      server_(std::make_unique<QSslServer>()),
      clock_(clock),
      random_(random),
      clientIds_(std::move(clientIds)),
      secret_(random.bytes(32)) {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificate(QSslCertificate(identity.certificatePem, QSsl::Pem));
  configuration.setPrivateKey(QSslKey(identity.privateKeyPem, QSsl::Ec, QSsl::Pem));
  // Clients are not asked for a certificate.
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  server_->setSslConfiguration(configuration);
  connect(server_.get(), &QSslServer::pendingConnectionAvailable, this,
          [this] { accept(server_.get(), false); });
  server_->listen(QHostAddress::LocalHost, 0);
}

TestOpenIdProvider::~TestOpenIdProvider() {
  server_->close();
  if (browserServer_) browserServer_->close();
}

quint16 TestOpenIdProvider::port() const {
  return server_->serverPort();
}

QString TestOpenIdProvider::baseUrl(const QString& host) const {
  return QStringLiteral("https://%1:%2").arg(host).arg(port());
}

// A repeated call opens nothing new and reports whether the existing listener is running. Port 0
// picks a free port, which `browserAuthorizationEndpoint` then puts in its address.
bool TestOpenIdProvider::listenForBrowsers() {
  if (browserServer_) return browserServer_->isListening();
  browserServer_ = std::make_unique<QTcpServer>();
  connect(browserServer_.get(), &QTcpServer::pendingConnectionAvailable, this,
          [this] { accept(browserServer_.get(), true); });
  return browserServer_->listen(QHostAddress::LocalHost, 0);
}

QString TestOpenIdProvider::browserAuthorizationEndpoint() const {
  if (!browserServer_) return {};
  return QStringLiteral("http://127.0.0.1:%1/authorize").arg(browserServer_->serverPort());
}

// Serves both listeners, as a `QSslServer` is a `QTcpServer` too. The flag is bound to the
// connection here, so a socket from the plain listener stays limited to authorization for its
// whole life.
void TestOpenIdProvider::accept(QTcpServer* server, bool authorizationOnly) {
  while (server->hasPendingConnections()) {
    QTcpSocket* socket = server->nextPendingConnection();
    if (!socket) continue;
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this,
            [this, socket, authorizationOnly] { read(socket, authorizationOnly); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      // Buffers are keyed by address, which a later socket may reuse, so the entry must not
      // outlive the connection.
      buffers_.remove(socket);
      socket->deleteLater();
    });
    // Picks up bytes that arrived before `readyRead` was connected.
    read(socket, authorizationOnly);
  }
}

// Takes complete requests off the front of the buffer until one is unfinished, then returns; the
// rest waits for the next `readyRead`. Several requests sent together are thus answered in order.
void TestOpenIdProvider::read(QTcpSocket* socket, bool authorizationOnly) {
  QByteArray& buffer = buffers_[socket];
  buffer += socket->readAll();
  while (true) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
      // `abort` can emit `disconnected` at once, and that handler removes the entry `buffer`
      // refers to, so the method must return without touching the buffer again.
      if (buffer.size() > kMaximumRequestSize) socket->abort();
      return;
    }
    // Splitting at "\n" leaves a "\r" at the line ends, which the `trimmed` calls below remove.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    qsizetype length = 0;
    for (const QByteArray& line : lines.mid(1)) {
      const qsizetype colon = line.indexOf(':');
      if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
        // Text that is not a number converts to 0, so the request counts as having no body.
        length = line.mid(colon + 1).trimmed().toLongLong();
      }
    }
    if (length < 0 || length > kMaximumRequestSize) {
      socket->abort();
      return;
    }
    // With the blank line at offset 100 and a length of 20, the request is complete at 100 + 4 +
    // 20 = 124 bytes.
    if (buffer.size() < end + 4 + length) return;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.target = QString::fromLatin1(requestLine.value(1));
    request.body = buffer.mid(end + 4, length);
    buffer.remove(0, end + 4 + length);

    const Response response = handle(request, authorizationOnly);
    QByteArray message = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                         httpReasonPhrase(response.status) + "\r\nCache-Control: no-store\r\n";
    // For a redirect the response's body holds the target address, which is sent as a header
    // instead of as content.
    if (response.status == 302) {
      message += "Location: " + response.body + "\r\nContent-Length: 0\r\n\r\n";
    } else {
      const bool isJson = response.body.startsWith('{');
      message += QByteArray("Content-Type: ") +
                 (isJson ? "application/json" : "text/html; charset=utf-8") +
                 "\r\nContent-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n" +
                 response.body;
    }
    socket->write(message);
  }
}

// On a plain connection the token path falls through to 404, as if it did not exist.
TestOpenIdProvider::Response TestOpenIdProvider::handle(const Request& request,
                                                        bool authorizationOnly) {
  const QUrl target(request.target);
  if (target.path() == QLatin1String("/authorize")) {
    if (request.method != "GET") return {405, page("Method not allowed.")};
    return authorize(target);
  }
  if (target.path() == QLatin1String("/token") && !authorizationOnly) {
    if (request.method != "POST") return {405, page("Method not allowed.")};
    return token(request.body);
  }
  return {404, page("Not found.")};
}

// The client and redirect checks come first and fail with a page, because the redirect address is
// not yet accepted. Later errors travel to the client in the redirect's query.
TestOpenIdProvider::Response TestOpenIdProvider::authorize(const QUrl& target) {
  const QUrlQuery query(target);
  const auto value = [&query](const char* key) {
    return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
  };
  const QString clientId = value("client_id");
  const QUrl redirect(value("redirect_uri"), QUrl::StrictMode);
  // Never redirect to an address the client did not prove to be its own.
  if (!clientIds_.contains(clientId)) return {400, page("Unknown client.")};
  if (!isLoopbackRedirect(redirect)) return {400, page("The redirect address is not allowed.")};

  QByteArray answer;
  const QByteArray challenge = value("code_challenge").toLatin1();
  // Tested before the other parameters, so a denial is reported even when the rest of the request
  // is invalid.
  if (value("decision") == QLatin1String("deny")) {
    answer = formField("error", QStringLiteral("access_denied"));
  } else if (value("response_type") != QLatin1String("code")) {
    answer = formField("error", QStringLiteral("unsupported_response_type"));
  } else if (challenge.isEmpty() || value("code_challenge_method") != QLatin1String("S256")) {
    answer = formField("error", QStringLiteral("invalid_request"));
  } else {
    // 24 random bytes give 32 base64url characters without padding.
    const QString code = QString::fromLatin1(random_.bytes(24).toBase64(kBase64UrlNoPadding));
    // The redirect address is kept in its encoded form, and `token` compares it as plain text, so
    // the client must repeat it in that same spelling.
    grants_.insert(code, Grant{clientId, redirect.toString(QUrl::FullyEncoded), challenge, account_,
                               clock_.now().toSecsSinceEpoch()});
    answer = formField("code", code);
    ++authorizations_;
  }
  // The state goes back unchanged with errors as well as codes, so the client can match the answer
  // to its request.
  if (query.hasQueryItem(QStringLiteral("state"))) {
    answer += '&' + formField("state", value("state"));
  }
  QByteArray location = redirect.toString(QUrl::FullyEncoded).toLatin1();
  // A redirect path "/cb" becomes "/cb?code=...", and "/cb?a=1" becomes "/cb?a=1&code=...".
  location += (redirect.hasQuery() ? '&' : '?') + answer;
  return {302, location};
}

// Refusals of the token checks pass through here, so the remembered error and the console line
// agree with the answer.
TestOpenIdProvider::Response TestOpenIdProvider::tokenError(const QString& error) {
  lastTokenError_ = error;
  consoleLine(kTypeName, QStringLiteral("Refused a token request: ") + error);
  return {400, json({{QStringLiteral("error"), error}})};
}

TestOpenIdProvider::Response TestOpenIdProvider::token(const QByteArray& form) {
  ++tokenRequests_;
  // A preset reply skips the checks: the request is counted, but no grant is used up and the last
  // error stays as it was.
  if (tokenReply_) return *tokenReply_;
  const QHash<QString, QString> fields = formFields(form);
  if (fields.value(QStringLiteral("grant_type")) != QLatin1String("authorization_code")) {
    return tokenError(QStringLiteral("unsupported_grant_type"));
  }
  // A code is good for one exchange, whatever its outcome.
  const std::optional<Grant> grant = grants_.contains(fields.value(QStringLiteral("code")))
                                         ? std::optional(grants_.take(fields.value("code")))
                                         : std::nullopt;
  // An age of exactly 600 seconds still passes and 601 does not. Unknown, used and expired codes
  // get the same error.
  if (!grant || clock_.now().toSecsSinceEpoch() - grant->issuedAt > kCodeLifetimeSeconds) {
    return tokenError(QStringLiteral("invalid_grant"));
  }
  if (fields.value(QStringLiteral("client_id")) != grant->clientId) {
    return tokenError(QStringLiteral("invalid_client"));
  }
  if (fields.value(QStringLiteral("redirect_uri")) != grant->redirectUri) {
    return tokenError(QStringLiteral("invalid_grant"));
  }
  const QByteArray verifier = fields.value(QStringLiteral("code_verifier")).toLatin1();
  // PKCE's S256 method: the verifier's SHA-256 digest, 32 bytes, becomes 43 base64url characters
  // and must equal the challenge stored by `authorize`.
  const QByteArray expected =
      QCryptographicHash::hash(verifier, QCryptographicHash::Sha256).toBase64(kBase64UrlNoPadding);
  // An empty verifier needs its own test, because empty input has a digest too and a challenge
  // could match it.
  if (verifier.isEmpty() || expected != grant->challenge) {
    return tokenError(QStringLiteral("invalid_grant"));
  }
  lastTokenError_.clear();
  consoleLine(kTypeName, QStringLiteral("Issued an ID token for ") +
                             grant->account.email.value_or(grant->account.subject));
  return {200, json({
                   {QStringLiteral("access_token"),
                    QString::fromLatin1(random_.bytes(24).toBase64(kBase64UrlNoPadding))},
                   {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                   {QStringLiteral("expires_in"), kTokenLifetimeSeconds},
                   {QStringLiteral("id_token"), QString::fromLatin1(idToken(*grant))},
               })};
}

// Joins header, claims and signature with dots, as a compact JWT. The signature covers the encoded
// text of the first two parts, so a change to their JSON or encoding after signing would break
// verification.
QByteArray TestOpenIdProvider::idToken(const Grant& grant) const {
  const qint64 now = clock_.now().toSecsSinceEpoch();
  QJsonObject claims{
      {QStringLiteral("iss"), baseUrl()},
      {QStringLiteral("aud"), grant.clientId},
      {QStringLiteral("sub"), grant.account.subject},
      {QStringLiteral("iat"), now},
      {QStringLiteral("exp"), now + kTokenLifetimeSeconds},
  };
  // The claim is left out, not sent empty, when the account has no email.
  if (grant.account.email) claims.insert(QStringLiteral("email"), *grant.account.email);
  const QByteArray signingInput = json({{QStringLiteral("alg"), QStringLiteral("HS256")},
                                        {QStringLiteral("typ"), QStringLiteral("JWT")}})
                                      .toBase64(kBase64UrlNoPadding) +
                                  '.' + json(claims).toBase64(kBase64UrlNoPadding);
  // HS256 is symmetric: whoever verifies the token needs this same secret.
  const QByteArray signature =
      QMessageAuthenticationCode::hash(signingInput, secret_, QCryptographicHash::Sha256);
  return signingInput + '.' + signature.toBase64(kBase64UrlNoPadding);
}

}  // namespace ostrel::testing
