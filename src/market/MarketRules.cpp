/*
 * Turns raw listings and card items into what the marketplace shows: labels, ownership and sale
 * tests, the ordered search result, page slices and failure texts. A search goes through
 * `filteredListings`, which takes the keys of a listing from the `ListingSearchMemo`, keeps the
 * matches and sorts them; `marketplacePageRange` then gives the bounds of one page of such a list.
 * Items and images are looked up by normalised card key, so raw card ids have to pass through
 * `normalizeCardKey` first. The memo is the only state that callers carry from one call to the
 * next, and the references it returns last only until it drops or overwrites the entry.
 */
#include "market/MarketRules.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include "market/MarketKeys.h"
#include "net/CallFailureText.h"
#include "net/MarketClientKeys.h"
#include "net/MarketErrorText.h"
#include "platform/AppError.h"
#include "platform/EmailAddresses.h"
#include "platform/NumberRanges.h"
#include "platform/OperationTimeout.h"
#include "players/CardKeys.h"
#include "players/TextHelpers.h"
#include "ui/NumberFormats.h"

namespace ostrel {

namespace {

QString fromStd(const std::string& text) {
  return QString::fromStdString(text);
}

// Trims only; the callers compare without regard to case.
QString statusKey(const std::string& status) {
  return trimmedText(fromStd(status));
}

// A memo that grew past this is dropped whole; a screen holds a few hundred listings.
constexpr std::size_t kMemoLimit = 16384;

// Has to run before the insertion, not after it, so that the reference to the new entry stays
// valid. A map holding 16384 entries is emptied and then takes the new one, so it never exceeds
// the limit. Clearing ends every reference handed out from that map earlier.
template <class Map>
void boundMemo(Map& map) {
  if (map.size() >= kMemoLimit) map.clear();
}

}  // namespace

// Any other exception type makes the cast null and counts as a definite failure. A timeout counts
// whatever its code is, while a market error counts only with a transport status.
bool marketRequestMayHaveGoneThrough(const std::exception& error) {
  const auto* failure = dynamic_cast<const AppError*>(&error);
  if (!failure) return false;
  if (failure->domain() == kTimeoutErrorDomain) return true;
  return failure->domain() == MarketErrorDomain::market && isTransportStatus(failure->code());
}

std::string listingCardKey(const market::MarketListing& listing) {
  return normalizeCardKey(listing.card_id());
}

std::vector<std::string> uniqueListingCardKeys(const std::vector<market::MarketListing>& listings) {
  std::vector<std::string> keys;
  std::unordered_set<std::string> seen;
  for (const market::MarketListing& listing : listings) {
    std::string key = listingCardKey(listing);
    // `insert` copies the key, so the original is still whole when it is moved into the result.
    if (key.empty() || !seen.insert(key).second) continue;
    keys.push_back(std::move(key));
  }
  return keys;
}

std::vector<ListingImageLoadPlan> listingImageLoadPlans(const std::vector<std::string>& keys,
                                                        const ListingItemsByKey& items,
                                                        const ListingImagesByKey& images) {
  std::vector<ListingImageLoadPlan> plans;
  // The limit counts the keys looked at, not the plans made: with 100 keys of which the first 80
  // have images, the result is empty.
  const std::size_t considered =
      std::min(keys.size(), static_cast<std::size_t>(kMarketImagePlansPerLoad));
  for (std::size_t i = 0; i < considered; ++i) {
    const std::string& key = keys[i];
    if (images.contains(key)) continue;
    const auto found = items.find(key);
    if (found == items.end()) continue;
    const PlayerFaceItem& item = found->second;
    ListingImageLoadPlan plan{key, item.cardId, {fromStd(key)}};
    // The key is already the first fallback, so these follow it in the order of the list. An empty
    // id is left out, as it names no card.
    if (!item.id.isEmpty()) plan.fallbackCardIDs.append(item.id);
    if (item.baseId && !item.baseId->isEmpty()) plan.fallbackCardIDs.append(*item.baseId);
    plans.push_back(std::move(plan));
  }
  return plans;
}

// The pointer leads into `items` and must not be used after that entry is erased or the map is
// gone.
const PlayerFaceItem* listingItem(const market::MarketListing& listing,
                                  const ListingItemsByKey& items) {
  const auto found = items.find(listingCardKey(listing));
  return found == items.end() ? nullptr : &found->second;
}

QString listingDisplayName(const market::MarketListing& listing, const PlayerFaceItem* item) {
  if (item != nullptr) {
    QString name = trimmedText(item->name);
    if (!name.isEmpty()) return name;
  }
  return fromStd(listing.card_id());
}

QString listingColorLabel(const PlayerFaceItem* item) {
  QString text = item != nullptr ? trimmedText(item->color) : QString();
  text.replace(u'_', u' ');
  text.replace(u'-', u' ');
  // Tested again after the replacements: a colour of "_" is not empty at first, but becomes a
  // single space and so gives the unknown label.
  if (trimmedText(text).isEmpty()) return QString(MarketScreenText::unknownColor);
  return capitalizedWords(text);
}

bool listingIsSbc(const PlayerFaceItem* item) {
  return item != nullptr && (item->isSbc || item->sbcOnly);
}

QString listingSellerName(const QString& sellerUserID) {
  const QString trimmed = trimmedText(sellerUserID);
  if (trimmed.isEmpty() || looksLikeEmailAddress(trimmed))
    return QString(MarketScreenText::sellerFallback);
  return trimmed;
}

QString formatTimeRemaining(std::int64_t expiresAtMs, std::int64_t nowMs) {
  std::int64_t distance = 0;
  // Extreme timestamps could overflow a plain subtraction, which is undefined for signed integers.
  // On overflow the distance takes the limit on the side of the true result.
  if (__builtin_sub_overflow(expiresAtMs, nowMs, &distance)) {
    distance = expiresAtMs > nowMs ? std::numeric_limits<std::int64_t>::max()
                                   : std::numeric_limits<std::int64_t>::min();
  }
  // Whole seconds, rounded down, so 999 ms left reads "0s". For 7,500,000 ms the result is 7500
  // seconds: 7500 / 3600 is 2 and the remaining 300 seconds are 5 minutes, which gives "2h 5m".
  const std::int64_t seconds = distance <= -1000 ? 0 : std::max<std::int64_t>(distance / 1000, 0);
  if (!durationInRange(seconds)) return QString(kNoNumberText);
  if (seconds >= 3600) {
    return QStringLiteral("%1h %2m").arg(seconds / 3600).arg((seconds % 3600) / 60);
  }
  if (seconds >= 60) return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
  return QStringLiteral("%1s").arg(seconds);
}

bool isOwnedCount(std::optional<std::int64_t> count) {
  return count && *count >= 1;
}

bool isOwnListing(const market::MarketListing& listing, const QString& ownUserID) {
  const QString own = trimmedText(ownUserID);
  // Without the test for an empty id, a listing with no seller would match a user who has no id.
  return !own.isEmpty() && trimmedText(fromStd(listing.seller_user_id())) == own;
}

bool isActiveListingStatus(const std::string& status) {
  return statusKey(status).compare(MarketStatus::active, Qt::CaseInsensitive) == 0;
}

bool isBuyableListing(const market::MarketListing& listing, std::int64_t nowMs) {
  // The expiry test is strict: a listing that expires exactly at `nowMs` can no longer be bought.
  return !trimmedText(fromStd(listing.listing_id())).isEmpty() &&
         isActiveListingStatus(listing.status()) && listing.expires_at() > nowMs &&
         priceInRange(listing.buy_now_price()).has_value();
}

bool isSoldListing(const market::MarketListing& listing) {
  // A sale time is enough by itself, whatever the status says.
  return listing.sold_at() > 0 ||
         statusKey(listing.status()).compare(MarketStatus::sold, Qt::CaseInsensitive) == 0;
}

std::vector<market::MarketListing> uniqueListingsLaterWins(
    std::vector<market::MarketListing> listings) {
  std::unordered_map<std::string, std::size_t> last;
  // Later positions overwrite earlier ones, so `last` ends up with the final index of each id. For
  // ids a, b, a it holds a at 2 and b at 1, and the result is b followed by the second a.
  for (std::size_t i = 0; i < listings.size(); ++i) last[listings[i].listing_id()] = i;
  if (last.size() == listings.size()) return listings;
  std::vector<market::MarketListing> unique;
  unique.reserve(last.size());
  for (std::size_t i = 0; i < listings.size(); ++i) {
    // The id is read before the listing is moved from. It is already in the map, so `[]` inserts
    // nothing here.
    if (last[listings[i].listing_id()] == i) unique.push_back(std::move(listings[i]));
  }
  return unique;
}

void sortListingsNewestFirst(std::vector<market::MarketListing>& listings) {
  std::stable_sort(listings.begin(), listings.end(),
                   [](const market::MarketListing& a, const market::MarketListing& b) {
                     // An unsold listing, with a sale time of 0, is placed by its creation time.
                     // One created at 100 and sold at 500 comes before one created at 300 and not
                     // sold.
                     return std::max(a.sold_at(), a.created_at()) >
                            std::max(b.sold_at(), b.created_at());
                   });
}

void sortListingsByCreatedAtDescending(std::vector<market::MarketListing>& listings) {
  std::stable_sort(listings.begin(), listings.end(),
                   [](const market::MarketListing& a, const market::MarketListing& b) {
                     return a.created_at() > b.created_at();
                   });
}

// `marketplaceSortOptionFromRawValue` searches this array, so a new option has to be added here as
// well as to the two switches, or its raw value will not be recognised.
const std::array<MarketplaceSortOption, 6>& marketplaceSortOptions() {
  static constexpr std::array<MarketplaceSortOption, 6> options{
      MarketplaceSortOption::timeOrder,      MarketplaceSortOption::newest,
      MarketplaceSortOption::priceLowToHigh, MarketplaceSortOption::priceHighToLow,
      MarketplaceSortOption::nameAZ,         MarketplaceSortOption::colorAZ};
  return options;
}

QString marketplaceSortOptionRawValue(MarketplaceSortOption option) {
  switch (option) {
    case MarketplaceSortOption::timeOrder:
      return QStringLiteral("timeOrder");
    case MarketplaceSortOption::newest:
      return QStringLiteral("newest");
    case MarketplaceSortOption::priceLowToHigh:
      return QStringLiteral("priceLowToHigh");
    case MarketplaceSortOption::priceHighToLow:
      return QStringLiteral("priceHighToLow");
    case MarketplaceSortOption::nameAZ:
      return QStringLiteral("nameAZ");
    case MarketplaceSortOption::colorAZ:
      return QStringLiteral("colorAZ");
  }
  return {};
}

// Goes through `marketplaceSortOptionRawValue`, so both directions share one set of names. The
// match is exact, including case; any other text gives no option.
std::optional<MarketplaceSortOption> marketplaceSortOptionFromRawValue(const QString& rawValue) {
  for (MarketplaceSortOption option : marketplaceSortOptions()) {
    if (marketplaceSortOptionRawValue(option) == rawValue) return option;
  }
  return std::nullopt;
}

QString marketplaceSortOptionTitle(MarketplaceSortOption option) {
  switch (option) {
    case MarketplaceSortOption::timeOrder:
      return QStringLiteral("Time Order");
    case MarketplaceSortOption::newest:
      return QStringLiteral("Newest");
    case MarketplaceSortOption::priceLowToHigh:
      return QStringLiteral("Price: Low to High");
    case MarketplaceSortOption::priceHighToLow:
      return QStringLiteral("Price: High to Low");
    case MarketplaceSortOption::nameAZ:
      return QStringLiteral("Name A-Z");
    case MarketplaceSortOption::colorAZ:
      return QStringLiteral("Color A-Z");
  }
  return {};
}

// The reference is good until a later call with a new text empties the map, so callers that need
// the text for longer copy it.
const QString& ListingSearchMemo::fold(const QString& text) {
  const auto found = folds_.find(text);
  if (found != folds_.end()) return found->second;
  boundMemo(folds_);
  return folds_.emplace(text, foldSearchKey(text)).first->second;
}

const std::string& ListingSearchMemo::cardKey(const std::string& cardID) {
  const auto found = cardKeys_.find(cardID);
  if (found != cardKeys_.end()) return found->second;
  boundMemo(cardKeys_);
  return cardKeys_.emplace(cardID, normalizeCardKey(cardID)).first->second;
}

const ListingSearchKeys& ListingSearchMemo::keys(const market::MarketListing& listing,
                                                 const PlayerFaceItem* item) {
  const auto found = listings_.find(listing.listing_id());
  if (found != listings_.end()) {
    const Entry& entry = found->second;
    // The listing id alone does not prove that the entry is current. The price, the card or the
    // item may have changed since, and an item may have arrived after the listing was first seen.
    if (entry.cardID == listing.card_id() && entry.price == listing.buy_now_price() &&
        entry.hasItem == (item != nullptr) &&
        (item == nullptr || (entry.itemName == item->name && entry.itemColor == item->color))) {
      return entry.keys;
    }
  }
  boundMemo(listings_);
  Entry entry{listing.card_id(),
              listing.buy_now_price(),
              item != nullptr,
              item ? item->name : QString(),
              item ? item->color : QString(),
              makeListingSearchKeys(listing, item, *this)};
  // Overwrites an outdated entry under the same id, where `emplace` would leave the old keys in
  // place.
  return listings_.insert_or_assign(listing.listing_id(), std::move(entry)).first->second.keys;
}

ListingSearchKeys makeListingSearchKeys(const market::MarketListing& listing,
                                        const PlayerFaceItem* item, ListingSearchMemo& memo) {
  ListingSearchKeys keys;
  // Assigning copies the string, so a later `fold` call that empties the memo does not harm the
  // keys already set.
  keys.name = memo.fold(item != nullptr ? item->name : QString());
  // Folds the label rather than the raw colour, so a search matches the text of the label,
  // including the one used for an unknown colour.
  keys.color = memo.fold(listingColorLabel(item));
  keys.card = memo.fold(fromStd(listing.card_id()));
  keys.price = QString::number(listing.buy_now_price());
  keys.groupedPrice = formatGroupedInteger(listing.buy_now_price()).remove(u',');
  keys.nameSort = item != nullptr ? keys.name : keys.card;
  return keys;
}

bool listingMatchesSearch(const ListingSearchKeys& keys, const QString& searchKey) {
  if (searchKey.isEmpty()) return true;
  return keys.name.contains(searchKey) || keys.color.contains(searchKey) ||
         keys.card.contains(searchKey) || keys.price.contains(searchKey) ||
         keys.groupedPrice.contains(searchKey);
}

// The locale is taken at the first call on a thread; changing the default locale afterwards does
// not alter that thread's collator.
const QCollator& marketplaceCollator() {
  thread_local const QCollator collator{QLocale()};
  return collator;
}

// The result points into `listings`, so that vector has to outlive it and must not be changed
// while the pointers are in use. Filtering comes first, so only matches are sorted.
std::vector<const market::MarketListing*> filteredListings(
    const std::vector<market::MarketListing>& listings, const ListingItemsByKey& items,
    const QString& searchText, MarketplaceSortOption sort, ListingSearchMemo& memo) {
  const QString searchKey = foldSearchKey(searchText);
  // The keys are copied (shared strings, so cheap): the memo may forget an entry, or a repeated
  // listing id may overwrite one, while earlier listings of this pass are still kept.
  struct Kept {
    const market::MarketListing* listing;
    ListingSearchKeys keys;
  };
  std::vector<Kept> kept;
  kept.reserve(listings.size());
  for (const market::MarketListing& listing : listings) {
    const auto found = items.find(memo.cardKey(listing.card_id()));
    const PlayerFaceItem* item = found == items.end() ? nullptr : &found->second;
    const ListingSearchKeys& keys = memo.keys(listing, item);
    if (listingMatchesSearch(keys, searchKey)) kept.push_back({&listing, keys});
  }
  // Settles ties in the price, name and colour orders: the listing that expires sooner comes
  // first.
  const auto byExpiry = [](const Kept& a, const Kept& b) {
    return a.listing->expires_at() < b.listing->expires_at();
  };
  switch (sort) {
    case MarketplaceSortOption::timeOrder:
      std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        // Soonest expiry first; among equal expiries the newer listing leads.
        if (a.listing->expires_at() != b.listing->expires_at())
          return a.listing->expires_at() < b.listing->expires_at();
        return a.listing->created_at() > b.listing->created_at();
      });
      break;
    case MarketplaceSortOption::newest:
      std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        return a.listing->created_at() > b.listing->created_at();
      });
      break;
    case MarketplaceSortOption::priceLowToHigh:
    case MarketplaceSortOption::priceHighToLow: {
      const bool ascending = sort == MarketplaceSortOption::priceLowToHigh;
      std::stable_sort(kept.begin(), kept.end(), [&](const Kept& a, const Kept& b) {
        // A listing without a price is last in both orders, never the cheapest.
        const std::optional<std::int64_t> pa = priceInRange(a.listing->buy_now_price());
        const std::optional<std::int64_t> pb = priceInRange(b.listing->buy_now_price());
        if (pa.has_value() != pb.has_value()) return pa.has_value();
        if (pa != pb) return ascending ? *pa < *pb : *pa > *pb;
        return byExpiry(a, b);
      });
      break;
    }
    case MarketplaceSortOption::nameAZ:
    case MarketplaceSortOption::colorAZ: {
      const bool byName = sort == MarketplaceSortOption::nameAZ;
      const QCollator& collator = marketplaceCollator();
      std::stable_sort(kept.begin(), kept.end(), [&](const Kept& a, const Kept& b) {
        const QString& ka = byName ? a.keys.nameSort : a.keys.color;
        const QString& kb = byName ? b.keys.nameSort : b.keys.color;
        // Equal texts skip the collator. It can also rank different texts as equal, and those go
        // on to the expiry order too.
        if (ka != kb) {
          const int order = collator.compare(ka, kb);
          if (order != 0) return order < 0;
        }
        return byExpiry(a, b);
      });
      break;
    }
  }
  std::vector<const market::MarketListing*> result;
  result.reserve(kept.size());
  for (const Kept& entry : kept) result.push_back(entry.listing);
  return result;
}

