#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>
#include <mutex>
#include <optional>

#include "platform/Crypto.h"

namespace ostrel {

class SecretStore;

// The key that seals the player-list cache and the owned-card cache: one random 256-bit key,
// made on first use and kept in the secret store, so that a cache written by an earlier launch
// can be opened. Only when the secret store cannot be used is a key made for this process alone
// (its caches then read as empty in the next launch).
//
// `key` runs on the main thread (the secret store needs it); `knownKey` may be read anywhere.
class CacheSealingKey : public QObject {
  Q_OBJECT

public:
  CacheSealingKey(SecretStore& store, QString service, QObject* parent = nullptr);

  // The app's key, in the system secret store under the profile's service; made on first use,
  // on the main thread.
  static CacheSealingKey& shared();

  // The key, loaded or made on the first call; concurrent first calls share one key.
  QCoro::Task<SymmetricKey> key();

  // The key once `key` has produced it.
  std::optional<SymmetricKey> knownKey() const;
  // True when the secret store failed and the key lives only in this process.
  bool isProcessOnly() const;

Q_SIGNALS:
  void keyReady();

private:
  QCoro::Task<SymmetricKey> loadOrMake();

  SecretStore& store_;
  const QString service_;
  bool loading_ = false;
  mutable std::mutex mutex_;
  std::optional<SymmetricKey> key_;
  bool processOnly_ = false;
};

}  // namespace ostrel
