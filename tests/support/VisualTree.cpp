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

QRectF sceneRectOf(const QQuickItem* item) {
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

}  // namespace ostrel::testing
