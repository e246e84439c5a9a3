/*
 * Reports whether a network path exists to a handler that runs on a caller's serial queue. A
 * monitor passes each status to a shared delivery object, which queues it, drops it after
 * cancellation and can suppress repeats. The system monitor listens to Qt's reachability backend,
 * or polls the interfaces when none loads. `start` has to come before any delivery, and the queue
 * must outlive the delivery, which keeps a plain pointer to it.
 */
#include "platform/NetworkPath.h"

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QObject>
#include <QTimer>

#include "platform/SerialQueue.h"

namespace ostrel {

namespace detail {

void NetworkPathDelivery::start(SerialQueue& queue, NetworkPathMonitor::Handler handler) {
  queue_ = &queue;
  // Shared with the queued blocks, so the handler stays alive until the last of them is gone.
  handler_ = std::make_shared<NetworkPathMonitor::Handler>(std::move(handler));
}

void NetworkPathDelivery::enqueue(std::function<NetworkPathStatus()> status, bool onlyChanges) {
  if (!queue_ || shared_->cancelled.load()) return;
  queue_->async([shared = shared_, handler = handler_, status = std::move(status), onlyChanges] {
    // Checked again because a cancel may come between queueing and running.
    if (shared->cancelled.load()) return;
    // Evaluated on the queue, so a status function reads the state at the time of the report, and
    // its work stays off the calling thread.
    const NetworkPathStatus current = status();
    if (onlyChanges && shared->last == current) return;
    shared->last = current;
    (*handler)(current);
  });
}

// Reports even a status equal to the last one.
void NetworkPathDelivery::deliver(NetworkPathStatus status) {
  enqueue([status] { return status; }, false);
}

void NetworkPathDelivery::deliverIfChanged(std::function<NetworkPathStatus()> status) {
  enqueue(std::move(status), true);
}

void NetworkPathDelivery::cancel() {
  // The exchange lets only the first cancel go on to wait; later calls return at once.
  if (shared_->cancelled.exchange(true) || !queue_) return;
  // Wait out a handler that is running right now.
  queue_->sync([] {});
}

}  // namespace detail

void ManualNetworkPathMonitor::start(SerialQueue& queue, Handler handler) {
  delivery_.start(queue, std::move(handler));
  delivery_.deliver(initial_);
}

namespace {

NetworkPathStatus statusOf(QNetworkInformation::Reachability reachability) {
  switch (reachability) {
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
      return NetworkPathStatus::Unsatisfied;
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
      return NetworkPathStatus::Satisfied;
    case QNetworkInformation::Reachability::Unknown:
      break;
  }
  // The backend cannot tell: behave as online, as the app does before the first path.
  return NetworkPathStatus::Satisfied;
}

// Without a backend: a path exists while an interface other than loopback is up with an address.
NetworkPathStatus statusOfInterfaces() {
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    const auto flags = interface.flags();
    if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
        !flags.testFlag(QNetworkInterface::IsLoopBack) && !interface.addressEntries().isEmpty()) {
      return NetworkPathStatus::Satisfied;
    }
  }
  return NetworkPathStatus::Unsatisfied;
}

class SystemNetworkPathMonitor final : public QObject, public NetworkPathMonitor {
public:
  ~SystemNetworkPathMonitor() override { cancel(); }

  void start(SerialQueue& queue, Handler handler) override {
    delivery_.start(queue, std::move(handler));
    // Without a usable reachability backend this is false, and the polling below takes over.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
      QNetworkInformation* information = QNetworkInformation::instance();
      connect(information, &QNetworkInformation::reachabilityChanged, this,
              [this](QNetworkInformation::Reachability reachability) {
                delivery_.deliver(statusOf(reachability));
              });
      // The signal tells only of changes, so the present state is delivered separately, after
      // connecting.
      delivery_.deliver(statusOf(information->reachability()));
      return;
    }
    constexpr auto kPollInterval = std::chrono::seconds(5);
    connect(&poll_, &QTimer::timeout, this,
            [this] { delivery_.deliverIfChanged(statusOfInterfaces); });
    poll_.start(kPollInterval);
    // The first timeout comes only after 5 seconds, so one check is queued now. Later ones call
    // the handler only on a change.
    delivery_.deliverIfChanged(statusOfInterfaces);
  }

  void cancel() override {
    // The timer and the signal are stopped before the delivery is cancelled, so neither source
    // feeds it afterwards.
    poll_.stop();
    // Null when no backend was loaded, as in the polling case.
    if (QNetworkInformation* information = QNetworkInformation::instance()) {
      disconnect(information, nullptr, this, nullptr);
    }
    delivery_.cancel();
  }

private:
  detail::NetworkPathDelivery delivery_;
  QTimer poll_;
};

}  // namespace

std::unique_ptr<NetworkPathMonitor> NetworkPathMonitor::makeSystem() {
  return std::make_unique<SystemNetworkPathMonitor>();
}

}  // namespace ostrel
