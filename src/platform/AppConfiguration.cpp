/*
 * Turns one JSON object into a map and reads the settings from it on demand, with the fallback
 * kept beside the key in the getter. Loading runs from `shared` through `fromFile` to `fromJson`;
 * a failure in either of the last two logs a line and yields an empty map, from which the getters
 * then give their defaults. Getters for a single string go through `text`, so they treat wrong
 * types and blanks alike.
 */
#include "platform/AppConfiguration.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/Console.h"

namespace ostrel {
namespace {

const QString kTypeName = QStringLiteral("AppConfiguration");

}  // namespace

const AppConfiguration& AppConfiguration::shared() {
  // Built on the first call and kept from then on, so a later change to the environment variable
  // has no effect. A variable set to the empty string counts as unset.
  static const AppConfiguration configuration = [] {
    const QString configured = qEnvironmentVariable(environmentVariable);
    return fromFile(configured.isEmpty() ? builtInPath : configured);
  }();
  return configuration;
}

AppConfiguration AppConfiguration::fromJson(const QByteArray& json, const QString& origin) {
  AppConfiguration configuration;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  // A parse failure gives a null document, so this one test covers both malformed text and valid
  // JSON of another kind, such as an array; the error code then picks the reason to print.
  if (!document.isObject()) {
    consoleLine(kTypeName,
                QStringLiteral("Warning: ignoring the configuration ") + origin +
                    QStringLiteral(": ") +
                    (error.error == QJsonParseError::NoError ? QStringLiteral("not a JSON object")
                                                             : error.errorString()));
    return configuration;
  }
  // Keys and types are not checked here; a wrong type shows only when a getter reads the value.
  configuration.values_ = document.object().toVariantMap();
  return configuration;
}

AppConfiguration AppConfiguration::fromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    consoleLine(kTypeName, QStringLiteral("Warning: cannot read the configuration ") + path +
                               QStringLiteral(": ") + file.errorString());
    return AppConfiguration();
  }
  return fromJson(file.readAll(), path);
}

QString AppConfiguration::text(const QString& key, const QString& fallback) const {
  const QVariant found = values_.value(key);
  // Other JSON types are not converted: the number 5 gives the fallback, as do a missing key and a
  // string of spaces.
  if (found.typeId() != QMetaType::QString) return fallback;
  const QString trimmed = found.toString().trimmed();
  return trimmed.isEmpty() ? fallback : trimmed;
}

QString AppConfiguration::appIdentifier() const {
  return text(QStringLiteral("CFBundleIdentifier"), QStringLiteral("app.ostrel.client"));
}

ServerEndpoint AppConfiguration::endpoint(const QString& prefix) const {
  static const QVariantMap defaults{
      {QStringLiteral("GameServer"), QStringLiteral("game.ostrel.app")},
      {QStringLiteral("GamesServer"), QStringLiteral("games.ostrel.app")},
      {QStringLiteral("MarketServer"), QStringLiteral("market.ostrel.app")},
      {QStringLiteral("TradingServer"), QStringLiteral("trading.ostrel.app")},
  };
  ServerEndpoint endpoint;
  // The prefix starts the key names and also looks up the default host, so a new server needs its
  // own entry in `defaults`; without one its unconfigured host would be empty.
  endpoint.host = text(prefix + QStringLiteral("Host"), defaults.value(prefix).toString());
  bool ok = false;
  // Unlike `text`, this converts, so a port written as the string "8443" is accepted. A missing,
  // non-numeric or out-of-range value, such as 0 or 70000, leaves the struct's 443.
  const int port = values_.value(prefix + QStringLiteral("Port")).toInt(&ok);
  if (ok && port > 0 && port < 65536) endpoint.port = port;
  return endpoint;
}

QString AppConfiguration::lanServerHost() const {
  return text(QStringLiteral("LanServerHost"), QStringLiteral("192.168.1.50"));
}

QString AppConfiguration::trustRootsFile() const {
  return text(QStringLiteral("TrustRootsFile"),
              QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
}

QString AppConfiguration::imageCdnBaseUrl() const {
  return text(QStringLiteral("ImageCDNBaseURL"), QStringLiteral("https://cdn.ostrel.app/"));
}

SignInProviderEndpoints AppConfiguration::signInProvider(const QString& prefix,
                                                         const QString& defaultScopes) const {
  SignInProviderEndpoints provider;
  // These three fall back to empty, which keeps `isConfigured` false until all of them are set;
  // only the scopes have a default.
  provider.clientId = text(prefix + QStringLiteral("ClientID"), {});
  provider.authorizationEndpoint = text(prefix + QStringLiteral("AuthorizationEndpoint"), {});
  provider.tokenEndpoint = text(prefix + QStringLiteral("TokenEndpoint"), {});
  provider.scopes = text(prefix + QStringLiteral("Scopes"), defaultScopes);
  return provider;
}

SignInProviderEndpoints AppConfiguration::googleSignIn() const {
  return signInProvider(QStringLiteral("GoogleSignIn"), QStringLiteral("openid email"));
}

SignInProviderEndpoints AppConfiguration::appleSignIn() const {
  return signInProvider(QStringLiteral("AppleSignIn"), QStringLiteral("openid email name"));
}

QStringList AppConfiguration::marketPriceGuideNames() const {
  const QVariant found = values_.value(QStringLiteral("MarketPriceGuideNames"));
  // A list in the configuration replaces the built-in names as a whole: an empty list, or one
  // without usable strings, gives no names rather than the defaults.
  if (found.typeId() != QMetaType::QVariantList) {
    return {QStringLiteral("valuo.gg"), QStringLiteral("valuo gg"), QStringLiteral("valuo")};
  }
  QStringList names;
  for (const QVariant& name : found.toList()) {
    if (name.typeId() == QMetaType::QString && !name.toString().isEmpty()) {
      names.append(name.toString());
    }
  }
  return names;
}

QString AppConfiguration::marketGameModeAbbreviation() const {
  return text(QStringLiteral("MarketGameModeAbbreviation"), QStringLiteral("VUT"));
}

QString AppConfiguration::resourcesDirectory() const {
  // The fallback is computed on each call, even when the key is set, so the application object
  // must exist before this is called.
  return text(QStringLiteral("ResourcesDirectory"),
              QCoreApplication::applicationDirPath() + QStringLiteral("/resources"));
}

std::optional<QString> AppConfiguration::resourcePath(const QString& name,
                                                      const QString& extension) const {
  // Names come from our own code, but keep them inside the folder all the same.
  if (name.contains(QLatin1Char('/')) || extension.contains(QLatin1Char('/')) ||
      name.startsWith(QLatin1Char('.')))
    return std::nullopt;
  const QString path = resourcesDirectory() + QLatin1Char('/') + name +
                       (extension.isEmpty() ? QString() : QStringLiteral(".") + extension);
  if (QFileInfo(path).isFile()) return path;
  return std::nullopt;
}

}  // namespace ostrel
