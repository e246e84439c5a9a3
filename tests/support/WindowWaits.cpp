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
  while (!property.read(object).toBool()) {
    if (deadline.hasExpired()) return false;
    changes.wait(int(deadline.remainingTime()));
  }
  return true;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds guard) {
  return QTest::qWaitFor(done, int(guard.count()));
}

bool waitUntilLaidOut(const QQuickWindow* window, std::chrono::milliseconds guard) {
  return QQuickTest::qWaitForPolish(window, int(guard.count()));
}

bool showInWindow(QQuickWindow& window, QQuickItem& item, QSize size) {
  window.resize(size);
  item.setParentItem(window.contentItem());
  item.setSize(QSizeF(size));
  window.show();
  return QTest::qWaitForWindowExposed(&window, int(windowHangGuard.count()));
}

}  // namespace ostrel::testing
