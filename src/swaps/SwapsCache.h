#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "messages/GameRecords.h"

namespace ostrel {

class SerialQueue;
class Settings;

// The cached copy of the last swap list, as JSON records with the definition's field names.
// Unknown fields are not kept, and a definition without rewards comes back with empty rewards.
struct CachedCardRequirement {
  std::string cardID;
  qint32 count = 0;
};
struct CachedPackReward {
  std::string packID;
  qint32 count = 0;
};
struct CachedPlayerReward {
  std::string cardID;
  qint32 count = 0;
};
struct CachedRewards {
  qint32 coins = 0;
  qint32 xp = 0;
  std::vector<CachedPackReward> packs;
  std::vector<CachedPlayerReward> players;
};
struct CachedSwap {
  std::string id;
  std::string name;
  std::string subtitle;
  std::string themeColor;
  std::string bannerImageURL;
  qint32 requiredCount = 0;
  std::vector<CachedCardRequirement> requiredCards;
  CachedRewards rewards;
  qint64 expiresAt = 0;
  qint32 maxCompletionsPerUser = 0;
  qint32 userCompletions = 0;

  static CachedSwap fromDefinition(const game::SwapDefinition& definition);
  game::SwapDefinition toDefinition() const;
};

// The JSON text of a list of records (compact, every key written).
QByteArray encodeSwapsCache(const std::vector<CachedSwap>& swaps);
// The records of a stored text; empty unless every record has every key with its type and
// width (unknown keys are ignored).
std::vector<CachedSwap> decodeSwapsCache(const QByteArray& data);

// The swaps cache of each account: the last list in its own file, Caches/"cached_swaps_v1_" + the
// per-user part of the account's name + ".json", written atomically. Every read and write runs on
// the serial queue "SwapsCache.Persistence", in call order. Earlier versions kept the list in the
// settings (under the same name); a load that finds no file reads that value once, moves it to
// the file and drops it from the settings, so nothing is lost and the settings file stays small.
// Nothing reports a failure: a missing, unreadable or undecodable file is an empty list.
class SwapsCache {
public:
  struct Environment {
    Settings* settings = nullptr;  // none: the app's
    QString directory;             // empty: Caches
  };

  SwapsCache();
  explicit SwapsCache(Environment environment);
  // Runs what is still queued first.
  ~SwapsCache();
  SwapsCache(const SwapsCache&) = delete;
  SwapsCache& operator=(const SwapsCache&) = delete;

  // The app's cache, made on first use and kept.
  static SwapsCache& shared();

  // The settings key of earlier versions.
  static QString storageKey(const std::optional<QString>& user);
  QString fileURL(const std::optional<QString>& user) const;

  // Queues the storing of the list (an empty one too) for `user`, and the removal of the values
  // earlier versions kept in the settings; returns at once.
  void save(std::vector<game::SwapDefinition> swaps, const std::optional<QString>& user);
  // The stored list of `user`, read and decoded on the queue after every save queued before.
  QCoro::Task<std::vector<CachedSwap>> load(std::optional<QString> user);
  // The same, blocking on the queue; for tests and tools.
  std::vector<CachedSwap> loadNow(const std::optional<QString>& user);

  SerialQueue& queue() { return *queue_; }

private:
  std::vector<CachedSwap> read(const std::optional<QString>& user) const;

  Environment env_;
  std::unique_ptr<SerialQueue> queue_;
};

}  // namespace ostrel
