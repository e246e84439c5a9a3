#include "players/NetworkMonitor.h"

#include <QPointer>

#include "platform/NetworkPath.h"
#include "platform/SerialQueue.h"
#include "players/PlayersKeys.h"

namespace ostrel {

NetworkMonitor::NetworkMonitor(QObject* parent)
    : NetworkMonitor(NetworkPathMonitor::makeSystem(), Start::immediately, parent) {}

NetworkMonitor::NetworkMonitor(std::unique_ptr<NetworkPathMonitor> pathMonitor, Start when,
                               QObject* parent)
    : QObject(parent),
      queue_(std::make_unique<SerialQueue>(QString(PlayersKeys::networkMonitorQueue))),
      monitor_(std::move(pathMonitor)) {
  if (when == Start::immediately) start();
}

void NetworkMonitor::start() {
  if (started_) return;
  started_ = true;
  // The handler holds the monitor weakly: a path that arrives after the monitor is gone changes
  // nothing.
  QPointer<NetworkMonitor> self(this);
  monitor_->start(*queue_, [self](NetworkPathStatus status) {
    const bool online = status == NetworkPathStatus::Satisfied;
    if (!self) return;
    QMetaObject::invokeMethod(
        self.data(),
        [self, online] {
          if (self) self->assignIsOnline(online);
        },
        Qt::QueuedConnection);
  });
}

NetworkMonitor::~NetworkMonitor() {
  // No handler runs once this returns; assignments already posted die with the object.
  monitor_->cancel();
}

void NetworkMonitor::assignIsOnline(bool online) {
  isOnline_ = online;
  Q_EMIT isOnlineChanged();
}

}  // namespace ostrel
