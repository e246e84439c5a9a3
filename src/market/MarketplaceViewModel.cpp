/*
 * Feeds the marketplace screen: a first load fetches the listings, then a stream replaces or
 * merges them, while owned counts, player items and images arrive on their own and fill maps keyed
 * by card. The rows are rebuilt from those maps and the listings whenever `sectionChanged` fires,
 * so whatever alters a row has to emit it. Coroutines take the lifetime flag before they wait and
 * test it afterwards, before they touch a member again. Numbered loads and count refreshes keep a
 * late answer from overwriting a newer one. A purchase runs detached from the screen and reads the
 * listings and counts again when it went through or may have.
 */
#include "market/MarketplaceViewModel.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>
#include <utility>

#include "cards/CardImageLoader.h"
#include "cards/PlayerFaceCardModel.h"
#include "market/AccountBoundFeed.h"
#include "market/MarketKeys.h"
#include "market/MarketStreamLoop.h"
#include "net/CallFailureText.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/MarketClientKeys.h"
#include "net/MarketErrorText.h"
#include "net/MarketGRPCService.h"
#include "net/SignedInAccount.h"
#include "net/WireText.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/ScreenLife.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/CardKeys.h"
#include "players/PlayerDatabase.h"
#include "players/TextHelpers.h"
#include "ui/Haptics.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

using wire::text;

}  // namespace

// The clock and the settings are filled in here when null, so the rest of the class dereferences
// them without a test. A null market or game client stays null and is resolved at each use.
MarketplaceViewModel::MarketplaceViewModel(Environment environment, Callbacks callbacks,
                                           QObject* parent)
    : QObject(parent), env_(std::move(environment)), callbacks_(std::move(callbacks)) {
  if (!env_.clock) env_.clock = &Clock::shared();
  if (!env_.settings) env_.settings = &Settings::standard();
  // This connection is what refreshes the row model; a change that emits no `sectionChanged` stays
  // off the list until something else does.
  connect(this, &MarketplaceViewModel::sectionChanged, this,
          [this] { listingRows_.setRows(pagedListings()); });
  // Whether there are any listings is half of the timer's condition, so it is worked out again
  // with each change of the list.
  connect(this, &MarketplaceViewModel::listingsChanged, this, [this] { followTimeLeft(); });
}

MarketplaceViewModel::~MarketplaceViewModel() {
  // The lifetime ends before the stream task goes, so that a coroutine or message callback that
  // still runs during or after the teardown finds its owner gone.
  life_.end();
  streamTask_.reset();
  timeLeft_.stop();
}

MarketGRPCService& MarketplaceViewModel::market() const {
  return env_.market ? *env_.market : MarketGRPCService::shared();
}

GRPCLoginService& MarketplaceViewModel::gameClient() const {
  return env_.gameClient ? *env_.gameClient : GRPCLoginService::shared();
}

QString MarketplaceViewModel::tradingDisplayName() const {
  return env_.settings->stringValue(QString(GameSettingsKey::tradingDisplayName))
      .value_or(QString());
}

// State ------------------------------------------------------------------------------------------

QString MarketplaceViewModel::alertMessage() const {
  return marketAlertMessage(errorMessage_.value_or(QString()));
}

QString MarketplaceViewModel::bodyState() const {
  // Listings win over loading, so a reload leaves the shown list in place. The test is on the
  // unfiltered list: a search that matches nothing is still "list", and `hasMatches` tells that
  // case apart.
  if (!listings_.empty()) return QStringLiteral("list");
  return isLoading_ ? QStringLiteral("loading") : QStringLiteral("empty");
}

QString MarketplaceViewModel::emptyText() const {
  // After a failed load with nothing to show, the empty screen carries the error instead of
  // claiming that there are no listings.
  if (errorMessage_) return alertMessage();
  return QString(MarketScreenText::noActiveListings);
}

void MarketplaceViewModel::setErrorMessage(std::optional<QString> message) {
  if (errorMessage_ == message) return;
  errorMessage_ = std::move(message);
  Q_EMIT stateChanged();
}

void MarketplaceViewModel::dismissAlert() {
  setErrorMessage(std::nullopt);
}

void MarketplaceViewModel::close() {
  if (callbacks_.onClose) callbacks_.onClose();
}

// Search, sort and pages -------------------------------------------------------------------------

void MarketplaceViewModel::setSearchText(const QString& text) {
  if (searchText_ == text) return;
  searchText_ = text;
  Q_EMIT searchTextChanged();
  // The page goes back to 1 before `sectionChanged`, whose slot builds the rows from
  // `currentPage_`; the other way round the rows would be those of the old page.
  currentPage_ = 1;
  Q_EMIT sectionChanged();
}

