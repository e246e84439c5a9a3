/*
 * Pins the background's phase to the date and time and the number of palettes, and nothing else. A
 * table feeds fixed instants to the phase function, then two phase objects are driven by a virtual
 * clock to show that they agree however far apart they were created. A last test draws the QML
 * component at a fixed instant and compares a corner pixel with the blend expected there.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimeZone>
#include <chrono>

#include "platform/Clock.h"
#include "support/QmlSmoke.h"
#include "ui/SharedAnimatedBackgroundPhase.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;

// The reference date of the cycle plus `seconds`.
QDateTime atSeconds(double seconds) {
  return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc())
      .addMSecs(static_cast<qint64>(seconds * 1000));
}

TEST(SharedAnimatedBackgroundTest, PhaseFollowsTheClockAlone) {
  struct Case {
    const char* name;
    double seconds;
    int palettes;
    AnimatedBackgroundPhase phase;
  };
  // A palette holds for 16 s, so three make a 48 s cycle. At 40 s, 40 / 16 = 2.5 gives index 2,
  // wrapping to next 0, at fraction 0.5. Times before the reference wrap upwards: -8 s counts as
  // 40 s.
  const Case cases[] = {
      {"start of the cycle", 0, 3, {0, 1, 0}},
      {"half way through the first period", 8, 3, {0, 1, 0.5}},
      {"one step after the start", 0.5, 3, {0, 1, 1.0 / 32}},
      {"second period", 16, 3, {1, 2, 0}},
      {"third fades into the first", 40, 3, {2, 0, 0.5}},
      {"the cycle repeats after 48 s", 48 + 8, 3, {0, 1, 0.5}},
      {"one palette stays steady", 8, 1, {0, 0, 0.5}},
      {"before the reference date", -8, 3, {2, 0, 0.5}},
      {"long before it", -16 * 3 * 1000 - 4, 3, {2, 0, 0.75}},
      {"no palettes", 8, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AnimatedBackgroundPhase phase = animatedBackgroundPhase(atSeconds(c.seconds), c.palettes);
    EXPECT_EQ(phase.index, c.phase.index);
    EXPECT_EQ(phase.next, c.phase.next);
    EXPECT_DOUBLE_EQ(phase.fraction, c.phase.fraction);
  }
}

TEST(SharedAnimatedBackgroundTest, TwoBackdropsTickInStepEveryHalfSecond) {
  // 1000 periods of 16 s leave 1000 mod 3 = 1, so the clock starts exactly on palette 1.
  VirtualClock clock(atSeconds(16 * 1000));
  ScopedClock scoped(clock);
  SharedAnimatedBackgroundPhase first;
  first.setPaletteCount(3);
  clock.advance(3s);
  SharedAnimatedBackgroundPhase second;  // shown later
  second.setPaletteCount(3);
  QSignalSpy changes(&first, &SharedAnimatedBackgroundPhase::phaseChanged);
  EXPECT_EQ(first.index(), 1);
  EXPECT_DOUBLE_EQ(first.fraction(), 3.0 / 16);
  EXPECT_DOUBLE_EQ(second.fraction(), first.fraction());

  clock.advance(500ms);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_DOUBLE_EQ(first.fraction(), 3.5 / 16);
  EXPECT_DOUBLE_EQ(second.fraction(), first.fraction());

  // 3 + 0.5 + 12.5 = 16 s, exactly one period after the start, so the fraction is back at 0.
  clock.advance(12500ms);  // into the next period
  EXPECT_EQ(first.index(), 2);
  EXPECT_EQ(first.next(), 0);
  EXPECT_DOUBLE_EQ(first.fraction(), 0);
  EXPECT_EQ(second.index(), 2);
}

TEST(SharedAnimatedBackgroundTest, DrawsTheStandardPalettes) {
  VirtualClock clock(atSeconds(8));
  ScopedClock scoped(clock);
  const auto result = testing::loadQmlSmokeSource(
      QStringLiteral("ui_shared_animated_background"),
      "import QtQuick\nimport Ostrel.Ui\nSharedAnimatedBackground { }\n");
  ASSERT_QML_SMOKE_OK(result);
  // Half way from palette 1 into palette 2: the top-left corner lies between their first colours.
  const QColor corner = result.image.pixelColor(2, 2);
  // The blend is about 0.115 red and 0.575 green.
  EXPECT_NEAR(corner.redF(), (0.15 + 0.08) / 2, 0.03);
  EXPECT_NEAR(corner.greenF(), (0.70 + 0.45) / 2, 0.03);
}

}  // namespace
}  // namespace ostrel
