#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

class Clock;
class RandomSource;
class SerialQueue;
class Settings;

// The history of the cards won by completing SBC squads: at most 200 entries, newest first, in
// Caches/"sbc_reward_cards_" + the per-user part of "current_username" + ".json". No screen reads
// it; the cache reads its own file only to add to it.
//
// Every read and write runs on the serial queue "sbc_reward_cards.cache", which alone touches the
// memory copy. The memory copy belongs to the file it was read from or written to, so once
// "current_username" names another user the next recording reads that user's file. Nothing
// reports a failure: a missing, unreadable or undecodable file is an empty history, and a failed
// write keeps the new history in memory for the next recording.
class SBCRewardCardsCache {
public:
  struct SBCRewardEntry {
    QString id;  // a new random UUID, upper-case, 36 characters
    QString cardId;
    std::int64_t timestamp = 0;  // whole seconds since 1970

    bool operator==(const SBCRewardEntry&) const = default;
  };

  struct Environment {
    Settings* settings = nullptr;    // none: the app's
    Clock* clock = nullptr;          // none: the shared clock
    RandomSource* random = nullptr;  // none: the system's
  };

  static constexpr std::size_t kMaxEntries = 200;

  SBCRewardCardsCache();
  explicit SBCRewardCardsCache(Environment environment);
  ~SBCRewardCardsCache();
  SBCRewardCardsCache(const SBCRewardCardsCache&) = delete;
  SBCRewardCardsCache& operator=(const SBCRewardCardsCache&) = delete;

  // The app's cache, made on first use and kept.
  static SBCRewardCardsCache& shared();

  // Queues the recording of `cardIds` (the reply's reward-pack cards in order, then its new
  // cards) and returns at once; an empty list queues nothing. Main thread (the settings and the
  // clock are read there).
  void record(QStringList cardIds);

  // The current user's file, named anew at each call.
  QString fileURL() const;

  // Queues the removal of the current user's file, after the recordings queued before, and
  // forgets its memory copy.
  void removeFile();

  // The history of the current user's file, after every recording queued before. Blocks on the
  // queue; for tests and tools.
  std::vector<SBCRewardEntry> entries();

  SerialQueue& queue() { return *queue_; }

private:
  struct State;

  Environment env_;
  std::unique_ptr<SerialQueue> queue_;
  std::unique_ptr<State> state_;  // on the queue only
};

// The history file: a JSON array of {"id", "cardId", "timestamp"} objects. Decoding wants exactly
// that (strings and an integer; other keys ignored) and gives nothing for anything else.
QByteArray encodeSbcRewardEntries(const std::vector<SBCRewardCardsCache::SBCRewardEntry>& entries);
std::optional<std::vector<SBCRewardCardsCache::SBCRewardEntry>> decodeSbcRewardEntries(
    QByteArrayView json);

}  // namespace ostrel