QString MarketplaceViewModel::selectedSort() const {
  return marketplaceSortOptionRawValue(sort_);
}

void MarketplaceViewModel::setSelectedSort(const QString& rawValue) {
  // A raw value that names no sort option is ignored and the current sort stays.
  if (const std::optional<MarketplaceSortOption> option =
          marketplaceSortOptionFromRawValue(rawValue)) {
    setSort(*option);
  }
}

void MarketplaceViewModel::setSort(MarketplaceSortOption sort) {
  if (sort_ == sort) return;
  sort_ = sort;
  Q_EMIT selectedSortChanged();
  currentPage_ = 1;
  Q_EMIT sectionChanged();
}

QString MarketplaceViewModel::selectedSortTitle() const {
  return marketplaceSortOptionTitle(sort_);
}

QVariantList MarketplaceViewModel::sortOptions() const {
  QVariantList options;
  for (MarketplaceSortOption option : marketplaceSortOptions()) {
    options.append(QVariantMap{{QStringLiteral("value"), marketplaceSortOptionRawValue(option)},
                               {QStringLiteral("label"), marketplaceSortOptionTitle(option)}});
  }
  return options;
}

// The pointers lead into `listings_`, so they hold until that vector is next assigned: use them at
// once and never keep them across a `co_await`.
std::vector<const market::MarketListing*> MarketplaceViewModel::filteredListings() {
  return ostrel::filteredListings(listings_, playerItemsByCardKey_, searchText_, sort_,
                                  searchKeys_);
}

int MarketplaceViewModel::totalPages() {
  return marketplaceTotalPages(filteredListings().size(), kMarketplacePageSize);
}

int MarketplaceViewModel::clampedPage() {
  // `currentPage_` may lie past the end once a search or a stream message has shortened the list.
  // It is left as stored and clamped where it is read.
  return marketplaceClampedPage(currentPage_, totalPages());
}

std::vector<const market::MarketListing*> MarketplaceViewModel::pagedListingsOfPage() {
  const std::vector<const market::MarketListing*> filtered = filteredListings();
  // The two offsets form a half-open range into the filtered list, `end` being one past the page's
  // last listing.
  const auto [start, end] =
      marketplacePageRange(filtered.size(), currentPage_, kMarketplacePageSize);
  return {filtered.begin() + static_cast<std::ptrdiff_t>(start),
          filtered.begin() + static_cast<std::ptrdiff_t>(end)};
}

QVariantMap MarketplaceViewModel::rowOf(const market::MarketListing& listing) {
  const std::string key = listingCardKey(listing);
  const PlayerFaceItem* item = listingItem(listing, playerItemsByCardKey_);
  const auto owned = ownedCountsByCardKey_.find(key);
  // With nobody signed in, the comparison is made against an empty name.
  const bool isOwn =
      isOwnListing(listing, SignedInAccount::name(*env_.settings).value_or(QString()));
  // The seller's own listing shows as owned whatever the counts say. A card without a count yet is
  // passed as no value rather than 0, which keeps "not known" apart from "none".
  const bool isOwned = isOwn || isOwnedCount(owned == ownedCountsByCardKey_.end()
                                                 ? std::nullopt
                                                 : std::optional<std::int64_t>(owned->second));
  const QString listingID = text(listing.listing_id());
  // Read once per row, so that the time left and `canBuy` are judged at the same moment.
  const std::int64_t nowMs = env_.clock->now().toMSecsSinceEpoch();
  QVariantMap row{
      {QStringLiteral("listingID"), listingID},
      {QStringLiteral("cardID"), text(listing.card_id())},
      {QStringLiteral("title"), listingDisplayName(listing, item)},
      {QStringLiteral("colorLabel"), listingColorLabel(item)},
      {QStringLiteral("isSbc"), listingIsSbc(item)},
      {QStringLiteral("sellerName"), listingSellerName(text(listing.seller_user_id()))},
      {QStringLiteral("priceText"), priceText(listing.buy_now_price())},
      {QStringLiteral("timeLeftText"), formatTimeRemaining(listing.expires_at(), nowMs)},
      {QStringLiteral("canBuy"), !isOwn && isBuyableListing(listing, nowMs)},
      {QStringLiteral("isOwnListing"), isOwn},
      {QStringLiteral("ownedText"),
       QString(isOwned ? MarketScreenText::owned : MarketScreenText::notOwned)},
      {QStringLiteral("isOwned"), isOwned},
      {QStringLiteral("isBusy"), isBuying(listingID)},
  };
  row.insert(QStringLiteral("item"), item ? QVariant(playerFaceItemToVariant(*item)) : QVariant());
  const auto image = playerImagesByCardKey_.find(key);
  row.insert(QStringLiteral("imageData"),
             image == playerImagesByCardKey_.end() ? QVariant() : QVariant(image->second));
  return row;
}

