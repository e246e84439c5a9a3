/*
 * Turns the size offered to the sheet into its lengths and shortens coin amounts for the day
 * tiles. The QML-facing methods keep no state: each call builds a fresh metrics value, which picks
 * the wide or narrow formulas by width alone.
 */
#include "menu/DailyRewardMetrics.h"

#include <algorithm>

#include "ui/NumberFormats.h"
#include "ui/SizeClass.h"

namespace ostrel {

DailyRewardMetrics DailyRewardMetrics::forSize(QSizeF offered) {
  return {offered.width() >= regularWidthThreshold, offered};
}

double DailyRewardMetrics::columnWidth() const {
  // Widths of 656 and up reach the 560 cap in the wide layout; a phone width of 390 gives 354.
  const double width =
      isPad ? std::min(560.0, size.width() - 96) : std::min(390.0, size.width() - 36);
  return std::max(0.0, width);
}

double DailyRewardMetrics::tileWidth() const {
  if (isPad) return 66;
  // The phone column, less the six 5-point gaps of the strip.
  const double column = std::min(390.0, std::max(0.0, size.width() - 36));
  // A width of 375 gives (339 - 30) / 7, about 44.1; at 320 the result of about 36.3 is raised to
  // 38.
  return std::max(38.0, std::min(46.0, (column - 30) / 7));
}

double DailyRewardMetrics::tileHeight() const {
  return isPad ? 82 : 64;
}

double DailyRewardMetrics::pictureHeight() const {
  if (isPad) return 260;
  // A height of 800 gives 196; the limits take over below about 767 and above about 898.
  return std::clamp(size.height() * 0.245, 188.0, 220.0);
}

QString dailyRewardCompactCoinText(std::int64_t coins) {
  if (coins < 1) return QStringLiteral("-");
  if (coins < 1000) return QString::number(coins);
  // Integer division cuts and never rounds up: 1999 becomes "1k" and 999999 becomes "999k".
  if (coins < 1'000'000) return QString::number(coins / 1000) + QLatin1Char('k');
  // Beyond the tile's thousands, shortened whole as every other figure.
  return shortFigureText(coins);
}

namespace {

// The height may stay 0 because only the picture height reads it.
DailyRewardMetrics metricsFor(double width, double height = 0) {
  return DailyRewardMetrics::forSize(QSizeF(width, height));
}

}  // namespace

bool DailyRewardRules::isPad(double offeredWidth) const {
  return metricsFor(offeredWidth).isPad;
}

double DailyRewardRules::columnWidth(double offeredWidth) const {
  return metricsFor(offeredWidth).columnWidth();
}

double DailyRewardRules::tileWidth(double offeredWidth) const {
  return metricsFor(offeredWidth).tileWidth();
}

double DailyRewardRules::tileHeight(double offeredWidth) const {
  return metricsFor(offeredWidth).tileHeight();
}

double DailyRewardRules::pictureHeight(double offeredWidth, double offeredHeight) const {
  return metricsFor(offeredWidth, offeredHeight).pictureHeight();
}

}  // namespace ostrel
