#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace ostrel {

class Settings;

// The three per-user cache files of the collection: their records and their JSON forms. The
// decoders take outside input (a file on disk) and never throw: anything that is not the format
// below decodes as no payload. Pure; any thread.

// One owned card of the collection cards cache: the card id as the caller gave it.
struct CollectionCardEntry {
  QString id;
  std::int64_t count = 0;

  bool operator==(const CollectionCardEntry&) const = default;
};

struct CollectionCardsGroup {
  QString name;
  std::vector<CollectionCardEntry> cards;

  bool operator==(const CollectionCardsGroup&) const = default;
};

// {"timestamp": seconds since 1970, "groups": [{"name", "cards": [{"id", "count"}]}]}
struct CollectionCardsCachePayload {
  double timestamp = 0;
  std::vector<CollectionCardsGroup> groups;  // names unique

  bool operator==(const CollectionCardsCachePayload&) const = default;
};

QByteArray encodeCollectionCardsPayload(const CollectionCardsCachePayload& payload);
// Every key is required. A group name that occurs again merges its cards into the first group
// of that name; a negative count counts 0.
std::optional<CollectionCardsCachePayload> decodeCollectionCardsPayload(QByteArrayView data);

// One group of the groups grid as cached: records of the player list in the group, how many of
// them the user owns, and the largest `date` among them (0 when none is positive).
struct CollectionGroupEntry {
  QString name;
  std::int64_t owned = 0;
  std::int64_t total = 0;
  std::int64_t newest = 0;

  bool operator==(const CollectionGroupEntry&) const = default;
};

// {"timestamp", "playersCount", "collectionCount", "configVersion" (left out when absent),
//  "groups": [{"name", "owned", "total", "newest"}]}
struct CollectionGroupsCachePayload {
  double timestamp = 0;
  std::int64_t playersCount = 0;
  std::int64_t collectionCount = 0;
  std::optional<std::int64_t> configVersion;
  std::vector<CollectionGroupEntry> groups;

  bool operator==(const CollectionGroupsCachePayload&) const = default;
};

QByteArray encodeCollectionGroupsPayload(const CollectionGroupsCachePayload& payload);
// Every key but "configVersion" is required.
std::optional<CollectionGroupsCachePayload> decodeCollectionGroupsPayload(QByteArrayView data);

// The image prefetcher's file: the recorded card ids as a JSON array of texts, ascending.
QByteArray encodeCollectionImageIds(const QSet<QString>& cardIds);
std::optional<QSet<QString>> decodeCollectionImageIds(QByteArrayView data);

// Caches/<prefix><per-user part of "current_username"><".json">, named anew at each call.
QString collectionCacheFilePath(QLatin1StringView prefix, const Settings& settings);

// The whole file, or nothing when it is missing or cannot be read. Blocking.
std::optional<QByteArray> readCollectionCacheFile(const QString& path);

}  // namespace ostrel