QVariantList MarketplaceViewModel::pagedListings() {
  QVariantList rows;
  for (const market::MarketListing* listing : pagedListingsOfPage()) rows.append(rowOf(*listing));
  return rows;
}

QString MarketplaceViewModel::resultsText() {
  // Counts the matches on all pages, not just the rows of the current one.
  return QString::number(filteredListings().size()) + MarketScreenText::resultsSuffix;
}

bool MarketplaceViewModel::hasMatches() {
  return !filteredListings().empty();
}

bool MarketplaceViewModel::showsPageRow() {
  return totalPages() >= 2;
}

QString MarketplaceViewModel::pageText() {
  // Kept in a local because each `totalPages()` call filters the whole list again.
  const int total = totalPages();
  return MarketScreenText::pagePrefix +
         QString::number(marketplaceClampedPage(currentPage_, total)) +
         MarketScreenText::pageSeparator + QString::number(total);
}

bool MarketplaceViewModel::canGoToPreviousPage() {
  return clampedPage() > 1;
}

bool MarketplaceViewModel::canGoToNextPage() {
  const int total = totalPages();
  return marketplaceClampedPage(currentPage_, total) < total;
}

void MarketplaceViewModel::setCurrentPage(int page) {
  if (currentPage_ == page) return;
  // Stored as given, without a range check; the readers clamp it.
  currentPage_ = page;
  Q_EMIT sectionChanged();
}

void MarketplaceViewModel::previousPage() {
  // Steps from the clamped page, so that one press has an effect even when the stored page is past
  // the end. On page 1 the result is max(0, 1) = 1.
  setCurrentPage(std::max(clampedPage() - 1, 1));
}

void MarketplaceViewModel::nextPage() {
  const int total = totalPages();
  // On page 3 of 3 this is min(4, 3) = 3, which `setCurrentPage` drops as no change.
  setCurrentPage(std::min(marketplaceClampedPage(currentPage_, total) + 1, total));
}

// The feed ---------------------------------------------------------------------------------------

void MarketplaceViewModel::startStream() {
  // A second start replaces the running feed, so at most one is held at a time.
  stopStream();
  streamTask_.emplace(
      [this](std::stop_token stop) -> TaskBody { co_await runFeed(std::move(stop)); });
  // Comes after the task is set, since the timer's condition reads `streamTask_`.
  followTimeLeft();
}

void MarketplaceViewModel::stopStream() {
  if (streamTask_) streamTask_->cancel();
  streamTask_.reset();
  followTimeLeft();
}

void MarketplaceViewModel::followTimeLeft() {
  timeLeft_.follow(streamTask_ && !listings_.empty(), *env_.clock, [this] {
    // The rows hold texts that depend on the clock. They are built again and compared with the
    // shown ones, so a tick that changes no text and no buy state redraws nothing.
    if (pagedListings() != listingRows_.rows()) Q_EMIT sectionChanged();
  });
}

QCoro::Task<void> MarketplaceViewModel::subscribeOnce(std::stop_token stop,
                                                      std::shared_ptr<AccountBoundFeed> feed) {
  // Returns as a clean end, not as a failure, when the feed no longer admits its account or has
  // been stopped.
  if (!feed->admits()) co_return;
  // Set anew for each subscription, so the first message after a reconnect replaces the list
  // instead of being merged into it.
  expectingStreamFullSnapshot_ = true;
  const Lifetime life = life_.flag();
  std::function<void(const std::vector<market::MarketListing>&)> onMessage =
      [this, life, feed](const std::vector<market::MarketListing>& listings) {
        // The lifetime is tested before the account, and both before the handler, because a
        // message can still arrive after the screen has gone or the account has changed.
        if (!gone(life) && feed->admits()) handleStreamListings(listings);
      };
  QCoro::Task<void> subscription = market().subscribeMarketListings(
      kMarketplaceListingsLimit, std::nullopt, std::move(onMessage), std::move(stop));
  co_await std::move(subscription);
}

