#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "testing/standalone/GameWorld.h"
#include "testing/standalone/MarketWorld.h"

namespace ostrel::testing {

// Why a state file cannot be used.
struct WorldStateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr int kWorldStateVersion = 1;

// Everything the state file keeps: the game world's picture and the marketplace's ended
// listings (none in a file written before they were kept).
struct SavedWorlds {
  SavedWorlds(GameWorld::Saved game = {}, std::vector<MarketWorld::EndedListing> ended = {})
      : game(std::move(game)), endedListings(std::move(ended)) {}

  GameWorld::Saved game;
  std::vector<MarketWorld::EndedListing> endedListings;

  bool operator==(const SavedWorlds&) const = default;
};

// The state file's document: a JSON object with "version" (kWorldStateVersion), "accounts",
// "sessions" (token digests only), "blockedEmails", "ledger" and "endedListings" (each with its
// "listing" encoded in base64, "seller" and "buyer"). Decoding throws WorldStateError with the
// reason when the bytes are not JSON, of another version, malformed, or name accounts that do
// not fit together. Pure; any thread.
SavedWorlds decodeWorldState(QByteArrayView bytes);
QByteArray encodeWorldState(const SavedWorlds& saved);

// The file that keeps the local world over a restart: read once at start, replaced atomically
// (a temporary file and a rename) after each change. Thread-safe: saves take turns, and each
// one writes the picture it took.
class WorldStateFile {
public:
  explicit WorldStateFile(QString path);

  // The saved world; none, with one console line, when the file is missing or cannot be used.
  // An unusable file is moved aside (its name + ".unreadable") before anything new is written.
  std::optional<SavedWorlds> load();

  // Takes the world's picture from `take` and writes it, unless the file holds it already. A
  // failed write is one console line; the servers go on.
  void save(const std::function<SavedWorlds()>& take);

  QString path() const { return path_; }

private:
  const QString path_;
  std::mutex mutex_;    // one save at a time, in the order the pictures were taken
  QByteArray written_;  // what the file holds
};

}  // namespace ostrel::testing
