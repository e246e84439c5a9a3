#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "packs/PackCatalogue.h"
#include "players/PlayerRecord.h"

namespace ostrel {

class Clock;
class RandomSource;

// A card's rarity by its rating alone: 94 and up legendary, 90-93 epic, 86-89 rare, else common.
enum class PackRarity { common, rare, epic, legendary };
PackRarity packRarityOf(const PlayerRecord& player);

// The face image name of a card: its trimmed `cardImage` when not empty, else its id without a
// leading "id".
QString prefetchImageName(const PlayerRecord& player);

// Where the prefetcher's players and faces come from; tests put their own in place.
struct PackImagePrefetcherSources {
  // The player list, not forced; throws when there is none.
  std::function<QCoro::Task<PlayerList>()> loadPlayers;
  // The bytes under an image cache key (memory, then the key's file), or none.
  std::function<QCoro::Task<std::optional<QByteArray>>(QString key)> cachedImage;
  // Downloads a face into the image caches; may throw.
  std::function<QCoro::Task<void>(QString name)> loadPlayerFace;

  // The player database, the shared image cache and the card image loader.
  static PackImagePrefetcherSources standard();
};

// Warms the player faces that a pack is likely to yield before it is opened: samples pulls of
// the pack by its filters and rarity odds from the player list and makes sure each sampled face
// is in the image caches. Reports nothing. A pack runs at most once per 30 s, measured on the
// clock's monotonic time (a wall-clock step blocks nothing and frees nothing), counted from the
// start of a run, also one that failed. Confined to the main thread; runs for different packs
// may overlap.
class PackImagePrefetcher {
public:
  static constexpr std::chrono::seconds minInterval{30};
  static constexpr PackRarityWeights defaultWeights{0.7, 0.25, 0.04, 0.01};
  // Cards per pack when the pack does not say.
  static constexpr std::int64_t kDefaultCardsPerPack = 9;
  // More packs than this are not sampled; with at most 100 cards a pack, a run makes at most
  // 10,000 draws.
  static constexpr std::int64_t kMaxSampledPacks = 100;

  // Made on first use on the main thread, kept until the process ends.
  static PackImagePrefetcher& shared();

  PackImagePrefetcher(PackImagePrefetcherSources sources, Clock& clock, RandomSource& random);
  PackImagePrefetcher(const PackImagePrefetcher&) = delete;
  PackImagePrefetcher& operator=(const PackImagePrefetcher&) = delete;

  // Samples max(packCount, 1) packs of `pack` and warms their faces.
  QCoro::Task<void> prefetch(PackDefinition pack, std::int64_t packCount);

  // The names the latest completed run of each pack warmed, ascending.
  const std::map<QString, QStringList>& lastPrefetchedIds() const { return lastPrefetchedIds_; }

private:
  double unitRandom();
  QCoro::Task<void> warm(QString name);

  PackImagePrefetcherSources sources_;
  Clock& clock_;
  RandomSource& random_;
  std::map<QString, std::chrono::nanoseconds> lastPrefetch_;  // monotonic start of the latest run
  std::map<QString, QStringList> lastPrefetchedIds_;
};

}  // namespace ostrel
