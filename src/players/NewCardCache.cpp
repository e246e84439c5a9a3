#include "players/NewCardCache.h"

#include <QFile>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/BlockingWork.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "players/CacheSealingKey.h"
#include "players/PlayersKeys.h"

namespace ostrel {

namespace {

bool isNameCharacter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

}  // namespace

QByteArray encodeOwnedCardIds(const QSet<QString>& cardIds) {
  std::vector<std::string> sorted;
  sorted.reserve(static_cast<std::size_t>(cardIds.size()));
  for (const QString& id : cardIds) sorted.push_back(id.toStdString());
  // Byte order of UTF-8 is code point order.
  std::sort(sorted.begin(), sorted.end());
  const std::string json = nlohmann::json(sorted).dump();
  return QByteArray(json.data(), static_cast<qsizetype>(json.size()));
}

QSet<QString> decodeOwnedCardIds(const QByteArray& plaintext) {
  const nlohmann::json json =
      nlohmann::json::parse(plaintext.constData(), plaintext.constData() + plaintext.size(),
                            nullptr, /*allow_exceptions=*/false);
  if (!json.is_array()) return {};
  QSet<QString> cardIds;
  cardIds.reserve(static_cast<qsizetype>(json.size()));
  for (const nlohmann::json& element : json) {
    if (!element.is_string()) return {};
    cardIds.insert(QString::fromStdString(element.get_ref<const std::string&>()));
  }
  return cardIds;
}

QString perUserNamePart(const std::optional<QString>& user) {
  if (!user) return QString(PlayersKeys::anonymousUser);
  QString part;
  part.reserve(user->size());
  for (const char32_t c : user->toUcs4()) {
    part.append(isNameCharacter(c) ? QChar(static_cast<char16_t>(c)) : QLatin1Char('_'));
  }
  return part;
}

NewCardCache::NewCardCache() : NewCardCache(Settings::standard(), CacheSealingKey::shared()) {}

NewCardCache::NewCardCache(Settings& settings, CacheSealingKey& sealingKey)
    : settings_(settings), sealingKey_(sealingKey) {}

QString NewCardCache::fileURL() const {
  const QString directory = Paths::documentsDirectory();
  const QString user = perUserNamePart(settings_.stringValue(PlayersKeys::currentUsername));
  return directory + QLatin1Char('/') + PlayersKeys::ownedCardsFilePrefix + user +
         PlayersKeys::ownedCardsFileSuffix;
}

QCoro::Task<QSet<QString>> NewCardCache::load() const {
  const QString path = fileURL();
  const SymmetricKey key = co_await sealingKey_.key();
  auto read = [path, key]() -> QSet<QString> {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray sealed = file.readAll();
    try {
      return decodeOwnedCardIds(AesGcm::open(sealed, key));
    } catch (const AppError&) {
      return {};
    }
  };
  co_return co_await runInBackground(std::move(read));
}

QCoro::Task<void> NewCardCache::save(QSet<QString> cardIds) const {
  const QString path = fileURL();
  const SymmetricKey key = co_await sealingKey_.key();
  auto write = [path, key, cardIds = std::move(cardIds)] {
    try {
      AtomicFile::write(path, AesGcm::seal(encodeOwnedCardIds(cardIds), key));
    } catch (const AppError&) {
      // The file keeps its previous content.
    }
  };
  co_await runInBackground(std::move(write));
}

void NewCardCache::deleteFile() const {
  QFile file(fileURL());
  if (!file.remove()) {
    throw AppError(kFileErrorDomain, static_cast<int>(file.error()), file.errorString());
  }
}

void NewCardCache::setCurrentUsername(const std::optional<QString>& username) {
  setCurrentUsername(username, Settings::standard());
}

void NewCardCache::setCurrentUsername(const std::optional<QString>& username, Settings& settings) {
  if (username && !username->isEmpty()) {
    settings.setValue(PlayersKeys::currentUsername, *username);
  } else {
    settings.remove(PlayersKeys::currentUsername);
  }
}

QCoro::Task<QSet<QString>> NewCardCache::markNewCards(const QStringList& openedCardIds) const {
  QSet<QString> owned = co_await load();
  QSet<QString> newIds;
  for (const QString& id : openedCardIds) {
    if (!owned.contains(id)) newIds.insert(id);
  }
  owned.unite(newIds);
  co_await save(std::move(owned));
  co_return newIds;
}

}  // namespace ostrel
