#pragma once

#include <chrono>

namespace ostrel {

class Clock;

// How long a unary call may take before it ends as DEADLINE_EXCEEDED, so that a server or a
// connection that goes quiet cannot hold a screen: the default, and the bound of the large
// documents (the player list), which still ends.
inline constexpr std::chrono::seconds kUnaryCallDeadline{30};
inline constexpr std::chrono::seconds kLargeDocumentCallDeadline{300};
// The status text of a call ended by its deadline, as gRPC words it.
inline constexpr const char* kDeadlineExceededText = "Deadline Exceeded";

// The clock that ends unary calls at their deadlines: the system clock, unless a
// ScopedCallDeadlineClock is alive. Kept apart from `Clock::shared()` so that a test moving its
// screen's virtual clock ends no call by the way; a test of a server that goes quiet scopes its
// clock here too.
Clock& callDeadlineClock();

// While alive, unary calls started on this thread end at deadlines on `clock`. For tests.
class ScopedCallDeadlineClock {
public:
  explicit ScopedCallDeadlineClock(Clock& clock);
  ~ScopedCallDeadlineClock();
  ScopedCallDeadlineClock(const ScopedCallDeadlineClock&) = delete;
  ScopedCallDeadlineClock& operator=(const ScopedCallDeadlineClock&) = delete;

private:
  Clock* previous_;
};

}  // namespace ostrel
