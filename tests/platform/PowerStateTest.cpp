/*
 * Checks two sources of the low-power flag, one set by hand and one that reads the active power
 * profile over D-Bus. For the second, the test exports a fake daemon on the session bus, changes
 * its property between calls and expects each answer to follow.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QObject>

#include "platform/PowerState.h"

namespace ostrel {
namespace {

// Stands in for the power-profiles daemon: its one property that the reader asks for.
class FakePowerProfiles : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "net.hadess.PowerProfiles")
  Q_PROPERTY(QString ActiveProfile READ activeProfile)

public:
  // Changed directly and without a notify signal, so a reader that cached the value would go on
  // giving the old one.
  QString profile = QStringLiteral("balanced");
  QString activeProfile() const { return profile; }
};

TEST(PowerState, ManualSourceReportsWhatItIsSet) {
  ManualLowPowerMode source;
  EXPECT_FALSE(source.isLowPowerModeEnabled());
  source.setEnabled(true);
  EXPECT_TRUE(source.isLowPowerModeEnabled());
}

TEST(PowerState, ReadsThePowerSaverProfileAfreshAtEveryCall) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) GTEST_SKIP() << "no session bus";
  const PowerProfilesLowPowerMode source(PowerProfilesLowPowerMode::Bus::Session);
  EXPECT_FALSE(source.isLowPowerModeEnabled());  // no daemon on this bus yet
  // A missing daemon gives an empty profile, which counts as normal power and not as an error.
  EXPECT_EQ(source.activeProfile(), "");

  FakePowerProfiles daemon;
  const QString name = QStringLiteral("net.hadess.PowerProfiles");
  // The object is exported before the name is claimed, so whoever finds the service also finds its
  // property.
  ASSERT_TRUE(bus.registerObject(QStringLiteral("/net/hadess/PowerProfiles"), &daemon,
                                 QDBusConnection::ExportAllProperties));
  ASSERT_TRUE(bus.registerService(name));
  EXPECT_EQ(source.activeProfile(), "balanced");
  EXPECT_FALSE(source.isLowPowerModeEnabled());
  daemon.profile = QStringLiteral("power-saver");
  EXPECT_TRUE(source.isLowPowerModeEnabled());
  daemon.profile = QStringLiteral("performance");
  EXPECT_FALSE(source.isLowPowerModeEnabled());

  bus.unregisterService(name);
  bus.unregisterObject(QStringLiteral("/net/hadess/PowerProfiles"));
}

}  // namespace
}  // namespace ostrel

#include "PowerStateTest.moc"
