#include "platform/Clock.h"

#include <QObject>
#include <QTimerEvent>
#include <algorithm>
#include <atomic>
#include <climits>
#include <coroutine>
#include <map>
#include <memory>

#include "platform/AppError.h"

namespace ostrel {

using std::chrono::nanoseconds;

namespace {

// One sleep's wake-up: lives on the sleeper's thread and resumes the sleeper exactly once,
// either when its time comes or, queued from any thread, when its stop token is stopped.
class SleepWaker : public QObject {
public:
  explicit SleepWaker(std::stop_token stop) : stop(std::move(stop)) {}

  const std::stop_token stop;
  std::coroutine_handle<> sleeper;
  bool cancelled = false;
  bool queued = false;  // in a VirtualClock's queue

  // A sleep whose token was stopped ends cancelled, even when its time came first.
  void wake(bool byCancel) {
    if (woken_) return;
    woken_ = true;
    cancelled = byCancel || stop.stop_requested();
    if (timerId_ != 0) killTimer(timerId_);
    timerId_ = 0;
    sleeper.resume();
  }

  // For the system clock: wake at `deadline` of the steady clock.
  void wakeAt(std::chrono::steady_clock::time_point deadline) {
    deadline_ = deadline;
    armTimer();
  }

protected:
  void timerEvent(QTimerEvent* event) override {
    if (event->timerId() != timerId_) return;
    killTimer(timerId_);
    timerId_ = 0;
    if (std::chrono::steady_clock::now() >= deadline_) {
      wake(false);
    } else {
      armTimer();  // long sleeps go in steps of at most INT_MAX ms
    }
  }

private:
  void armTimer() {
    const auto remaining =
        std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    const auto interval = std::clamp<std::chrono::milliseconds::rep>(remaining.count(), 0, INT_MAX);
    timerId_ = startTimer(std::chrono::milliseconds(interval), Qt::PreciseTimer);
  }

  bool woken_ = false;
  int timerId_ = 0;
  std::chrono::steady_clock::time_point deadline_;
};

struct PostCancel {
  SleepWaker* waker;
  void operator()() const noexcept {
    QMetaObject::invokeMethod(
        waker, [waker = waker] { waker->wake(true); }, Qt::QueuedConnection);
  }
};

// Suspends until the waker wakes; true when that was a cancel. The stop callback lives with the
// awaiting, from suspension to resumption.
class WakeAwaiter {
public:
  explicit WakeAwaiter(SleepWaker* waker) : waker_(waker) {}

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> sleeper) {
    waker_->sleeper = sleeper;
    onStop_ = std::make_shared<std::stop_callback<PostCancel>>(waker_->stop, PostCancel{waker_});
  }
  bool await_resume() {
    onStop_.reset();  // waits for a cancel that is being posted from another thread right now
    return waker_->cancelled;
  }

private:
  SleepWaker* waker_;
  // Shared so that the awaiter stays copyable, which GCC 12 asks of it.
  std::shared_ptr<std::stop_callback<PostCancel>> onStop_;
};

class SystemClock final : public Clock {
public:
  QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
  nanoseconds monotonicNow() const override {
    return std::chrono::steady_clock::now().time_since_epoch();
  }

  QCoro::Task<void> sleep(nanoseconds duration, std::stop_token stop) override {
    if (stop.stop_requested()) throw AppError::cancellation();
    if (duration <= nanoseconds::zero()) co_return;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = duration >= std::chrono::steady_clock::time_point::max() - start
                              ? std::chrono::steady_clock::time_point::max()
                              : start + duration;
    auto* waker = new SleepWaker(stop);
    waker->wakeAt(deadline);
    const bool cancelled = co_await WakeAwaiter(waker);
    waker->deleteLater();
    if (cancelled) throw AppError::cancellation();
  }
};

std::atomic<Clock*> sharedOverride{nullptr};

}  // namespace

Clock& Clock::system() {
  static SystemClock clock;
  return clock;
}

Clock& Clock::shared() {
  Clock* override = sharedOverride.load();
  return override ? *override : system();
}

ScopedClock::ScopedClock(Clock& clock) : previous_(sharedOverride.exchange(&clock)) {}

ScopedClock::~ScopedClock() {
  sharedOverride.store(previous_);
}

// Shared with the sleeping coroutines, so that a sleep cancelled after the clock is gone stays
// harmless.
struct VirtualClock::Sleepers {
  std::multimap<nanoseconds, SleepWaker*> queue;
};

VirtualClock::VirtualClock(QDateTime start)
    : start_(std::move(start)), sleepers_(std::make_shared<Sleepers>()) {}

VirtualClock::~VirtualClock() = default;

QDateTime VirtualClock::now() const {
  return start_.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed_).count());
}

QCoro::Task<void> VirtualClock::sleep(nanoseconds duration, std::stop_token stop) {
  requested_.push_back(duration);
  if (stop.stop_requested()) throw AppError::cancellation();
  if (duration <= nanoseconds::zero()) co_return;
  const nanoseconds due =
      duration >= nanoseconds::max() - elapsed_ ? nanoseconds::max() : elapsed_ + duration;
  std::shared_ptr<Sleepers> sleepers = sleepers_;
  auto* waker = new SleepWaker(stop);
  const auto entry = sleepers->queue.emplace(due, waker);
  waker->queued = true;
  const bool cancelled = co_await WakeAwaiter(waker);
  if (waker->queued) sleepers->queue.erase(entry);
  waker->deleteLater();
  if (cancelled) throw AppError::cancellation();
}

void VirtualClock::advance(nanoseconds by) {
  by = std::max(by, nanoseconds::zero());
  const nanoseconds target =
      by >= nanoseconds::max() - elapsed_ ? nanoseconds::max() : elapsed_ + by;
  while (!sleepers_->queue.empty() && sleepers_->queue.begin()->first <= target) {
    const auto [due, waker] = *sleepers_->queue.begin();
    sleepers_->queue.erase(sleepers_->queue.begin());
    waker->queued = false;
    elapsed_ = due;
    waker->wake(false);
  }
  elapsed_ = target;
}

bool VirtualClock::advanceToNextWake() {
  const std::optional<nanoseconds> wait = timeUntilNextWake();
  if (!wait) return false;
  advance(*wait);
  return true;
}

qsizetype VirtualClock::sleeperCount() const {
  return static_cast<qsizetype>(sleepers_->queue.size());
}

std::optional<nanoseconds> VirtualClock::timeUntilNextWake() const {
  if (sleepers_->queue.empty()) return std::nullopt;
  return sleepers_->queue.begin()->first - elapsed_;
}

}  // namespace ostrel
