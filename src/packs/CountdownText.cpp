/*
 * Formats a countdown in two units, hours with minutes or minutes with seconds, after raising
 * negative input to 0.
 */
#include "packs/CountdownText.h"

#include <algorithm>

#include "platform/NumberRanges.h"

namespace ostrel {
namespace {

QString twoDigits(std::int64_t value) {
  return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString formatCountdown(std::int64_t seconds) {
  const std::int64_t t = std::max<std::int64_t>(seconds, 0);
  // Far beyond any round: no time to count down.
  if (!durationInRange(t)) return QString(kNoNumberText);
  if (t >= 3600) {
    // Left-over seconds are cut, not rounded: 3661 gives "01h 01m", while 3599 still gives "59m
    // 59s".
    return twoDigits(t / 3600) + QStringLiteral("h ") + twoDigits(t % 3600 / 60) + QLatin1Char('m');
  }
  return twoDigits(t / 60) + QStringLiteral("m ") + twoDigits(t % 60) + QLatin1Char('s');
}

}  // namespace ostrel