TaskBody MarketplaceViewModel::runFeed(std::stop_token stop) {
  const Lifetime life = life_.flag();
  // The reference is taken while the owner surely exists; after the first wait `env_` may be gone.
  Clock& clock = *env_.clock;
  const auto feed = std::make_shared<AccountBoundFeed>(
      AccountScope(*env_.settings, env_.gameClient), std::move(stop));
  // The stream is opened after this load has finished, its owned counts included, so the first
  // snapshot meets a filled list. A failed load does not keep the stream from starting.
  co_await loadListings(true);
  if (gone(life) || !feed->admits()) co_return;
  // Made before the await (GCC 12 and temporaries in co_await expressions).
  QCoro::Task<void> loop = runMarketStreamLoop(
      clock, kMarketScreenFeedBackOff, life, feed->token(),
      [this, feed](std::stop_token each) { return subscribeOnce(std::move(each), feed); });
  co_await std::move(loop);
}

QCoro::Task<void> MarketplaceViewModel::loadListings(bool showLoading) {
  const Lifetime life = life_.flag();
  // The newest load wins: an older one that answers later writes nothing, nor does one whose
  // account has signed out (the counts are of its cards).
  const quint64 load = ++listingsLoad_;
  const AccountScope account(*env_.settings, env_.gameClient);
  // `gone` has to come first, since the next test reads a member. With load 4 under way and load 5
  // begun, `listingsLoad_` is 5, so the answer of load 4 is dropped.
  const auto stale = [this, &life, &account, load] {
    return gone(life) || load != listingsLoad_ || !account.isCurrent();
  };
  if (showLoading && !isLoading_) {
    isLoading_ = true;
    Q_EMIT stateChanged();
  }
  std::vector<market::MarketListing> fetched;
  std::optional<QString> failure;
  try {
    fetched = co_await market().listMarketListings(kMarketplaceListingsLimit);
  } catch (const std::exception& error) {
    // The failure is kept as text and handled after the block, where the stale test comes before
    // any member is written.
    failure = sanitizeMarketErrorMessage(failureText(error));
  }
  if (stale()) co_return;
  if (failure) {
    isLoading_ = false;
    // Written directly rather than through `setErrorMessage`, so that the end of loading and the
    // error go out in one `stateChanged`. The listings held so far stay.
    errorMessage_ = *failure;
    Q_EMIT stateChanged();
    co_return;
  }
  fetched = uniqueListingsLaterWins(std::move(fetched));
  sortListingsByCreatedAtDescending(fetched);
  // `showLoading` also decides the page: the feed's first load goes to page 1, while the reload
  // after a purchase leaves the player on the page they were reading.
  applyListings(fetched, showLoading);
  co_await refreshOwnedCounts(fetched);
  // Tested again because the wait for the counts gave a newer load, a sign-out or the end of the
  // screen time to happen.
  if (stale()) co_return;
  // Counts that failed are asked again on their own clock, whether or not the feed delivers.
  if (hasUncountedListing()) retryOwnedCountsSoon();
  // The items and their images load beside the feed: a picture that never comes holds nothing
  // that a player reads.
  life_.spawn([this, fetched = std::move(fetched)](std::stop_token) mutable -> TaskBody {
    co_await refreshPlayerItems(std::move(fetched));
  });
}

void MarketplaceViewModel::applyListings(std::vector<market::MarketListing> listings,
                                         bool resetPage) {
  // The error text stays: only the alert's "OK" clears it, so a list arriving while an alert is
  // up does not close it.
  listings_ = std::move(listings);
  if (resetPage) currentPage_ = 1;
  // All fields are set before the first signal, because the slots read them as they run:
  // `listingsChanged` sets the timer by the list, and `sectionChanged` builds the rows.
  isLoading_ = false;
  Q_EMIT listingsChanged();
  Q_EMIT stateChanged();
  Q_EMIT sectionChanged();
}

void MarketplaceViewModel::handleStreamListings(
    const std::vector<market::MarketListing>& listings) {
  // Applied at once, in arrival order; only the item and image loads run on afterwards.
  const bool isSnapshot = expectingStreamFullSnapshot_;
  // Cleared as soon as it is read: one message per subscription is the snapshot, and those after
  // it are changes.
  expectingStreamFullSnapshot_ = false;
  std::vector<market::MarketListing> keysOf;
  if (isSnapshot) {
    // A snapshot is the whole truth, so listings it does not name disappear, such as those sold
    // while the stream was down.
    std::vector<market::MarketListing> sorted = uniqueListingsLaterWins(listings);
    sortListingsByCreatedAtDescending(sorted);
    applyListings(sorted, false);
    keysOf = std::move(sorted);
  } else {
    mergeStreamUpdate(listings);
    for (const market::MarketListing& listing : listings) {
      // A listing that is no longer active leaves the list, so its card needs no item or image.
      if (isActiveListingStatus(listing.status())) keysOf.push_back(listing);
    }
  }
  if (hasUncountedListing()) refreshOwnedCountsOfFeed();
  life_.spawn([this, keysOf = std::move(keysOf)](std::stop_token) mutable -> TaskBody {
    co_await processStreamKeys(std::move(keysOf));
  });
}

