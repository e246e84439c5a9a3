#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "testing/standalone/GameWorld.h"

namespace ostrel::testing {

// Why a state file cannot be used.
struct WorldStateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr int kWorldStateVersion = 1;

// The state file's document: a JSON object with "version" (kWorldStateVersion), "accounts",
// "sessions" (token digests only), "blockedEmails" and "ledger". Decoding throws WorldStateError
// with the reason when the bytes are not JSON, of another version, malformed, or name accounts
// that do not fit together. Pure; any thread.
GameWorld::Saved decodeWorldState(QByteArrayView bytes);
QByteArray encodeWorldState(const GameWorld::Saved& saved);

// The file that keeps the local world over a restart: read once at start, replaced atomically
// (a temporary file and a rename) after each change. Thread-safe: saves take turns, and each
// one writes the picture it took.
class WorldStateFile {
public:
  explicit WorldStateFile(QString path);

  // The saved world; none, with one console line, when the file is missing or cannot be used.
  // An unusable file is moved aside (its name + ".unreadable") before anything new is written.
  std::optional<GameWorld::Saved> load();

  // Takes the world's picture from `take` and writes it, unless the file holds it already. A
  // failed write is one console line; the servers go on.
  void save(const std::function<GameWorld::Saved()>& take);

  QString path() const { return path_; }

private:
  const QString path_;
  std::mutex mutex_;    // one save at a time, in the order the pictures were taken
  QByteArray written_;  // what the file holds
};

}  // namespace ostrel::testing
