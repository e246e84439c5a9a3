#include "ui/NumberRangeTexts.h"

#include "ui/NumberFormats.h"

namespace ostrel {

QString priceText(std::int64_t price) {
  return formatGroupedInteger(price);
}

QString countText(std::int64_t count) {
  const std::optional<std::int64_t> shown = countInRange(count);
  return shown ? QString::number(*shown) : QString(kNoNumberText);
}

QString goalsText(std::int64_t goals) {
  const std::optional<std::int64_t> shown = goalsInRange(goals);
  return shown ? QString::number(*shown) : QString(kNoNumberText);
}

QString ratingText(std::int64_t rating) {
  const std::optional<std::int64_t> shown = ratingInRange(rating);
  return shown ? QString::number(*shown) : QString(kNoNumberText);
}

QString ratingText(const std::optional<std::int64_t>& rating) {
  return rating ? ratingText(*rating) : QString(kNoNumberText);
}

}  // namespace ostrel
