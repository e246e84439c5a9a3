#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

#include "cards/AsyncSemaphore.h"

namespace ostrel {

class ImageCache;

// The cache, sharing and throttling around image downloads that the card and pack image loaders
// have in common (their `cachedLoad`): the image cache first (memory, then disk); else the
// download of the same key that is already running; else a new download that waits for a permit
// of the semaphore, runs the loader and stores what it returned. Everybody waiting on one key
// gets the same bytes or the same error. Failures are not remembered.
//
// A download runs to its end even when its callers are gone; a caller that is cancelled does not
// cancel it. Confined to the main thread; must outlive the downloads it starts (the loaders that
// own one are process-wide).
class InFlightImageLoads {
public:
  using Loader = std::function<QCoro::Task<QByteArray>()>;

  InFlightImageLoads(ImageCache& cache, int permits);
  InFlightImageLoads(const InFlightImageLoads&) = delete;
  InFlightImageLoads& operator=(const InFlightImageLoads&) = delete;

  QCoro::Task<QByteArray> cachedLoad(QString key, Loader loader);

  bool isInFlight(const QString& key) const { return inFlight_.contains(key); }
  const AsyncSemaphore& semaphore() const { return semaphore_; }
  ImageCache& cache() const { return cache_; }

private:
  struct Download;
  QCoro::Task<void> run(QString key, Loader loader, std::shared_ptr<Download> download);

  ImageCache& cache_;
  AsyncSemaphore semaphore_;
  QHash<QString, std::shared_ptr<Download>> inFlight_;
};

}  // namespace ostrel
