#pragma once

#include <QString>
#include <cstdint>

namespace ostrel {

// An integer with the current locale's grouping separators (12,345 in English); the plain
// digits when the locale gives no text. A negative number keeps its sign.
QString formatDecimalInteger(std::int64_t value);

// The same for prices and counts, which never show below 0.
QString formatGroupedInteger(std::int64_t value);

}  // namespace ostrel
