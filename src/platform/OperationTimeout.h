#pragma once

#include <qcoro/qcorotask.h>
#include <chrono>
#include <concepts>
#include <stop_token>
#include <type_traits>

#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Race.h"

namespace ostrel {

// Bounding an asynchronous operation by a time-out: the operation races a sleep that then fails
// with the time-out error.

inline constexpr QLatin1StringView kTimeoutErrorDomain{"Timeout"};
inline constexpr int kTimeoutErrorCode = -1001;
inline constexpr QLatin1StringView kTimeoutErrorMessage{"Operation timed out"};

// domain "Timeout", code -1001, "Operation timed out": what the user sees when a check times out.
AppError timeoutError();

// How long a caller waits for a read in flight that another caller sent (the longest check's
// limit); after it the read is sent anew.
inline constexpr double kJoinedReadTimeoutSeconds = 6.0;

// The sleep of a time-out of `seconds`: at least 0.1 s (a smaller value or NaN becomes 0.1 s),
// in whole nanoseconds with the fraction dropped. A delay too long to represent is the longest
// there is, so the time-out never fires.
std::chrono::nanoseconds timeoutDelay(double seconds);

// The time-out child: sleeps `timeoutDelay(seconds)` on `clock`, then throws `timeoutError()`.
// A sleep ended by `stop` rethrows the cancellation error instead, never the time-out error.
QCoro::Task<void> failAfterTimeout(Clock& clock, double seconds, std::stop_token stop);

// Runs `operation` with a time limit and returns its value or rethrows its error, or throws
// `timeoutError()` when the limit passes first. The loser is cancelled through its token and
// awaited, so this returns only after both have ended. `operation` is a callable
// `(std::stop_token) -> QCoro::Task<T>` (or takes no token); `stop` cancels both. An operation
// that ignores its token delays the time-out until it ends. (Mind the GCC 12 note in
// BlockingWork.h when writing the operation as a lambda inside a co_await.)
template <typename Operation>
auto withTimeout(Clock& clock, double seconds, Operation operation, std::stop_token stop = {}) {
  if constexpr (std::invocable<Operation&, std::stop_token>) {
    using Value = typename std::invoke_result_t<Operation&, std::stop_token>::value_type;
    return raceFirstFinished<Value>(
        std::move(operation),
        [&clock, seconds](std::stop_token childStop) -> QCoro::Task<Value> {
          co_await failAfterTimeout(clock, seconds, std::move(childStop));
          throw timeoutError();  // not reached: the time-out child always throws
        },
        std::move(stop));
  } else {
    return withTimeout(
        clock, seconds,
        [operation = std::move(operation)](std::stop_token) mutable { return operation(); },
        std::move(stop));
  }
}

template <typename Operation>
auto withTimeout(double seconds, Operation operation, std::stop_token stop = {}) {
  return withTimeout(Clock::shared(), seconds, std::move(operation), std::move(stop));
}

}  // namespace ostrel
