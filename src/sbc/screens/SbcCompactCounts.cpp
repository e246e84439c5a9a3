/*
 * Shortens counts by integer division, which cuts rather than rounds: 1,999 gives "1K" and 999,999
 * gives "999K". Negative numbers are written in full.
 */
#include "sbc/screens/SbcCompactCounts.h"

namespace ostrel {

QString compactCountText(std::int64_t n) {
  if (n >= 1'000'000) return QString::number(n / 1'000'000) + QLatin1Char('M');
  if (n >= 1000) return QString::number(n / 1000) + QLatin1Char('K');
  return QString::number(n);
}

QString compactCoinText(std::int32_t n) {
  if (n >= 1000) return QString::number(n / 1000) + QLatin1Char('k');
  return QString::number(n);
}

}  // namespace ostrel
