/*
 * Keeps text secrets in the platform store, encoding them as UTF-8 on writing and checking them on
 * reading. Writes start a coroutine and leave it running; reads await theirs and turn a failure
 * into no value.
 */
#include "net/KeychainService.h"

#include <QStringDecoder>

#include "net/GameClientKeys.h"
#include "platform/AppConfiguration.h"
#include "platform/AppProfile.h"
#include "platform/SecretStore.h"

namespace ostrel {
namespace {

// Started and not awaited: the store keeps the order, and failures are not reported.
QCoro::Task<void> ignoringFailure(QCoro::Task<void> operation) {
  try {
    co_await std::move(operation);
  } catch (...) {
  }
}

}  // namespace

KeychainService::KeychainService(SecretStore& store, QString service)
    : store_(store), service_(std::move(service)) {}

KeychainService& KeychainService::shared() {
  static KeychainService instance(
      SecretStore::system(),
      AppProfile::current().secretService(AppConfiguration::shared().appIdentifier() +
                                          QString(kKeychainServiceSuffix)));
  return instance;
}

QString KeychainService::account() const {
  return QString(KeychainAccount::sessionToken);
}

QCoro::Task<std::optional<QString>> KeychainService::load(QString account) {
  std::optional<QByteArray> data;
  try {
    data = co_await store_.load(service_, account);
  } catch (...) {
    co_return std::nullopt;
  }
  if (!data) co_return std::nullopt;
  // Stateless makes a sequence cut off at the end an error; ConvertInitialBom keeps a leading byte
  // order mark as part of the text.
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  // Decoding runs during the conversion to QString, so hasError() has to be asked afterwards.
  QString text = decoder.decode(*data);
  if (decoder.hasError()) co_return std::nullopt;
  co_return text;
}

void KeychainService::save(const QString& value, const QString& account) {
  // The task runs on after its Task object is dropped.
  ignoringFailure(store_.save(service_, account, value.toUtf8()));
}

void KeychainService::remove(const QString& account) {
  ignoringFailure(store_.remove(service_, account));
}

}  // namespace ostrel
