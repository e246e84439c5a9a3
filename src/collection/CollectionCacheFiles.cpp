/*
 * Turns the collection's cache records into one-line JSON and back, and finds and reads the files
 * that hold them. Decoding has two stages: `parse` checks the syntax without throwing, then the
 * small typed readers walk the document and throw `Malformed` at the first value that does not
 * fit. The two payload decoders catch that and return nothing, so a caller gets a complete payload
 * or none. The functions share no state; the path depends on the account named in the settings at
 * the time of the call.
 */
#include "collection/CollectionCacheFiles.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QHash>
#include <QLatin1StringView>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "collection/CollectionKeys.h"
#include "net/SignedInAccount.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "players/PlayersKeys.h"

namespace ostrel {

namespace {

using Json = nlohmann::ordered_json;

// Thrown inside decoding only; the whole file then reads as no payload.
struct Malformed {};

// The result refers into `object`, so the document must outlive it. A key that holds null is found
// here and then refused by the typed readers.
const Json& member(const Json& object, const char* key) {
  if (!object.is_object()) throw Malformed{};
  const auto it = object.find(key);
  if (it == object.end()) throw Malformed{};
  return *it;
}

QString text(const Json& object, const char* key) {
  const Json& value = member(object, key);
  if (!value.is_string()) throw Malformed{};
  return QString::fromStdString(value.get_ref<const std::string&>());
}

// Integers pass as well as fractions: 1700000000 and 1700000000.5 are both accepted.
double number(const Json& object, const char* key) {
  const Json& value = member(object, key);
  if (!value.is_number()) throw Malformed{};
  const double n = value.get<double>();
  if (!std::isfinite(n)) throw Malformed{};  // written out of range ("1e400")
  return n;
}

// A 64-bit integer, also written as a whole floating-point number.
std::int64_t whole(const Json& value) {
  // This test must come first: `is_number_integer` is also true for unsigned values, and
  // 9223372036854775808 would then turn negative instead of being refused.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) throw Malformed{};
    return static_cast<std::int64_t>(n);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double n = value.get<double>();
    // 2^63 is the first double above the range.
    constexpr double limit = 9223372036854775808.0;
    // Checked before the cast, because converting a double outside the range is undefined. 5.0
    // gives 5, 5.5 is refused, and -2^63 itself is still allowed.
    if (!std::isfinite(n) || std::trunc(n) != n || n < -limit || n >= limit) throw Malformed{};
    return static_cast<std::int64_t>(n);
  }
  throw Malformed{};
}

std::int64_t whole(const Json& object, const char* key) {
  return whole(member(object, key));
}

const Json& array(const Json& object, const char* key) {
  const Json& value = member(object, key);
  if (!value.is_array()) throw Malformed{};
  return value;
}

// The last argument turns exceptions off, so bad syntax, empty input included, comes back as a
// discarded value.
std::optional<Json> parse(QByteArrayView data) {
  Json document = Json::parse(data.begin(), data.end(), nullptr, false);
  if (document.is_discarded()) return std::nullopt;
  return document;
}

QByteArray dump(const Json& document) {
  // The `replace` handler writes a replacement character for invalid UTF-8, where the default one
  // would throw.
  const std::string bytes = document.dump(-1, ' ', false, Json::error_handler_t::replace);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string utf8(const QString& text) {
  return text.toStdString();
}

}  // namespace

QByteArray encodeCollectionCardsPayload(const CollectionCardsCachePayload& payload) {
  // Made an array at once, so that a payload without groups is written as [] and not as null,
  // which the decoder refuses.
  Json groups = Json::array();
  for (const CollectionCardsGroup& group : payload.groups) {
    Json cards = Json::array();
    for (const CollectionCardEntry& card : group.cards) {
      cards.push_back(Json{{"id", utf8(card.id)}, {"count", card.count}});
    }
    groups.push_back(Json{{"name", utf8(group.name)}, {"cards", std::move(cards)}});
  }
  return dump(Json{{"timestamp", payload.timestamp}, {"groups", std::move(groups)}});
}

std::optional<CollectionCardsCachePayload> decodeCollectionCardsPayload(QByteArrayView data) {
  const std::optional<Json> document = parse(data);
  if (!document) return std::nullopt;
  try {
    CollectionCardsCachePayload payload;
    payload.timestamp = number(*document, "timestamp");
    // Maps a name to a position, not a pointer, because `payload.groups` may move its elements as
    // it grows.
    QHash<QString, std::size_t> groupIndex;
    for (const Json& group : array(*document, "groups")) {
      QString name = text(group, "name");
      std::vector<CollectionCardEntry> cards;
      for (const Json& card : array(group, "cards")) {
        // A count of -3 reads as 0 and the entry stays; a count that is no whole number fails the
        // file.
        cards.push_back({text(card, "id"), std::max<std::int64_t>(0, whole(card, "count"))});
      }
      const auto found = groupIndex.constFind(name);
      const bool isNew = found == groupIndex.constEnd();
      if (isNew) {
        // The size before the push is the position the new group is about to take. The name is
        // copied here before the next line moves it away.
        groupIndex.insert(name, payload.groups.size());
        payload.groups.push_back({std::move(name), std::move(cards)});
      } else {
        // Groups A{x}, B{y}, A{z} become A{x, z}, B{y}. Entries are appended without adding up
        // equal ids, so one id can occur twice in a group.
        std::vector<CollectionCardEntry>& first = payload.groups[*found].cards;
        first.insert(first.end(), std::make_move_iterator(cards.begin()),
                     std::make_move_iterator(cards.end()));
      }
    }
    return payload;
  } catch (const Malformed&) {
    return std::nullopt;
  }
}

QByteArray encodeCollectionGroupsPayload(const CollectionGroupsCachePayload& payload) {
  Json groups = Json::array();
  for (const CollectionGroupEntry& group : payload.groups) {
    groups.push_back(Json{{"name", utf8(group.name)},
                          {"owned", group.owned},
                          {"total", group.total},
                          {"newest", group.newest}});
  }
  Json document{{"timestamp", payload.timestamp},
                {"playersCount", payload.playersCount},
                {"collectionCount", payload.collectionCount}};
  // Added between the counts and the groups because `ordered_json` writes keys in the order they
  // were inserted.
  if (payload.configVersion) document["configVersion"] = *payload.configVersion;
  document["groups"] = std::move(groups);
  return dump(document);
}

// Stricter and plainer than the cards decoder: groups of the same name stay separate, and negative
// numbers are kept as they are.
std::optional<CollectionGroupsCachePayload> decodeCollectionGroupsPayload(QByteArrayView data) {
  const std::optional<Json> document = parse(data);
  if (!document) return std::nullopt;
  try {
    CollectionGroupsCachePayload payload;
    payload.timestamp = number(*document, "timestamp");
    payload.playersCount = whole(*document, "playersCount");
    payload.collectionCount = whole(*document, "collectionCount");
    const auto version = document->find("configVersion");
    // Null counts the same as a missing key; any other value must be a whole number or the payload
    // is refused.
    if (version != document->end() && !version->is_null()) payload.configVersion = whole(*version);
    for (const Json& group : array(*document, "groups")) {
      payload.groups.push_back({text(group, "name"), whole(group, "owned"), whole(group, "total"),
                                whole(group, "newest")});
    }
    return payload;
  } catch (const Malformed&) {
    return std::nullopt;
  }
}

QByteArray encodeCollectionImageIds(const QSet<QString>& cardIds) {
  QStringList sorted(cardIds.begin(), cardIds.end());
  // A QSet has no fixed order, so sorting makes the same set give the same bytes.
  std::sort(sorted.begin(), sorted.end());
  Json ids = Json::array();
  for (const QString& id : sorted) ids.push_back(utf8(id));
  return dump(ids);
}

// An empty array gives an empty set, which differs from no result. Repeated ids collapse into one,
// and a single entry that is not a text refuses the whole file.
std::optional<QSet<QString>> decodeCollectionImageIds(QByteArrayView data) {
  const std::optional<Json> document = parse(data);
  if (!document || !document->is_array()) return std::nullopt;
  QSet<QString> ids;
  for (const Json& id : *document) {
    if (!id.is_string()) return std::nullopt;
    ids.insert(QString::fromStdString(id.get_ref<const std::string&>()));
  }
  return ids;
}

QString collectionCacheFilePath(QLatin1StringView prefix, const Settings& settings) {
  return Paths::cachesDirectory() + QLatin1Char('/') +
         perUserFileName(prefix, SignedInAccount::name(settings), CollectionKeys::fileSuffix);
}

std::optional<QByteArray> readCollectionCacheFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray data = file.readAll();
  // `readAll` cannot signal a failure and may return only part of the data, so the error state is
  // checked afterwards. An empty file passes as empty bytes and is left to the decoders to refuse.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return data;
}

}  // namespace ostrel
