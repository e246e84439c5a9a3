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

}  // namespace ostrel
