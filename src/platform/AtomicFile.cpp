/*
 * Writes through a QSaveFile while holding a mutex looked up by the cleaned absolute path. A
 * failure at any step throws, and the target is replaced only by the last step, `commit`.
 * `produce` runs under the lock, so it must not write to the same path itself: the mutex is not
 * recursive.
 */
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <memory>
#include <mutex>

#include "platform/AppError.h"

namespace ostrel::AtomicFile {
namespace {

// The mutexes are never freed: a program writes a bounded set of files.
std::mutex& writerMutex(const QString& path) {
  static std::mutex registryMutex;
  static QHash<QString, std::shared_ptr<std::mutex>> mutexes;
  std::lock_guard lock(registryMutex);
  // The hash may move its entries as it grows, but the mutex is a separate heap object, so the
  // reference returned stays valid after the registry lock is released.
  std::shared_ptr<std::mutex>& mutex = mutexes[path];
  if (!mutex) mutex = std::make_shared<std::mutex>();
  return *mutex;
}

AppError writeError(const QString& path, const QString& cause) {
  return AppError(QString(kFileErrorDomain), 1,
                  QStringLiteral("Could not write %1.").arg(QFileInfo(path).fileName()), cause);
}

}  // namespace

void write(const QString& path, const std::function<bool(QIODevice& out)>& produce) {
  const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  std::lock_guard lock(writerMutex(cleanPath));

  const QString folder = QFileInfo(cleanPath).absolutePath();
  if (!QDir().mkpath(folder)) {
    throw writeError(cleanPath, QStringLiteral("cannot create folder %1").arg(folder));
  }
  QSaveFile file(cleanPath);
  if (!file.open(QIODevice::WriteOnly)) throw writeError(cleanPath, file.errorString());

  bool produced = false;
  try {
    produced = produce(file);
  } catch (...) {
    file.cancelWriting();
    throw;  // QSaveFile removes its temporary file when it goes out of scope.
  }
  if (!produced) {
    file.cancelWriting();
    throw writeError(cleanPath, file.error() != QFileDevice::NoError
                                    ? file.errorString()
                                    : QStringLiteral("writing was abandoned"));
  }
  if (!file.commit()) throw writeError(cleanPath, file.errorString());
}

void write(const QString& path, const QByteArray& data) {
  // A short write or an error (-1) differs from the full size, so it returns false and the old
  // file stays.
  write(path, [&data](QIODevice& out) { return out.write(data) == data.size(); });
}

}  // namespace ostrel::AtomicFile
