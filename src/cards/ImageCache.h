#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/SerialQueue.h"

namespace ostrel {

// The SHA-256 digest of the text's UTF-8 bytes as 64 lower-case hexadecimal digits.
QString sha256Hex(const QString& text);

// The app's one store of downloaded image bytes, kept exactly as downloaded: a memory level of
// at most 200 entries in front of one file per key directly inside Caches/"card-images", named
// by `sha256Hex` of the key, without extension or header. Keys read kind, ":" and identifier
// ("cardImage:20801"). Files outlive the process; only `removeAll` (or the system) deletes them.
//
// Every operation takes its turn on the cache's own serial queue, so a read and a write of one
// key never overlap; the awaiting coroutine resumes on its own thread. Nothing reports a
// failure: a missing or unreadable file is a miss, a failed write keeps the memory entry only.
class ImageCache {
public:
  static constexpr int kMemoryCountLimit = 200;

  // Caches/"card-images"; made on first use, kept until the process ends.
  static ImageCache& shared();

  // A cache over `directory`, which is created when missing (a failure leaves disk reads
  // missing and writes dropped).
  explicit ImageCache(QString directory);
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // Memory first, then the key's file (which then also goes into memory).
  QCoro::Task<std::optional<QByteArray>> data(QString key);
  // The entries held for `keys` (memory, then file, as `data`), in one turn of the queue; keys
  // held nowhere are left out.
  QCoro::Task<QHash<QString, QByteArray>> dataForKeys(QStringList keys);
  // Into memory, and into the key's file by an atomic write.
  QCoro::Task<void> store(QByteArray bytes, QString key);
  // Empties the memory level and deletes every entry of the directory.
  QCoro::Task<void> removeAll();

  // The path of the key's file.
  QString fileURL(const QString& key) const;
  const QString& cacheDirectory() const { return directory_; }

private:
  std::optional<QByteArray> readNow(const QString& key);
  void storeNow(const QByteArray& bytes, const QString& key);
  void removeAllNow();

  const QString directory_;
  QCache<QString, QByteArray> memory_;  // touched only on queue_
  SerialQueue queue_;
};

}  // namespace ostrel
