/*
 * Produces one symmetric key per object, from the secret store or newly made, and remembers it
 * under a mutex. The first caller of key does the loading while others wait for keyReady and then
 * look again.
 */
#include "players/CacheSealingKey.h"

#include <QCoroSignal>

#include "platform/AppError.h"
#include "platform/AppProfile.h"
#include "platform/SecretStore.h"
#include "players/PlayersKeys.h"

namespace ostrel {

CacheSealingKey::CacheSealingKey(SecretStore& store, QString service, QObject* parent)
    : QObject(parent), store_(store), service_(std::move(service)) {}

CacheSealingKey& CacheSealingKey::shared() {
  static CacheSealingKey* key = new CacheSealingKey(
      SecretStore::system(),
      AppProfile::current().secretService(QString(PlayersKeys::cacheSealingKeyService)));
  return *key;
}

std::optional<SymmetricKey> CacheSealingKey::knownKey() const {
  std::lock_guard lock(mutex_);
  return key_;
}

bool CacheSealingKey::isProcessOnly() const {
  std::lock_guard lock(mutex_);
  return processOnly_;
}

QCoro::Task<SymmetricKey> CacheSealingKey::key() {
  while (true) {
    if (std::optional<SymmetricKey> known = knownKey()) co_return *known;
    if (!loading_) break;
    // A waiter loops instead of assuming success: if the load failed, no key is known and the
    // waiter tries the load itself.
    co_await qCoro(this, &CacheSealingKey::keyReady);
  }
  loading_ = true;
  std::optional<SymmetricKey> made;
  // Holds the error until loading_ is reset and the waiters are woken; thrown at once, it would
  // leave them waiting forever.
  std::exception_ptr failure;
  try {
    made.emplace(co_await loadOrMake());
  } catch (...) {
    failure = std::current_exception();
  }
  loading_ = false;
  Q_EMIT keyReady();
  if (failure) std::rethrow_exception(failure);
  co_return *made;
}

QCoro::Task<SymmetricKey> CacheSealingKey::loadOrMake() {
  const QString account(PlayersKeys::cacheSealingKeyAccount);
  std::optional<SymmetricKey> made;
  bool processOnly = false;
  try {
    const std::optional<QByteArray> stored = co_await store_.load(service_, account);
    if (stored && stored->size() == AesGcm::kKeySize) {
      made.emplace(*stored);
    } else {
      // None yet, or an item that is not a key: make one and keep it.
      made.emplace(SymmetricKey::random256());
      co_await store_.save(service_, account, made->bytes());
    }
  } catch (const AppError&) {
    processOnly = true;
  }
  // Also replaces a key whose save failed. Errors other than AppError skip this and reach the
  // caller of key.
  if (processOnly) made.emplace(SymmetricKey::random256());
  {
    std::lock_guard lock(mutex_);
    key_ = made;
    processOnly_ = processOnly;
  }
  co_return *made;
}

}  // namespace ostrel
