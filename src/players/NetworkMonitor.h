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
  // Starts `pathMonitor` at once; by default the system's. Create it on the main thread.
  explicit NetworkMonitor(QObject* parent = nullptr);
  explicit NetworkMonitor(std::unique_ptr<NetworkPathMonitor> pathMonitor,
                          QObject* parent = nullptr);
  ~NetworkMonitor() override;

  bool isOnline() const { return isOnline_; }

Q_SIGNALS:
  // After every assignment of the flag.
  void isOnlineChanged();

private:
  void assignIsOnline(bool online);

  bool isOnline_ = true;
  std::unique_ptr<SerialQueue> queue_;
  std::unique_ptr<NetworkPathMonitor> monitor_;
};

}  // namespace ostrel
