/*
 * Supplies the player list from the network, the object store or a local document, and keeps the
 * copies derived from it in step. A document decoded from the network or from disk goes through
 * one storing step, which tells the observers, rebuilds the lookup and updates the object store
 * and the stored version. A list read from the object store only goes to the observers. Callers
 * that ask for a download while one runs for the same account share it. The lookup in memory is
 * touched only on its own serial queue, while decoding and sealing run in the background.
 */
#include "players/PlayerDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <limits>

#include "net/GRPCLoginService.h"
#include "platform/AppConfiguration.h"
#include "platform/AtomicFile.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/OneShotEvent.h"
#include "platform/Paths.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/CacheSealingKey.h"
#include "players/PlayersKeys.h"
#include "players/PlayersObjectStore.h"

namespace ostrel {

// A download sent with one account's session, shared by whoever asks while it runs.
struct PlayerDatabase::RunningRefresh {
  explicit RunningRefresh(AccountScope scope) : account(std::move(scope)) {}

  // The account the download began with, compared by later callers before they join.
  AccountScope account;
  OneShotEvent ended;
  // The caller that started the download fills either this or the error before it sets the event.
  std::optional<PlayersRefresh> refresh;
  std::exception_ptr error;
};

namespace {

// The whole file, with room after it for the decoder's padding so that it is parsed in place.
std::optional<QByteArray> readWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const qint64 size = file.size();
  // Keeps the sum of size and padding below from overflowing.
  if (size < 0 || size > std::numeric_limits<qsizetype>::max() - kPlayerListReadPadding) {
    return std::nullopt;
  }
  QByteArray bytes;
  // Reserved before the resize, so that the bytes are read straight into the block that has the
  // spare room.
  bytes.reserve(static_cast<qsizetype>(size) + kPlayerListReadPadding);
  bytes.resize(static_cast<qsizetype>(size));
  // A short read counts as a failure, so a file cut off meanwhile is not passed on as whole.
  if (file.read(bytes.data(), size) != size) return std::nullopt;
  return bytes;
}

QCoro::Task<QByteArray> downloadUnavailable() {
  throw AppError(kPlayerListErrorDomain, 2,
                 QStringLiteral("The player list cannot be downloaded right now."));
  // Not reached, but it makes the function a coroutine, so the error arrives through the awaited
  // task and not from the call itself.
  co_return QByteArray();
}

}  // namespace

PlayerDatabase::PlayerDatabase(Environment environment)
    : environment_(std::move(environment)),
      lookupQueue_(std::make_unique<SerialQueue>(QString(PlayersKeys::lookupCacheQueue))) {
  // An empty function would throw std::bad_function_call, which the handlers for AppError here
  // would not catch.
  if (!environment_.download) environment_.download = downloadUnavailable;
}

PlayerDatabase::~PlayerDatabase() = default;

PlayerDatabase& PlayerDatabase::shared() {
  // The instance is not deleted, so background work that captured it can still use it at exit.
  static PlayerDatabase* database = new PlayerDatabase(Environment{
      .settings = &Settings::standard(),
      .objectStore = &PlayersObjectStore::shared(),
      .sealingKey = &CacheSealingKey::shared(),
      .clock = &Clock::shared(),
      .game = &GRPCLoginService::shared(),
      .download = [] { return GRPCLoginService::shared().getPlayersFull(); },
      .cacheFilePath =
          [] {
            return std::optional<QString>(Paths::cachesDirectory() + QLatin1Char('/') +
                                          PlayersKeys::cacheFileName);
          },
      .shippedDocumentPath =
          [] {
            return AppConfiguration::shared().resourcePath(
                QString(PlayersKeys::shippedDocumentName),
                QString(PlayersKeys::shippedDocumentExtension));
          },
  });
  return *database;
}

void PlayerDatabase::setDownload(Download download) {
  environment_.download = download ? std::move(download) : Download(downloadUnavailable);
}

void PlayerDatabase::addPlayersDecodedObserver(std::function<void(const PlayerList&)> observer) {
  decodedObservers_.push_back(std::move(observer));
}

void PlayerDatabase::addCacheFileRewrittenObserver(std::function<void()> observer) {
  cacheRewrittenObservers_.push_back(std::move(observer));
}

void PlayerDatabase::notifyDecoded(const PlayerList& players) {
  for (const auto& observer : decodedObservers_) observer(players);
}

std::optional<std::int64_t> PlayerDatabase::storedPlayersConfigVersion() const {
  Settings& settings = *environment_.settings;
  // Tells a version that was never stored from one that was, since loadPlayers treats the two
  // differently.
  if (!settings.contains(PlayersKeys::configVersion)) return std::nullopt;
  return settings.integerValue(PlayersKeys::configVersion);
}

std::optional<QString> PlayerDatabase::playersCacheFileURL() const {
  return environment_.cacheFilePath();
}

