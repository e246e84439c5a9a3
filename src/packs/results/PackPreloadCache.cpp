/*
 * Holds a list of preloaded packs per pack id and hands them out one at a time with a token.
 * prefetch and takePack both fill the lists through refill, which lets callers for the same id
 * share a read in flight. The lists and running reads sit in a shared State, so a refill works on
 * that and not on the cache object.
 */
#include "packs/results/PackPreloadCache.h"

#include "net/GRPCLoginService.h"
#include "platform/Clock.h"
#include "platform/OperationTimeout.h"

namespace ostrel {

PackPreloadCache& PackPreloadCache::shared() {
  // Allocated once and never deleted, so no destructor runs for it at exit.
  static PackPreloadCache* cache = new PackPreloadCache(
      [](QString packId) {
        return GRPCLoginService::shared().getPreloadedPacks(std::move(packId));
      },
      Clock::shared());
  return *cache;
}

PackPreloadCache::PackPreloadCache(Fetch fetch, Clock& clock)
    : state_(std::make_shared<State>(State{std::move(fetch), &clock, {}, {}})), clock_(clock) {}

PackPreloadCache::~PackPreloadCache() = default;

QCoro::Task<void> PackPreloadCache::prefetch(QString packId) {
  return refill(state_, std::move(packId));
}

QCoro::Task<void> PackPreloadCache::refill(std::shared_ptr<State> state, QString packId) {
  // Only the number of packs counts here, not their age; takePack sorts out the stale ones.
  if (const auto found = state->cached.find(packId);
      found != state->cached.end() && found->second.size() >= kMaxPerPack) {
    co_return;
  }
  // The read in flight for the pack id brings what a second read would: wait for it instead,
  // unless it has outlived its deadline.
  if (const auto running = state->reading.find(packId);
      running != state->reading.end() && !running->second->hasTimedOut()) {
    const std::shared_ptr<OneShotEvent> read = running->second;
    try {
      co_await *read;
    } catch (const AppError&) {
    }
    co_return;
  }
  const auto read = std::make_shared<OneShotEvent>();
  read->startDeadline(*state->clock, kJoinedReadTimeoutSeconds);
  // Registered before the fetch is awaited, so a call arriving meanwhile finds it and joins.
  state->reading[packId] = read;
  std::optional<PreloadedPacksResponse> decoded;
  try {
    // Any failure leaves `decoded` empty: the old list stays, and the clean-up below still runs.
    const QByteArray payload = co_await state->fetch(packId);
    decoded = decodePreloadedPacksResponse(payload);
  } catch (...) {
  }
  // A read sent again after this one stalled has the last word.
  const auto current = state->reading.find(packId);
  if (current != state->reading.end() && current->second == read) {
    if (decoded) {
      std::vector<PreloadedPack> packs = std::move(decoded->packs);
      if (packs.size() > kMaxPerPack) packs.resize(kMaxPerPack);
      state->cached[packId] = std::move(packs);
    }
    state->reading.erase(current);
  }
  // Set after a failure or a replaced read too; otherwise joined callers would wait on until the
  // deadline.
  read->set();
}

QCoro::Task<std::optional<SignedPreloadedPack>> PackPreloadCache::takePack(QString packId) {
  const auto found = state_->cached.find(packId);
  if (found == state_->cached.end() || found->second.empty()) co_return std::nullopt;
  const std::int64_t nowMs = clock_.now().toMSecsSinceEpoch();
  std::vector<PreloadedPack> kept;
  for (PreloadedPack& pack : found->second) {
    if (isPreloadedPackUsable(pack.issuedAt, nowMs)) kept.push_back(std::move(pack));
  }
  if (kept.empty()) {
    // A full list of stale packs would make refill return early, so it is emptied first. The
    // caller gets nothing this time even if the refill succeeds; the new packs serve the next
    // call.
    found->second.clear();
    co_await prefetch(packId);
    co_return std::nullopt;
  }
  PreloadedPack taken = std::move(kept.front());
  kept.erase(kept.begin());
  // The pack leaves the list before the refill starts and before its fields are checked, so it is
  // never handed out twice, and one without a signature, nonce or issue time is used up.
  found->second = std::move(kept);
  refills_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  refills_.emplace_back(
      [state = state_, packId](std::stop_token) -> TaskBody { co_await refill(state, packId); });
  if (!taken.signature || !taken.nonce || !taken.issuedAt) co_return std::nullopt;
  const PreloadedPackPayload payload{packId,          taken.cards,  taken.ratings,
                                     *taken.issuedAt, *taken.nonce, *taken.signature};
  std::optional<QString> token = preloadedPackToken(payload);
  if (!token) co_return std::nullopt;
  co_return SignedPreloadedPack{packId, std::move(*token), std::move(taken)};
}

void PackPreloadCache::append(const QString& packId, PreloadedPack pack) {
  std::vector<PreloadedPack>& list = state_->cached[packId];
  // Goes to the front, where takePack looks first.
  list.insert(list.begin(), std::move(pack));
}

std::vector<PreloadedPack> PackPreloadCache::cachedPacks(const QString& packId) const {
  const auto found = state_->cached.find(packId);
  return found == state_->cached.end() ? std::vector<PreloadedPack>() : found->second;
}

bool PackPreloadCache::hasList(const QString& packId) const {
  // Also true for a list that has been emptied, since its key stays.
  return state_->cached.contains(packId);
}

QCoro::Task<void> PackPreloadCache::settled() {
  // Covers the refills takePack started, not direct prefetch calls.
  for (CancellableTask& refill : refills_) co_await refill.finished();
}

}  // namespace ostrel