int marketplaceTotalPages(std::size_t count, int pageSize) {
  if (pageSize <= 0) return 1;
  const std::size_t size = static_cast<std::size_t>(pageSize);
  // Division rounded up: 101 listings at 50 a page give 150 / 50 = 3 pages. An empty list gives 0,
  // which the clamp raises to 1.
  const std::size_t pages = (count + size - 1) / size;
  return static_cast<int>(std::clamp<std::size_t>(pages, 1, std::numeric_limits<int>::max()));
}

int marketplaceClampedPage(int page, int totalPages) {
  return std::min(std::max(page, 1), std::max(totalPages, 1));
}

std::pair<std::size_t, std::size_t> marketplacePageRange(std::size_t count, int page,
                                                         int pageSize) {
  // Clamping first means that a page left over from a longer list falls back to the last one. With
  // 120 listings at 50 a page, page 9 becomes page 3, which starts at 100 and ends at 120 rather
  // than 150.
  const int clamped = marketplaceClampedPage(page, marketplaceTotalPages(count, pageSize));
  const std::size_t start =
      static_cast<std::size_t>(clamped - 1) * static_cast<std::size_t>(std::max(pageSize, 0));
  // Reached with an empty list, where page 1 starts at 0 and the slice is empty.
  if (start >= count) return {count, count};
  return {start, std::min(start + static_cast<std::size_t>(pageSize), count)};
}

