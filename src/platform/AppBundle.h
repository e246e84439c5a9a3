#pragma once

#include <QString>
#include <optional>

namespace ostrel {

// The files shipped with the app: one folder (the app configuration's resources directory) that
// stands for the app bundle. Lookups name a file by resource name, extension and an optional
// subdirectory ("appImages", "clubs", "Resources/clubs").
//
// A lookup never leaves the folder: a name or extension with a path separator, and a path
// component "." or "..", find nothing. Immutable; any thread.
class AppBundle {
public:
  explicit AppBundle(QString rootDirectory);

  // The app's own bundle: `AppConfiguration::shared().resourcesDirectory()`.
  static const AppBundle& main();

  const QString& rootDirectory() const { return root_; }

  // The path of the regular file `name`.`extension` (just `name` when the extension is empty) in
  // `subdirectory` (empty: the bundle's top level), when there is one.
  std::optional<QString> path(const QString& name, const QString& extension,
                              const QString& subdirectory = {}) const;

private:
  QString root_;
};

}  // namespace ostrel
