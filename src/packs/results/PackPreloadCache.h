#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "packs/PackCatalogue.h"
#include "packs/results/PreloadedPackToken.h"
#include "platform/CancellableTask.h"
#include "platform/OneShotEvent.h"

namespace ostrel {

class Clock;

// The pre-rolled packs of the game server, a few per pack id, used front first. A refill keeps
// the first 5 of the server's reply and replaces the list cached at that moment; entries
// 240000 ms old or older are dropped when a pack is taken. Nothing is stored on disk. One
// instance for the app, confined to the main thread; a refill asked while one of the same pack id
// is in flight waits for that one instead of reading again.
class PackPreloadCache {
public:
  // The GetPreloadedPacks payload of a pack id; throws on failure.
  using Fetch = std::function<QCoro::Task<QByteArray>(QString packId)>;

  static constexpr std::size_t kMaxPerPack = 5;
  static constexpr QLatin1StringView kDelimiter = kPreloadedPackTokenDelimiter;
  static constexpr std::chrono::milliseconds kRefreshInterval = kPreloadedPackMaxAge;

  // Made on first use on the main thread with the game client's call and the app's clock.
  static PackPreloadCache& shared();

  PackPreloadCache(Fetch fetch, Clock& clock);
  ~PackPreloadCache();
  PackPreloadCache(const PackPreloadCache&) = delete;
  PackPreloadCache& operator=(const PackPreloadCache&) = delete;

  // Tops up the pack id's list from the server unless it holds 5 or more. Never fails: a failed
  // call or a reply that does not decode leaves the cache as it was. While a read of the pack id
  // is in flight, it ends with that read and sends none, or when the read has run for
  // `kJoinedReadTimeoutSeconds`; a read older than that is not joined, and its late reply is
  // dropped.
  QCoro::Task<void> prefetch(QString packId);
  // The first usable pre-rolled pack of the pack id with its token, removed from the list, and
  // a refill started behind it; none (with no call) when nothing is cached, none after one
  // awaited refill when nothing cached was usable.
  QCoro::Task<std::optional<SignedPreloadedPack>> takePack(QString packId);
  // Puts a pack back at the front of the pack id's list (its confirmation failed).
  void append(const QString& packId, PreloadedPack pack);

  // The cached list of a pack id (empty when none), for tests.
  std::vector<PreloadedPack> cachedPacks(const QString& packId) const;
  bool hasList(const QString& packId) const;
  // Completes when every refill started behind a taken pack has ended.
  QCoro::Task<void> settled();

private:
  // Shared with the refills, which may end after the cache.
  struct State {
    Fetch fetch;
    Clock* clock = nullptr;
    std::map<QString, std::vector<PreloadedPack>> cached;
    // Set when the pack id's read in flight has ended.
    std::map<QString, std::shared_ptr<OneShotEvent>> reading;
  };
  static QCoro::Task<void> refill(std::shared_ptr<State> state, QString packId);

  std::shared_ptr<State> state_;
  Clock& clock_;
  std::list<CancellableTask> refills_;
};

}  // namespace ostrel
