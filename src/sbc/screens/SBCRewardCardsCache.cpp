/*
 * Keeps a per-user JSON history of won cards, changed and read on one serial queue. The calling
 * thread fixes the file path, and for a recording also the time, before queuing, so a later change
 * of user does not redirect waiting work. On the queue, State takes the old list from its memory
 * copy or the file, puts the new entries in front, cuts the list and writes it back. The queued
 * blocks hold raw pointers to State, so the queue has to be drained before State is destroyed.
 */
#include "sbc/screens/SBCRewardCardsCache.h"

#include <QFile>
#include <QUuid>
#include <nlohmann/json.hpp>

#include "net/SignedInAccount.h"
#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "players/PlayersKeys.h"
#include "sbc/screens/SbcScreenTexts.h"

namespace ostrel {

namespace {

using Json = nlohmann::ordered_json;
using Entry = SBCRewardCardsCache::SBCRewardEntry;

std::string utf8(const QString& text) {
  return text.toStdString();
}

// A version-4 UUID from the given source.
QString randomUuidText(RandomSource& random) {
  QByteArray bytes = random.bytes(16);
  // The high half of byte 6 becomes the version and the top two bits of byte 8 the variant: 0xAB
  // in byte 6 turns into 0x4B, and 0xFF in byte 8 into 0xBF.
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
  return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces).toUpper();
}

// The parser stores a non-negative number as unsigned, so a value above INT64_MAX can arrive; it
// is refused here instead of wrapping to a negative time. A number written as 5.0 is floating
// point and gives nothing.
std::optional<std::int64_t> integerOf(const Json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto unsignedValue = value.get<std::uint64_t>();
      if (unsignedValue > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
      return static_cast<std::int64_t>(unsignedValue);
    }
    return value.get<std::int64_t>();
  }
  return std::nullopt;
}

}  // namespace

