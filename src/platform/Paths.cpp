/*
 * Works out each app directory anew on every call: an override root, shared by all threads under
 * one mutex, wins over the system's standard location, and the chosen folder is created before its
 * path is returned.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace ostrel {
namespace {

QMutex rootMutex;
QString redirectedRoot;

QString ensureDirectory(const QString& path) {
  // An empty path means the system knows no such location; `mkpath` also succeeds when the folder
  // already exists.
  if (!path.isEmpty() && QDir().mkpath(path)) {
    return path;
  }
  return QDir::tempPath();
}

// With the root "/tmp/t", the name "Caches" gives "/tmp/t/Caches"; `location` counts only without
// a root.
QString directory(QStandardPaths::StandardLocation location, const QString& redirectedName) {
  {
    QMutexLocker lock(&rootMutex);
    if (!redirectedRoot.isEmpty()) {
      return ensureDirectory(redirectedRoot + QLatin1Char('/') + redirectedName);
    }
  }
  return ensureDirectory(QStandardPaths::writableLocation(location));
}

}  // namespace

namespace Paths {

QString cachesDirectory() {
  return directory(QStandardPaths::CacheLocation, QStringLiteral("Caches"));
}

QString documentsDirectory() {
  // The documents of this app, not the user's whole Documents folder.
  {
    QMutexLocker lock(&rootMutex);
    if (!redirectedRoot.isEmpty()) {
      return ensureDirectory(redirectedRoot + QStringLiteral("/Documents"));
    }
  }
  return ensureDirectory(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                         QStringLiteral("/Documents"));
}

QString appDataDirectory() {
  return directory(QStandardPaths::AppDataLocation, QStringLiteral("AppData"));
}

QString configDirectory() {
  return directory(QStandardPaths::AppConfigLocation, QStringLiteral("Config"));
}

}  // namespace Paths

// Remembers the root it replaces, so scopes can nest; they must end in reverse order, or an
// outdated root returns.
ScopedPathsRoot::ScopedPathsRoot(const QString& root) {
  QMutexLocker lock(&rootMutex);
  previous_ = redirectedRoot;
  redirectedRoot = root;
}

ScopedPathsRoot::~ScopedPathsRoot() {
  QMutexLocker lock(&rootMutex);
  redirectedRoot = previous_;
}

}  // namespace ostrel
