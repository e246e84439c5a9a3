#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/SaturatingMath.h"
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

using ostrel::saturatingAdd;

}  // namespace ostrel::sbctext