QCoro::Task<PlayersFullPayload> PlayerDatabase::loadPlayers(bool forceRefresh) {
  Settings& settings = *environment_.settings;
  const std::int64_t epoch = settings.integerValue(PlayersKeys::cacheEpoch).value_or(0);

  // Both cases try the network first. A forced refresh then fails with the download's error, while
  // an outdated epoch falls back to the local document.
  if (forceRefresh || epoch != PlayersKeys::currentCacheEpoch) {
    std::optional<PlayersRefresh> refresh;
    std::optional<AppError> refreshError;
    try {
      refresh = co_await refreshAndDecodePlayers();
    } catch (const AppError& error) {
      // Kept for later because a handler cannot contain co_await, and the fallback has to await.
      refreshError = error;
    }
    // A document that arrived but does not decode is an error here, with no fallback to the local
    // one.
    if (refresh) {
      // The refresh has already stored everything a decoded document brings.
      if (refresh->decodingError) throw *refresh->decodingError;
      co_return *refresh->payload;
    }
    if (forceRefresh) throw *refreshError;
    std::optional<QByteArray> local = co_await loadLocalPlayersData();
    if (!local) throw *refreshError;
    // The epoch is not updated on this path, so the next load tries the network again.
    co_return co_await finishLoading(std::move(*local));
  }

  const std::optional<std::int64_t> storedVersion = storedPlayersConfigVersion();
  PlayersObjectStore* store = environment_.objectStore;
  auto readCopy = [store] { return store->read(); };
  std::optional<StoredPlayers> copy = co_await runInBackground(std::move(readCopy));
  // With version 7 stored, a copy of 7 is used and a copy of 6 is passed over. With no version
  // stored, whatever copy there is will do.
  if (copy && (!storedVersion || copy->configVersion == storedVersion)) {
    notifyDecoded(copy->players);
    PlayersFullPayload payload;
    payload.players = std::move(copy->players);
    payload.configVersion = copy->configVersion;
    co_return payload;
  }
  // Frees the list that was passed over before the whole document is read.
  copy.reset();

  std::optional<QByteArray> local = co_await loadLocalPlayersData();
  if (local) co_return co_await finishLoading(std::move(*local));
  PlayersRefresh refresh = co_await refreshAndDecodePlayers();
  if (refresh.decodingError) throw *refresh.decodingError;
  co_return *refresh.payload;
}

QCoro::Task<PlayersFullPayload> PlayerDatabase::finishLoading(QByteArray document) {
  // The lambda owns the document, so its bytes last as long as the background decoding. If
  // decoding throws, nothing is stored.
  auto decode = [document = std::move(document)] { return decodePlayersFullPayload(document); };
  PlayersFullPayload payload = co_await runInBackground(std::move(decode));
  co_await storeDecodedList(payload);
  co_return payload;
}

// The payload is a reference used across awaits, so the caller must keep it alive until the task
// ends; both callers await it at once.
QCoro::Task<void> PlayerDatabase::storeDecodedList(const PlayersFullPayload& payload) {
  Settings& settings = *environment_.settings;
  notifyDecoded(payload.players);
  settings.setValue(PlayersKeys::dataSource, QString(PlayersKeys::dataSourceJson));
  auto buildAndStore = [this, players = payload.players] {
    storeCachedPlayerLookup(buildPlayerLookup(players));
  };
  co_await runInBackground(std::move(buildAndStore));
  environment_.objectStore->write(payload.players, payload.configVersion);
  // Comes after the object store's write, so an error before this point leaves the earlier version
  // on record. A document without a version leaves it unchanged too.
  if (payload.configVersion) {
    settings.setValue(PlayersKeys::configVersion, static_cast<qint64>(*payload.configVersion));
  }
}

QCoro::Task<QByteArray> PlayerDatabase::refreshPlayersFromNetwork() {
  PlayersRefresh refresh = co_await refreshAndDecodePlayers();
  // The document is returned even when it did not decode; the decoding error is dropped here.
  co_return std::move(refresh.document);
}

QCoro::Task<PlayersRefresh> PlayerDatabase::refreshAndDecodePlayers() {
  // Another account's download is not joined: a sign-out may end its call. Nor is one past its
  // deadline: it may never end.
  std::shared_ptr<RunningRefresh> running = refreshing_;
  if (!running || !running->account.isUnchanged() || running->ended.hasTimedOut()) {
    running =
        std::make_shared<RunningRefresh>(AccountScope(*environment_.settings, environment_.game));
    if (environment_.clock) {
      running->ended.startDeadline(*environment_.clock, kJoinedRefreshTimeoutSeconds);
    }
    // Set before the await, so that callers arriving during the download find it.
    refreshing_ = running;
    try {
      running->refresh = co_await downloadAndStore();
    } catch (...) {
      running->error = std::current_exception();
    }
    // A newer download may have taken the place meanwhile. If one account's download is replaced
    // by another's and ends late, it must not clear the newer entry.
    if (refreshing_ == running) refreshing_.reset();
    // Comes after the entry is cleared, so a resumed waiter that asks again starts a new download
    // and does not join this ended one.
    running->ended.set();
  } else {
    co_await running->ended;
  }
  if (running->error) std::rethrow_exception(running->error);
  co_return *running->refresh;
}

