#pragma once

#include <qcoro/qcorotask.h>
#include <QSet>
#include <QString>
#include <memory>

namespace ostrel {

class SerialQueue;
class Settings;

// Remembers, per user, the last reported set of card ids that brought an id it did not hold, in
// "collection_image_ids_<user>.json" in Caches. It downloads nothing. Calls take turns on the
// serial queue "collection_image_ids.record"; a file that cannot be read counts as empty, and a
// failed write is ignored.
class CollectionImagePrefetcher {
public:
  CollectionImagePrefetcher();
  explicit CollectionImagePrefetcher(Settings& settings);
  ~CollectionImagePrefetcher();
  CollectionImagePrefetcher(const CollectionImagePrefetcher&) = delete;
  CollectionImagePrefetcher& operator=(const CollectionImagePrefetcher&) = delete;

  static CollectionImagePrefetcher& shared();

  QString fileURL() const;
  // Writes `cardIds` themselves (sorted) when one of them is not in the file; else nothing.
  QCoro::Task<void> record(QSet<QString> cardIds);
  // Queues the removal of the current user's file, after the records queued before.
  void removeFile();

private:
  Settings& settings_;
  std::unique_ptr<SerialQueue> queue_;
};

}  // namespace ostrel