bool MarketplaceViewModel::hasUncountedListing() const {
  return std::any_of(listings_.begin(), listings_.end(), [this](const auto& listing) {
    // `countedKeys_` also holds the cards whose call is still under way, so this does not ask
    // twice for a count that is already on its way.
    return !countedKeys_.contains(listingCardKey(listing));
  });
}

void MarketplaceViewModel::refreshOwnedCountsOfFeed() {
  // One refresh at a time, and one more for whatever arrived meanwhile: a burst of messages
  // costs two calls at most, and a card whose count is held is not asked again.
  if (countsRefreshRunning_) {
    countsRefreshAgain_ = true;
    return;
  }
  countsRefreshRunning_ = true;
  life_.spawn([this](std::stop_token) -> TaskBody { co_await refreshOwnedCountsWhileWanted(); });
}

QCoro::Task<void> MarketplaceViewModel::refreshOwnedCountsWhileWanted() {
  const Lifetime life = life_.flag();
  do {
    // Cleared before the call, not after it, so that a message arriving during the wait can set it
    // again and get its own round.
    countsRefreshAgain_ = false;
    // Made before the await (GCC 12 and temporaries in co_await expressions).
    QCoro::Task<void> refresh = refreshOwnedCounts(listings_);
    co_await std::move(refresh);
    // The flags are members too, so they are left alone once the owner is gone.
    if (gone(life)) co_return;
  } while (countsRefreshAgain_);
  // Nothing waits between the loop's last test and this line, so no message can ask for another
  // round in between and be forgotten.
  countsRefreshRunning_ = false;
  if (hasUncountedListing()) retryOwnedCountsSoon();
}

void MarketplaceViewModel::retryOwnedCountsSoon() {
  // One retry waits at a time, however many refreshes fail during its delay.
  if (countsRetryWaiting_) return;
  countsRetryWaiting_ = true;
  life_.spawn([this](std::stop_token stop) -> TaskBody {
    const Lifetime life = life_.flag();
    try {
      co_await env_.clock->sleep(kOwnedCountsRetryDelay, stop);
    } catch (const AppError&) {
    }
    if (gone(life)) co_return;
    // Cleared before the early return below; otherwise a retry that ends off screen would block
    // all later ones.
    countsRetryWaiting_ = false;
    // Off screen the feed is stopped, and its next start counts afresh; on screen the counts are
    // asked again even while its subscription fails.
    if (stop.stop_requested() || !streamTask_) co_return;
    // Asked again here, since another refresh may have brought the counts during the delay.
    if (hasUncountedListing()) refreshOwnedCountsOfFeed();
  });
}

void MarketplaceViewModel::recountCard(const market::MarketListing& listing) {
  const std::string key = listingCardKey(listing);
  countedKeys_.erase(key);
  // Takes a number of its own, so that calls sent earlier can no longer write this card's count.
  // With refresh 7 under way the card gets 8: answer 7 is skipped for it, and the next refresh, 9,
  // writes.
  countRefreshOfKey_[key] = ++countsRefreshes_;
}

QCoro::Task<void> MarketplaceViewModel::processStreamKeys(
    std::vector<market::MarketListing> listings) {
  co_await refreshPlayerItems(std::move(listings));
}

