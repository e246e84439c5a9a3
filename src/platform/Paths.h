#pragma once

#include <QString>

namespace ostrel {

// The app's directories: Caches for data that can be fetched again, Documents for the user's own
// files, and the app data directory for stores. Each is created on first use; when it cannot be,
// the temporary directory stands in for it.
//
// Tests redirect all of them below one root with `ScopedPathsRoot`.
namespace Paths {

QString cachesDirectory();
QString documentsDirectory();
QString appDataDirectory();
QString configDirectory();

// Whether `c` may stand in a name that becomes part of a file name, folder or URL path segment:
// [A-Za-z0-9_-], so that such a name can never reach outside its folder.
constexpr bool isSafeNameCharacter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
         c == U'_' || c == U'-';
}

}  // namespace Paths

// While alive, every directory of `Paths` lies below `root` (Caches, Documents, AppData, Config).
class ScopedPathsRoot {
public:
  explicit ScopedPathsRoot(const QString& root);
  ~ScopedPathsRoot();
  ScopedPathsRoot(const ScopedPathsRoot&) = delete;
  ScopedPathsRoot& operator=(const ScopedPathsRoot&) = delete;

private:
  QString previous_;
};

}  // namespace ostrel
