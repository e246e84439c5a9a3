/*
 * Turns raw trading numbers, texts and sizes into what the hub shows, and failure counts into
 * waits. The free functions hold the rules and keep no state, so they can be called in any order.
 * The `TradingHubFormat` methods are thin wrappers for QML: they first tame JavaScript doubles,
 * then call the free functions and pack struct results into maps whose keys the QML side reads by
 * name.
 */
#include "trading/hub/TradingHubRules.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "players/TextHelpers.h"
#include "trading/common/TradingHelpers.h"
#include "trading/common/TradingKeys.h"

namespace ostrel {

namespace {

// Drops a zero decimal together with the unit: 2,000 coins give "2.0k", then "2k", while 1,500
// stay "1.5k".
QString oneDecimal(double value, QLatin1Char unit) {
  QString text = QString::asprintf("%.1f", value) + unit;
  text.replace(QStringLiteral(".0") + unit, QString(unit));
  return text;
}

}  // namespace

QString tradingFormattedCoins(qint64 coins) {
  if (coins >= 1'000'000) return oneDecimal(double(coins) / 1'000'000.0, QLatin1Char('m'));
  // Integer division cuts instead of rounding, so 19,999 shows "19k" and 999,999 shows "999k",
  // never "1000k".
  if (coins >= 10'000) return QString::number(coins / 1000) + QLatin1Char('k');
  if (coins >= 1'000) return oneDecimal(double(coins) / 1000.0, QLatin1Char('k'));
  const QString grouped = QLocale().toString(coins);
  return grouped.isEmpty() ? QString::number(coins) : grouped;
}

int tradingBadgeCount(qint64 count) {
  if (count < 1) return 0;
  return int(std::min<qint64>(count, 99));
}

TradingHubLayout tradingHubLayout(double width, double height, double topInset) {
  TradingHubLayout layout;
  layout.isWide = width >= 700;
  layout.horizontalPadding = layout.isWide ? 36 : 14;
  // The padding comes off both sides before the cap: a width of 390 gives 390 - 28 = 362, and 800
  // gives min(760, 728) = 728. A width below the padding gives 0, not a negative size.
  layout.contentWidth =
      std::max(0.0, std::min(layout.isWide ? 760.0 : 520.0, width - 2 * layout.horizontalPadding));
  layout.heroHeight = layout.isWide ? std::clamp(height * 0.29, 300.0, 350.0)
                                    : std::clamp(height * 0.31, 238.0, 312.0);
  layout.topPadding = layout.isWide ? std::max(20.0, topInset + 8) : std::max(10.0, topInset + 4);
  layout.spacing = layout.isWide ? 18 : 14;
  return layout;
}

TradingWishlistPreview tradingWishlistPreview(const QStringList& cardIds) {
  TradingWishlistPreview preview;
  // Up to three ids fill the slots with no overflow; from four on, three are shown and the rest
  // counted, so five ids give "+2".
  const qsizetype visible = cardIds.size() < 4 ? cardIds.size() : 3;
  for (qsizetype i = 0; i < 3; ++i) preview.slotIds.append(i < visible ? cardIds.at(i) : QString());
  if (cardIds.size() >= 4) preview.overflow = int(std::min<qsizetype>(cardIds.size() - 3, 1 << 30));
  return preview;
}

QString tradingStatusPreviewText(const QString& message) {
  const QString trimmed = trimmedText(message);
  return trimmed.isEmpty() ? QStringLiteral("Add message") : trimmed;
}

bool tradingStatusPreviewIsPlaceholder(const QString& message) {
  return trimmedText(message).isEmpty();
}

bool tradingHeroShowsBadgeText(const QString& badgeEmoji) {
  return !trimmedText(badgeEmoji).isEmpty();
}

// The wait doubles from 5 s and is capped: n = 1, 2, 3 give 10, 20 and 30 s (40 before the cap).
// Clamping the exponent keeps the shift small for large counts.
std::chrono::seconds inviteCountOfflineDelay(int n) {
  const int exponent = std::clamp(n, 0, 3);
  return std::chrono::seconds(std::min(5 << exponent, 30));
}

std::chrono::seconds inviteCountErrorDelay(int n) {
  const int exponent = std::clamp(n, 0, 3);
  return std::chrono::seconds(std::min(5 << exponent, 20));
}

// Starts from 3 s: n = 1, 2, 3, 4 give 6, 12, 24 and 30 s.
std::chrono::seconds randomTradeOfflineDelay(int n) {
  const int exponent = std::clamp(n, 0, 4);
  return std::chrono::seconds(std::min(3 << exponent, 30));
}

bool isTradingSessionFailure(const QString& text) {
  const QString lower = text.toLower();
  for (const char* marker :
       {"unauthenticated", "missing trading session", "invalid session", "session expired"}) {
    if (lower.contains(QLatin1String(marker))) return true;
  }
  return false;
}

QString TradingHubFormat::formattedCoins(double coins) {
  if (!std::isfinite(coins)) return QStringLiteral("0");
  // Clamped before the cast, because converting a double outside the qint64 range is undefined;
  // infinities and NaN have already returned "0".
  return tradingFormattedCoins(qint64(std::clamp(coins, -9.0e15, 9.0e15)));
}

int TradingHubFormat::badgeCount(double count) {
  if (!std::isfinite(count)) return 0;
  // The bounds don't change the result: -1 still gives 0 and 1.0e9 still gives 99.
  return tradingBadgeCount(qint64(std::clamp(count, -1.0, 1.0e9)));
}

QVariantMap TradingHubFormat::layout(double width, double height, double topInset) {
  const TradingHubLayout l = tradingHubLayout(width, height, topInset);
  return {{"isWide", l.isWide},
          {"horizontalPadding", l.horizontalPadding},
          {"contentWidth", l.contentWidth},
          {"heroHeight", l.heroHeight},
          {"topPadding", l.topPadding},
          {"spacing", l.spacing}};
}

QVariantMap TradingHubFormat::wishlistPreview(const QStringList& cardIds) {
  const TradingWishlistPreview preview = tradingWishlistPreview(cardIds);
  return {{"slotIds", preview.slotIds}, {"overflow", preview.overflow}};
}

QString TradingHubFormat::statusPreviewText(const QString& message) {
  return tradingStatusPreviewText(message);
}

bool TradingHubFormat::statusPreviewIsPlaceholder(const QString& message) {
  return tradingStatusPreviewIsPlaceholder(message);
}

QString TradingHubFormat::heroName(const QString& displayName) {
  return tradingHeroResolvedName(displayName);
}

bool TradingHubFormat::heroShowsBadgeText(const QString& badgeEmoji) {
  return tradingHeroShowsBadgeText(badgeEmoji);
}

}  // namespace ostrel
