#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <vector>

namespace ostrel {

class Clock;

// How long the app's exit waits for the writes the stores queued before it: long enough for a
// squad or a history to reach its file, short enough that a stuck disk cannot hold the exit.
inline constexpr std::chrono::seconds kQueuedWritesExitWait{3};

// Completes when every one of `writes` (each the end of a store's queued work) has ended, or when
// `limit` has passed on `clock` first: whether all ended in time. Main thread.
QCoro::Task<bool> queuedWritesFinished(Clock& clock, std::chrono::nanoseconds limit,
                                       std::vector<QCoro::Task<void>> writes);

// The same, run to its end in an event loop of its own: for the app's exit, after its main loop
// has returned.
bool waitForQueuedWrites(Clock& clock, std::chrono::nanoseconds limit,
                         std::vector<QCoro::Task<void>> writes);

}  // namespace ostrel
