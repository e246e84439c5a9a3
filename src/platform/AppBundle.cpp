/*
 * Resolves a resource name to the path of an existing regular file, checking each part as a single
 * path component before it is joined to the root. Parts are never cleaned or rewritten: one bad
 * part ends the lookup with no value.
 */
#include "platform/AppBundle.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/AppConfiguration.h"

namespace ostrel {
namespace {

bool isPlainComponent(const QString& component) {
  return !component.isEmpty() && component != QLatin1String(".") &&
         component != QLatin1String("..") && !component.contains(QLatin1Char('/')) &&
         !component.contains(QLatin1Char('\\')) && !component.contains(QChar(0));
}

}  // namespace

AppBundle::AppBundle(QString rootDirectory) : root_(std::move(rootDirectory)) {}

const AppBundle& AppBundle::main() {
  static const AppBundle bundle(AppConfiguration::shared().resourcesDirectory());
  return bundle;
}

std::optional<QString> AppBundle::path(const QString& name, const QString& extension,
                                       const QString& subdirectory) const {
  if (!isPlainComponent(name)) return std::nullopt;
  if (!extension.isEmpty() && !isPlainComponent(extension)) return std::nullopt;
  QString path = root_;
  // Empty components ("Resources/" with no folder after it) add nothing.
  for (const QString& component : subdirectory.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    // The split has already removed the slashes, so this catches what is left: "clubs/../x" stops
    // at its second component.
    if (!isPlainComponent(component)) return std::nullopt;
    path += QLatin1Char('/') + component;
  }
  path += QLatin1Char('/') + name;
  if (!extension.isEmpty()) path += QLatin1Char('.') + extension;
  // A folder of that name does not count as a match.
  if (!QFileInfo(path).isFile()) return std::nullopt;
  return path;
}

}  // namespace ostrel
