/*
 * Walks the visual tree by recursing through childItems(), and maps an item's own rectangle to the
 * scene.
 */
#include "support/VisualTree.h"

namespace ostrel::testing {

QQuickItem* findNamedItem(QQuickItem* from, const QString& name) {
  if (!from) return nullptr;
  if (from->objectName() == name) return from;
  for (QQuickItem* child : from->childItems()) {
    if (QQuickItem* found = findNamedItem(child, name)) return found;
  }
  return nullptr;
}

int countItemsOfType(const QQuickItem* from, const QString& type) {
  if (!from) return 0;
  // A QML type's generated class is named after it: "Type_QMLTYPE_12".
  const QString className = QString::fromLatin1(from->metaObject()->className());
  // The "_QML" after the name keeps longer names out: "Row" does not count "RowHeader_QMLTYPE_3".
  int count = className.startsWith(type + QStringLiteral("_QML")) ? 1 : 0;
  for (const QQuickItem* child : from->childItems()) count += countItemsOfType(child, type);
  return count;
}

QRectF sceneRectOf(const QQuickItem* item) {
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

}  // namespace ostrel::testing
