/*
 * Checks how a width becomes a compact or regular size class, first as a plain function and then
 * through the metrics object that tracks a window. The metrics start empty, take the size of the
 * window they are given, follow its resizes and fall back to zero when it dies. Safe area insets
 * are set separately and do not need a window.
 */
#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSignalSpy>

#include "ui/SizeClass.h"
#include "ui/WindowMetrics.h"

namespace ostrel {
namespace {

TEST(SizeClass, RegularStartsAtSevenHundredPoints) {
  struct Case {
    double width;
    HorizontalSizeClass expected;
  };
  const Case cases[] = {
      {0, HorizontalSizeClass::Compact},    {320, HorizontalSizeClass::Compact},
      {390, HorizontalSizeClass::Compact},  {430, HorizontalSizeClass::Compact},
      {600, HorizontalSizeClass::Compact},  {699.5, HorizontalSizeClass::Compact},
      {700, HorizontalSizeClass::Regular},  {820, HorizontalSizeClass::Regular},
      {1024, HorizontalSizeClass::Regular},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(horizontalSizeClassForWidth(c.width), c.expected) << c.width;
  }
}

TEST(WindowMetrics, FollowsTheWindowWidth) {
  WindowMetrics metrics;
  EXPECT_EQ(metrics.horizontalSizeClass(), WindowMetrics::Compact);
  EXPECT_EQ(metrics.width(), 0);

  QQuickWindow window;
  window.resize(390, 844);
  QSignalSpy sizeChanged(&metrics, &WindowMetrics::sizeChanged);
  metrics.setWindow(&window);
  EXPECT_EQ(metrics.width(), 390);
  EXPECT_EQ(metrics.height(), 844);
  EXPECT_FALSE(metrics.isRegularWidth());

  window.resize(1024, 1366);
  // At least one signal for taking the window and one for the resize; a resize may report width
  // and height separately, so the count is a lower bound.
  EXPECT_GE(sizeChanged.count(), 2);
  EXPECT_TRUE(metrics.isRegularWidth());
  EXPECT_EQ(metrics.horizontalSizeClass(), WindowMetrics::Regular);
}

TEST(WindowMetrics, ForgetsAWindowThatIsDestroyed) {
  WindowMetrics metrics;
  {
    QQuickWindow window;
    window.resize(1024, 768);
    metrics.setWindow(&window);
    EXPECT_TRUE(metrics.isRegularWidth());
  }
  // The window died at the end of the block while the metrics live on, so a pointer kept here
  // would dangle.
  EXPECT_EQ(metrics.window(), nullptr);
  EXPECT_EQ(metrics.width(), 0);
  EXPECT_FALSE(metrics.isRegularWidth());
}

TEST(WindowMetrics, SafeAreaInsetsAreNeverNegative) {
  WindowMetrics metrics;
  QSignalSpy changed(&metrics, &WindowMetrics::safeAreaChanged);
  metrics.setSafeAreaTop(47);
  metrics.setSafeAreaBottom(-3);
  metrics.setSafeAreaTop(47);
  EXPECT_EQ(metrics.safeAreaTop(), 47);
  EXPECT_EQ(metrics.safeAreaBottom(), 0);
  // Just the first 47 changes anything: -3 is clamped to the 0 already held, and the second 47
  // repeats the value.
  EXPECT_EQ(changed.count(), 1);
}

}  // namespace
}  // namespace ostrel
