#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

class SerialQueue;

// Whether the device has a usable network path, as a path monitor reports it.
enum class NetworkPathStatus { Satisfied, Unsatisfied, RequiresConnection };

// Watches the network path and reports every path to a handler on a serial queue: the current
// path soon after `start`, then each change. Once `cancel` (or the destructor) has returned, the
// handler is not called again, also not for paths already queued. Cancel before the queue is
// destroyed, and never from inside a handler that waits for the cancelling thread.
class NetworkPathMonitor {
public:
  using Handler = std::function<void(NetworkPathStatus status)>;

  virtual ~NetworkPathMonitor() = default;
  // Starts reporting; call once, on the main thread.
  virtual void start(SerialQueue& queue, Handler handler) = 0;
  virtual void cancel() = 0;

  // The system's monitor: QNetworkInformation where a reachability backend loads, else a check of
  // the network interfaces every few seconds.
  static std::unique_ptr<NetworkPathMonitor> makeSystem();
};

namespace detail {

// Shared by the monitors: delivery of paths to the handler on the queue.
class NetworkPathDelivery {
public:
  void start(SerialQueue& queue, NetworkPathMonitor::Handler handler);
  void deliver(NetworkPathStatus status);
  // Works `status` out on the queue and reports it when it differs from the last path reported.
  void deliverIfChanged(std::function<NetworkPathStatus()> status);
  void cancel();

private:
  struct Shared {
    std::atomic<bool> cancelled{false};
    std::optional<NetworkPathStatus> last;  // touched on the queue only
  };
  void enqueue(std::function<NetworkPathStatus()> status, bool onlyChanges);

  SerialQueue* queue_ = nullptr;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::shared_ptr<NetworkPathMonitor::Handler> handler_;
};

}  // namespace detail

// A monitor that tests drive: `deliver` reports a path (through the queue, like the system's).
class ManualNetworkPathMonitor final : public NetworkPathMonitor {
public:
  explicit ManualNetworkPathMonitor(NetworkPathStatus initial = NetworkPathStatus::Satisfied)
      : initial_(initial) {}
  ~ManualNetworkPathMonitor() override { cancel(); }

  void start(SerialQueue& queue, Handler handler) override;
  void cancel() override { delivery_.cancel(); }
  void deliver(NetworkPathStatus status) { delivery_.deliver(status); }

private:
  NetworkPathStatus initial_;
  detail::NetworkPathDelivery delivery_;
};

}  // namespace ostrel
