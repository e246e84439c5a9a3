#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "players/PlayerRecord.h"

namespace ostrel {

class Settings;

// The list and config version as the object-database copy holds them.
struct StoredPlayers {
  PlayerList players;
  std::optional<std::int64_t> configVersion;
};

// The persistent copy of the last decoded player list: a SQLite file in Caches with one row per
// card (by id) and one metadata row holding the config version. It spares the JSON decoding at
// launch. Nothing here reports an error: a file that cannot be opened, read or written (missing,
// corrupt, truncated, another schema) makes reads give nothing and writes do nothing.
//
// Each read and each write opens its own connection on the thread that runs it; writes are
// serialised on the store's own write queue.
class PlayersObjectStore {
public:
  // `filePath` gives the database file, or nothing when there is no Caches directory. The
  // data-source word goes to `settings`.
  PlayersObjectStore(std::function<std::optional<QString>()> filePath, Settings& settings);
  ~PlayersObjectStore();
  PlayersObjectStore(const PlayersObjectStore&) = delete;
  PlayersObjectStore& operator=(const PlayersObjectStore&) = delete;

  // The store in Caches, made on first use.
  static PlayersObjectStore& shared();

  static constexpr int schemaVersion = 3;

  // The copy, or nothing when there is none, when it cannot be read, or when no record has
  // alternative positions or special chemistry (a copy that lacks them is treated as missing).
  // Blocking: call it off the main thread.
  std::optional<StoredPlayers> read() const;

  // Queues `replace` on the write queue and returns at once.
  void write(PlayerList players, std::optional<std::int64_t> configVersion);

  // Replaces the whole copy in one transaction; later records with an id already written win.
  // Blocking.
  void replace(const PlayerList& players, std::optional<std::int64_t> configVersion);

  // Blocks until every write queued so far has run (for tests and orderly shutdown).
  void waitForQueuedWrites();
  // Completes once every write queued so far has run; the awaiting coroutine resumes on its own
  // thread.
  QCoro::Task<void> queuedWritesFinished();

private:
  std::function<std::optional<QString>()> filePath_;
  Settings& settings_;
  struct WriteQueue;
  std::unique_ptr<WriteQueue> writeQueue_;
};

}  // namespace ostrel
