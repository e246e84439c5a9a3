#pragma once

#include <QObject>
#include <memory>

namespace ostrel {

class NetworkPathMonitor;
class SerialQueue;

// Whether the device has a usable network path: one published flag, true until the first path
// says otherwise. The path monitor reports on the queue "NetworkMonitor"; the flag is only ever
// read and written on the main thread, and every reported path assigns it (and notifies), also
// when the value stays the same. The app makes one for the whole process.
class NetworkMonitor : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)

public:
  // When the path monitor starts: at once, or at the first `start` (the app starts the system's
  // after its first frame, as its backend loads plugins).
  enum class Start { immediately, onRequest };

  // By default the system's path monitor, started at once. Create it on the main thread.
  explicit NetworkMonitor(QObject* parent = nullptr);
  explicit NetworkMonitor(std::unique_ptr<NetworkPathMonitor> pathMonitor,
                          Start when = Start::immediately, QObject* parent = nullptr);
  ~NetworkMonitor() override;

  // Starts the path monitor, once; later calls do nothing.
  void start();

  bool isOnline() const { return isOnline_; }

Q_SIGNALS:
  // After every assignment of the flag.
  void isOnlineChanged();

private:
  void assignIsOnline(bool online);

  bool isOnline_ = true;
  bool started_ = false;
  std::unique_ptr<SerialQueue> queue_;
  std::unique_ptr<NetworkPathMonitor> monitor_;
};

}  // namespace ostrel
