/*
 * Picks the newest distinct cards out of a player list and keeps them as a small JSON file. A
 * decoded list goes from the database observer to a serial queue, where the selection is built,
 * encoded and written as one job. Reading takes no part in that queue: it opens the file on the
 * caller's thread and turns every failure into an empty list. Selection first orders cards cheaply
 * by date and rarity, and works out name keys only for the front part that can still be chosen.
 */
#include "menu/LatestCardsCache.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "menu/MenuKeys.h"
#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/SerialQueue.h"
#include "players/PlayerDatabase.h"
#include "players/UnicodeText.h"

namespace ostrel {

namespace {

using Json = nlohmann::ordered_json;

// A card's place by date and rarity only; `playerIndex` keeps equal cards in list order.
struct CoarseCandidate {
  std::int64_t date;
  int rarityRank;
  // Position in the player list, which still finds the record after the candidates have been
  // reordered.
  std::uint32_t playerIndex;
};

// A later date comes first, then the lower rank. This must stay the leading part of the full order
// in `buildSnapshots`, or cutting the list by it would drop cards that belong in the selection.
bool coarselyBefore(const CoarseCandidate& a, const CoarseCandidate& b) {
  if (a.date != b.date) return a.date > b.date;
  return a.rarityRank < b.rarityRank;
}

bool coarselyEqual(const CoarseCandidate& a, const CoarseCandidate& b) {
  return a.date == b.date && a.rarityRank == b.rarityRank;
}

struct SortCandidate {
  CoarseCandidate coarse;
  // Computed once per candidate, since a sort compares each one many times and folding a name is
  // costly.
  std::string nameSortKey;
};

bool contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// An absent value writes no key at all, which `take` reads back as empty.
template <typename T>
void put(Json& object, const char* key, const std::optional<T>& value) {
  if (value) object[key] = *value;
}

// False when the key holds a value of another type; absent or null leaves `out` empty.
bool take(const Json& object, const char* key, std::optional<std::string>& out) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return true;
  if (!found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

bool take(const Json& object, const char* key, std::optional<std::int64_t>& out) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return true;
  // The parser stores non-negative integers as unsigned, so this is the usual path. It has to come
  // before the signed test, which accepts unsigned values too: 9223372036854775808 would pass
  // there and no longer fit the result.
  if (found->is_number_unsigned()) {
    const auto value = found->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(INT64_MAX)) return false;
    out = static_cast<std::int64_t>(value);
    return true;
  }
  // A number with a fraction part is refused, even 84.0.
  if (!found->is_number_integer()) return false;
  out = found->get<std::int64_t>();
  return true;
}

}  // namespace

// The values are matched to the fields by position, so this order must follow the struct's
// declaration. Many neighbours share a type, and a swapped pair would still compile.
LatestCardSnapshot LatestCardSnapshot::initFromRecord(const PlayerRecord& record) {
  return {record.id,       record.color,   record.cardImage, record.baseId, record.date,
          record.name,     record.rating,  record.position,  record.pac,    record.sho,
          record.pas,      record.dri,     record.def,       record.phy,    record.clubId,
          record.leagueId, record.nationId};
}

PlayerRecord LatestCardSnapshot::playerRecord() const {
  PlayerRecord record;
  record.id = id;
  record.color = color;
  record.cardImage = cardImage;
  record.baseId = baseId;
  record.date = date;
  record.name = name;
  record.rating = rating;
  record.position = position;
  record.pac = pac;
  record.sho = sho;
  record.pas = pas;
  record.dri = dri;
  record.def = def;
  record.phy = phy;
  record.clubId = clubId;
  record.leagueId = leagueId;
  record.nationId = nationId;
  record.isSbc = false;
  record.sbcOnly = false;
  return record;
}

