#pragma once

#include <QString>
#include <cstdint>

namespace ostrel {

// An integer with the current locale's grouping separators (12,345 in English); the plain
// digits when the locale gives no text. A negative number keeps its sign.
QString formatDecimalInteger(std::int64_t value);

// The same for prices and counts, which have none below 0: `kNoNumberText` there, as the store
// draws a price it cannot sell at.
QString formatGroupedInteger(std::int64_t value);

// A figure shortened whole to fit a small place: grouped digits below a million, then millions,
// billions, trillions and quadrillions with one decimal below 100 of them ("1.2M", "2.1B",
// "456B"). Cut toward zero, never rounded up. A negative number keeps its sign.
QString shortFigureText(std::int64_t value);

}  // namespace ostrel
