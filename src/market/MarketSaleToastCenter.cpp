/*
 * Watches the user's listing history and shows newly sold listings as toasts, one at a time.
 * `start` opens the feed, whose first snapshot only records what is already sold; later snapshots
 * go through `handleHistorySnapshot` into the queue, and `runDisplay` shows the queue on a timer.
 * Coroutines can resume after a stop or after the object is gone, so they hold a copy of `alive_`
 * and compare `generation_` or `display_` with the number they began with.
 */
#include "market/MarketSaleToastCenter.h"

#include <QUuid>
#include <QVariantList>
#include <QVariantMap>
#include <utility>

#include "market/MarketKeys.h"
#include "market/MarketStreamLoop.h"
#include "net/MarketGRPCService.h"
#include "platform/Clock.h"
#include "platform/ScreenLife.h"
#include "players/PlayerDatabase.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

// A cancelled sleep returns like a finished one, so the caller has to check for itself whether it
// should go on.
TaskBody sleepIgnoringCancellation(Clock& clock, std::chrono::nanoseconds duration,
                                   std::stop_token stop) {
  try {
    co_await clock.sleep(duration, std::move(stop));
  } catch (const std::exception&) {
  }
}

}  // namespace

MarketSaleToastCenter::MarketSaleToastCenter(Environment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)) {
  if (!env_.clock) env_.clock = &Clock::shared();
}

MarketSaleToastCenter& MarketSaleToastCenter::shared() {
  // Never deleted, so its destructor does not run while the program's other statics are torn down.
  static MarketSaleToastCenter* const center = new MarketSaleToastCenter(Environment{});
  return *center;
}

MarketSaleToastCenter::~MarketSaleToastCenter() {
  *alive_ = false;
  streamTask_.reset();
  hideTask_.reset();
}

MarketGRPCService& MarketSaleToastCenter::market() const {
  return env_.market ? *env_.market : MarketGRPCService::shared();
}

void MarketSaleToastCenter::start() {
  if (streamTask_) return;
  resetState();
  loadPlayerLookupIfNeeded();
  const std::uint64_t generation = ++generation_;
  streamTask_.emplace([this, generation](std::stop_token stop) -> TaskBody {
    co_await runStream(std::move(stop), generation);
  });
}

void MarketSaleToastCenter::stop() {
  // Raised so that a message still arriving from the old stream no longer matches and is ignored.
  ++generation_;
  streamTask_.reset();
  ++display_;
  hideTask_.reset();
  resetState();
}

// Forgetting the seed means that sales made while stopped are recorded silently by the next start.
// The player lookup is kept.
void MarketSaleToastCenter::resetState() {
  queue_.clear();
  setCurrentToast(std::nullopt);
  setVisible(false);
  hasSeededSnapshot_ = false;
  known_.clear();
}

void MarketSaleToastCenter::loadPlayerLookupIfNeeded() {
  if (isLookupLoading_ || !playerLookup_.empty()) return;
  isLookupLoading_ = true;
  // The lambda captures nothing: parameters are copied into the coroutine frame, while captures
  // would vanish with the temporary closure at the first suspension. A failed load leaves the
  // lookup empty, so a later start tries again.
  detach([](MarketSaleToastCenter* self, Lifetime life) -> QCoro::Task<void> {
    PlayerLookup lookup;
    try {
      if (self->env_.cachedPlayerLookup) {
        lookup = co_await self->env_.cachedPlayerLookup();
      } else {
        lookup = co_await PlayerDatabase::shared().cachedPlayerLookup();
      }
    } catch (const std::exception&) {
    }
    if (gone(life)) co_return;
    self->playerLookup_ = std::move(lookup);
    self->isLookupLoading_ = false;
  }(this, alive_));
}

QCoro::Task<void> MarketSaleToastCenter::subscribeOnce(std::stop_token stop,
                                                       std::uint64_t generation) {
  const Lifetime life = alive_;
  std::function<void(const MyListings&)> onMessage = [this, life,
                                                      generation](const MyListings& mine) {
    // A message of an earlier start seeds nothing and announces nothing.
    if (gone(life) || generation != generation_) return;
    handleHistorySnapshot(mine.history);
  };
  // A failure is mapped by the client (an expired session signs out) and never shown.
  return market().subscribeMyListings(std::move(onMessage), std::move(stop));
}