// Works with two forms of the text: a lowercase key to recognise the case, and the cleaned text to
// take the name from, so that the name keeps its capitals. Failures it does not recognise are
// returned as cleaned.
QString buyErrorMessage(const QString& failureText, const QString& tradingDisplayName) {
  const QString cleaned = sanitizeMarketErrorMessage(failureText);
  const QString key = trimmedText(cleaned).toLower();
  if (key == MarketScreenText::alreadyPurchasedKey) return MarketScreenText::tooLate.toString();
  const QLatin1StringView prefix = MarketScreenText::insufficientCoinsForPrefix;
  const bool namesBuyer = key.startsWith(prefix);
  if (key != MarketScreenText::insufficientCoinsKey &&
      key != MarketScreenText::insufficientCoinsForKey && !namesBuyer) {
    return cleaned;
  }
  const auto usable = [](const QString& name) {
    return !name.isEmpty() && !looksLikeEmailAddress(name);
  };
  QString name = trimmedText(tradingDisplayName);
  // The player's own display name goes first. With none, "Insufficient coins for RedFox" loses its
  // first 23 characters and gives "Not enough coins for RedFox". The name from the failure text
  // has to pass the same test, so an e-mail address is not put into this message.
  if (!usable(name)) {
    name = namesBuyer ? trimmedText(trimmedText(cleaned).mid(prefix.size())) : QString();
    if (!usable(name)) name.clear();
  }
  if (name.isEmpty()) return QString(MarketScreenText::notEnoughCoins);
  return QString(MarketScreenText::notEnoughCoinsFor) + name;
}

QString marketAlertMessage(const QString& errorMessage) {
  // Blank text is only tested for; a message with content is returned untrimmed.
  return trimmedText(errorMessage).isEmpty() ? QString(MarketScreenText::unknownError)
                                             : errorMessage;
}

}  // namespace ostrel