QByteArray encodeLatestCardSnapshots(const std::vector<LatestCardSnapshot>& snapshots) {
  // An explicit array makes an empty selection "[]"; a default value would be written as "null",
  // which decoding refuses.
  Json array = Json::array();
  for (const LatestCardSnapshot& s : snapshots) {
    Json object = Json::object();
    object["id"] = s.id;
    put(object, "color", s.color);
    put(object, "cardImage", s.cardImage);
    put(object, "baseId", s.baseId);
    put(object, "date", s.date);
    put(object, "name", s.name);
    put(object, "rating", s.rating);
    put(object, "position", s.position);
    put(object, "pac", s.pac);
    put(object, "sho", s.sho);
    put(object, "pas", s.pas);
    put(object, "dri", s.dri);
    put(object, "def", s.def);
    put(object, "phy", s.phy);
    put(object, "clubId", s.clubId);
    put(object, "leagueId", s.leagueId);
    put(object, "nationId", s.nationId);
    array.push_back(std::move(object));
  }
  // Texts that are not valid UTF-8 are written with replacement characters, never thrown on.
  const std::string text = array.dump(-1, ' ', false, Json::error_handler_t::replace);
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::vector<LatestCardSnapshot>> decodeLatestCardSnapshots(QByteArrayView json) {
  // With exceptions off, broken or empty input yields a discarded value. That is not an array, so
  // the next check covers it as well.
  const Json document = Json::parse(json.data(), json.data() + json.size(), nullptr,
                                    /*allow_exceptions=*/false);
  if (!document.is_array()) return std::nullopt;
  std::vector<LatestCardSnapshot> snapshots;
  snapshots.reserve(document.size());
  for (const Json& object : document) {
    if (!object.is_object()) return std::nullopt;
    const auto id = object.find("id");
    if (id == object.end() || !id->is_string()) return std::nullopt;
    LatestCardSnapshot s;
    s.id = id->get<std::string>();
    // The chain stops at the first key of a wrong type, and a single bad card then rejects the
    // whole list rather than leaving a gap in it.
    const bool ok = take(object, "color", s.color) && take(object, "cardImage", s.cardImage) &&
                    take(object, "baseId", s.baseId) && take(object, "date", s.date) &&
                    take(object, "name", s.name) && take(object, "rating", s.rating) &&
                    take(object, "position", s.position) && take(object, "pac", s.pac) &&
                    take(object, "sho", s.sho) && take(object, "pas", s.pas) &&
                    take(object, "dri", s.dri) && take(object, "def", s.def) &&
                    take(object, "phy", s.phy) && take(object, "clubId", s.clubId) &&
                    take(object, "leagueId", s.leagueId) && take(object, "nationId", s.nationId);
    if (!ok) return std::nullopt;
    snapshots.push_back(std::move(s));
  }
  return snapshots;
}

LatestCardsCache::LatestCardsCache(PathProvider fileURL)
    : fileURL_(std::move(fileURL)),
      updateQueue_(std::make_unique<SerialQueue>(QString(LatestCardsKeys::updateQueueLabel))) {}

// Defined here because the header only declares `SerialQueue`, and destroying the owned queue
// needs the complete type.
LatestCardsCache::~LatestCardsCache() = default;

LatestCardsCache& LatestCardsCache::shared() {
  // The language makes this initialisation happen once even when several threads arrive together.
  static LatestCardsCache cache;
  return cache;
}

std::optional<QString> LatestCardsCache::defaultFileURL() {
  const QString directory = Paths::cachesDirectory();
  if (directory.isEmpty()) return std::nullopt;
  return directory + QLatin1Char('/') + LatestCardsKeys::fileName;
}

void LatestCardsCache::observe(PlayerDatabase& database) {
  database.addPlayersDecodedObserver([this](const PlayerList& players) { update(players); });
}

void LatestCardsCache::update(PlayerList players) {
  // The job holds its own `PlayerList`, so the caller's may be gone by the time it runs.
  updateQueue_->async([this, players = std::move(players)] { writeSnapshots(players); });
}

void LatestCardsCache::writeSnapshots(const PlayerList& players) const {
  // An empty player list is written too, as "[]", and so replaces an earlier selection.
  const QByteArray data = encodeLatestCardSnapshots(buildSnapshots(players.records()));
  const std::optional<QString> path = fileURL();
  if (!path) return;
  try {
    AtomicFile::write(*path, data);
  } catch (const AppError&) {
    // The previous file stays; the next list writes again.
  }
}

std::vector<LatestCardSnapshot> LatestCardsCache::readSnapshots() const {
  const std::optional<QString> path = fileURL();
  if (!path) return {};
  QFile file(*path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  // A read that broke off midway counts as no file, so partial data is never decoded.
  if (file.error() != QFileDevice::NoError) return {};
  std::vector<LatestCardSnapshot> snapshots =
      decodeLatestCardSnapshots(data).value_or(std::vector<LatestCardSnapshot>{});
  // The file is written with at most that many; a longer one would start a load per card.
  if (snapshots.size() > kMaxSnapshots) snapshots.resize(kMaxSnapshots);
  return snapshots;
}

int LatestCardsCache::rarityRank(std::string_view key) {
  // The tests look for substrings and the first match wins, so their order decides mixed keys:
  // "rare_gold" gets 2 and not 3, and "gold_toty" gets 0. Letters must already be lower case;
  // "Gold" would fall through to 4, as an empty key does.
  if (contains(key, "toty") || contains(key, "icon") || contains(key, "hero") ||
      contains(key, "legendary")) {
    return 0;
  }
  if (contains(key, "epic") || contains(key, "special") || contains(key, "promo")) return 1;
  if (contains(key, "rare")) return 2;
  if (contains(key, "gold") || contains(key, "silver") || contains(key, "bronze")) return 3;
  return 4;
}

std::string LatestCardsCache::cardKey(const PlayerRecord& record) {
  std::string key(unicode::trimWhitespaceAndNewlines(record.cardImage.value_or(std::string())));
  // A missing or blank image falls back to the id, which keeps cards without a picture from
  // merging into one.
  if (key.empty()) key = record.id;
  key += '|';
  key += unicode::trimWhitespaceAndNewlines(record.color.value_or(std::string()));
  key += '|';
  // An image " a.png " with colour "gold" and rating 84 gives "a.png|gold|84"; a missing rating
  // counts as 0. The date is not part of the key, so reissues of one card share it.
  key += std::to_string(record.rating.value_or(0));
  return key;
}

std::vector<LatestCardSnapshot> LatestCardsCache::buildSnapshots(
    const std::vector<PlayerRecord>& players) {
  // Only the first cards of the order can be chosen, so the full order (names need Unicode
  // folding) is computed for a prefix of the list that holds every card of its last date and
  // rarity; a prefix with too few distinct cards is widened and chosen from again.
  // A list has a handful of colour spellings; the last one seen is most often the next.
  std::unordered_map<std::string_view, int> rankMemo;
  // This and the memo's keys are views into the records' own strings, so `players` must stay
  // unchanged during the call. The empty start value is paired with its rank, so leading records
  // without a colour need no lookup.
  std::string_view lastColor;
  int lastRank = rarityRank("");
  std::vector<CoarseCandidate> coarse;
  coarse.reserve(players.size());
  for (std::size_t i = 0; i < players.size(); ++i) {
    const PlayerRecord& record = players[i];
    const std::string_view color = record.color ? std::string_view(*record.color) : "";
    if (color != lastColor) {
      auto rank = rankMemo.find(color);
      if (rank == rankMemo.end()) {
        // The memo is keyed by the raw spelling: "Gold" and " gold" get an entry each, with the
        // same rank, and folding runs once per spelling instead of once per card.
        const std::string key = unicode::lowerCased(unicode::trimWhitespaceAndNewlines(color));
        rank = rankMemo.emplace(color, rarityRank(key)).first;
      }
      lastColor = color;
      lastRank = rank->second;
    }
    // A card without a date counts as 0 and so sorts behind every positive date.
    coarse.push_back({record.date.value_or(0), lastRank, static_cast<std::uint32_t>(i)});
  }
  auto nameSortKey = [&players](const CoarseCandidate& candidate) {
    const PlayerRecord& record = players[candidate.playerIndex];
    // Only an absent name falls back to the id; a present but empty one is kept and sorts ahead of
    // other names in its group.
    const std::string& name = record.name ? *record.name : record.id;
    return unicode::canonicalComposed(unicode::lowerCased(name));
  };
  // Composed UTF-8 compares bytewise in scalar order; UTF-16 units would put a character above
  // U+FFFF before U+E000..U+FFFF.
  auto before = [&players](const SortCandidate& a, const SortCandidate& b) {
    if (!coarselyEqual(a.coarse, b.coarse)) return coarselyBefore(a.coarse, b.coarse);
    if (a.nameSortKey != b.nameSortKey) return a.nameSortKey < b.nameSortKey;
    const std::string& idA = players[a.coarse.playerIndex].id;
    const std::string& idB = players[b.coarse.playerIndex].id;
    if (idA != idB) {
      // Composition leaves ASCII unchanged, so comparing the bytes directly gives the same answer
      // without building two strings.
      if (unicode::isAscii(idA) && unicode::isAscii(idB)) return idA < idB;
      const std::string composedA = unicode::canonicalComposed(idA);
      const std::string composedB = unicode::canonicalComposed(idB);
      if (composedA != composedB) return composedA < composedB;
    }
    // The list position settles the last ties. No two candidates are then equal, so neither the
    // unstable sort nor the earlier reordering can change the result.
    return a.coarse.playerIndex < b.coarse.playerIndex;
  };

  std::vector<LatestCardSnapshot> result;
  // The prefix grows from 400 to 1600 to 6400 cards and so on, until it yields enough distinct
  // ones or takes in the whole list.
  for (std::size_t width = 4 * kMaxSnapshots;; width *= 4) {
    auto prefixEnd = coarse.end();
    if (width < coarse.size()) {
      const auto last = coarse.begin() + static_cast<std::ptrdiff_t>(width) - 1;
      // Afterwards the card at `last` is the one a full coarse sort would put there, and none
      // before it belongs behind it. Both sides stay unsorted, which is much cheaper than sorting
      // a long list.
      std::nth_element(coarse.begin(), last, coarse.end(), coarselyBefore);
      const CoarseCandidate boundary = *last;
      // Cards tied with the boundary may lie on either side of the cut, and one left outside could
      // have the earlier name. With 1000 cards and 50 more tied ones behind the 400th, the prefix
      // becomes 450.
      prefixEnd = std::partition(last + 1, coarse.end(), [&](const CoarseCandidate& candidate) {
        return coarselyEqual(candidate, boundary);
      });
    }
    std::vector<SortCandidate> candidates;
    candidates.reserve(static_cast<std::size_t>(prefixEnd - coarse.begin()));
    for (auto it = coarse.begin(); it != prefixEnd; ++it) {
      candidates.push_back({*it, nameSortKey(*it)});
    }
    std::sort(candidates.begin(), candidates.end(), before);
    // A wider pass chooses from the start again, so the picks and the seen keys both begin empty.
    // The candidates were only reordered, never removed, which makes the repeat possible.
    result.clear();
    std::unordered_set<std::string> seen;
    for (const SortCandidate& candidate : candidates) {
      if (result.size() >= kMaxSnapshots) break;
      const PlayerRecord& record = players[candidate.coarse.playerIndex];
      // Cards arrive in final order, so the first holder of a key keeps the place: of two reissues
      // with different dates, the newer one stays.
      if (!seen.insert(cardKey(record)).second) continue;
      result.push_back(LatestCardSnapshot::initFromRecord(record));
    }
    // Fewer than 100 cards are returned only once the whole list was considered. If 400 of 1000
    // cards hold just 60 distinct ones, the next width of 1600 covers them all and that pass
    // returns whatever it finds.
    if (result.size() >= kMaxSnapshots || prefixEnd == coarse.end()) return result;
  }
}

}  // namespace ostrel