QByteArray encodeSbcRewardEntries(const std::vector<Entry>& entries) {
  Json array = Json::array();
  for (const Entry& entry : entries) {
    array.push_back(
        {{"id", utf8(entry.id)}, {"cardId", utf8(entry.cardId)}, {"timestamp", entry.timestamp}});
  }
  // Ids come from servers: a text that is not UTF-8 is written with replacement characters.
  return QByteArray::fromStdString(array.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<std::vector<Entry>> decodeSbcRewardEntries(QByteArrayView json) {
  const Json document = Json::parse(json.begin(), json.end(), nullptr, false);
  if (document.is_discarded() || !document.is_array()) return std::nullopt;
  std::vector<Entry> entries;
  entries.reserve(document.size());
  for (const Json& item : document) {
    // One malformed item rejects the whole document, so a caller gets the full list or nothing,
    // not a part of it.
    if (!item.is_object()) return std::nullopt;
    const auto id = item.find("id");
    const auto cardId = item.find("cardId");
    const auto timestamp = item.find("timestamp");
    if (id == item.end() || cardId == item.end() || timestamp == item.end()) return std::nullopt;
    if (!id->is_string() || !cardId->is_string()) return std::nullopt;
    const std::optional<std::int64_t> seconds = integerOf(*timestamp);
    if (!seconds) return std::nullopt;
    entries.push_back({QString::fromStdString(id->get_ref<const std::string&>()),
                       QString::fromStdString(cardId->get_ref<const std::string&>()), *seconds});
  }
  return entries;
}

struct SBCRewardCardsCache::State {
  std::optional<std::vector<Entry>> memoryCache;
  QString memoryPath;  // the file the memory copy belongs to

  std::vector<Entry> loadEntries(const QString& path) {
    if (memoryCache && memoryPath == path) return *memoryCache;
    // Another user's history is never extended into this file.
    memoryCache.reset();
    QFile file(path);
    // A file that cannot be read leaves memoryCache unset, so the next call tries the disk again.
    // A file that reads but does not decode is remembered as an empty list.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return {};
    memoryCache = decodeSbcRewardEntries(data).value_or(std::vector<Entry>{});
    memoryPath = path;
    return *memoryCache;
  }

  void insertEntries(const QString& path, const QStringList& cardIds, std::int64_t timestamp,
                     RandomSource& random) {
    std::vector<Entry> entries = loadEntries(path);
    std::vector<Entry> added;
    added.reserve(static_cast<std::size_t>(cardIds.size()));
    // Walked backwards, so the last id given ends up first: recording a, b, c puts c, b, a in
    // front of the older entries.
    for (auto it = cardIds.crbegin(); it != cardIds.crend(); ++it) {
      added.push_back({randomUuidText(random), *it, timestamp});
    }
    added.insert(added.end(), std::make_move_iterator(entries.begin()),
                 std::make_move_iterator(entries.end()));
    // The oldest entries are at the end and go first: 198 held and 5 new make 203, of which the
    // last 3 are dropped.
    if (added.size() > kMaxEntries) added.resize(kMaxEntries);
    try {
      AtomicFile::write(path, encodeSbcRewardEntries(added));
    } catch (const AppError&) {
      // Silent: the memory copy carries the history to the next write.
    }
    memoryCache = std::move(added);
    memoryPath = path;
  }
};

SBCRewardCardsCache::SBCRewardCardsCache() : SBCRewardCardsCache(Environment{}) {}

SBCRewardCardsCache::SBCRewardCardsCache(Environment environment)
    : env_(environment),
      queue_(std::make_unique<SerialQueue>(QString(SbcScreenKeys::rewardCardsQueue))),
      state_(std::make_unique<State>()) {
  // Filled in once here, so the other methods use these pointers without a null test.
  if (!env_.settings) env_.settings = &Settings::standard();
  if (!env_.clock) env_.clock = &Clock::shared();
  if (!env_.random) env_.random = &systemRandom();
}

// The queue finishes its work before the state goes.
SBCRewardCardsCache::~SBCRewardCardsCache() {
  // Members are destroyed in reverse order of declaration, which would take state_ before queue_;
  // the explicit reset turns that round.
  queue_.reset();
}

SBCRewardCardsCache& SBCRewardCardsCache::shared() {
  // Allocated and not deleted, so its destructor does not run at program exit.
  static SBCRewardCardsCache* cache = new SBCRewardCardsCache();
  return *cache;
}

QString SBCRewardCardsCache::fileURL() const {
  return Paths::cachesDirectory() + QLatin1Char('/') +
         perUserFileName(SbcScreenKeys::rewardCardsFilePrefix,
                         SignedInAccount::name(*env_.settings),
                         SbcScreenKeys::rewardCardsFileSuffix);
}

void SBCRewardCardsCache::record(QStringList cardIds) {
  if (cardIds.isEmpty()) return;
  // The file and the time are those of the recording, whenever the queue gets to it.
  const std::int64_t timestamp = env_.clock->now().toSecsSinceEpoch();
  State* state = state_.get();
  RandomSource* random = env_.random;
  queue_->async([state, random, path = fileURL(), cardIds = std::move(cardIds), timestamp] {
    state->insertEntries(path, cardIds, timestamp, *random);
  });
}

void SBCRewardCardsCache::removeFile() {
  State* state = state_.get();
  queue_->async([state, path = fileURL()] {
    // Without forgetting the copy, the next recording would write the removed entries back. A copy
    // that belongs to another path is left alone.
    if (state->memoryPath == path) {
      state->memoryCache.reset();
      state->memoryPath.clear();
    }
    QFile::remove(path);
  });
}

std::vector<SBCRewardCardsCache::SBCRewardEntry> SBCRewardCardsCache::entries() {
  State* state = state_.get();
  return queue_->sync([state, path = fileURL()] { return state->loadEntries(path); });
}

}  // namespace ostrel
