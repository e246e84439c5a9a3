/*
 * Combines the user's preference, the power state and the device class into one answer, stopping
 * at the first that says yes.
 */
#include "platform/ReducedEffects.h"

#include "platform/PowerState.h"
#include "platform/Settings.h"

namespace ostrel {

bool shouldReduceEffects(const Settings& settings, const LowPowerModeSource& lowPowerMode,
                         const DeviceClass& device) {
  if (settings.boolValue(QString(ReducedEffectsKey::forceReduceEffects))
          .value_or(ReducedEffectsKey::forceReduceEffectsDefault)) {
    return true;
  }
  // Reached only with the preference off, which spares the system source's blocking D-Bus query
  // otherwise.
  if (lowPowerMode.isLowPowerModeEnabled()) return true;
  return isOlderIPad(device);
}

bool shouldReduceEffects() {
  return shouldReduceEffects(Settings::standard(), LowPowerModeSource::system(),
                             DeviceClass::current());
}

}  // namespace ostrel
