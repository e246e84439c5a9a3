#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/AppError.h"
#include "platform/Crypto.h"
#include "players/PlayerLookup.h"
#include "players/PlayersFullPayload.h"

namespace ostrel {

class CacheSealingKey;
class Clock;
class GRPCLoginService;
class PlayersObjectStore;
class SerialQueue;
class Settings;

// What a network refresh brought: the document as received and, when it decodes, its contents.
struct PlayersRefresh {
  QByteArray document;
  std::optional<PlayersFullPayload> payload;
  std::optional<AppError> decodingError;
};

// The single way to the full player list. `loadPlayers` chooses between the object-database copy,
// the local document (the sealed cache file of the last download, else the list shipped with the
// app) and the game server, and brings the derived stores up to date after every decoded
// document: the cached lookup, the object-database copy, the settings keys and whoever observes
// decoded lists (the latest-cards snapshot) or a rewritten cache file (the collection caches and
// the memoised player count).
//
// The coroutines run on the main thread and do their decoding, file and database work off it.
// The cached lookup lives on the serial queue "players_full.lookup_cache"; observers are called
// on the main thread.
class PlayerDatabase {
public:
  // The document bytes of `GetPlayersFull`; throws the game client's error.
  using Download = std::function<QCoro::Task<QByteArray>()>;
  using PathProvider = std::function<std::optional<QString>()>;

  struct Environment {
    Settings* settings = nullptr;
    PlayersObjectStore* objectStore = nullptr;
    CacheSealingKey* sealingKey = nullptr;
    Clock* clock = nullptr;
    // Whose session a download is sent with (none: the signed-in user's name alone tells).
    const GRPCLoginService* game = nullptr;
    Download download;
    // Caches/players_full.json, or nothing without a Caches directory.
    PathProvider cacheFilePath;
    // The shipped document, or nothing when the app has none.
    PathProvider shippedDocumentPath;
  };

  explicit PlayerDatabase(Environment environment);
  ~PlayerDatabase();
  PlayerDatabase(const PlayerDatabase&) = delete;
  PlayerDatabase& operator=(const PlayerDatabase&) = delete;

  // The app's database, made on first use (on the main thread); it downloads through the game
  // client.
  static PlayerDatabase& shared();

  void setDownload(Download download);
  // Called with every decoded list (also the object-database copy that `loadPlayers` returns).
  void addPlayersDecodedObserver(std::function<void(const PlayerList&)> observer);
  // Called after a downloaded document has replaced the cache file.
  void addCacheFileRewrittenObserver(std::function<void()> observer);

  // A download of up to 512 MiB may take this long before those who joined it give up.
  static constexpr double kJoinedRefreshTimeoutSeconds = 60.0;

  // The list and its config version. Throws the network's error for a forced refresh that fails,
  // otherwise only when no source gives a list (the decoding error when a document fails).
  QCoro::Task<PlayersFullPayload> loadPlayers(bool forceRefresh = false);

  // Downloads the document and, when it decodes, seals it into the cache file and refreshes the
  // derived stores. Returns the bytes as received; throws only the download's error. A refresh
  // asked while one of the same account is in flight waits for that one and shares its outcome,
  // for at most `kJoinedRefreshTimeoutSeconds` from its start (then the time-out error); a
  // refresh asked later sends its own.
  QCoro::Task<QByteArray> refreshPlayersFromNetwork();
  // The same, with the decoded contents (the update monitor uses them without decoding again).
  QCoro::Task<PlayersRefresh> refreshAndDecodePlayers();

  // The cache file's plaintext, else the shipped document, else nothing. Never throws.
  QCoro::Task<std::optional<QByteArray>> loadLocalPlayersData();

  // The process-wide lookup: the stored one, else one built from the object-database copy or
  // the local document (and stored), else an empty one (not stored).
  QCoro::Task<PlayerLookup> cachedPlayerLookup();
  void storeCachedPlayerLookup(PlayerLookup lookup);

  std::optional<std::int64_t> storedPlayersConfigVersion() const;
  std::optional<QString> playersCacheFileURL() const;

private:
  struct RunningRefresh;
  QCoro::Task<PlayersRefresh> downloadAndStore();
  QCoro::Task<PlayersFullPayload> finishLoading(QByteArray document);
  QCoro::Task<void> storeDecodedList(const PlayersFullPayload& payload);
  std::optional<QByteArray> readLocalPlayersData(const SymmetricKey& key) const;
  PlayerLookup lookupOnQueue(const SymmetricKey& key);
  void notifyDecoded(const PlayerList& players);

  Environment environment_;
  std::unique_ptr<SerialQueue> lookupQueue_;
  std::optional<PlayerLookup> playerLookupCache_;  // on the lookup queue only
  std::vector<std::function<void(const PlayerList&)>> decodedObservers_;
  std::vector<std::function<void()>> cacheRewrittenObservers_;
  std::shared_ptr<RunningRefresh> refreshing_;
};

}  // namespace ostrel
