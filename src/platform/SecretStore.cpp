/*
 * Keeps secrets behind one coroutine interface, with a store on QtKeychain and another in memory.
 * Each keychain operation builds a job, starts it, waits for its finished signal and then reads
 * the outcome from the job itself. Both stores report failure through `unavailableError`, so
 * callers see the same error domain and message from either.
 */
#include "platform/SecretStore.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

#include "platform/AppError.h"

namespace ostrel {
namespace {

AppError unavailableError(int code, const QString& cause) {
  return AppError(QString(kSecretStoreErrorDomain), code,
                  QStringLiteral("The secret store could not be used."), cause);
}

// Jobs finish inside their own signal; delete them from the event loop afterwards.
struct DeleteLater {
  void operator()(QObject* object) const { object->deleteLater(); }
};

template <typename Job>
std::unique_ptr<Job, DeleteLater> makeJob(const QString& service, const QString& account) {
  std::unique_ptr<Job, DeleteLater> job(new Job(service));
  // The job must outlive its finished signal, because error and data are read from it afterwards;
  // the unique_ptr deletes it instead.
  job->setAutoDelete(false);
  // Without a usable secure backend the job fails rather than storing the secret in plain text.
  job->setInsecureFallback(false);
  job->setKey(account);
  return job;
}

// qtkeychain runs its jobs one at a time in the order they were started.
QCoro::Task<void> run(QKeychain::Job& job) {
  job.start();
  co_await qCoro(&job, &QKeychain::Job::finished);
}

class KeychainSecretStore final : public SecretStore {
public:
  // A QCoro task runs at once up to its first suspension, so the job is started before this call
  // returns, awaited or not. That keeps jobs in call order.
  QCoro::Task<std::optional<QByteArray>> load(QString service, QString account) override {
    auto job = makeJob<QKeychain::ReadPasswordJob>(service, account);
    co_await run(*job);
    // Tested before the general check, which would otherwise turn a missing item into an
    // exception.
    if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (job->error() != QKeychain::NoError) {
      throw unavailableError(job->error(), job->errorString());
    }
    co_return job->binaryData();
  }

  QCoro::Task<void> save(QString service, QString account, QByteArray data) override {
    auto job = makeJob<QKeychain::WritePasswordJob>(service, account);
    job->setBinaryData(data);
    co_await run(*job);
    if (job->error() != QKeychain::NoError) {
      throw unavailableError(job->error(), job->errorString());
    }
  }

  QCoro::Task<void> remove(QString service, QString account) override {
    auto job = makeJob<QKeychain::DeletePasswordJob>(service, account);
    co_await run(*job);
    // Deleting an absent item already has the wanted result, so removing twice succeeds both
    // times.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
      throw unavailableError(job->error(), job->errorString());
    }
  }
};

}  // namespace

SecretStore& SecretStore::system() {
  static KeychainSecretStore instance;
  return instance;
}

// Nothing here suspends, so the body completes within the call and the mutex is never held across
// an await. An exception is kept in the task and rethrown to whoever awaits it.
QCoro::Task<std::optional<QByteArray>> InMemorySecretStore::load(QString service, QString account) {
  std::lock_guard lock(mutex_);
  throwIfUnavailable();
  const auto found = items_.constFind({service, account});
  if (found == items_.constEnd()) co_return std::nullopt;
  co_return *found;
}

QCoro::Task<void> InMemorySecretStore::save(QString service, QString account, QByteArray data) {
  std::lock_guard lock(mutex_);
  throwIfUnavailable();
  // Inserting under an existing service and account pair overwrites its data, so the item count
  // stays the same.
  items_.insert({service, account}, data);
  co_return;
}

QCoro::Task<void> InMemorySecretStore::remove(QString service, QString account) {
  std::lock_guard lock(mutex_);
  throwIfUnavailable();
  items_.remove({service, account});
  co_return;
}

void InMemorySecretStore::setUnavailable(bool unavailable) {
  std::lock_guard lock(mutex_);
  unavailable_ = unavailable;
}

qsizetype InMemorySecretStore::itemCount() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

// The caller must already hold `mutex_`; locking it again here would deadlock, as it is not
// recursive.
void InMemorySecretStore::throwIfUnavailable() const {
  if (unavailable_) throw unavailableError(QKeychain::NoBackendAvailable, QStringLiteral("test"));
}

}  // namespace ostrel
