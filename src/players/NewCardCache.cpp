/*
 * Reads and writes a set of card ids as a sealed JSON array, with file work done on one shared
 * named queue. Each operation fixes its path when called, awaits the sealing key where it needs
 * one, and then queues a lambda that owns copies of path, key and ids. The operations that write
 * also compare the account generation from before the key await with the one after it, and end
 * without queueing when it changed.
 */
#include "players/NewCardCache.h"

#include <QFile>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "net/SignedInAccount.h"
#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/Console.h"
#include "platform/Crypto.h"
#include "platform/Paths.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/CacheSealingKey.h"
#include "players/PlayersKeys.h"

namespace ostrel {

// A QSet iterates in no fixed order, so the ids are sorted to give equal sets the same bytes: b
// and a become ["a","b"]. An empty set becomes [], which decodes back to the empty set.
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
  // With exceptions off, malformed input gives a discarded value, which is not an array and so
  // ends as the empty set below.
  const nlohmann::json json =
      nlohmann::json::parse(plaintext.constData(), plaintext.constData() + plaintext.size(),
                            nullptr, /*allow_exceptions=*/false);
  if (!json.is_array()) return {};
  QSet<QString> cardIds;
  cardIds.reserve(static_cast<qsizetype>(json.size()));
  for (const nlohmann::json& element : json) {
    // One element of another type drops the whole list, so ["a",1] gives the empty set and not a
    // alone. The check also has to come before get_ref, which throws on a type mismatch.
    if (!element.is_string()) return {};
    cardIds.insert(QString::fromStdString(element.get_ref<const std::string&>()));
  }
  return cardIds;
}

namespace {

// Every read and write of an owned-card file takes its turn here, whichever instance asks.
SerialQueue& fileQueue() {
  return SharedSerialQueues::named(QString(PlayersKeys::ownedCardsFileQueue));
}

QSet<QString> readCardIds(const QString& path, const SymmetricKey& key) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray sealed = file.readAll();
  try {
    return decodeOwnedCardIds(AesGcm::open(sealed, key));
  } catch (const AppError&) {
    return {};
  }
}

// Sealing and writing failures both end here, so the queue turn completes normally and
// markNewCards and saveFetchedCards still return their sets when the save failed.
void writeCardIds(const QString& path, const SymmetricKey& key, const QSet<QString>& cardIds) {
  try {
    AtomicFile::write(path, AesGcm::seal(encodeOwnedCardIds(cardIds), key));
  } catch (const AppError& error) {
    // The file keeps its previous content.
    QString line = QStringLiteral("Could not save the owned cards: ") + error.message();
    if (error.cause()) line += QLatin1Char(' ') + *error.cause();
    consoleLine(u"NewCardCache", line);
  }
}

}  // namespace

NewCardCache::NewCardCache() : NewCardCache(Settings::standard(), CacheSealingKey::shared()) {}

NewCardCache::NewCardCache(Settings& settings, CacheSealingKey& sealingKey)
    : settings_(settings), sealingKey_(sealingKey) {}

QString NewCardCache::fileURL() const {
  const QString directory = Paths::documentsDirectory();
  return directory + QLatin1Char('/') +
         perUserFileName(PlayersKeys::ownedCardsFilePrefix, SignedInAccount::name(settings_),
                         PlayersKeys::ownedCardsFileSuffix);
}

QCoro::Task<QSet<QString>> NewCardCache::load() const {
  const QString path = fileURL();
  const SymmetricKey key = co_await sealingKey_.key();
  auto read = [path, key] { return readCardIds(path, key); };
  co_return co_await fileQueue().run(std::move(read));
}

QCoro::Task<void> NewCardCache::save(QSet<QString> cardIds) const {
  // Taken before the first await, as is the generation, so that both describe the same account.
  const QString path = fileURL();
  // A write checked before its account left is not queued after that sign-out's removal.
  const quint64 account = SignedInAccount::generation(settings_);
  const SymmetricKey key = co_await sealingKey_.key();
  // No await stands between this check and the call that queues the write.
  if (account != SignedInAccount::generation(settings_)) co_return;
  auto write = [path, key, cardIds = std::move(cardIds)] { writeCardIds(path, key, cardIds); };
  co_await fileQueue().run(std::move(write));
}

QCoro::Task<void> NewCardCache::deleteFile() const {
  const QString path = fileURL();
  // A named local: GCC 12 destroys a capturing lambda made inside co_await twice.
  auto remove = [path] { QFile::remove(path); };
  co_await fileQueue().run(std::move(remove));
}

// With 1 and 2 on file and 2, 3, 3 opened, newIds is 3 and owned is 1, 2, 3. When the file cannot
// be read, every opened id counts as new.
QCoro::Task<NewCardMarks> NewCardCache::markNewCards(QStringList openedCardIds) const {
  const QString path = fileURL();
  const quint64 account = SignedInAccount::generation(settings_);
  const SymmetricKey key = co_await sealingKey_.key();
  if (account != SignedInAccount::generation(settings_)) co_return NewCardMarks{};
  // Read, compare and write as one turn of the queue, so that an overlapping check or save
  // cannot write in between and drop ids.
  auto mark = [path, key, openedCardIds = std::move(openedCardIds)] {
    NewCardMarks marks{.owned = readCardIds(path, key)};
    for (const QString& id : openedCardIds) {
      if (!marks.owned.contains(id)) marks.newIds.insert(id);
    }
    marks.owned.unite(marks.newIds);
    writeCardIds(path, key, marks.owned);
    return marks;
  };
  co_return co_await fileQueue().run(std::move(mark));
}

QCoro::Task<QSet<QString>> NewCardCache::saveFetchedCards(QSet<QString> fetched,
                                                          QSet<QString> readBeforeFetch) const {
  const QString path = fileURL();
  const quint64 account = SignedInAccount::generation(settings_);
  const SymmetricKey key = co_await sealingKey_.key();
  if (account != SignedInAccount::generation(settings_)) co_return QSet<QString>{};
  auto merge = [path, key, fetched = std::move(fetched),
                readBeforeFetch = std::move(readBeforeFetch)]() mutable {
    // Only ids the file gained since the earlier read are kept. With 1, 2 fetched, 1, 5 read
    // before and 1, 5, 7 on file now, 7 is added and 1, 2, 7 saved; 5 goes, as the server no
    // longer lists it.
    fetched.unite(readCardIds(path, key).subtract(readBeforeFetch));
    writeCardIds(path, key, fetched);
    return fetched;
  };
  co_return co_await fileQueue().run(std::move(merge));
}

QCoro::Task<void> NewCardCache::queuedWorkFinished() {
  return fileQueue().queuedWorkFinished();
}

}  // namespace ostrel
