#pragma once

#include <QString>
#include <array>

#include "app/ServerSettingsKeys.h"

namespace ostrel {

class AppConfiguration;
class Settings;

// The root view's working copies of the twelve developer server overrides, in the order of
// ServerSettingsKeys::launchResetKeys: per service (game, trading, marketplace) the host for the
// simulator and the device, then the authority for the simulator and the device.
struct ServerSettingsDrafts {
  enum Service { Game = 0, Trading = 1, Market = 2 };
  enum Field { HostSimulator = 0, HostDevice = 1, AuthoritySimulator = 2, AuthorityDevice = 3 };

  std::array<QString, ServerSettingsKeys::draftedOverrideCount> values;

  QString& at(Service service, Field field) { return values[std::size_t(service) * 4 + field]; }
  const QString& at(Service service, Field field) const {
    return values[std::size_t(service) * 4 + field];
  }
  bool allEmpty() const;

  // Every draft takes the production value: the service's configured host name followed by
  // ":443" as host, the host name alone as authority.
  void fillProduction(const AppConfiguration& configuration);
  // Only the device drafts: each service's LAN port on `lanHost` (trimmed; `defaultHost` when
  // that is empty) as host, the LAN host as authority.
  void fillLan(const QString& lanHost, const QString& defaultHost);
  // Every empty draft takes its stored override.
  void fillEmptyFromStored(const Settings& settings);
  // Trims every draft, then writes the twelve overrides from them.
  void trimAndStore(Settings& settings);
};

}  // namespace ostrel
