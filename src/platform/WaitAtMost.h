#pragma once

#include <qcoro/qcorotask.h>
#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

#include "platform/Clock.h"

namespace ostrel {

// Waits for a started task at most `limit` on `clock`, for work that cannot be stopped (image
// downloads ignore stop tokens): the value when the task ended in time, none when it failed or
// the limit passed first. A task still running then goes on by itself and its result is dropped.
// Run it on the main thread.
template <typename T>
QCoro::Task<std::optional<T>> waitAtMost(Clock& clock, std::chrono::nanoseconds limit,
                                         QCoro::Task<T> work) {
  struct State {
    std::optional<T> value;
    bool ended = false;
    std::stop_source wake;
  };
  auto state = std::make_shared<State>();
  auto watch = [](std::shared_ptr<State> state, QCoro::Task<T> work) -> QCoro::Task<void> {
    try {
      T result = co_await std::move(work);
      state->value.emplace(std::move(result));
    } catch (...) {
    }
    state->ended = true;
    state->wake.request_stop();
  };
  // Left running when this returns first: a destroyed task that has not finished detaches.
  QCoro::Task<void> watching = watch(state, std::move(work));
  if (!state->ended) {
    try {
      co_await clock.sleep(limit, state->wake.get_token());
    } catch (...) {
    }
  }
  std::optional<T> value = std::move(state->value);
  co_return value;
}

// The same for a task without a value: whether it ended in time without an error.
inline QCoro::Task<bool> waitAtMost(Clock& clock, std::chrono::nanoseconds limit,
                                    QCoro::Task<void> work) {
  auto ended = [](QCoro::Task<void> work) -> QCoro::Task<bool> {
    co_await std::move(work);
    co_return true;
  };
  const std::optional<bool> done = co_await waitAtMost<bool>(clock, limit, ended(std::move(work)));
  co_return done.has_value();
}

}  // namespace ostrel
