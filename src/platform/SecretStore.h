#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <mutex>
#include <optional>
#include <utility>

namespace ostrel {

// Generic-password items of the platform's secret store (the Secret Service over D-Bus on Linux,
// the Keychain on Apple platforms), each addressed by service and account and holding bytes.
//
// The operations are coroutines: await them on the main thread (the system store needs its event
// loop). They complete in the order they were called, so a save that is started and not awaited
// is still applied before a later load. A store that cannot be used throws AppError (domain
// "SecretStore"); a missing item is not a failure.
class SecretStore {
public:
  virtual ~SecretStore() = default;

  // The item's data, or no value when there is no such item.
  virtual QCoro::Task<std::optional<QByteArray>> load(QString service, QString account) = 0;
  // Replaces the item's data, or adds the item when there is none.
  virtual QCoro::Task<void> save(QString service, QString account, QByteArray data) = 0;
  // Deletes the item; there being none is fine.
  virtual QCoro::Task<void> remove(QString service, QString account) = 0;

  // The platform's store, made on first use.
  static SecretStore& system();
};

inline constexpr QLatin1StringView kSecretStoreErrorDomain{"SecretStore"};

// A store in memory for tests that do not exercise the real one. Thread-safe. `setUnavailable`
// makes every operation fail as a store that cannot be reached does.
class InMemorySecretStore final : public SecretStore {
public:
  QCoro::Task<std::optional<QByteArray>> load(QString service, QString account) override;
  QCoro::Task<void> save(QString service, QString account, QByteArray data) override;
  QCoro::Task<void> remove(QString service, QString account) override;

  void setUnavailable(bool unavailable);
  qsizetype itemCount() const;

private:
  void throwIfUnavailable() const;

  mutable std::mutex mutex_;
  QHash<std::pair<QString, QString>, QByteArray> items_;
  bool unavailable_ = false;
};

}  // namespace ostrel