std::vector<market::MarketListing> MarketplaceViewModel::mergeStreamUpdate(
    const std::vector<market::MarketListing>& listings) {
  // Maps a listing id to its position in `merged`. Removed entries are emptied in place rather
  // than erased, which keeps the other positions valid.
  std::unordered_map<std::string, std::size_t> index;
  std::vector<std::optional<market::MarketListing>> merged;
  merged.reserve(listings_.size() + listings.size());
  const auto put = [&](const market::MarketListing& listing) {
    // For a new id the stored position is the current size, which is where `emplace_back` puts the
    // listing next. For a known id, `at` leads to the entry to overwrite.
    const auto [at, inserted] = index.emplace(listing.listing_id(), merged.size());
    if (inserted) {
      merged.emplace_back(listing);
    } else {
      merged[at->second] = listing;
    }
  };
  for (const market::MarketListing& listing : listings_) put(listing);
  for (const market::MarketListing& listing : listings) {
    if (isActiveListingStatus(listing.status())) {
      put(listing);
    } else if (const auto at = index.find(listing.listing_id()); at != index.end()) {
      // Forgetting the id as well lets the same listing come back later in the message. From [A,
      // B], the message A ended, C active, A active empties slot 0 and appends C and A, which
      // leaves B, C, A. An ended listing that was not held is ignored.
      merged[at->second].reset();
      index.erase(at);
    }
  }
  std::vector<market::MarketListing> result;
  result.reserve(merged.size());
  for (std::optional<market::MarketListing>& listing : merged) {
    if (listing) result.push_back(std::move(*listing));
  }
  // Sorting before the cut below makes the oldest listings the ones that are dropped.
  sortListingsByCreatedAtDescending(result);
  // The feed keeps what the screen asked for, across messages: the newest listings.
  if (result.size() > std::size_t(kMarketplaceListingsLimit)) {
    result.resize(std::size_t(kMarketplaceListingsLimit));
  }
  listings_ = result;
  isLoading_ = false;
  Q_EMIT listingsChanged();
  Q_EMIT stateChanged();
  Q_EMIT sectionChanged();
  return result;
}

QCoro::Task<void> MarketplaceViewModel::refreshOwnedCounts(
    std::vector<market::MarketListing> listings) {
  const Lifetime life = life_.flag();
  const AccountScope account(*env_.settings, env_.gameClient);
  std::unordered_set<std::string> wanted;
  for (const market::MarketListing& listing : listings) wanted.insert(listingCardKey(listing));
  if (wanted.empty()) co_return;
  // Marked before the call is sent, so that messages arriving meanwhile do not ask for the same
  // cards. A failure takes the marks back.
  countedKeys_.insert(wanted.begin(), wanted.end());
  // The number is drawn when the call is sent, so it orders the calls by sending and not by
  // answering.
  const quint64 refresh = ++countsRefreshes_;
  std::vector<CardCount> owned;
  bool failed = false;
  try {
    if (env_.getOwnedCards) {
      owned = co_await env_.getOwnedCards();
    } else {
      owned = co_await gameClient().getOwnedCards();
    }
  } catch (const std::exception&) {
    failed = true;
  }
  // An answer for an account that has signed out is dropped whole, so its counts never show for
  // the next one.
  if (gone(life) || !account.isCurrent()) co_return;
  if (failed) {
    // What was known stays on screen; the keys are asked again.
    for (const std::string& key : wanted) countedKeys_.erase(key);
    co_return;
  }
  std::unordered_map<std::string, qint64> all;
  for (const CardCount& card : owned) {
    // Card ids that differ in spelling but share a normalized key are added up into one count.
    const std::string key = normalizeCardKey(card.cardId.toStdString());
    if (key.empty()) continue;
    qint64& total = all[key];
    total = addCounts(total, card.count);
  }
  bool changed = false;
  for (const std::string& key : wanted) {
    // A card written for the first time starts at 0 here, below any refresh number, so its first
    // answer always counts.
    quint64& writtenBy = countRefreshOfKey_[key];
    // With refreshes 4 and 5 under way and 5 answering first, the card holds 5; answer 4 then
    // finds 5 > 4 and leaves it alone.
    if (writtenBy > refresh) continue;  // a call sent later answered first
    writtenBy = refresh;
    const auto found = all.find(key);
    // A wanted card that the reply does not name is stored as 0: known to be not owned, unlike a
    // card with no entry.
    ownedCountsByCardKey_[key] = found == all.end() ? 0 : found->second;
    changed = true;
  }
  if (changed) Q_EMIT sectionChanged();
}

QCoro::Task<void> MarketplaceViewModel::refreshPlayerItems(
    std::vector<market::MarketListing> listings) {
  const Lifetime life = life_.flag();
  const std::vector<std::string> keys = uniqueListingCardKeys(listings);
  if (keys.empty()) co_return;
  const auto readLookup = [this]() -> QCoro::Task<PlayerLookup> {
    if (env_.cachedPlayerLookup) co_return co_await env_.cachedPlayerLookup();
    co_return co_await PlayerDatabase::shared().cachedPlayerLookup();
  };
  PlayerLookup lookup = co_await readLookup();
  if (gone(life)) co_return;
  // An empty lookup means that no players are held yet, so they are loaded once and the lookup is
  // read again. An error in that load is dropped: the second read decides what there is to show.
  if (lookup.empty()) {
    try {
      if (env_.loadPlayers) {
        co_await env_.loadPlayers();
      } else {
        co_await PlayerDatabase::shared().loadPlayers(false);
      }
    } catch (const std::exception&) {
    }
    if (gone(life)) co_return;
    lookup = co_await readLookup();
    if (gone(life)) co_return;
  }
  bool added = false;
  for (const std::string& key : keys) {
    // An item is built once per card and then kept; later messages about the same card do not
    // rebuild it.
    if (playerItemsByCardKey_.contains(key)) continue;
    const PlayerRecord* record = lookup.find(normalizeCardKey(key));
    if (record == nullptr) continue;
    playerItemsByCardKey_.emplace(key, PlayerFaceItem::initFromRecord(*record));
    added = true;
  }
  // The rows get their names before the images are fetched, so slow pictures do not hold the texts
  // back.
  if (added) Q_EMIT sectionChanged();
  co_await loadPlayerImages(keys);
}

