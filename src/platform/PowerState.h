#pragma once

#include <QString>

namespace ostrel {

// Whether the system runs in its energy-saving mode (the platform's Low Power Mode). Read afresh
// at every call; nothing is cached.
class LowPowerModeSource {
public:
  virtual ~LowPowerModeSource() = default;
  virtual bool isLowPowerModeEnabled() const = 0;

  // The system's source; lives until the process ends.
  static const LowPowerModeSource& system();
};

// A source that tests and the manual override set.
class ManualLowPowerMode final : public LowPowerModeSource {
public:
  explicit ManualLowPowerMode(bool enabled = false) : enabled_(enabled) {}
  bool isLowPowerModeEnabled() const override { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

private:
  bool enabled_;
};

// The power profile of the power-profiles daemon on D-Bus (the system bus on Linux): on while its
// active profile is "power-saver". No bus, no daemon or an unreadable answer counts as off. A
// daemon that is not running is not started by asking.
class PowerProfilesLowPowerMode final : public LowPowerModeSource {
public:
  enum class Bus { System, Session };

  explicit PowerProfilesLowPowerMode(Bus bus = Bus::System, int timeoutMs = 250);
  bool isLowPowerModeEnabled() const override;

  // The profile the daemon reports ("power-saver", "balanced", "performance"); empty when it
  // cannot be read.
  QString activeProfile() const;

  struct Service {
    const char* name;
    const char* path;
  };
  // Its current name first, then its earlier one; both have an interface of the same name.
  static constexpr Service services[] = {
      {"org.freedesktop.UPower.PowerProfiles", "/org/freedesktop/UPower/PowerProfiles"},
      {"net.hadess.PowerProfiles", "/net/hadess/PowerProfiles"},
  };
  static constexpr const char* powerSaverProfile = "power-saver";

private:
  Bus bus_;
  int timeoutMs_;
};

}  // namespace ostrel
