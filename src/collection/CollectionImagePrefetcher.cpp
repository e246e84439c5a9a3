/*
 * Keeps a file of card ids per user and rewrites it only when a reported set holds an id the file
 * lacks. The path is worked out when a method is called, so a later change of user does not
 * redirect work already queued. Reading, comparing and writing form one queue task, so no other
 * record or removal of this object comes between them.
 */
#include "collection/CollectionImagePrefetcher.h"

#include <QFile>
#include <algorithm>

#include "collection/CollectionCacheFiles.h"
#include "collection/CollectionKeys.h"

#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"

namespace ostrel {

CollectionImagePrefetcher::CollectionImagePrefetcher()
    : CollectionImagePrefetcher(Settings::standard()) {}

CollectionImagePrefetcher::CollectionImagePrefetcher(Settings& settings)
    : settings_(settings),
      queue_(std::make_unique<SerialQueue>(QString(CollectionKeys::imageIdsQueue))) {}

CollectionImagePrefetcher::~CollectionImagePrefetcher() = default;

CollectionImagePrefetcher& CollectionImagePrefetcher::shared() {
  static CollectionImagePrefetcher* prefetcher = new CollectionImagePrefetcher();
  return *prefetcher;
}

QString CollectionImagePrefetcher::fileURL() const {
  return collectionCacheFilePath(CollectionKeys::imageIdsFilePrefix, settings_);
}

void CollectionImagePrefetcher::removeFile() {
  queue_->async([path = fileURL()] { QFile::remove(path); });
}

QCoro::Task<void> CollectionImagePrefetcher::record(QSet<QString> cardIds) {
  auto work = [path = fileURL(), cardIds = std::move(cardIds)] {
    const std::optional<QByteArray> data = readCollectionCacheFile(path);
    const QSet<QString> stored =
        data ? decodeCollectionImageIds(*data).value_or(QSet<QString>()) : QSet<QString>();
    // With a and b stored, reporting b writes nothing and a stays; reporting b and c replaces the
    // file with just those two. An empty set brings nothing new and leaves the file alone.
    const bool bringsNewId = std::any_of(cardIds.begin(), cardIds.end(),
                                         [&](const QString& id) { return !stored.contains(id); });
    if (!bringsNewId) return;
    try {
      AtomicFile::write(path, encodeCollectionImageIds(cardIds));
    } catch (const AppError&) {
    }
  };
  co_await queue_->run(std::move(work));
}

}  // namespace ostrel