// Images -----------------------------------------------------------------------------------------

QCoro::Task<void> MarketplaceViewModel::loadPlayerImages(std::vector<std::string> keys) {
  const Lifetime life = life_.flag();
  // Copied into a local, so that the fetches do not reach into `env_` after a wait.
  std::function<QCoro::Task<QByteArray>(QString, QStringList)> load = env_.loadPlayerFace;
  if (!load) {
    load = [](QString name, QStringList alternatives) {
      return CardImageLoader::shared().loadPlayerFace(std::move(name), std::move(alternatives));
    };
  }
  // Every fetch starts at once; each stores its image as soon as it arrives.
  const auto fetch = [this, life, load](ListingImageLoadPlan plan) -> QCoro::Task<void> {
    QByteArray bytes;
    try {
      bytes = co_await load(plan.primaryCardID, plan.fallbackCardIDs);
    } catch (const std::exception&) {
      // Ends this one fetch; the other images go on loading.
      co_return;
    }
    // Empty bytes are not stored, so the card counts as having no image rather than a blank one.
    if (gone(life) || bytes.isEmpty()) co_return;
    playerImagesByCardKey_[plan.cardKey] = bytes;
    Q_EMIT imagesChanged();
    Q_EMIT sectionChanged();
    // The purchase overlay may be showing this same card and reads its picture from the same map.
    Q_EMIT purchasedOverlayChanged();
  };
  std::vector<ListingImageLoadPlan> plans =
      listingImageLoadPlans(keys, playerItemsByCardKey_, playerImagesByCardKey_);
  std::vector<QCoro::Task<void>> running;
  for (ListingImageLoadPlan& plan : plans) running.push_back(fetch(std::move(plan)));
  // Waiting for all of them also keeps `fetch` alive: a lambda coroutine reads its captures from
  // the lambda object, which lives in this frame.
  for (QCoro::Task<void>& task : running) co_await task;
}

// Buying -----------------------------------------------------------------------------------------

void MarketplaceViewModel::startBuy(const QString& listingID) {
  // Not tied to `life_` or the stream task, so leaving the screen does not cancel a purchase that
  // has been sent.
  detach(buy(listingID));
}

