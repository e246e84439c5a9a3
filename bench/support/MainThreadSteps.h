#pragma once

// Header-only: the programs that include it link Qt Gui.

#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ostrel::bench {

// How long the main thread kept its event queue waiting: a thread of its own posts a probe event
// to the main thread, waits until it is handled, pauses 1 ms and posts the next; the longest
// wait is the longest stretch in which a tap would not have been handled. The time that
// `excludedNs` (a running total the main thread adds to) grew meanwhile is not counted. Make and
// destroy it on the main thread.
class MainThreadLatencyProbe {
public:
  explicit MainThreadLatencyProbe(const std::atomic<long long>& excludedNs)
      : excludedNs_(excludedNs), thread_([this] { run(); }) {}
  ~MainThreadLatencyProbe() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  MainThreadLatencyProbe(const MainThreadLatencyProbe&) = delete;
  MainThreadLatencyProbe& operator=(const MainThreadLatencyProbe&) = delete;

  // The longest wait since the last call, in milliseconds.
  double takeLongestMs() { return double(longestNs_.exchange(0)) / 1e6; }

private:
  using Clock = std::chrono::steady_clock;

  void run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      handled_ = false;
      const Clock::time_point posted = Clock::now();
      const long long excludedBefore = excludedNs_.load();
      QMetaObject::invokeMethod(
          &context_,
          [this, posted, excludedBefore] {
            const long long waited = std::chrono::nanoseconds(Clock::now() - posted).count() -
                                     (excludedNs_.load() - excludedBefore);
            long long longest = longestNs_.load();
            while (waited > longest && !longestNs_.compare_exchange_weak(longest, waited)) {
            }
            {
              const std::lock_guard inner(mutex_);
              handled_ = true;
            }
            wake_.notify_all();
          },
          Qt::QueuedConnection);
      wake_.wait(lock, [this] { return handled_ || stopping_; });
      wake_.wait_for(lock, std::chrono::milliseconds(1), [this] { return stopping_; });
    }
  }

  const std::atomic<long long>& excludedNs_;
  QObject context_;  // lives on the main thread; its pending probes go with it
  std::mutex mutex_;
  std::condition_variable wake_;
  bool handled_ = false;
  bool stopping_ = false;
  std::atomic<long long> longestNs_{0};
  std::thread thread_;  // last, so that it starts after the rest is made
};

// The application, timing each event that the main thread's outermost event loop delivers, so
// that the longest one can be named (its receiver's class and the event's type). A window's
// frames (its update timer, update requests and exposures and the render loop's animation timer,
// where the scene is polished, synced and, with a render loop on the main thread, drawn) are kept
// apart: drawn by the software GL of
// a machine without a GPU, and compiling its shaders on first use, a frame takes what a phone's
// GPU does not.
class StepTimingApplication : public QGuiApplication {
public:
  using QGuiApplication::QGuiApplication;

  struct Step {
    double ms = 0;
    QByteArray what;
  };

  // The longest event other than a frame since the last call.
  Step takeLongestStep() { return std::exchange(longest_, Step{}); }
  // The longest frame since the last call, in milliseconds.
  double takeLongestFrameMs() { return std::exchange(longestFrameMs_, 0.0); }
  // The time spent in frames so far.
  const std::atomic<long long>& frameNanoseconds() const { return frameNs_; }

  bool notify(QObject* receiver, QEvent* event) override {
    if (depth_ > 0) return deliver(receiver, event);
    // Read before delivery: the receiver may be gone after it.
    const char* receiverClass = receiver->metaObject()->className();
    const QEvent::Type type = event->type();
    // While animations run, the threaded render loop drives frames from a timer of its own.
    const bool frame =
        (receiver->isWindowType() &&
         (type == QEvent::Timer || type == QEvent::UpdateRequest || type == QEvent::Expose)) ||
        (type == QEvent::Timer && receiver->inherits("QSGRenderLoop"));
    QElapsedTimer timer;
    timer.start();
    const bool result = deliver(receiver, event);
    const qint64 ns = timer.nsecsElapsed();
    const double ms = double(ns) / 1e6;
    if (frame) {
      frameNs_ += ns;
      longestFrameMs_ = std::max(longestFrameMs_, ms);
    } else if (ms > longest_.ms) {
      const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
      longest_ = {ms, QByteArray(receiverClass) + ' ' +
                          (typeName ? QByteArray(typeName) : QByteArray::number(int(type)))};
    }
    return result;
  }

private:
  bool deliver(QObject* receiver, QEvent* event) {
    ++depth_;
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    return QGuiApplication::notify(receiver, event);
  }

  int depth_ = 0;
  Step longest_;
  double longestFrameMs_ = 0;
  std::atomic<long long> frameNs_{0};
};

}  // namespace ostrel::bench
