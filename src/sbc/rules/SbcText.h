#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "players/UnicodeText.h"

// The small text rules the SBC rules share: trimming, case and decimal numbers.
namespace ostrel::sbctext {

inline std::string_view trimmed(std::string_view text) {
  return unicode::trimWhitespaceAndNewlines(text);
}
inline std::string upper(std::string_view text) {
  return unicode::upperCased(text);
}
inline std::string lower(std::string_view text) {
  return unicode::lowerCased(text);
}
inline std::string decimal(std::int64_t number) {
  return std::to_string(number);
}

// a + b, held at the ends of the 64-bit range.
inline std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? INT64_MAX : INT64_MIN;
  }
  return sum;
}

}  // namespace ostrel::sbctext
