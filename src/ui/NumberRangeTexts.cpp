#include "ui/NumberRangeTexts.h"

#include <algorithm>

#include "ui/NumberFormats.h"

namespace ostrel {

namespace {

// Figures this long are read whole; longer ones fit no chip or pill and are shortened.
constexpr std::int64_t kLongestWholePrice = 999'999'999;
constexpr std::int64_t kLongestWholeCount = 999'999;

// Plain digits below a million, shortened whole from there; held at `kHighestCount`.
QString plainFigureText(std::int64_t figure) {
  const std::int64_t held = std::min(figure, kHighestCount);
  return held > kLongestWholeCount ? shortFigureText(held) : QString::number(held);
}

QString digits(std::int64_t figure) {
  return QString::number(figure);
}

// A number in its family's range written by `write`, or `kNoNumberText`.
template <typename Write>
QString inRangeText(const std::optional<std::int64_t>& shown, Write write) {
  return shown ? write(*shown) : QString(kNoNumberText);
}

}  // namespace

QString priceText(std::int64_t price) {
  return price > kLongestWholePrice ? shortFigureText(price) : formatGroupedInteger(price);
}

QString countText(std::int64_t count) {
  return inRangeText(countInRange(count), plainFigureText);
}

QString plainTallyText(std::int64_t tally) {
  return inRangeText(tallyInRange(tally), plainFigureText);
}

QString goalsText(std::int64_t goals) {
  return inRangeText(goalsInRange(goals), digits);
}

QString tallyText(std::int64_t tally) {
  return inRangeText(tallyInRange(tally), shortFigureText);
}

QString levelText(std::int64_t level) {
  return inRangeText(levelInRange(level), digits);
}

QString matchMinuteText(std::int64_t minute) {
  return inRangeText(matchMinuteInRange(minute),
                     [](std::int64_t shown) { return digits(shown) + QLatin1Char('\''); });
}

QString ratingText(std::int64_t rating) {
  return inRangeText(ratingInRange(rating), digits);
}

QString ratingText(const std::optional<std::int64_t>& rating) {
  return rating ? ratingText(*rating) : QString(kNoNumberText);
}

}  // namespace ostrel
