/*
 * Runs the event loop until a property, a condition, a resting item, a layout or an exposed window
 * is reached, and tells by the result whether that happened before the guard ran out.
 */
#include "support/WindowWaits.h"

#include <QtQuickTest/quicktest.h>
#include <QDeadlineTimer>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

namespace ostrel::testing {

bool waitForTrueProperty(QObject* object, const char* name, std::chrono::milliseconds guard) {
  const QMetaObject* meta = object->metaObject();
  const int index = meta->indexOfProperty(name);
  if (index < 0) return false;
  const QMetaProperty property = meta->property(index);
  if (property.read(object).toBool()) return true;
  if (!property.hasNotifySignal()) return false;
  QSignalSpy changes(object, property.notifySignal());
  const QDeadlineTimer deadline(guard);
  // A change signal may announce another false value, so the property is read again after each
  // wake.
  while (!property.read(object).toBool()) {
    if (deadline.hasExpired()) return false;
    changes.wait(int(deadline.remainingTime()));
  }
  return true;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds guard) {
  return QTest::qWaitFor(done, int(guard.count()));
}

QQuickItem* waitUntilSteady(QQuickWindow& window, const std::function<QQuickItem*()>& find,
                            std::chrono::milliseconds guard) {
  // Animations move on the GUI thread just before this signal, once per frame.
  int frames = 0;
  const QMetaObject::Connection counting =
      QObject::connect(&window, &QQuickWindow::afterAnimating, [&frames] { ++frames; });
  QQuickItem* last = nullptr;
  QPointF lastAt;
  int lastFrame = -1;
  int framesAtRest = 0;
  const bool steady = waitUntil(
      [&] {
        QQuickItem* found = find();
        if (!found) {
          // Forgetting the item makes its return count as a first sighting.
          last = nullptr;
          return false;
        }
        // A window with nothing to animate draws no frames of its own.
        window.update();
        // Polls between two frames would find the item unmoved and take that for rest.
        if (frames == lastFrame && found == last) return false;
        const QPointF at = found->mapToScene(QPointF(0, 0));
        // The same item in one place at frames 5, 6 and 7 gives 0, 1 and 2; a move or another item
        // starts again at 0.
        framesAtRest = found == last && at == lastAt ? framesAtRest + 1 : 0;
        last = found;
        lastAt = at;
        lastFrame = frames;
        return framesAtRest >= 2;
      },
      guard);
  // The lambda refers to the local counter, so the connection must end before this function
  // returns.
  QObject::disconnect(counting);
  return steady ? last : nullptr;
}

bool waitUntilLaidOut(const QQuickWindow* window, std::chrono::milliseconds guard) {
  return QQuickTest::qWaitForPolish(window, int(guard.count()));
}

bool showInWindow(QQuickWindow& window, QQuickItem& item, QSize size) {
  window.resize(size);
  // This sets the visual parent only; the caller keeps ownership of `item`.
  item.setParentItem(window.contentItem());
  item.setSize(QSizeF(size));
  window.show();
  return QTest::qWaitForWindowExposed(&window, int(windowHangGuard.count()));
}

}  // namespace ostrel::testing