QCoro::Task<void> MarketplaceViewModel::buy(QString listingID) {
  // One request per listing at a time; other listings can be bought meanwhile.
  if (buyingListingIDs_.contains(listingID)) co_return;
  buyingListingIDs_.insert(listingID);
  Q_EMIT buyingChanged();
  Q_EMIT sectionChanged();

  // The listing is copied now, because the stream may have taken it out of `listings_` by the time
  // the reply comes.
  std::optional<market::MarketListing> snapshot;
  for (const market::MarketListing& listing : listings_) {
    if (text(listing.listing_id()) == listingID) {
      snapshot = listing;
      break;
    }
  }
  // What the steps after the reply need: the screen may be gone by then.
  const Lifetime life = life_.flag();
  const Callbacks callbacks = callbacks_;
  const QString displayName = tradingDisplayName();
  const AccountScope account(*env_.settings, env_.gameClient);

  std::optional<market::MarketListing> bought;
  std::optional<QString> failure;
  bool mayHaveGoneThrough = false;
  try {
    bought = co_await market().buyListing(listingID);
  } catch (const std::exception& error) {
    // Text and verdict are taken here because the exception ends with the handler, and a handler
    // may not contain a `co_await`, which the reload below needs.
    failure = failureText(error);
    mayHaveGoneThrough = marketRequestMayHaveGoneThrough(error);
  }
  if (!gone(life)) {
    // Runs on success and failure alike, and before the account test, so that the row does not
    // stay busy after a sign-out.
    buyingListingIDs_.remove(listingID);
    Q_EMIT buyingChanged();
    Q_EMIT sectionChanged();
  }
  // A purchase whose account signed out meanwhile shows and refreshes nothing here.
  if (!account.isCurrent()) co_return;
  if (failure && mayHaveGoneThrough) {
    // No answer is no refusal: the coins, the card's count and the listings are read again
    // before the failure shows.
    if (callbacks.onCollectionNeedsRefresh) callbacks.onCollectionNeedsRefresh();
    if (callbacks.onStatsNeedsRefresh) callbacks.onStatsNeedsRefresh();
    if (gone(life)) co_return;
    // Has to come before the reload: a count asked for before the purchase could otherwise answer
    // late and be taken as current.
    if (snapshot) recountCard(*snapshot);
    co_await loadListings(false);
    if (!account.isCurrent()) co_return;
  }
  if (failure) {
    // Set after the reload, so the purchase's message replaces any error that the reload itself
    // left. A plain refusal comes straight here without reading anything again.
    if (!gone(life)) setErrorMessage(buyErrorMessage(*failure, displayName));
    co_return;
  }
  if (!gone(life)) {
    // The listing as the player saw it is preferred; the reply's own copy serves when the id was
    // not in the list. With no failure recorded, `bought` holds a value.
    boughtListing_ = snapshot ? *snapshot : *bought;
    Q_EMIT purchasedOverlayChanged();
    recountCard(*boughtListing_);
  }
  // The callbacks are local copies and run even when the screen has gone, since the coins and the
  // collection changed all the same.
  if (callbacks.onCollectionNeedsRefresh) callbacks.onCollectionNeedsRefresh();
  if (callbacks.onStatsNeedsRefresh) callbacks.onStatsNeedsRefresh();
  playImpact(ImpactStyle::Medium);
  if (gone(life)) co_return;
  // Without the loading state and without a page reset, so the list stays where it was behind the
  // overlay.
  co_await loadListings(false);
}

QVariant MarketplaceViewModel::purchasedOverlay() const {
  if (!boughtListing_) return {};
  const market::MarketListing& listing = *boughtListing_;
  // Item and image are looked up at each read instead of being stored with the purchase, so a
  // picture that arrives while the overlay is open can still appear.
  const PlayerFaceItem* item = listingItem(listing, playerItemsByCardKey_);
  QVariantMap overlay{
      {QStringLiteral("listingID"), text(listing.listing_id())},
      {QStringLiteral("title"), listingDisplayName(listing, item)},
      {QStringLiteral("priceText"), priceText(listing.buy_now_price())},
  };
  overlay.insert(QStringLiteral("item"),
                 item ? QVariant(playerFaceItemToVariant(*item)) : QVariant());
  const auto image = playerImagesByCardKey_.find(listingCardKey(listing));
  overlay.insert(QStringLiteral("imageData"),
                 image == playerImagesByCardKey_.end() ? QVariant() : QVariant(image->second));
  return overlay;
}

void MarketplaceViewModel::dismissPurchasedOverlay() {
  // A second dismissal emits nothing.
  if (!boughtListing_) return;
  boughtListing_.reset();
  Q_EMIT purchasedOverlayChanged();
}

QVariantMap MarketplaceViewModel::texts() const {
  return {
      {QStringLiteral("title"), QString(MarketScreenText::title)},
      {QStringLiteral("alertTitle"), QString(MarketScreenText::alertTitle)},
      {QStringLiteral("searchPlaceholder"), QString(MarketScreenText::searchPlaceholder)},
      {QStringLiteral("noMatches"), QString(MarketScreenText::noMatches)},
      {QStringLiteral("previous"), QString(MarketScreenText::previous)},
      {QStringLiteral("next"), QString(MarketScreenText::next)},
      {QStringLiteral("sbcCard"), QString(MarketScreenText::sbcCard)},
      {QStringLiteral("ultraRare"), QString(MarketScreenText::ultraRare)},
      {QStringLiteral("sellerPrefix"), QString(MarketScreenText::sellerPrefix)},
      {QStringLiteral("expiresPrefix"), QString(MarketScreenText::expiresPrefix)},
      {QStringLiteral("buyNow"), QString(MarketScreenText::buyNow)},
      {QStringLiteral("buying"), QString(MarketScreenText::buying)},
      {QStringLiteral("purchased"), QString(MarketScreenText::purchased)},
      {QStringLiteral("addedToClub"), QString(MarketScreenText::addedToClub)},
      {QStringLiteral("done"), QString(MarketScreenText::done)},
      {QStringLiteral("ok"), QStringLiteral("OK")},
  };
}

}  // namespace ostrel
