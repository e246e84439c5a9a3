/*
 * Writes integers as text in the default locale, which is looked up again on each call.
 * `formatDecimalInteger` does the grouping, and the other two build on it: one replaces negative
 * numbers, the other cuts large ones down to a unit letter. None of them keeps state.
 */
#include "ui/NumberFormats.h"

#include <QLocale>
#include <algorithm>
#include <cstdint>

#include "platform/NumberRanges.h"

namespace ostrel {

QString formatDecimalInteger(std::int64_t value) {
  QLocale locale;
  // Clearing the flag brings the separators back even where the default locale was set to omit
  // them.
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  const QString text = locale.toString(static_cast<qlonglong>(value));
  return text.isEmpty() ? QString::number(static_cast<qlonglong>(value)) : text;
}

QString formatGroupedInteger(std::int64_t value) {
  return value < 0 ? QString(kNoNumberText) : formatDecimalInteger(value);
}

QString shortFigureText(std::int64_t value) {
  // The magnitude as unsigned, so that the 64-bit minimum has one too.
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
  if (magnitude < 1'000'000) return formatDecimalInteger(value);
  struct Unit {
    std::uint64_t size;
    char suffix;
  };
  constexpr Unit units[] = {{1'000'000'000'000'000ULL, 'Q'},
                            {1'000'000'000'000ULL, 'T'},
                            {1'000'000'000ULL, 'B'},
                            {1'000'000ULL, 'M'}};
  QString text;
  for (const Unit& unit : units) {
    // Units run from largest to smallest, so the first one that fits is the right one.
    if (magnitude < unit.size) continue;
    const std::uint64_t whole = magnitude / unit.size;
    text = formatDecimalInteger(std::int64_t(whole));
    if (whole < 100) {
      // For 1,250,000 the remainder 250,000 over 100,000 gives 2, hence "1.2M"; a tenth of 0 is
      // left out, so 2,000,000 is "2M".
      const std::uint64_t tenth = magnitude % unit.size / (unit.size / 10);
      if (tenth > 0) text += QLocale().decimalPoint() + QString::number(tenth);
    }
    text += QLatin1Char(unit.suffix);
    break;
  }
  return value < 0 ? QLocale().negativeSign() + text : text;
}

}  // namespace ostrel
