/*
 * Turns elapsed time into an angle and the angle into glow positions, and runs the timer that
 * keeps the angle current. Switching the animation on records a start time and launches a loop
 * that sleeps one tick, then publishes a phase measured from that start. Switching it off replaces
 * the loop's task and returns the phase to 0.
 */
#include "packs/opener/PackOpenerBackgroundPhase.h"

#include <QPointer>
#include <cmath>
#include <numbers>

#include "platform/AppError.h"
#include "platform/Clock.h"

namespace ostrel {

double packOpenerBackgroundPhase(std::chrono::nanoseconds elapsed) {
  if (elapsed.count() <= 0) return 0;
  const auto turn = std::chrono::duration_cast<std::chrono::nanoseconds>(kPackOpenerBackgroundTurn);
  // Whole turns are dropped in integer nanoseconds, so the result stays below a full circle: 4.5 s
  // and 22.5 s both give π/2.
  const auto within = elapsed % turn;
  return 2 * std::numbers::pi * double(within.count()) / double(turn.count());
}

QPointF packOpenerGlowCentre(int glow, double phase) {
  switch (glow) {
    case 0:
      return {0.18 + 0.14 * std::cos(0.9 * phase), 0.22 + 0.10 * std::sin(1.1 * phase)};
    case 1:
      return {0.82 + 0.10 * std::sin(0.8 * phase), 0.18 + 0.12 * std::cos(0.7 * phase)};
    case 2:
      return {0.78 + 0.10 * std::cos(0.6 * phase), 0.88 + 0.08 * std::sin(0.9 * phase)};
    default:
      return {0.5, 0.5};
  }
}

PackOpenerBackgroundPhase::PackOpenerBackgroundPhase(QObject* parent)
    : QObject(parent), clock_(Clock::shared()) {}

void PackOpenerBackgroundPhase::setAnimated(bool animated) {
  if (animated_ == animated) return;
  animated_ = animated;
  if (animated_) {
    // Set before the task is created, because tick measures every phase from it.
    start_ = clock_.monotonicNow();
    ticks_ = CancellableTask([this](std::stop_token stop) -> TaskBody { co_await tick(stop); });
  } else {
    ticks_ = {};
    setPhase(0);
  }
  Q_EMIT animatedChanged();
}

void PackOpenerBackgroundPhase::setPhase(double phase) {
  if (phase_ == phase) return;
  phase_ = phase;
  Q_EMIT phaseChanged();
}

TaskBody PackOpenerBackgroundPhase::tick(std::stop_token stop) {
  QPointer<PackOpenerBackgroundPhase> self(this);
  while (true) {
    try {
      co_await clock_.sleep(kPackOpenerBackgroundTick, stop);
    } catch (const AppError&) {
      co_return;
    }
    // The object may be gone or the animation switched off by the time the sleep returns, so both
    // are checked before any member is touched.
    if (!self || stop.stop_requested()) co_return;
    // Recomputed from the clock rather than advanced per tick, so a late wake-up skips ahead
    // instead of slowing the motion.
    setPhase(packOpenerBackgroundPhase(clock_.monotonicNow() - start_));
  }
}

}  // namespace ostrel
