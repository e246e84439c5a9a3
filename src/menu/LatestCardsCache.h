#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "players/PlayerRecord.h"

namespace ostrel {

class PlayerDatabase;
class SerialQueue;

// The cached copy of one card of the latest-cards selection: the first 17 fields of its
// `PlayerRecord`.
struct LatestCardSnapshot {
  std::string id;
  std::optional<std::string> color;
  std::optional<std::string> cardImage;
  std::optional<std::string> baseId;
  std::optional<std::int64_t> date;
  std::optional<std::string> name;
  std::optional<std::int64_t> rating;
  std::optional<std::string> position;
  std::optional<std::int64_t> pac;
  std::optional<std::int64_t> sho;
  std::optional<std::int64_t> pas;
  std::optional<std::int64_t> dri;
  std::optional<std::int64_t> def;
  std::optional<std::int64_t> phy;
  std::optional<std::int64_t> clubId;
  std::optional<std::int64_t> leagueId;
  std::optional<std::int64_t> nationId;

  static LatestCardSnapshot initFromRecord(const PlayerRecord& record);
  // The record back, without the four fields the snapshot does not keep.
  PlayerRecord playerRecord() const;

  bool operator==(const LatestCardSnapshot&) const = default;
};

// The latest-cards file: a JSON array of snapshot objects in selection order, absent fields left
// out. Decoding wants an array of objects, each with a string "id" and optional keys of the right
// type (null counts as absent, other keys are ignored); anything else is no list at all.
QByteArray encodeLatestCardSnapshots(const std::vector<LatestCardSnapshot>& snapshots);
std::optional<std::vector<LatestCardSnapshot>> decodeLatestCardSnapshots(QByteArrayView json);

// The 100 newest distinct cards of the player list, kept in Caches/"latest_cards.json" so that
// the latest-cards screen and the menu's preview can show them before the list is loaded. Every
// selection-and-write runs on the serial queue "latest_cards_cache.update", so the last list
// handed in is the one written last; readers see the previous or the new whole file. The file
// belongs to no user. Thread-safe.
class LatestCardsCache {
public:
  using PathProvider = std::function<std::optional<QString>()>;

  static constexpr std::size_t kMaxSnapshots = 100;

  // `fileURL`: where the file lives; nothing means no Caches directory.
  explicit LatestCardsCache(PathProvider fileURL = defaultFileURL);
  ~LatestCardsCache();
  LatestCardsCache(const LatestCardsCache&) = delete;
  LatestCardsCache& operator=(const LatestCardsCache&) = delete;

  // The app's cache, made on first use.
  static LatestCardsCache& shared();
  // Caches/"latest_cards.json".
  static std::optional<QString> defaultFileURL();

  std::optional<QString> fileURL() const { return fileURL_(); }
  SerialQueue& updateQueue() { return *updateQueue_; }

  // Every list that `database` decodes from now on is handed to `update`. The cache must outlive
  // the database's observers (the shared one does).
  void observe(PlayerDatabase& database);
  // Queues the selection and write of `players` and returns at once.
  void update(PlayerList players);
  // Selects from `players` and writes the file; a failure leaves the previous file.
  void writeSnapshots(const PlayerList& players) const;
  // The cached selection; empty when there is no file or it does not decode. Blocks on the file.
  std::vector<LatestCardSnapshot> readSnapshots() const;

  // Newest first, rarer first among one date, then by name (else id) in Unicode scalar order;
  // one card per `cardKey`, at most 100. Pure; any thread.
  static std::vector<LatestCardSnapshot> buildSnapshots(const std::vector<PlayerRecord>& players);
  // 0 (rarest) to 4 for a trimmed, lower-cased colour key.
  static int rarityRank(std::string_view colorKey);
  // Image (else id), colour and rating joined by "|": records with one key are one card.
  static std::string cardKey(const PlayerRecord& record);

private:
  PathProvider fileURL_;
  std::unique_ptr<SerialQueue> updateQueue_;
};

}  // namespace ostrel
