/*
 * Works out what a lightning round status means at a given moment: whether the round is live,
 * whether an offer can be opened, and the texts and stock fill to show for it. The functions keep
 * no state, so each answer depends on the arguments alone. Those that judge time go through the
 * same corrected clock, which keeps the status line and the open check in agreement about when a
 * round starts and ends.
 */
#include "packs/LightningRoundRules.h"

#include <QLocale>
#include <algorithm>
#include <limits>

#include "packs/CountdownText.h"
#include "packs/LightningRoundKeys.h"
#include "platform/NumberRanges.h"
#include "platform/SaturatingMath.h"
#include "ui/NumberFormats.h"

namespace ostrel {

std::int64_t lightningRoundNowMs(const std::optional<game::GetLightningRoundStatusResponse>& status,
                                 std::int64_t displayNowMs) {
  return status ? std::max(displayNowMs, status->server_time_ms()) : displayNowMs;
}

bool isLightningRoundLive(const std::optional<game::GetLightningRoundStatusResponse>& status,
                          std::int64_t displayNowMs) {
  if (!status || !status->active()) return false;
  const std::int64_t now = lightningRoundNowMs(status, displayNowMs);
  // With a window of 1000 to 2000, 1000 is live and 2000 is not, so rounds that touch never
  // overlap.
  return status->round_start_time_ms() <= now && now < status->round_end_time_ms();
}

std::optional<game::PackSnapshot> lightningOfferSnapshot(
    const std::optional<game::GetLightningRoundStatusResponse>& status, int index) {
  // The index is checked here because the generated accessor of a repeated field doesn't report a
  // bad one to its caller.
  if (!status || index < 0 || index >= status->packs_size()) return std::nullopt;
  return status->packs(index).pack();
}

bool canOpenLightningOffer(const std::optional<game::GetLightningRoundStatusResponse>& status,
                           std::int64_t displayNowMs, int index, bool isOpening,
                           std::int64_t coins) {
  // Both the sold-out flag and the stock count must allow the opening; either one alone refuses
  // it.
  if (!status || !isLightningRoundLive(status, displayNowMs) || status->sold_out() ||
      status->remaining_stock() < 1 || isOpening) {
    return false;
  }
  const std::optional<game::PackSnapshot> pack = lightningOfferSnapshot(status, index);
  return pack && balanceCanPay(coins, pack->price());
}

QString lightningRoundStatusLine(const std::optional<game::GetLightningRoundStatusResponse>& status,
                                 std::int64_t displayNowMs) {
  if (!status) return QString(LightningRoundText::loading);
  const std::int64_t now = lightningRoundNowMs(status, displayNowMs);
  if (isLightningRoundLive(status, displayNowMs)) {
    // The division cuts to whole seconds, so 1999 ms left reads "00m 01s".
    return QString(LightningRoundText::endsInPrefix) +
           formatCountdown(saturatingSubtract(status->round_end_time_ms(), now) / 1000);
  }
  // Also reached when the round has ended or is inactive; a next start already past counts down
  // from 0.
  return QString(LightningRoundText::startsInPrefix) +
         formatCountdown(saturatingSubtract(status->next_round_time_ms(), now) / 1000);
}

double lightningStockFraction(const game::GetLightningRoundStatusResponse& status) {
  // At least 1, so that a total of 0 can't divide by zero.
  const double total = std::max(1, status.total_stock());
  const double remaining = std::max(0, status.remaining_stock());
  return std::clamp(remaining / total, 0.0, 1.0);
}

QString lightningStockText(const game::GetLightningRoundStatusResponse& status) {
  // No more left than the round had, shortened whole to fit the panel.
  const std::int64_t total = std::max(1, status.total_stock());
  // A stock of 60 in a round of 50 reads as 50 of 50.
  const std::int64_t left = std::clamp<std::int64_t>(status.remaining_stock(), 0, total);
  return shortFigureText(left) + QStringLiteral(" / ") + shortFigureText(total) +
         QString(LightningRoundText::remainingSuffix);
}

QString formatCoinsGrouped(std::int64_t value) {
  QLocale locale(QLocale::English, QLocale::UnitedStates);
  // Clears the option that would leave the commas out, in case the locale starts with it set.
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  const QString text = locale.toString(static_cast<qlonglong>(value));
  return text.isEmpty() ? QString::number(static_cast<qlonglong>(value)) : text;
}

QString lightningOpenTitle(const std::optional<game::PackSnapshot>& pack, bool isOpening) {
  if (isOpening) return QString(LightningRoundText::opening);
  if (pack && pack->price() >= 1) {
    return QString(LightningRoundText::openPrefix) + formatCoinsGrouped(pack->price());
  }
  // Prices of 1 or more have returned already, so this catches one below the range before it could
  // be titled as free.
  if (pack && !priceInRange(pack->price())) {
    return QString(LightningRoundText::openPrefix) + kNoNumberText;
  }
  return QString(LightningRoundText::openFree);
}

QString lightningSaveTitle(const std::optional<game::PackSnapshot>& pack) {
  if (pack && pack->price() >= 1) {
    // Twice the price, held at the largest coin amount there is.
    const std::int64_t twice = saturatingAdd(pack->price(), pack->price());
    return QString(LightningRoundText::savePrefix) +
           formatCoinsGrouped(std::min<std::int64_t>(twice, std::numeric_limits<qint32>::max()));
  }
  return QString(LightningRoundText::save);
}

}  // namespace ostrel
