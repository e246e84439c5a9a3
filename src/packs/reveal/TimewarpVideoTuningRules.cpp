/*
 * Picks the sample card and keeps the tuning numbers in range, as pure functions that hold no
 * state.
 */
#include "packs/reveal/TimewarpVideoTuningRules.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "packs/reveal/TimewarpVideoTuningKeys.h"

namespace ostrel {

std::optional<PlayerRecord> timewarpSampleCard(const std::vector<PlayerRecord>& records) {
  const auto ninetyPlus = [](const PlayerRecord& record) {
    return record.rating && *record.rating >= 90;
  };
  for (const PlayerRecord& record : records) {
    if (!ninetyPlus(record)) continue;
    // Lowercased once, so the three spellings below match in any case.
    const QString colour = QString::fromStdString(record.color.value_or(std::string())).toLower();
    if (colour.contains(QLatin1String("time_warp")) || colour.contains(QLatin1String("timewarp")) ||
        colour.contains(QLatin1String("time-warp"))) {
      return record;
    }
  }
  // Reached only when no high-rated card has a matching colour.
  const auto any = std::find_if(records.begin(), records.end(), ninetyPlus);
  if (any == records.end()) return std::nullopt;
  return *any;
}

// A width of 374 gives (374 - 50) / 6 = 54; 200 gives 25, raised to 44; 500 gives 75, cut to 64.
double timewarpStatColumnWidth(double rowWidth) {
  const double width = rowWidth > 0 ? rowWidth : 0;  // also NaN
  return std::min(std::max((width - 50) / 6, 44.0), 64.0);
}

double clampTimewarpOffset(double value) {
  // Tested first because std::clamp would hand NaN back unchanged.
  if (std::isnan(value)) return kTimewarpDefaultOffset;
  return std::clamp(value, -kTimewarpOffsetLimit, kTimewarpOffsetLimit);
}

double clampTimewarpScale(double value) {
  if (std::isnan(value)) return kTimewarpDefaultScale;
  return std::clamp(value, kTimewarpMinimumScale, kTimewarpMaximumScale);
}

}  // namespace ostrel
