#pragma once

#include <cstdint>
#include <limits>

// Arithmetic on numbers from outside (servers, files, other players): held at the ends of the
// range instead of overflowing.
namespace ostrel {

inline std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
  return sum;
}

inline std::int64_t saturatingMultiply(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return (a < 0) == (b < 0) ? INT64_MAX : INT64_MIN;
  return product;
}

// `value` held inside the range of int, for QML's 32-bit int properties.
inline int clampedToInt(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// `value` held inside the 64-bit range; NaN gives 0. A double beyond the range is undefined
// when merely cast.
inline std::int64_t clampedToInt64(double value) {
  if (!(value == value)) return 0;
  if (value >= 0x1.0p63) return INT64_MAX;
  if (value < -0x1.0p63) return INT64_MIN;
  return static_cast<std::int64_t>(value);
}

}  // namespace ostrel
