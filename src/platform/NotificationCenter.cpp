/*
 * Sends named notifications through a single Qt signal: a post queues the emission on the center's
 * own thread, and the lambda made for each observer compares the name before it calls the handler.
 */
#include "platform/NotificationCenter.h"

#include <QCoreApplication>

namespace ostrel {

NotificationCenter::NotificationCenter(QObject* parent) : QObject(parent) {}

NotificationCenter& NotificationCenter::defaultCenter() {
  // Initialised once, even when threads race to the first call. A first call from a worker still
  // places the center on the application's thread.
  static NotificationCenter* center = [] {
    auto* made = new NotificationCenter;
    if (QCoreApplication* application = QCoreApplication::instance()) {
      made->moveToThread(application->thread());
    }
    return made;
  }();
  return *center;
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo) {
  // Always queued, also on the main thread: observers never run inside the poster's call.
  QMetaObject::invokeMethod(
      this, [this, name, userInfo] { Q_EMIT posted(name, userInfo); }, Qt::QueuedConnection);
}

QMetaObject::Connection NotificationCenter::addObserver(const QString& name, const QObject* context,
                                                        Handler handler) {
  return connect(
      this, &NotificationCenter::posted, context,
      [name, handler = std::move(handler)](const QString& posted, const QVariantMap& userInfo) {
        if (posted == name) handler(userInfo);
      });
}

}  // namespace ostrel
