/*
 * Keeps a clock reading in seconds current for QML: the constructor reads once, then starts a
 * looping task that sleeps one interval and reads again until it is stopped.
 */
#include "packs/reveal/CinematicTimeline.h"

#include <algorithm>
#include <chrono>

#include "packs/reveal/PackOpeningCinematicRules.h"
#include "platform/AppError.h"
#include "platform/Clock.h"

namespace ostrel {

CinematicTimeline::CinematicTimeline(QObject* parent) : QObject(parent), clock_(Clock::shared()) {
  update();
  ticks_ = CancellableTask([this](std::stop_token stop) -> TaskBody { co_await tick(stop); });
}

void CinematicTimeline::setInterval(double interval) {
  // At most 60 redraws a second; a bad value keeps the last one.
  if (!(interval > 0) || interval == interval_) return;
  interval_ = std::max(interval, 1.0 / 60.0);
  Q_EMIT intervalChanged();
}

void CinematicTimeline::update() {
  const double now = secondsSinceReferenceDate(clock_.now());
  if (now == seconds_) return;
  seconds_ = now;
  Q_EMIT secondsChanged();
}

TaskBody CinematicTimeline::tick(std::stop_token stop) {
  while (!stop.stop_requested()) {
    // Worked out afresh on each pass, so a new interval takes effect after the sleep already under
    // way; 1/30 s becomes 33,333,333 ns.
    const auto step = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(interval_));
    try {
      co_await clock_.sleep(step, stop);
    } catch (const AppError&) {
      // An AppError from the sleep ends the loop without another reading.
      co_return;
    }
    update();
  }
}

}  // namespace ostrel
