/*
 * Fills, checks and saves the override drafts as one flat array, whose index is both the
 * service-and-field position and the place in the list of settings keys. The fill methods change
 * only memory; the settings are written by `trimAndStore` alone.
 */
#include "app/ServerSettingsDrafts.h"

#include "platform/AppConfiguration.h"
#include "platform/Settings.h"

namespace ostrel {

namespace {

QString key(std::size_t index) {
  return QString(ServerSettingsKeys::launchResetKeys[index]);
}

}  // namespace

bool ServerSettingsDrafts::allEmpty() const {
  for (const QString& value : values) {
    if (!value.isEmpty()) return false;
  }
  return true;
}

void ServerSettingsDrafts::fillProduction(const AppConfiguration& configuration) {
  const QString hosts[] = {configuration.gameServer().host, configuration.tradingServer().host,
                           configuration.marketServer().host};
  // The enumerators index `hosts`, so that array must keep the order of `Service`.
  for (Service service : {Game, Trading, Market}) {
    const QString& name = hosts[service];
    const QString host =
        name + QLatin1Char(':') + QString::number(ServerSettingsKeys::productionPort);
    at(service, HostSimulator) = host;
    at(service, HostDevice) = host;
    at(service, AuthoritySimulator) = name;
    at(service, AuthorityDevice) = name;
  }
}

void ServerSettingsDrafts::fillLan(const QString& lanHost, const QString& defaultHost) {
  const QString trimmed = lanHost.trimmed();
  const QString host = trimmed.isEmpty() ? defaultHost : trimmed;
  const int ports[] = {ServerSettingsKeys::lanGamePort, ServerSettingsKeys::lanTradingPort,
                       ServerSettingsKeys::lanMarketPort};
  for (Service service : {Game, Trading, Market}) {
    // For Trading with host "devbox", `values[5]` becomes "devbox:50061" and `values[7]` becomes
    // "devbox"; the simulator drafts keep what they had.
    at(service, HostDevice) = host + QLatin1Char(':') + QString::number(ports[service]);
    at(service, AuthorityDevice) = host;
  }
}

void ServerSettingsDrafts::fillEmptyFromStored(const Settings& settings) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A draft of spaces alone is not empty here, so it keeps its place.
    if (values[i].isEmpty()) values[i] = settings.stringValue(key(i)).value_or(QString());
  }
}

void ServerSettingsDrafts::trimAndStore(Settings& settings) {
  for (QString& value : values) value = value.trimmed();
  // A cleared draft is written as an empty string; its key is not removed.
  for (std::size_t i = 0; i < values.size(); ++i) settings.setValue(key(i), values[i]);
}

}  // namespace ostrel
