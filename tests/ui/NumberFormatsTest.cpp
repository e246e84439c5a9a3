#include <gtest/gtest.h>

#include <QLocale>
#include <cstdint>
#include <limits>

#include "ui/NumberFormats.h"

namespace ostrel {
namespace {

// The current locale for one test.
class ScopedLocale {
public:
  explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~ScopedLocale() { QLocale::setDefault(previous_); }

private:
  QLocale previous_;
};

TEST(NumberFormatsTest, GroupedAndDecimalIntegersInTheCurrentLocale) {
  struct Case {
    QLocale::Language language;
    QLocale::Territory territory;
    std::int64_t value;
    const char* decimal;
    const char* grouped;
  };
  const Case cases[] = {
      {QLocale::English, QLocale::UnitedStates, 0, "0", "0"},
      {QLocale::English, QLocale::UnitedStates, 999, "999", "999"},
      {QLocale::English, QLocale::UnitedStates, 12345, "12,345", "12,345"},
      {QLocale::English, QLocale::UnitedStates, 1234567, "1,234,567", "1,234,567"},
      {QLocale::English, QLocale::UnitedStates, -5, "-5", "0"},
      {QLocale::English, QLocale::UnitedStates, -12345, "-12,345", "0"},
      {QLocale::German, QLocale::Germany, 1234567, "1.234.567", "1.234.567"},
      {QLocale::English, QLocale::UnitedStates, std::numeric_limits<std::int64_t>::max(),
       "9,223,372,036,854,775,807", "9,223,372,036,854,775,807"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ScopedLocale locale(QLocale(c.language, c.territory));
    EXPECT_EQ(formatDecimalInteger(c.value).toStdString(), c.decimal);
    EXPECT_EQ(formatGroupedInteger(c.value).toStdString(), c.grouped);
  }
}

TEST(NumberFormatsTest, TheCLocaleStillGroups) {
  // The C locale omits group separators unless asked; the formats always ask.
  ScopedLocale locale(QLocale::c());
  EXPECT_EQ(formatDecimalInteger(1234567).toStdString(), "1,234,567");
}

}  // namespace
}  // namespace ostrel
