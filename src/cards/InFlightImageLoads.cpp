/*
 * Lets callers that want the same key share one download. A caller that misses the cache either
 * joins the entry in the map or adds one and starts the run, which takes a permit, loads, stores,
 * gives the permit back and then resumes the waiters. The outcome, bytes or error, travels through
 * the shared Download object. The map and the waiter list have no lock, so all of this must stay
 * on one thread.
 */
#include "cards/InFlightImageLoads.h"

#include <coroutine>
#include <optional>
#include <vector>

#include "cards/ImageCache.h"

namespace ostrel {

// The outcome of one download, awaited by any number of callers.
struct InFlightImageLoads::Download {
  bool done = false;
  QByteArray bytes;
  std::exception_ptr error;
  std::vector<std::coroutine_handle<>> waiters;

  void finish() {
    // Set before anyone is resumed, so a coroutine that starts to wait from now on continues at
    // once. The list is swapped out first because a resumed waiter runs right here and may reach
    // this object again.
    done = true;
    std::vector<std::coroutine_handle<>> resuming;
    resuming.swap(waiters);
    for (std::coroutine_handle<> waiter : resuming) waiter.resume();
  }

  // Holds a plain pointer: the caller keeps the download alive while it waits.
  class Wait {
  public:
    explicit Wait(Download* download) : download_(download) {}
    bool await_ready() const noexcept { return download_->done; }
    void await_suspend(std::coroutine_handle<> waiter) const {
      download_->waiters.push_back(waiter);
    }
    QByteArray await_resume() const {
      if (download_->error) std::rethrow_exception(download_->error);
      return download_->bytes;
    }

  private:
    Download* download_;
  };
};

InFlightImageLoads::InFlightImageLoads(ImageCache& cache, int permits)
    : cache_(cache), semaphore_(permits) {}

QCoro::Task<QByteArray> InFlightImageLoads::cachedLoad(QString key, Loader loader) {
  std::optional<QByteArray> cached = co_await cache_.data(key);
  if (cached) co_return *std::move(cached);

  // Several callers may have missed the cache together, so the map is checked after that wait.
  // Nothing suspends between this lookup and the insert below, so only the first of them starts a
  // download.
  if (const auto running = inFlight_.constFind(key); running != inFlight_.constEnd()) {
    const std::shared_ptr<Download> download = *running;
    const Download::Wait wait(download.get());
    co_return co_await wait;
  }

  const auto download = std::make_shared<Download>();
  inFlight_.insert(key, download);
  // Unstructured: the download goes on by itself; only its outcome is awaited here.
  run(key, std::move(loader), download);

  std::exception_ptr failure;
  QByteArray bytes;
  try {
    const Download::Wait wait(download.get());
    bytes = co_await wait;
  } catch (...) {
    failure = std::current_exception();
  }
  // Removes the entry only if it is still this download, so a newer one under the same key would
  // stay.
  if (inFlight_.value(key) == download) inFlight_.remove(key);
  if (failure) std::rethrow_exception(failure);
  co_return bytes;
}

QCoro::Task<void> InFlightImageLoads::run(QString key, Loader loader,
                                          std::shared_ptr<Download> download) {
  co_await semaphore_.acquire();
  try {
    // Called inside the try, so a loader that throws before returning a task is recorded like one
    // that fails later. The loader lives in this coroutine's frame, which keeps its captures alive
    // while the task runs.
    QCoro::Task<QByteArray> loading = loader();
    download->bytes = co_await loading;
  } catch (...) {
    download->error = std::current_exception();
  }
  // Stored before the waiters resume, so once the map entry goes, the next request for the key can
  // find the bytes in the cache. A failed load skips this but still gives its permit back.
  if (!download->error) co_await cache_.store(download->bytes, key);
  semaphore_.signal();
  download->finish();
}

}  // namespace ostrel
