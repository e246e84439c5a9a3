#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>

namespace ostrel {

class SecretStore;

// The few secrets that survive a restart (the game session token, the trading session token and
// the trading display name), as UTF-8 text items of the platform's secret store under one
// service name: the app identifier followed by ".auth" (and by the profile's name, see
// AppProfile).
//
// Shape on this platform: writes are synchronous for their callers and reads are awaited. `save`
// and `remove` start the store's operation and return at once; the store applies its operations
// in call order, so a later `load` always sees every earlier write, whether or not anyone waited
// for it. `load` is a coroutine (the root view awaits it at launch). Nothing is reported: a failed
// write or delete is dropped, a failed read gives no value.
//
// Call it on the main thread (the system store runs on its event loop).
class KeychainService {
public:
  KeychainService(SecretStore& store, QString service);

  // Over the system store, with the configured app identifier; made on first use.
  static KeychainService& shared();

  const QString& service() const { return service_; }
  // The default account: the game session token's.
  QString account() const;

  // The item's text; no value when there is none, the store fails, or its bytes are not UTF-8.
  QCoro::Task<std::optional<QString>> load(QString account);
  void save(const QString& value, const QString& account);
  void remove(const QString& account);

private:
  SecretStore& store_;
  const QString service_;
};

}  // namespace ostrel
