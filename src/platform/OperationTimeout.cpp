#include "platform/OperationTimeout.h"

#include <cmath>

namespace ostrel {

AppError timeoutError() {
  return AppError(QString(kTimeoutErrorDomain), kTimeoutErrorCode, QString(kTimeoutErrorMessage));
}

std::chrono::nanoseconds timeoutDelay(double seconds) {
  constexpr double kFloor = 0.1;
  const double delay = std::isnan(seconds) || seconds < kFloor ? kFloor : seconds;
  const double nanos = std::trunc(delay * 1e9);
  // 2^63 is exactly representable as a double; anything at or above it does not fit.
  if (nanos >= 9223372036854775808.0) return std::chrono::nanoseconds::max();
  return std::chrono::nanoseconds(static_cast<std::chrono::nanoseconds::rep>(nanos));
}

QCoro::Task<void> failAfterTimeout(Clock& clock, double seconds, std::stop_token stop) {
  co_await clock.sleep(timeoutDelay(seconds), std::move(stop));
  throw timeoutError();
}

}  // namespace ostrel
