#include <gtest/gtest.h>

#include <QLocale>
#include <cstdint>
#include <limits>

#include "ui/NumberFormats.h"
#include "ui/NumberRangeTexts.h"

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
      {QLocale::English, QLocale::UnitedStates, -5, "-5", "-"},
      {QLocale::English, QLocale::UnitedStates, -12345, "-12,345", "-"},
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

// Shortened whole, cut toward zero: never a digit lost inside the figure, never more than it is.
TEST(NumberFormatsTest, ShortFiguresKeepTheirLeadingDigitsWhole) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {9999, "9,999"},
      {999999, "999,999"},
      {1000000, "1M"},
      {1250000, "1.2M"},
      {99999999, "99.9M"},
      {123456789, "123M"},
      {2147483647, "2.1B"},
      {-2147483648LL, "-2.1B"},
      {456789012345LL, "456B"},
      {std::numeric_limits<std::int64_t>::max(), "9,223Q"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223Q"},
  };
  ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
  for (const auto& [value, text] : cases) EXPECT_EQ(shortFigureText(value).toStdString(), text);
}

TEST(NumberFormatsTest, TheCLocaleStillGroups) {
  // The C locale omits group separators unless asked; the formats always ask.
  ScopedLocale locale(QLocale::c());
  EXPECT_EQ(formatDecimalInteger(1234567).toStdString(), "1,234,567");
}

// Each family of server numbers has one range; outside it there is no such number, drawn as "-".
// A figure too long for a chip is shortened whole.
TEST(NumberFormatsTest, PricesCountsAndRatingsOutsideTheirRangesAreNone) {
  constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int64_t value;
    const char* price;
    const char* count;
    const char* rating;
    const char* goals;
    const char* tally;
    const char* level;
    const char* minute;
  };
  const Case cases[] = {
      {lowest, "-", "-", "-", "-", "-", "-", "-"},
      {-1, "-", "-", "-", "-", "-", "-", "-"},
      {0, "0", "-", "0", "0", "0", "-", "0'"},
      {1, "1", "1", "1", "1", "1", "1", "1'"},
      {94, "94", "94", "94", "94", "94", "94", "94'"},
      {95, "95", "95", "95", "95", "95", "95", "-"},
      {99, "99", "99", "99", "99", "99", "99", "-"},
      {100, "100", "100", "-", "-", "100", "100", "-"},
      {1470, "1,470", "1470", "-", "-", "1,470", "1470", "-"},
      {9999, "9,999", "9999", "-", "-", "9,999", "9999", "-"},
      {10000, "10,000", "10000", "-", "-", "10,000", "-", "-"},
      {1234567, "1,234,567", "1.2M", "-", "-", "1.2M", "-", "-"},
      {999999999, "999,999,999", "999M", "-", "-", "999M", "-", "-"},
      {highest, "2.1B", "2.1B", "-", "-", "2.1B", "-", "-"},
      {std::numeric_limits<std::int64_t>::max(), "9,223Q", "2.1B", "-", "-", "2.1B", "-", "-"},
  };
  ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(priceText(c.value).toStdString(), c.price);
    EXPECT_EQ(priceInRange(c.value).has_value(), std::string(c.price) != "-");
    EXPECT_EQ(countInRange(c.value).has_value(), std::string(c.count) != "-");
    EXPECT_EQ(ratingText(c.value).toStdString(), c.rating);
    EXPECT_EQ(countText(c.value).toStdString(), c.count);
    EXPECT_EQ(goalsText(c.value).toStdString(), c.goals);
    EXPECT_EQ(tallyText(c.value).toStdString(), c.tally);
    // The same range in plain digits, as a count reads them (0 included).
    EXPECT_EQ(plainTallyText(c.value).toStdString(),
              c.value == 0 ? "0" : (c.value < 0 ? "-" : c.count));
    EXPECT_EQ(levelText(c.value).toStdString(), c.level);
    EXPECT_EQ(matchMinuteText(c.value).toStdString(), c.minute);
  }
  // Chemistry: up to three a slot.
  EXPECT_EQ(chemistryInRange(33, 11), 33);
  EXPECT_EQ(chemistryInRange(34, 11), std::nullopt);
  EXPECT_EQ(chemistryInRange(-1, 11), std::nullopt);
  // Durations: up to a year.
  EXPECT_EQ(durationInRange(kLongestDurationSeconds), kLongestDurationSeconds);
  EXPECT_EQ(durationInRange(kLongestDurationSeconds + 1), std::nullopt);
  EXPECT_EQ(durationInRange(-1), std::nullopt);
  // Counts add up to the largest a reply carries and no further; one below 1 adds nothing.
  EXPECT_EQ(addCounts(highest, highest), highest);
  EXPECT_EQ(addCounts(highest - 1, 1), highest);
  EXPECT_EQ(addCounts(2, 3), 5);
  EXPECT_EQ(addCounts(2, lowest), 2);
  EXPECT_EQ(
      addCounts(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()),
      highest);
}

}  // namespace
}  // namespace ostrel
