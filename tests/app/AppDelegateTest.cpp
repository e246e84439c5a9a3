/*
 * Checks what a launch does to the stored server settings, and which orientation the interface
 * allows. Each fixture test fills a fresh Settings, runs the reset through didFinishLaunching or
 * resetServerSettings, and reads the keys back. The reset returns server_mode to production, drops
 * the keys in launchResetKeys and leaves the others set here alone.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/AppDelegate.h"
#include "app/ServerSettingsKeys.h"
#include "platform/Settings.h"

namespace ostrel {
namespace {

class LaunchResetTest : public ::testing::Test {
protected:
  // Declared before settings_, which builds its path from it; members are destroyed in reverse
  // order, so the directory outlives the settings stored in it.
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + "/settings"};
};

TEST_F(LaunchResetTest, LaunchPutsTheServerSwitchBackToProduction) {
  settings_.setValue("server_mode", QStringLiteral("lan"));
  AppDelegate delegate;
  EXPECT_TRUE(delegate.didFinishLaunching(settings_));
  EXPECT_EQ(settings_.stringValue("server_mode"), QStringLiteral("production"));
}

TEST_F(LaunchResetTest, EveryOverrideKeyIsRemovedAndOtherKeysStay) {
  for (QLatin1StringView key : ServerSettingsKeys::launchResetKeys) {
    settings_.setValue(key, QStringLiteral("10.0.0.2"));
  }
  settings_.setValue("lan_server_host", QStringLiteral("192.168.1.20"));
  settings_.setValue("enable_90_plus_videos", false);

  AppDelegate().didFinishLaunching(settings_);

  for (QLatin1StringView key : ServerSettingsKeys::launchResetKeys) {
    EXPECT_FALSE(settings_.contains(key)) << key.data();
  }
  EXPECT_EQ(settings_.stringValue("lan_server_host"), QStringLiteral("192.168.1.20"));
  EXPECT_EQ(settings_.boolValue("enable_90_plus_videos"), false);
}

TEST_F(LaunchResetTest, WithNoOverridesOnlyTheServerModeChanges) {
  settings_.setValue("other", 1);
  // Collects the key of each change signal, so the comparison below proves that removing an absent
  // override announces nothing: the list holds server_mode once and no other key.
  QStringList changed;
  QObject::connect(&settings_, &Settings::valueChanged,
                   [&](const QString& key) { changed.append(key); });
  AppDelegate::resetServerSettings(settings_);
  EXPECT_EQ(changed, QStringList{"server_mode"});
  EXPECT_EQ(settings_.integerValue("other"), 1);
}

TEST_F(LaunchResetTest, TheSeventeenKeysAreTheOverridesAndTheDebugLayout) {
  ASSERT_EQ(ServerSettingsKeys::launchResetKeys.size(), 17u);
  EXPECT_EQ(ServerSettingsKeys::launchResetKeys.front(),
            QLatin1String("grpc_host_override_simulator"));
  EXPECT_EQ(ServerSettingsKeys::launchResetKeys.back(),
            QLatin1String("trade_room_phone_layout_debug_enabled"));
}

TEST(AppDelegate, InterfaceIsPortraitOnly) {
  EXPECT_EQ(AppDelegate::supportedInterfaceOrientations(),
            Qt::ScreenOrientations(Qt::PortraitOrientation));
}

}  // namespace
}  // namespace ostrel
