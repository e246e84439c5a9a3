/*
 * Guesses which player faces an opening is likely to show and warms the image cache with them.
 * `prefetch` loads the players, keeps those the pack's filters admit, groups them by rarity and
 * simulates draws with the pack's weights; each distinct name drawn then gets its own `warm` task.
 * `lastPrefetch_` is stamped at the start of a run and holds back repeats for the same pack id,
 * while `lastPrefetchedIds_` is written only when a run reaches its end.
 */
#include "packs/PackImagePrefetcher.h"

#include <algorithm>
#include <array>
#include <exception>
#include <set>
#include <vector>

#include "cards/CardImageLoader.h"
#include "cards/ImageCache.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/ServerLimits.h"
#include "players/PlayerDatabase.h"
#include "players/PlayersFullPayload.h"

namespace ostrel {

// Bands follow from the lower bounds: 86 to 89 is rare, 90 to 93 epic. A missing rating counts as
// common.
PackRarity packRarityOf(const PlayerRecord& player) {
  const std::int64_t rating = player.rating.value_or(0);
  if (rating >= 94) return PackRarity::legendary;
  if (rating >= 90) return PackRarity::epic;
  if (rating >= 86) return PackRarity::rare;
  return PackRarity::common;
}

QString prefetchImageName(const PlayerRecord& player) {
  if (player.cardImage) {
    const QString trimmed = QString::fromStdString(*player.cardImage).trimmed();
    if (!trimmed.isEmpty()) return trimmed;
  }
  // Only the fallback from the record's id loses its prefix: "id123" becomes "123", whereas a card
  // image name is merely trimmed.
  const QString id = QString::fromStdString(player.id);
  return id.startsWith(QLatin1StringView("id")) ? id.mid(2) : id;
}

PackImagePrefetcherSources PackImagePrefetcherSources::standard() {
  return {
      []() -> QCoro::Task<PlayerList> {
        co_return (co_await PlayerDatabase::shared().loadPlayers(false)).players;
      },
      [](QString key) { return ImageCache::shared().data(std::move(key)); },
      [](QString name) -> QCoro::Task<void> {
        co_await CardImageLoader::shared().loadPlayerFace(std::move(name), {});
      },
  };
}

PackImagePrefetcher& PackImagePrefetcher::shared() {
  static PackImagePrefetcher instance(PackImagePrefetcherSources::standard(), Clock::shared(),
                                      systemRandom());
  return instance;
}

PackImagePrefetcher::PackImagePrefetcher(PackImagePrefetcherSources sources, Clock& clock,
                                         RandomSource& random)
    : sources_(std::move(sources)), clock_(clock), random_(random) {}

double PackImagePrefetcher::unitRandom() {
  quint64 value = 0;
  random_.fill(reinterpret_cast<char*>(&value), sizeof value);
  // The top 53 bits: every double of [0, 1) that they can name, evenly.
  return static_cast<double>(value >> 11) * 0x1.0p-53;
}

// The pack is taken by value because it is used after suspensions, when a caller's object may be
// gone.
QCoro::Task<void> PackImagePrefetcher::prefetch(PackDefinition pack, std::int64_t packCount) {
  const std::chrono::nanoseconds now = clock_.monotonicNow();
  const auto last = lastPrefetch_.find(pack.id);
  if (last != lastPrefetch_.end() && now - last->second < minInterval) co_return;
  // Before the first suspension, so that a second call during this run is turned away.
  lastPrefetch_[pack.id] = now;

  PlayerList players;
  try {
    players = co_await sources_.loadPlayers();
  } catch (...) {
    // The time stamp stays, so a run whose players failed to load also holds back the next one
    // until `minInterval` has passed.
    co_return;
  }
  if (players.empty()) co_return;

  // These pointers, and those in the rarity groups, point into `players`, which must stay
  // unchanged until the names are drawn.
  std::vector<const PlayerRecord*> candidates;
  for (const PlayerRecord& player : players) {
    if (packFiltersMatch(pack.filters, player)) candidates.push_back(&player);
  }
  // Filters that match nobody are dropped, so the draw still has players to choose from.
  if (candidates.empty()) {
    for (const PlayerRecord& player : players) candidates.push_back(&player);
  }

  const PackRarityWeights weights = pack.rarityWeights.value_or(defaultWeights);
  const double c = weights.common.value_or(0);
  const double r = weights.rare.value_or(0);
  const double e = weights.epic.value_or(0);
  const double l = weights.legendary.value_or(0);
  const double total = c + r + e + l;
  const double scale = total > 0 ? total : 1;

  // Indexed by the value of `PackRarity`, so its four enumerators must stay within 0 to 3.
  std::array<std::vector<const PlayerRecord*>, 4> byRarity;
  for (const PlayerRecord* player : candidates) {
    byRarity[static_cast<std::size_t>(packRarityOf(*player))].push_back(player);
  }

  const std::int64_t cardsPerPack =
      pack.count ? std::clamp<std::int64_t>(*pack.count, 1, std::int64_t{kMaxCardsPerPack})
                 : kDefaultCardsPerPack;
  // Both factors are bounded, which caps the loop however large the request; a `packCount` of 0
  // still samples one pack.
  const std::int64_t draws =
      std::clamp<std::int64_t>(packCount, 1, kMaxSampledPacks) * cardsPerPack;
  std::set<QString> names;
  for (std::int64_t draw = 0; draw < draws; ++draw) {
    // The roll falls on the weights laid end to end. With 70, 20, 8 and 2 the total is 100, and a
    // random 0.85 rolls 85: past 70 but within 90, so rare.
    const double roll = scale * unitRandom();
    const PackRarity rarity = roll <= c           ? PackRarity::common
                              : roll <= c + r     ? PackRarity::rare
                              : roll <= c + r + e ? PackRarity::epic
                                                  : PackRarity::legendary;
    const auto& pool = byRarity[static_cast<std::size_t>(rarity)];
    // A rarity without candidates uses up its draw, so fewer names than draws may result.
    if (pool.empty()) continue;
    // A pool of 4 and a random 0.6 give 2.4, so index 2. The minimum guards against the product
    // rounding up to the pool's size.
    const auto index = std::min(
        static_cast<std::size_t>(unitRandom() * static_cast<double>(pool.size())), pool.size() - 1);
    names.insert(prefetchImageName(*pool[index]));
  }

  // Every face at once; the loader bounds the downloads itself.
  std::vector<QCoro::Task<void>> warming;
  warming.reserve(names.size());
  for (const QString& name : names) warming.push_back(warm(name));
  // The tasks were all started when created, so this only waits for them. `warm` catches its own
  // failures, so one bad face does not end the loop early.
  for (QCoro::Task<void>& task : warming) co_await task;

  lastPrefetchedIds_[pack.id] = QStringList(names.begin(), names.end());
}

QCoro::Task<void> PackImagePrefetcher::warm(QString name) {
  // A face that could not be had stays uncached; nobody is told. The awaits stay out of
  // conditions and the return out of the try: GCC 12 never freed this frame in that form.
  const QString key = QStringLiteral("playerFace:") + name;
  // Stays false when the cache lookup throws, so the face is then loaded as if it were not cached.
  bool cached = false;
  try {
    const std::optional<QByteArray> data = co_await sources_.cachedImage(key);
    cached = data.has_value();
  } catch (...) {
  }
  if (cached) co_return;
  try {
    co_await sources_.loadPlayerFace(std::move(name));
  } catch (...) {
  }
}

}  // namespace ostrel
