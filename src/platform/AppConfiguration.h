#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace ostrel {

// One server the app reaches.
struct ServerEndpoint {
  QString host;
  int port = 443;
};

// Where a third-party sign-in (an OAuth 2.0 / OpenID provider) is reached. Empty fields: the
// provider is not configured.
struct SignInProviderEndpoints {
  QString clientId;
  QString authorizationEndpoint;
  QString tokenEndpoint;
  QString scopes;  // space-separated

  bool isConfigured() const {
    return !clientId.isEmpty() && !authorizationEndpoint.isEmpty() && !tokenEndpoint.isEmpty();
  }
};

// The app's configuration: deployment values that ship with the app (server hosts and ports,
// trust roots, the image CDN, the ads ids, the app identifier). It is one JSON object of keys and
// values, read once: the file named by the environment variable OSTREL_APP_CONFIG when set, else
// the one built into the app. A file that cannot be read or parsed leaves the built-in defaults
// and writes one console line.
class AppConfiguration {
public:
  static inline const char* const environmentVariable = "OSTREL_APP_CONFIG";
  static inline const QString builtInPath = QStringLiteral(":/ostrel/app-config.json");

  static const AppConfiguration& shared();

  // From JSON text; values that are absent keep their defaults.
  static AppConfiguration fromJson(const QByteArray& json, const QString& origin = {});
  static AppConfiguration fromFile(const QString& path);

  // A raw value as written, for readers with rules of their own (the ads ids).
  QVariant value(const QString& key) const { return values_.value(key); }

  QString appIdentifier() const;  // reverse-DNS
  ServerEndpoint gameServer() const { return endpoint(QStringLiteral("GameServer")); }
  ServerEndpoint gamesServer() const { return endpoint(QStringLiteral("GamesServer")); }
  ServerEndpoint marketServer() const { return endpoint(QStringLiteral("MarketServer")); }
  ServerEndpoint tradingServer() const { return endpoint(QStringLiteral("TradingServer")); }
  // The private network address that the developer LAN server mode uses when none is set.
  QString lanServerHost() const;

  // The PEM bundle of trust roots that stands for the platform's own roots.
  QString trustRootsFile() const;
  QString imageCdnBaseUrl() const;

  // The two sign-in providers ("GoogleSignIn..." and "AppleSignIn..." keys).
  SignInProviderEndpoints googleSignIn() const;
  SignInProviderEndpoints appleSignIn() const;

  // The outside names that marketplace error texts must not show: the written forms of the price
  // guide's name (each becomes "market") and the game mode's abbreviation (before " price").
  QStringList marketPriceGuideNames() const;
  QString marketGameModeAbbreviation() const;

  // A file among the app's resources ("server" + "cert.pem" is server.cert.pem), if present.
  std::optional<QString> resourcePath(const QString& name, const QString& extension) const;
  QString resourcesDirectory() const;

private:
  ServerEndpoint endpoint(const QString& prefix) const;
  SignInProviderEndpoints signInProvider(const QString& prefix, const QString& defaultScopes) const;
  QString text(const QString& key, const QString& fallback) const;

  QVariantMap values_;
};

}  // namespace ostrel
