/*
 * Checks the pack opener's backdrop twice over: first the numbers behind it, then its two QML
 * backgrounds on screen. The functions for grain dots, scanline rows, phase and glow centres are
 * pure, so they are compared directly with worked values. The phase object is driven by a virtual
 * clock, so its seconds pass without waiting. The smoke fixture puts an image cache of its own
 * into the slot that BundleIcons shares, and empties the slot again after each test.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <numbers>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/opener/PackOpenerBackgroundPhase.h"
#include "packs/opener/PackOpenerGrainLayers.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// Above the floor the counts fit one dot per 9,000 square points, cut to a whole number: 1000 x
// 2000 / 9000 is 222.2 and gives 222, 1200 x 1200 / 9000 gives 160. A 390 x 844 phone would get 36
// and is raised to 120, as is an empty size.
TEST(PackOpenerGrainTest, DotCountFollowsTheAreaWithAFloorOf120) {
  struct Case {
    QSizeF size;
    std::size_t dots;
  };
  for (const Case& c : {Case{{100, 100}, 120}, Case{{1000, 2000}, 222}, Case{{0, 0}, 120},
                        Case{{390, 844}, 120}, Case{{1200, 1200}, 160}}) {
    SCOPED_TRACE(c.size.width());
    EXPECT_EQ(packOpenerGrainDots(c.size).size(), c.dots);
  }
}

TEST(PackOpenerGrainTest, DotsAreSizedPlacedAndFadedByTheirIndex) {
  const auto dots = packOpenerGrainDots({1000, 2000});
  EXPECT_EQ(dots[0].square, QRectF(0, 0, 1, 1));
  EXPECT_DOUBLE_EQ(dots[0].opacity, 2 / 255.0);
  EXPECT_DOUBLE_EQ(dots[1].square.width(), 5);
  // Index 1 shows the steps: 73/997 of the width is about 73.2 and 151/991 of the height about
  // 304.7.
  EXPECT_DOUBLE_EQ(dots[1].square.x(), 73 / 997.0 * 1000);
  EXPECT_DOUBLE_EQ(dots[1].square.y(), 151 / 991.0 * 2000);
  EXPECT_DOUBLE_EQ(dots[1].opacity, 11 / 255.0);
  for (const auto& dot : dots) {
    EXPECT_GE(dot.square.width(), 1);
    EXPECT_LE(dot.square.width(), 5);
    EXPECT_GE(dot.opacity, 2 / 255.0);
    EXPECT_LE(dot.opacity, 11 / 255.0 + 1e-12);
  }
  // A second call must place dot 150 where the first did: the grain depends on the size and the
  // index alone.
  EXPECT_EQ(packOpenerGrainDots({1000, 2000})[150].square, dots[150].square);
}

TEST(PackOpenerGrainTest, ScanlinesEverySevenPointsAndNoneWithoutHeight) {
  EXPECT_TRUE(packOpenerScanlineRows({300, 0}).empty());
  EXPECT_TRUE(packOpenerScanlineRows({300, -5}).empty());
  const auto rows = packOpenerScanlineRows({300, 15});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], QRectF(0, 0, 300, 1));
  EXPECT_EQ(rows[2], QRectF(0, 14, 300, 1));
  // At height 14 a third row would start on the bottom edge, so just the rows at 0 and 7 remain;
  // at 15 it still fits.
  EXPECT_EQ(packOpenerScanlineRows({10, 14}).size(), 2u);
}

TEST(PackOpenerBackgroundPhaseTest, PhaseTurnsOnceEveryEighteenSeconds) {
  EXPECT_DOUBLE_EQ(packOpenerBackgroundPhase(0s), 0);
  EXPECT_DOUBLE_EQ(packOpenerBackgroundPhase(-3s), 0);
  EXPECT_DOUBLE_EQ(packOpenerBackgroundPhase(9s), std::numbers::pi);
  EXPECT_DOUBLE_EQ(packOpenerBackgroundPhase(18s), 0);
  // 22.5 s is 4.5 s into the second turn, a quarter of it, hence pi / 2.
  EXPECT_NEAR(packOpenerBackgroundPhase(22500ms), std::numbers::pi / 2, 1e-12);
}

TEST(PackOpenerBackgroundPhaseTest, GlowsRestAtPhaseZeroAndDrift) {
  struct Case {
    int glow;
    QPointF rest;
  };
  for (const Case& c : {Case{0, {0.32, 0.22}}, Case{1, {0.82, 0.30}}, Case{2, {0.88, 0.88}}}) {
    SCOPED_TRACE(c.glow);
    const QPointF at = packOpenerGlowCentre(c.glow, 0);
    EXPECT_NEAR(at.x(), c.rest.x(), 1e-12);
    EXPECT_NEAR(at.y(), c.rest.y(), 1e-12);
  }
  const QPointF a = packOpenerGlowCentre(0, std::numbers::pi);
  // The same formula gives the rest position: at phase 0 the cosine is 1 and the sine 0, so 0.18 +
  // 0.14 = 0.32 and 0.22.
  EXPECT_NEAR(a.x(), 0.18 + 0.14 * std::cos(0.9 * std::numbers::pi), 1e-12);
  EXPECT_NEAR(a.y(), 0.22 + 0.10 * std::sin(1.1 * std::numbers::pi), 1e-12);
}

TEST(PackOpenerBackgroundPhaseTest, AnimatesOnTheInjectedClockAndRestsWhenSwitchedOff) {
  VirtualClock clock;
  ScopedClock scoped(clock);
  PackOpenerBackgroundPhase phase;
  QSignalSpy changes(&phase, &PackOpenerBackgroundPhase::phaseChanged);
  clock.advance(5s);
  EXPECT_EQ(phase.phase(), 0);
  EXPECT_EQ(changes.count(), 0);

  phase.setAnimated(true);
  clock.advance(9s);
  // Half a turn, within 0.02 radians or about 57 ms, which leaves room for the phase moving in
  // steps.
  EXPECT_NEAR(phase.phase(), std::numbers::pi, 0.02);
  EXPECT_GT(changes.count(), 0);

  phase.setAnimated(false);
  EXPECT_EQ(phase.phase(), 0);
  const auto before = changes.count();
  clock.advance(3s);
  EXPECT_EQ(changes.count(), before);
  // Switching off must also end the wait on the clock, not just silence the signal.
  EXPECT_EQ(clock.sleeperCount(), 0);
}

class PackOpenerBackgroundSmokeTest : public ::testing::Test {
protected:
  PackOpenerBackgroundSmokeTest() { BundleIcons::cache() = &cache_; }
  // This body runs before the members are destroyed, so the shared slot is emptied while cache_
  // still exists.
  ~PackOpenerBackgroundSmokeTest() override { BundleIcons::cache() = nullptr; }

  // `type` filling the window, with `properties` ("name: value; ...").
  QmlSmokeResult show(const QString& name, QSize size, const QByteArray& type,
                      const QByteArray& properties) {
    QmlSmokeOptions options;
    options.size = size;
    return loadQmlSmokeSource(name,
                              "import QtQuick\nimport Ostrel.Packs\nItem {\n  " + type +
                                  " { anchors.fill: parent; " + properties + " }\n}\n",
                              options);
  }

  // The order matters: each member is built from ones above it, and the cache, which takes three
  // of them, comes last.
  VirtualClock clock_;
  ScopedClock scoped_{clock_};
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + "/settings.ini"};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache cache_{bundle_, settings_, placeholders_};
};

TEST_F(PackOpenerBackgroundSmokeTest, BothBackgroundsOnPhoneAndTablet) {
  struct Variant {
    const char* name;
    QByteArray type;
    QByteArray properties;
  };
  const Variant variants[] = {
      {"pack_opener_background_full", "PackOpenerBackground",
       "accent: Qt.rgba(0.95, 0.85, 0.35, 1)"},
      {"pack_opener_background_still", "PackOpenerBackground",
       "isAnimated: false; includeNoise: false; includeScanlines: false"},
      {"pack_opener_background_minimal", "PackOpenerBackground", "minimalMode: true"},
      {"pack_opener_simple_background", "PackOpenerSimpleBackground", "accent: 'cyan'"},
  };
  for (const QSize size : {QSize(390, 844), QSize(820, 1180)}) {
    for (const Variant& v : variants) {
      const QString name = QLatin1String(v.name) + QLatin1Char('_') +
                           QString::number(size.width()) + QLatin1Char('x') +
                           QString::number(size.height());
      SCOPED_TRACE(name.toStdString());
      EXPECT_QML_SMOKE_OK(show(name, size, v.type, v.properties));
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
