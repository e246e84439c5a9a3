#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

#include "testing/TestCertificateAuthority.h"

class QSslServer;
class QTcpServer;
class QTcpSocket;

namespace ostrel {
class Clock;
class RandomSource;
}  // namespace ostrel

namespace ostrel::testing {

// A small OpenID provider for tests and for scripts/run, over TLS on 127.0.0.1 with a certificate
// of the throw-away CA.
//
// GET /authorize approves at once: it redirects to the request's redirect_uri (which must be a
// loopback http address) with a fresh single-use code and the request's state; with
// "decision=deny" in the query it redirects with error=access_denied instead. An unknown client
// or redirect address gets an error page and no redirect. POST /token exchanges a code for an
// access token and an ID token (a JWT signed HS256 with a secret made per run; iss, aud, sub,
// email when the account has one, iat, exp) after checking the client, the code, the
// redirect_uri and the PKCE S256 verifier; each failure is a 400 with an OAuth "error".
//
// `listenForBrowsers` adds a plain-http listener on 127.0.0.1 that serves the authorization page
// only, for a system browser that does not trust the test CA (the token exchange stays on TLS).
//
// Lives on the thread that made it, which must run its event loop.
class TestOpenIdProvider : public QObject {
  Q_OBJECT

public:
  struct Account {
    QString subject;
    std::optional<QString> email;
  };
  struct Response {
    int status = 200;
    QByteArray body;
  };

  TestOpenIdProvider(const TestCertificateAuthority::Identity& identity, Clock& clock,
                     RandomSource& random, QStringList clientIds, QObject* parent = nullptr);
  ~TestOpenIdProvider() override;

  quint16 port() const;
  // "https://" + host + ":" + port, without a trailing "/"; also the issuer.
  QString baseUrl(const QString& host = QStringLiteral("localhost")) const;
  QString authorizationEndpoint() const { return baseUrl() + QStringLiteral("/authorize"); }
  QString tokenEndpoint() const { return baseUrl() + QStringLiteral("/token"); }

  // False when no port could be had.
  bool listenForBrowsers();
  // "http://127.0.0.1:<port>/authorize" once listening.
  QString browserAuthorizationEndpoint() const;

  // Whom the next approvals sign in (default: subject "test-user", "player@example.com").
  void setAccount(Account account) { account_ = std::move(account); }
  // Every token request gets this answer instead of an exchange; nothing: exchange again.
  void setTokenReply(std::optional<Response> reply) { tokenReply_ = std::move(reply); }

  QByteArray signingSecret() const { return secret_; }
  int authorizationCount() const { return authorizations_; }
  int tokenRequestCount() const { return tokenRequests_; }
  // The error of the last refused token request ("" when none was refused).
  QString lastTokenError() const { return lastTokenError_; }

private:
  struct Grant {
    QString clientId;
    QString redirectUri;
    QByteArray challenge;
    Account account;
    qint64 issuedAt = 0;  // seconds since the epoch
  };
  struct Request {
    QByteArray method;
    QString target;
    QByteArray body;
  };

  void accept(QTcpServer* server, bool authorizationOnly);
  void read(QTcpSocket* socket, bool authorizationOnly);
  Response handle(const Request& request, bool authorizationOnly);
  Response authorize(const QUrl& target);
  Response token(const QByteArray& form);
  Response tokenError(const QString& error);
  QByteArray idToken(const Grant& grant) const;

  std::unique_ptr<QSslServer> server_;
  std::unique_ptr<QTcpServer> browserServer_;
  Clock& clock_;
  RandomSource& random_;
  QStringList clientIds_;
  QByteArray secret_;
  Account account_{QStringLiteral("test-user"), QStringLiteral("player@example.com")};
  std::optional<Response> tokenReply_;
  QHash<QString, Grant> grants_;
  QHash<QTcpSocket*, QByteArray> buffers_;
  int authorizations_ = 0;
  int tokenRequests_ = 0;
  QString lastTokenError_;
};

}  // namespace ostrel::testing