QCoro::Task<void> MarketSaleToastCenter::runStream(std::stop_token stop, std::uint64_t generation) {
  return runMarketStreamLoop(*env_.clock, kSaleToastFeedBackOff, alive_, std::move(stop),
                             [this, generation](std::stop_token each) {
                               return subscribeOnce(std::move(each), generation);
                             });
}

void MarketSaleToastCenter::handleHistorySnapshot(
    const std::vector<market::MarketListing>& history) {
  const std::vector<market::MarketListing> sold = soldListingsOf(history);
  // Seeding happens once per start, not once per subscription, so a snapshot after a reconnect is
  // still compared with the known sales. An empty first history seeds too.
  if (!hasSeededSnapshot_) {
    hasSeededSnapshot_ = true;
    known_.clear();
    for (const market::MarketListing& listing : sold) known_.insert(listing.listing_id());
    return;
  }
  std::vector<market::MarketListing> fresh = takeNewSales(sold, known_);
  if (fresh.empty()) return;
  enqueueToast(std::move(fresh));
  Q_EMIT newSales();
}

void MarketSaleToastCenter::enqueueToast(std::vector<market::MarketListing> newSales) {
  QString id = env_.makeId ? env_.makeId() : QUuid::createUuid().toString(QUuid::WithoutBraces);
  enqueueSaleToast(queue_, makeSaleToastPayload(std::move(newSales), playerLookup_, std::move(id)));
  showNextIfNeeded();
}

void MarketSaleToastCenter::showNextIfNeeded() {
  // A toast that is fading out still counts as current, so a new one waits and the running timer
  // picks it up.
  if (currentToast_ || queue_.empty()) return;
  MarketSaleToastPayload next = std::move(queue_.front());
  queue_.pop_front();
  setCurrentToast(std::move(next));
  setVisible(true);
  const std::uint64_t display = ++display_;
  hideTask_.emplace([this, display](std::stop_token stop) -> TaskBody {
    co_await runDisplay(std::move(stop), display);
  });
}

QCoro::Task<void> MarketSaleToastCenter::runDisplay(std::stop_token stop, std::uint64_t display) {
  const Lifetime life = alive_;
  Clock* clock = env_.clock;
  // One timer shows the queued payloads one after another; a stop or a new start ends it.
  const auto current = [&] { return !gone(life) && display_ == display; };
  while (true) {
    co_await sleepIgnoringCancellation(*clock, kShownFor, stop);
    if (!current()) co_return;
    // Hides first and keeps the payload for `kLeavingFor`, so the view still has its content while
    // the toast leaves.
    setVisible(false);
    co_await sleepIgnoringCancellation(*clock, kLeavingFor, stop);
    if (!current()) co_return;
    setCurrentToast(std::nullopt);
    // The toast is already cleared here, so the next sale can start a new timer through
    // `showNextIfNeeded`.
    if (queue_.empty()) co_return;
    MarketSaleToastPayload next = std::move(queue_.front());
    queue_.pop_front();
    setCurrentToast(std::move(next));
    setVisible(true);
  }
}

void MarketSaleToastCenter::setCurrentToast(std::optional<MarketSaleToastPayload> toast) {
  // Equal values emit nothing; otherwise the value is stored before the signal, so slots read the
  // new one.
  if (currentToast_ == toast) return;
  currentToast_ = std::move(toast);
  Q_EMIT currentToastChanged();
}

void MarketSaleToastCenter::setVisible(bool visible) {
  if (isVisible_ == visible) return;
  isVisible_ = visible;
  Q_EMIT isVisibleChanged();
}

QVariant MarketSaleToastCenter::currentToastVariant() const {
  if (!currentToast_) return {};
  QVariantList items;
  for (const MarketSaleToastItem& item : currentToast_->items) {
    items.append(QVariantMap{
        {QStringLiteral("listingID"), item.listingID},
        {QStringLiteral("playerName"), item.playerName},
        {QStringLiteral("netText"), MarketToastText::netPrefix + priceText(item.netCoins)},
        {QStringLiteral("taxText"), MarketToastText::taxPrefix + priceText(item.taxCoins)},
    });
  }
  return QVariantMap{
      {QStringLiteral("id"), currentToast_->id},
      {QStringLiteral("title"), saleToastTitle(currentToast_->totalSoldCount)},
      {QStringLiteral("totalNetText"), priceText(currentToast_->totalNetCoins)},
      {QStringLiteral("items"), items},
  };
}

}  // namespace ostrel
