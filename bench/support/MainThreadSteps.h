#pragma once

// Header-only: the programs that include it link Qt Quick.

#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QObject>
#include <QQuickWindow>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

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
// that the longest one can be named (its receiver's class and the event's type). The time the
// main thread waits for a watched window's render thread to finish drawing is kept apart: drawn
// by the software GL of a machine without a GPU, and compiling its shaders on first use, a frame
// takes what a phone's GPU does not. Everything else a window's events do on the main thread
// (animations, polish, the scene's sync, and the objects its incubation timer makes) is counted.
class StepTimingApplication : public QGuiApplication {
public:
  using QGuiApplication::QGuiApplication;

  struct Step {
    double ms = 0;
    QByteArray what;
  };

  // Keeps apart, from here on, the time the main thread waits for `window`'s render thread to be
  // done drawing before the scene's next sync.
  void watchFrames(QQuickWindow& window) {
    // afterAnimating comes on the main thread after polish, just before it asks for the sync;
    // beforeSynchronizing, with a threaded render loop, on the render thread once it is ready.
    QObject::connect(
        &window, &QQuickWindow::afterAnimating, &window, [this] { waitStartNs_ = clockNs(); },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [this] {
          const long long start = waitStartNs_.exchange(-1);
          if (start < 0) return;
          const long long ns = clockNs() - start;
          frameNs_ += ns;
          const double ms = double(ns) / 1e6;
          double longest = longestFrameMs_.load();
          while (ms > longest && !longestFrameMs_.compare_exchange_weak(longest, ms)) {
          }
        },
        Qt::DirectConnection);
  }

  // The longest event since the last call, the waits for drawing left out.
  Step takeLongestStep() { return std::exchange(longest_, Step{}); }
  // The longest wait for drawing since the last call, in milliseconds.
  double takeLongestFrameMs() { return longestFrameMs_.exchange(0.0); }
  // The time spent waiting for drawing so far.
  const std::atomic<long long>& frameNanoseconds() const { return frameNs_; }

  bool notify(QObject* receiver, QEvent* event) override {
    // Other threads' events (the render thread's, the image readers') are not the main thread's
    // steps, and must not touch the depth, which only the main thread keeps.
    if (QThread::currentThread() != thread()) return QGuiApplication::notify(receiver, event);
    if (depth_ > 0) return deliver(receiver, event);
    // Read before delivery: the receiver may be gone after it.
    const char* receiverClass = receiver->metaObject()->className();
    const QEvent::Type type = event->type();
    const long long drawnBefore = frameNs_.load();
    QElapsedTimer timer;
    timer.start();
    const bool result = deliver(receiver, event);
    const double ms = double(timer.nsecsElapsed() - (frameNs_.load() - drawnBefore)) / 1e6;
    if (ms > longest_.ms) {
      const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
      longest_ = {ms, QByteArray(receiverClass) + ' ' +
                          (typeName ? QByteArray(typeName) : QByteArray::number(int(type)))};
    }
    return result;
  }

private:
  static long long clockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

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
  // Set on the main thread, read on the render thread.
  std::atomic<long long> waitStartNs_{-1};
  std::atomic<double> longestFrameMs_{0.0};
  std::atomic<long long> frameNs_{0};
};

}  // namespace ostrel::bench
