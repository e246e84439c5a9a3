/*
 * Turns raw configuration values into usable ad ids, or into an empty string that callers can
 * treat as no ads. The read functions look the value up on each call. The make functions keep the
 * first answer in a function-local static, so they do not see a value that changes later.
 */
#include "ads/AdsConfiguration.h"

#include <QVariant>

#include "ads/AdsKeys.h"
#include "platform/AppConfiguration.h"

namespace ostrel {

bool isUnsetAdID(const QString& value) {
  const QString folded = value.trimmed().toLower();
  if (folded.isEmpty()) return true;
  for (const char* word : {"replace", "todo", "placeholder"}) {
    // This is a substring match: "REPLACE_ME" folds to "replace_me" and counts as unset, and so
    // would a longer id that merely holds one of the words.
    if (folded.contains(QLatin1StringView(word))) return true;
  }
  return false;
}

QString readAdID(const AppConfiguration& configuration, QLatin1StringView key) {
  const QVariant value = configuration.value(QString(key));
  if (value.typeId() != QMetaType::QString) return {};
  const QString trimmed = value.toString().trimmed();
  return isUnsetAdID(trimmed) ? QString() : trimmed;
}

QString readAdsApplicationID() {
  return readAdID(AppConfiguration::shared(), AdsConfigKey::applicationID);
}

QString readBannerAdUnitID() {
  return readAdID(AppConfiguration::shared(), AdsConfigKey::bannerUnitID);
}

QString readRewardedAdUnitID() {
  return readAdID(AppConfiguration::shared(), AdsConfigKey::rewardedUnitID);
}

const QString& makeAdsApplicationID() {
  static const QString id = readAdsApplicationID();
  return id;
}

const QString& makeBannerAdUnitID() {
  static const QString id = readBannerAdUnitID();
  return id;
}

const QString& makeRewardedAdUnitID() {
  static const QString id = readRewardedAdUnitID();
  return id;
}

}  // namespace ostrel
