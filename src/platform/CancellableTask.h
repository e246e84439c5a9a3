#pragma once

#include <qcoro/qcorotask.h>
#include <concepts>
#include <stop_token>
#include <utility>

#include "platform/AppError.h"

namespace ostrel {

// A long-running coroutine with a handle that can cancel it: the handle owns the coroutine's task
// and a stop source, and hands the body the source's token. Cancellation is cooperative: sleeps
// on a Clock given the token end at once with a cancellation error, and the body checks the token
// where it loops.
//
// The body starts at once and runs until its first suspension before the constructor returns.
// Its callable object (captures included) lives as long as the coroutine, also past the handle.
// An error that escapes the body ends the task and is dropped.
//
// Destroying or reassigning the handle cancels the task; the coroutine then ends at its next
// resumption, so a body that resumes after cancellation must not touch an owner that is gone.
class CancellableTask {
public:
  CancellableTask() = default;

  template <typename Body>
  requires std::invocable<Body&, std::stop_token>
  explicit CancellableTask(Body body) : stop_(), task_(run(stop_.get_token(), std::move(body))) {}

  CancellableTask(CancellableTask&& other) noexcept = default;
  CancellableTask& operator=(CancellableTask&& other) noexcept;
  ~CancellableTask();

  void cancel() { stop_.request_stop(); }
  bool isCancelled() const { return stop_.stop_requested(); }
  bool isFinished() const { return task_.isReady(); }
  std::stop_token stopToken() const { return stop_.get_token(); }

  // Completes when the body has ended (never throws). Keep the handle alive while awaiting.
  QCoro::Task<void> finished();

private:
  template <typename Body>
  static QCoro::Task<void> run(std::stop_token stop, Body body) {
    try {
      co_await body(std::move(stop));
    } catch (...) {
    }
  }

  std::stop_source stop_;
  QCoro::Task<void> task_;
};

// Throws the cancellation error when `stop` has been requested.
inline void checkCancellation(const std::stop_token& stop) {
  if (stop.stop_requested()) throw AppError::cancellation();
}

}  // namespace ostrel
