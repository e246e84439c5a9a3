/*
 * Checks formatCountdown against a table: minutes and seconds below an hour, hours and minutes
 * from there on, with negative input read as zero.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <limits>
#include <vector>

#include "packs/CountdownText.h"

namespace ostrel {
namespace {

TEST(CountdownTextTest, MinutesAndSecondsBelowAnHourThenHoursAndMinutes) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // Hours are not folded into days: 90061 s is 25 h, 1 min and 1 s, shown as "25h 01m" with the
  // last second dropped.
  const std::vector<Case> cases = {
      {0, "00m 00s"},
      {59, "00m 59s"},
      {60, "01m 00s"},
      {3599, "59m 59s"},
      {3600, "01h 00m"},
      {3659, "01h 00m"},
      {90061, "25h 01m"},
      {400000, "111h 06m"},
      {-1, "00m 00s"},
      {-90061, "00m 00s"},
      {std::numeric_limits<std::int64_t>::min(), "00m 00s"},
      {366 * 86400, "8784h 00m"},
      // Beyond a year no round runs: no time to count down.
      {366 * 86400 + 1, "-"},
      {std::numeric_limits<std::int64_t>::max(), "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(formatCountdown(c.seconds), QString::fromLatin1(c.text));
  }
}

}  // namespace
}  // namespace ostrel
