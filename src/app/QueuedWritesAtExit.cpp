/*
 * Turns a set of already queued writes into one yes-or-no answer under a time limit, as a
 * coroutine and as a blocking call that drives the coroutine from a nested event loop.
 */
#include "app/QueuedWritesAtExit.h"

#include <QEventLoop>
#include <utility>

#include "platform/WaitAtMost.h"

namespace ostrel {

namespace {

QCoro::Task<void> allOf(std::vector<QCoro::Task<void>> writes) {
  // Each is already queued on its own store's thread: waiting in turn waits for the slowest.
  for (QCoro::Task<void>& write : writes) co_await std::move(write);
}

}  // namespace

QCoro::Task<bool> queuedWritesFinished(Clock& clock, std::chrono::nanoseconds limit,
                                       std::vector<QCoro::Task<void>> writes) {
  QCoro::Task<void> all = allOf(std::move(writes));
  co_return co_await waitAtMost(clock, limit, std::move(all));
}

bool waitForQueuedWrites(Clock& clock, std::chrono::nanoseconds limit,
                         std::vector<QCoro::Task<void>> writes) {
  QEventLoop loop;
  bool finished = false;
  bool ended = false;
  auto wait = [&]() -> QCoro::Task<void> {
    finished = co_await queuedWritesFinished(clock, limit, std::move(writes));
    ended = true;
    loop.quit();
  };
  QCoro::Task<void> waiting = wait();
  // The coroutine may end before it first suspends, and `quit` does nothing to a loop that is not
  // running; without this check `exec` would then wait with nothing left to end it.
  if (!ended) loop.exec();
  return finished;
}

}  // namespace ostrel
