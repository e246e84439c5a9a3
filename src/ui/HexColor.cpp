/*
 * Reads a colour from text, digit by digit, into a signed number whose low three bytes become red,
 * green and blue.
 */
#include "ui/HexColor.h"

#include <cstdint>

namespace ostrel {

namespace {

int hexDigitValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

}  // namespace

std::optional<QColor> colorFromSixHexDigits(const QString& text) {
  QString digits = text.trimmed();
  if (digits.startsWith(QLatin1Char('#'))) digits.remove(0, 1);
  // The sign is still in the text here, so it takes the place of a digit.
  if (digits.size() != 6) return std::nullopt;
  qsizetype start = 0;
  bool negative = false;
  if (digits[0] == QLatin1Char('+') || digits[0] == QLatin1Char('-')) {
    negative = digits[0] == QLatin1Char('-');
    start = 1;
  }
  std::int64_t value = 0;
  for (qsizetype i = start; i < digits.size(); ++i) {
    const int digit = hexDigitValue(digits[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  if (negative) value = -value;
  // The unsigned conversion wraps a negative value: "-00001" is -1, whose low bytes are all FF,
  // which gives white.
  const auto bits = static_cast<std::uint64_t>(value);
  return QColor::fromRgb(static_cast<int>((bits >> 16) & 0xFF),
                         static_cast<int>((bits >> 8) & 0xFF), static_cast<int>(bits & 0xFF));
}

}  // namespace ostrel
