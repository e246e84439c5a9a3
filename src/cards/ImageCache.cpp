/*
 * Keeps image bytes in memory and in files named by a digest of their key. The public coroutines
 * only wrap work in lambdas and hand it to the serial queue; the functions ending in Now do the
 * reading, writing and deleting there. The memory level has no lock of its own, so those functions
 * must run on that queue. The lambdas hold a plain pointer to the cache, which must therefore
 * outlive the work it has queued.
 */
#include "cards/ImageCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cards/CardsKeys.h"
#include "platform/AtomicFile.h"
#include "platform/Crypto.h"
#include "platform/Paths.h"

namespace ostrel {

QString sha256Hex(const QString& text) {
  return Crypto::sha256Hex(text.toUtf8());
}

ImageCache& ImageCache::shared() {
  static ImageCache* cache =
      new ImageCache(Paths::cachesDirectory() + QLatin1Char('/') + kCardImagesDirectoryName);
  return *cache;
}

ImageCache::ImageCache(QString directory)
    : directory_(std::move(directory)), queue_(QStringLiteral("ImageCache.storage")) {
  memory_.setMaxCost(kMemoryCountLimit);
  QDir().mkpath(directory_);
}

QString ImageCache::fileURL(const QString& key) const {
  return directory_ + QLatin1Char('/') + sha256Hex(key);
}

QCoro::Task<std::optional<QByteArray>> ImageCache::data(QString key) {
  auto work = [this, key] { return readNow(key); };
  co_return co_await queue_.run(std::move(work));
}

QCoro::Task<QHash<QString, QByteArray>> ImageCache::dataForKeys(QStringList keys) {
  auto work = [this, keys] {
    QHash<QString, QByteArray> found;
    for (const QString& key : keys) {
      // Skips a repeated key that was already found; a repeated key that was missed is looked up
      // again.
      if (found.contains(key)) continue;
      if (std::optional<QByteArray> bytes = readNow(key)) found.insert(key, *std::move(bytes));
    }
    return found;
  };
  co_return co_await queue_.run(std::move(work));
}

QCoro::Task<void> ImageCache::store(QByteArray bytes, QString key) {
  auto work = [this, bytes, key] { storeNow(bytes, key); };
  co_await queue_.run(std::move(work));
}

QCoro::Task<void> ImageCache::removeAll() {
  auto work = [this] { removeAllNow(); };
  co_await queue_.run(std::move(work));
}

std::optional<QByteArray> ImageCache::readNow(const QString& key) {
  // Returns a copy, since a later insert may evict and delete the held object.
  if (const QByteArray* held = memory_.object(key)) return *held;
  QFile file(fileURL(key));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  // A read that breaks off counts as a miss and returns before the insert, so a truncated picture
  // never enters memory.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  // Inserted at the default cost of 1, so the limit of 200 counts entries, however many bytes each
  // one has.
  memory_.insert(key, new QByteArray(bytes));
  return bytes;
}

void ImageCache::storeNow(const QByteArray& bytes, const QString& key) {
  // Goes into memory before the write is tried, so a failed write still leaves the picture
  // available to this process.
  memory_.insert(key, new QByteArray(bytes));
  try {
    AtomicFile::write(fileURL(key), bytes);
  } catch (const std::exception&) {
    // The next launch downloads the picture again.
  }
}

void ImageCache::removeAllNow() {
  memory_.clear();
  QDir directory(directory_);
  if (!directory.exists()) return;
  // Hidden entries are listed too, and System adds links whose target no longer exists. The
  // directory itself stays, because in this class only the constructor creates it.
  const QFileInfoList entries = directory.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                        QDir::Hidden | QDir::System);
  for (const QFileInfo& entry : entries) {
    // A link is removed itself, never what it points to.
    if (entry.isDir() && !entry.isSymLink()) {
      QDir(entry.filePath()).removeRecursively();
    } else {
      QFile::remove(entry.filePath());
    }
  }
}

}  // namespace ostrel
