#pragma once

#include <QLatin1StringView>

#include "platform/DeviceModel.h"

namespace ostrel {

class LowPowerModeSource;
class Settings;

namespace ReducedEffectsKey {
// The "Performance Mode" preference of the settings sheet.
inline constexpr QLatin1StringView forceReduceEffects{"force_reduce_effects"};
inline constexpr bool forceReduceEffectsDefault = false;
}  // namespace ReducedEffectsKey

// Whether heavy visual effects are toned down: the user asked for it, Low Power Mode is on, or
// the device is an older iPad, tested in that order. Nothing is cached, so a change takes effect
// at the next call.
bool shouldReduceEffects(const Settings& settings, const LowPowerModeSource& lowPowerMode,
                         const DeviceClass& device);
// The same with the app's settings, the system's power source and this device.
bool shouldReduceEffects();

}  // namespace ostrel
