#pragma once

#include <QLatin1StringView>
#include <QString>

namespace ostrel {

class AppConfiguration;

// True when an ads id counts as not configured: blank, or holding "replace", "todo" or
// "placeholder" in any letter case.
bool isUnsetAdID(const QString& value);

// One ads id of `configuration`, trimmed; "" when it is missing, not a string or unset.
QString readAdID(const AppConfiguration& configuration, QLatin1StringView key);

// The ids of the app's configuration, read once per process ("" when unset).
QString readAdsApplicationID();
QString readBannerAdUnitID();
QString readRewardedAdUnitID();
const QString& makeAdsApplicationID();
const QString& makeBannerAdUnitID();
const QString& makeRewardedAdUnitID();

}  // namespace ostrel
