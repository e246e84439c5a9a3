#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace ostrel {

// Time for the app: wall time, monotonic time and sleeps. Product code takes a Clock (usually
// `Clock::shared()`) and never reads the system clock or sleeps by itself, so that tests drive
// time with a `VirtualClock`.
//
// `sleep` suspends the awaiting coroutine; it resumes on the same thread, which must run an event
// loop (the main thread). A stop request on `stop` ends the sleep at once (at the next turn of the
// event loop, whatever the time) with `AppError::cancellation()`; a sleep whose token is already
// stopped throws without suspending. A duration of zero or less only checks the token.
class Clock {
public:
  virtual ~Clock() = default;

  virtual QDateTime now() const = 0;  // wall time, UTC
  virtual std::chrono::nanoseconds monotonicNow() const = 0;
  virtual QCoro::Task<void> sleep(std::chrono::nanoseconds duration, std::stop_token stop = {}) = 0;

  // The operating system's clock.
  static Clock& system();
  // The clock of the app: `system()`, unless a ScopedClock is alive.
  static Clock& shared();
};

// While alive, `Clock::shared()` is `clock`. For tests; not nested across threads.
class ScopedClock {
public:
  explicit ScopedClock(Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

private:
  Clock* previous_;
};

// A clock for tests whose time moves only when the test advances it. Sleepers wait in a queue
// ordered by due time (equal due times in the order they began); `advance` resumes each one that
// falls due, in that order, with the clock set to its due time, and lets it run to its next
// suspension before the next one; sleeps begun meanwhile that fall due within the advance are
// resumed too. Use it on one thread.
class VirtualClock final : public Clock {
public:
  explicit VirtualClock(QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC));
  ~VirtualClock() override;

  QDateTime now() const override;
  std::chrono::nanoseconds monotonicNow() const override { return elapsed_; }
  QCoro::Task<void> sleep(std::chrono::nanoseconds duration, std::stop_token stop = {}) override;

  void advance(std::chrono::nanoseconds by);
  // Advances to the earliest due time; false when nobody sleeps.
  bool advanceToNextWake();

  qsizetype sleeperCount() const;
  // Time from now until the earliest sleeper is due.
  std::optional<std::chrono::nanoseconds> timeUntilNextWake() const;
  // Every duration passed to `sleep`, in call order; for asserting back-off tables.
  const std::vector<std::chrono::nanoseconds>& requestedSleeps() const { return requested_; }

private:
  struct Sleepers;

  QDateTime start_;
  std::chrono::nanoseconds elapsed_{0};
  std::shared_ptr<Sleepers> sleepers_;
  std::vector<std::chrono::nanoseconds> requested_;
};

}  // namespace ostrel
