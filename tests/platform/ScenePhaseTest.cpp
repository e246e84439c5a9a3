/*
 * Checks a phase source set by hand and one that follows a window's visibility, both watched
 * through the phaseChanged signal of their base class.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWindow>

#include "platform/ScenePhase.h"

namespace ostrel {
namespace {

TEST(ScenePhase, TheManualSourceSignalsChangesOnly) {
  ManualScenePhase source;
  EXPECT_EQ(source.phase(), ScenePhase::Active);
  EXPECT_TRUE(source.isActive());
  QSignalSpy spy(&source, &ScenePhaseSource::phaseChanged);
  source.setPhase(ScenePhase::Active);
  source.setPhase(ScenePhase::Inactive);
  source.setPhase(ScenePhase::Background);
  source.setPhase(ScenePhase::Background);
  // Four calls give two signals: the first repeats the starting phase and the last repeats
  // Background.
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(0).at(0).value<ScenePhase>(), ScenePhase::Inactive);
  EXPECT_EQ(spy.at(1).at(0).value<ScenePhase>(), ScenePhase::Background);
  EXPECT_FALSE(source.isActive());
}

TEST(ScenePhase, TheApplicationSourceFollowsTheWindow) {
  QWindow window;
  window.resize(100, 100);
  ApplicationScenePhase source(&window);
  // Not shown yet: about to come to the front.
  EXPECT_EQ(source.phase(), ScenePhase::Active);
  QSignalSpy spy(&source, &ScenePhaseSource::phaseChanged);

  window.show();
  EXPECT_EQ(source.phase(), ScenePhase::Active);
  window.hide();
  EXPECT_EQ(source.phase(), ScenePhase::Background);
  window.show();
  EXPECT_EQ(source.phase(), ScenePhase::Active);
  // The two changes are the hide and the second show. The first show signals nothing, because the
  // phase was already Active before the window appeared.
  EXPECT_EQ(spy.count(), 2);

  source.setWindow(nullptr);
  EXPECT_EQ(source.phase(), ScenePhase::Active);
}

}  // namespace
}  // namespace ostrel
