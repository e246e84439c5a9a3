/*
 * Holds the rules applied at launch: the reset stores the production mode and then removes each
 * key in launchResetKeys, so a key added to that list is cleared at launch too.
 */
#include "app/AppDelegate.h"

#include "app/ServerSettingsKeys.h"
#include "platform/Settings.h"

namespace ostrel {

bool AppDelegate::didFinishLaunching(Settings& settings) {
  resetServerSettings(settings);
  return true;
}

Qt::ScreenOrientations AppDelegate::supportedInterfaceOrientations() {
  return Qt::PortraitOrientation;
}

void AppDelegate::resetServerSettings(Settings& settings) {
  settings.setValue(ServerSettingsKeys::serverMode,
                    QString(ServerSettingsKeys::productionServerMode));
  for (QLatin1StringView key : ServerSettingsKeys::launchResetKeys) {
    settings.remove(key);
  }
}

}  // namespace ostrel
