#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/NumberRanges.h"

namespace ostrel {

// The number families drawn as text.

// A price with the locale's grouping separators, shortened (`shortFigureText`) from a billion,
// or `kNoNumberText`.
QString priceText(std::int64_t price);
// A rating's digits, or `kNoNumberText`.
QString ratingText(std::int64_t rating);
// The same for a rating that may be absent.
QString ratingText(const std::optional<std::int64_t>& rating);
// A count's digits, shortened from a million and held at `kHighestCount`, or `kNoNumberText`.
QString countText(std::int64_t count);
// A goal count's digits, or `kNoNumberText`.
QString goalsText(std::int64_t goals);
// A tally shortened to fit (`shortFigureText`), or `kNoNumberText`.
QString tallyText(std::int64_t tally);
// A tally in plain digits, where a screen writes its figures so, shortened from a million, or
// `kNoNumberText`.
QString plainTallyText(std::int64_t tally);
// A level's digits, or `kNoNumberText`.
QString levelText(std::int64_t level);
// A match minute with its "'", or `kNoNumberText`.
QString matchMinuteText(std::int64_t minute);

}  // namespace ostrel