QCoro::Task<PlayersRefresh> PlayerDatabase::downloadAndStore() {
  PlayersRefresh refresh;
  // A failed download leaves from here, before the cache file or any setting has changed.
  refresh.document = co_await environment_.download();

  // Only a document that decodes may replace the cache file and clear what derives from it.
  try {
    auto decode = [document = refresh.document] { return decodePlayersFullPayload(document); };
    refresh.payload = co_await runInBackground(std::move(decode));
  } catch (const AppError& error) {
    refresh.decodingError = error;
  }
  // The caller gets the document and the decoding error, while the cache file and settings stay as
  // they were.
  if (!refresh.payload) co_return refresh;

  Settings& settings = *environment_.settings;
  settings.setValue(PlayersKeys::dataSource, QString(PlayersKeys::dataSourceJson));

  // Without a path only the sealed file is skipped; the steps after it still run.
  if (const std::optional<QString> path = playersCacheFileURL()) {
    const SymmetricKey key = co_await environment_.sealingKey->key();
    auto sealAndWrite = [path = *path, document = refresh.document, key] {
      try {
        AtomicFile::write(path, AesGcm::seal(document, key));
        return true;
      } catch (const AppError&) {
        // A failed write is not an error for the caller. The timestamp and the observers then stay
        // with the file already on disk.
        return false;
      }
    };
    const bool written = co_await runInBackground(std::move(sealAndWrite));
    if (written) {
      const QDateTime now = environment_.clock->now();
      // Seconds with a fraction: 1500 ms is stored as 1.5.
      settings.setValue(PlayersKeys::cacheTimestamp,
                        static_cast<double>(now.toMSecsSinceEpoch()) / 1000.0);
      for (const auto& observer : cacheRewrittenObservers_) observer();
    }
  }

  co_await storeDecodedList(*refresh.payload);
  // Written last, so a refresh that fails midway leaves the old epoch in place.
  settings.setValue(PlayersKeys::cacheEpoch, static_cast<qint64>(PlayersKeys::currentCacheEpoch));
  co_return refresh;
}

// Prefers the sealed cache file and falls back to the shipped document when that file is missing,
// unreadable or cannot be opened with the key. The shipped document is read as it is, without the
// key.
std::optional<QByteArray> PlayerDatabase::readLocalPlayersData(const SymmetricKey& key) const {
  if (const std::optional<QString> path = playersCacheFileURL()) {
    if (QFileInfo(*path).isFile()) {
      if (std::optional<QByteArray> sealed = readWholeFile(*path)) {
        try {
          return AesGcm::open(*sealed, key);
        } catch (const AppError&) {
          // Short, altered or sealed under another key: use the shipped document.
        }
      }
    }
  }
  const std::optional<QString> shipped = environment_.shippedDocumentPath();
  if (!shipped) return std::nullopt;
  return readWholeFile(*shipped);
}

QCoro::Task<std::optional<QByteArray>> PlayerDatabase::loadLocalPlayersData() {
  const SymmetricKey key = co_await environment_.sealingKey->key();
  auto read = [this, key] { return readLocalPlayersData(key); };
  co_return co_await runInBackground(std::move(read));
}

void PlayerDatabase::storeCachedPlayerLookup(PlayerLookup lookup) {
  // The lookup can be captured by reference because sync returns only after the lambda has run.
  // Code already on this serial queue must not call this, as it would wait for itself;
  // lookupOnQueue therefore assigns the cache directly.
  lookupQueue_->sync([this, &lookup] { playerLookupCache_ = std::move(lookup); });
}

// Must run on the lookup queue, which guards the cache. It tries memory, then the object store,
// then the local document, and remembers the first that works.
PlayerLookup PlayerDatabase::lookupOnQueue(const SymmetricKey& key) {
  if (playerLookupCache_) return *playerLookupCache_;
  if (std::optional<StoredPlayers> copy = environment_.objectStore->read()) {
    playerLookupCache_ = buildPlayerLookup(std::move(copy->players));
    return *playerLookupCache_;
  }
  if (std::optional<QByteArray> document = readLocalPlayersData(key)) {
    try {
      playerLookupCache_ = buildPlayerLookup(decodePlayersFullPayload(*document).players);
      return *playerLookupCache_;
    } catch (const AppError&) {
      // An undecodable document: try the sources again next time.
    }
  }
  // The empty lookup is not remembered, so a later call looks again.
  return PlayerLookup();
}

QCoro::Task<PlayerLookup> PlayerDatabase::cachedPlayerLookup() {
  // The key is awaited before queueing because the queued lambda is a plain function and cannot
  // await.
  const SymmetricKey key = co_await environment_.sealingKey->key();
  auto lookup = [this, key] { return lookupOnQueue(key); };
  co_return co_await lookupQueue_->run(std::move(lookup));
}

}  // namespace ostrel
