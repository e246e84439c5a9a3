#pragma once

#include <QQuickItem>
#include <QRectF>
#include <QString>

namespace ostrel::testing {

// The first item named `name` in the visual tree below `from` (itself included), depth first:
// the tree where a pop-up's content lives, which the object tree does not reach. Null when none.
QQuickItem* findNamedItem(QQuickItem* from, const QString& name);

// How many items in the visual tree below `from` (itself included) are of the QML type `type`
// ("StoreDensePackRow"): how many delegates a view has made.
int countItemsOfType(const QQuickItem* from, const QString& type);

// The area `item` draws, its own transforms included, in scene coordinates.
QRectF sceneRectOf(const QQuickItem* item);

}  // namespace ostrel::testing
