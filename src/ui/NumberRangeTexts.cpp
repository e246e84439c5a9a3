#include "ui/NumberRangeTexts.h"

#include "ui/NumberFormats.h"

#include <algorithm>

namespace ostrel {

namespace {
// Figures this long are read whole; longer ones fit no chip or pill and are shortened.
constexpr std::int64_t kLongestWholePrice = 999'999'999;
constexpr std::int64_t kLongestWholeCount = 999'999;
}  // namespace

QString priceText(std::int64_t price) {
  return price > kLongestWholePrice ? shortFigureText(price) : formatGroupedInteger(price);
}

namespace {
// Plain digits below a million, shortened whole from there; held at `kHighestCount`.
QString plainFigureText(std::int64_t figure) {
  const std::int64_t held = std::min(figure, kHighestCount);
  return held > kLongestWholeCount ? shortFigureText(held) : QString::number(held);
}
}  // namespace

QString countText(std::int64_t count) {
  const std::optional<std::int64_t> shown = countInRange(count);
  return shown ? plainFigureText(*shown) : QString(kNoNumberText);
}

QString plainTallyText(std::int64_t tally) {
  const std::optional<std::int64_t> shown = tallyInRange(tally);
  return shown ? plainFigureText(*shown) : QString(kNoNumberText);
}

QString goalsText(std::int64_t goals) {
  const std::optional<std::int64_t> shown = goalsInRange(goals);
  return shown ? QString::number(*shown) : QString(kNoNumberText);
}

QString tallyText(std::int64_t tally) {
  const std::optional<std::int64_t> shown = tallyInRange(tally);
  return shown ? shortFigureText(*shown) : QString(kNoNumberText);
}

QString levelText(std::int64_t level) {
  const std::optional<std::int64_t> shown = levelInRange(level);
  return shown ? QString::number(*shown) : QString(kNoNumberText);
}

QString matchMinuteText(std::int64_t minute) {
  const std::optional<std::int64_t> shown = matchMinuteInRange(minute);
  return shown ? QString::number(*shown) + QLatin1Char('\'') : QString(kNoNumberText);
}

QString ratingText(std::int64_t rating) {
  const std::optional<std::int64_t> shown = ratingInRange(rating);
  return shown ? QString::number(*shown) : QString(kNoNumberText);
}

QString ratingText(const std::optional<std::int64_t>& rating) {
  return rating ? ratingText(*rating) : QString(kNoNumberText);
}

}  // namespace ostrel
