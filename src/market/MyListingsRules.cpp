/*
 * Works out the values behind creating, tracking and selling a user's own listings: tab and sort
 * labels, listing limits, price and duration text, history sections and the picker of duplicate
 * cards. The functions keep no state between calls; they take lists or replies and return new
 * values. For the picker, duplicateCandidates builds the ordered list, a DuplicateSearchIndex is
 * built from that list, filtered returns positions into it, and duplicatePage cuts the filtered
 * count into pages. The index is tied to its list by position, so a changed or reordered list
 * needs a new index.
 */
#include "market/MyListingsRules.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "market/MarketRules.h"
#include "market/MyListingsTexts.h"
#include "net/GRPCLoginService.h"
#include "platform/NumberRanges.h"
#include "players/CardKeys.h"
#include "players/PlayerLookup.h"
#include "players/TextHelpers.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

QString normalizedStatus(const market::MarketListing& listing) {
  return trimmedText(QString::fromStdString(listing.status())).toLower();
}

// Matches on a part of the status, so "Canceled", "cancelled" and " EXPIRED " all count, whatever
// their case or outer spaces.
bool isCanceledOrExpired(const market::MarketListing& listing) {
  const QString status = normalizedStatus(listing);
  return status.contains(QLatin1String("cancel")) || status.contains(QLatin1String("expire"));
}

// The duplicate list and the search index's name ranks both order names with this collator, so the
// two agree: the order of the default locale, ignoring case.
QCollator nameCollator() {
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

}  // namespace

QString listingsTabLabel(ListingsTab tab) {
  switch (tab) {
    case ListingsTab::create:
      return MyListingsTexts::tabCreate;
    case ListingsTab::current:
      return MyListingsTexts::tabCurrent;
    case ListingsTab::sold:
      // Sold shares the return after the switch, which also gives every path a return value.
      break;
  }
  return MyListingsTexts::tabSold;
}

// Compares with the labels exactly as shown, so a label changed in listingsTabLabel still maps
// back; other text gives nullopt.
std::optional<ListingsTab> listingsTabFromText(const QString& text) {
  for (const ListingsTab tab : {ListingsTab::create, ListingsTab::current, ListingsTab::sold}) {
    if (text == listingsTabLabel(tab)) return tab;
  }
  return std::nullopt;
}

// Seconds, shortest first like the lists applyMarketConfig stores; durationLabel shows them as
// 15m, 1h and 4h.
std::vector<int> defaultAllowedDurations() {
  return {900, 3600, 14400};
}

// Starts from the current limits and overwrites what the reply can replace. Durations of zero or
// less are dropped, and if none remain the current durations and selection stay. Example: a reply
// of 14400, 0, 900 with 3600 selected gives 900, 14400 and selects 900.
ListingLimits applyMarketConfig(const market::GetMarketConfigResponse& reply,
                                const ListingLimits& current) {
  ListingLimits limits = current;
  std::vector<int> offered;
  for (const int seconds : reply.allowed_durations()) {
    if (seconds > 0) offered.push_back(seconds);
  }
  if (!offered.empty()) {
    std::sort(offered.begin(), offered.end());
    limits.allowedDurations = offered;
    // The selection must be one of the offered durations; it survives if still offered, otherwise
    // the shortest takes its place.
    if (std::find(offered.begin(), offered.end(), limits.selectedDuration) == offered.end()) {
      limits.selectedDuration = offered.front();
    }
  }
  // At least one active listing is allowed, even when the reply leaves the field at zero.
  limits.maxActiveListings = std::max(reply.max_active_listings(), 1);
  return limits;
}

// Whole units only, rounded down: 5400 reads "1h" and 900 reads "15m". Hours start at 3600.
QString durationLabel(qint64 seconds) {
  if (!durationInRange(seconds)) return QString(kNoNumberText);
  if (seconds > 3599) return QString::number(seconds / 3600) + QLatin1Char('h');
  return QString::number(seconds / 60) + QLatin1Char('m');
}

// Returns 0 for whatever isn't a whole number, so callers can't tell "abc" from "0". One leading
// sign is accepted: "+250" gives 250 and "-5" gives -5, so a caller has to check the range itself.
// "1,000" gives 0 because of the comma.
qint64 parsePriceText(const QString& text) {
  const QString trimmed = trimmedText(text);
  if (trimmed.isEmpty()) return 0;
  qsizetype digitsFrom =
      (trimmed.front() == QLatin1Char('+') || trimmed.front() == QLatin1Char('-'));
  // A sign alone has no digits to read.
  if (digitsFrom == trimmed.size()) return 0;
  for (qsizetype i = digitsFrom; i < trimmed.size(); ++i) {
    if (trimmed[i] < QLatin1Char('0') || trimmed[i] > QLatin1Char('9')) return 0;
  }
  bool ok = false;
  const qint64 value = trimmed.toLongLong(&ok, 10);
  // Digits too large for 64 bits fail the conversion and also give 0.
  return ok ? value : 0;
}

std::vector<market::MarketListing> canceledOrExpiredListings(
    const std::vector<market::MarketListing>& history) {
  std::vector<market::MarketListing> section;
  std::copy_if(history.begin(), history.end(), std::back_inserter(section), isCanceledOrExpired);
  return section;
}

// What neither the sold test nor the canceled-or-expired test claims, in history order, so a
// listing with an unfamiliar status still shows up somewhere.
std::vector<market::MarketListing> otherHistoryListings(
    const std::vector<market::MarketListing>& history) {
  std::vector<market::MarketListing> section;
  std::copy_if(history.begin(), history.end(), std::back_inserter(section),
               [](const auto& l) { return !isSoldListing(l) && !isCanceledOrExpired(l); });
  return section;
}

// Nullopt means the history held no sold listing, so the caller can leave its kept list as it is.
std::optional<std::vector<market::MarketListing>> mergeSoldHistory(
    const std::vector<market::MarketListing>& kept,
    const std::vector<market::MarketListing>& history) {
  std::vector<market::MarketListing> sold;
  std::copy_if(history.begin(), history.end(), std::back_inserter(sold), isSoldListing);
  if (sold.empty()) return std::nullopt;
  std::vector<market::MarketListing> merged = kept;
  // History goes in behind the kept listings because the next step resolves repeats by position;
  // swapping the two would let older copies win.
  merged.insert(merged.end(), sold.begin(), sold.end());
  merged = uniqueListingsLaterWins(std::move(merged));
  sortListingsNewestFirst(merged);
  return merged;
}

// Falls back to the card ID when the card has no player item or its name is blank, so there is
// always text to sort and search by.
QString DuplicateCardCandidate::displayName() const {
  const QString name = item ? trimmedText(item->name) : QString();
  return name.isEmpty() ? cardID : name;
}

qint64 DuplicateCardCandidate::rating() const {
  // Out of range sorts as unrated: never the highest.
  return item && item->rating ? ratingInRange(*item->rating).value_or(0) : 0;
}

// Keeps cards owned at least twice. A card the lookup doesn't know stays in the list without an
// item, and so shows its ID and sorts with rating 0. Order is rating, then count, both highest
// first, then name: 90 x3 comes before 90 x2, which comes before 85 x5.
std::vector<DuplicateCardCandidate> duplicateCandidates(const std::vector<CardCount>& owned,
                                                        const PlayerLookup& lookup) {
  std::vector<DuplicateCardCandidate> cards;
  for (const CardCount& entry : owned) {
    if (entry.count <= 1) continue;
    DuplicateCardCandidate candidate{entry.cardId, entry.count, std::nullopt};
    if (const PlayerRecord* record = lookup.find(normalizeCardKey(entry.cardId.toStdString()))) {
      candidate.item = PlayerFaceItem::initFromRecord(*record);
    }
    cards.push_back(std::move(candidate));
  }
  const QCollator collator = nameCollator();
  std::vector<QString> names;
  names.reserve(cards.size());
  for (const auto& card : cards) names.push_back(card.displayName());
  // Sorting positions instead of cards keeps names[i] paired with cards[i] during the comparisons,
  // and each name is worked out once.
  std::vector<std::size_t> order(cards.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (cards[a].rating() != cards[b].rating()) return cards[a].rating() > cards[b].rating();
    if (cards[a].count != cards[b].count) return cards[a].count > cards[b].count;
    return collator.compare(names[a], names[b]) < 0;
  });
  std::vector<DuplicateCardCandidate> sorted;
  sorted.reserve(cards.size());
  // Each position occurs once in order, so no card is moved from twice.
  for (const std::size_t index : order) sorted.push_back(std::move(cards[index]));
  return sorted;
}

// The result points into the given vector and is valid only while that vector lives unchanged. The
// ID must match exactly, including case, apart from outer spaces in the input.
const DuplicateCardCandidate* selectedDuplicateCandidate(
    const std::vector<DuplicateCardCandidate>& cards, const QString& cardIDInput) {
  const QString trimmed = trimmedText(cardIDInput);
  if (trimmed.isEmpty()) return nullptr;
  const auto found = std::find_if(cards.begin(), cards.end(),
                                  [&](const auto& card) { return card.cardID == trimmed; });
  return found == cards.end() ? nullptr : &*found;
}

QString duplicateRatingLine(const DuplicateCardCandidate& candidate) {
  // Passes on the item's own rating rather than rating(), which would turn an out-of-range value
  // into 0 before ratingText sees it.
  const qint64 rating = candidate.item ? candidate.item->rating.value_or(0) : 0;
  return QStringLiteral("OVR %1 \u2022 x%2").arg(ratingText(rating)).arg(candidate.count);
}

QString dupeSortModeLabel(DupeSortMode mode) {
  switch (mode) {
    case DupeSortMode::ratingDesc:
      return MyListingsTexts::sortRatingDesc.toString();
    case DupeSortMode::ratingAsc:
      return MyListingsTexts::sortRatingAsc.toString();
    case DupeSortMode::countDesc:
      return MyListingsTexts::sortCountDesc.toString();
    case DupeSortMode::nameAsc:
      break;
  }
  return MyListingsTexts::sortNameAsc;
}

std::optional<DupeSortMode> dupeSortModeFromLabel(const QString& label) {
  for (const DupeSortMode mode : kDupeSortModes) {
    if (label == dupeSortModeLabel(mode)) return mode;
  }
  return std::nullopt;
}

// Folds names and IDs and ranks the names once, so that each search needs only substring tests and
// integer comparisons instead of locale-aware ones.
DuplicateSearchIndex::DuplicateSearchIndex(const std::vector<DuplicateCardCandidate>& cards) {
  nameKeys_.reserve(cards.size());
  idKeys_.reserve(cards.size());
  std::vector<QString> names;
  names.reserve(cards.size());
  for (const auto& card : cards) {
    names.push_back(card.displayName());
    nameKeys_.push_back(foldSearchKey(names.back()));
    idKeys_.push_back(foldSearchKey(card.cardID));
  }
  std::vector<int> order(cards.size());
  std::iota(order.begin(), order.end(), 0);
  const QCollator collator = nameCollator();
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return collator.compare(names[a], names[b]) < 0; });
  nameRank_.assign(cards.size(), 0);
  // Equal names share a rank, so that the stable sort keeps them in list order.
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Example: "Ann", "bob", "ann" sort to positions 0, 2, 1 and get the ranks 0, 2, 0.
    const bool sameAsBefore = i > 0 && collator.compare(names[order[i]], names[order[i - 1]]) == 0;
    nameRank_[order[i]] = sameAsBefore ? nameRank_[order[i - 1]] : static_cast<int>(i);
  }
}

// Returns positions into cards, which must be the list the index was built from, in the same
// order. The query is folded like the keys and may match inside the name or the ID; an empty one
// takes every card. Cards that tie in the chosen mode keep their list order.
std::vector<int> DuplicateSearchIndex::filtered(const std::vector<DuplicateCardCandidate>& cards,
                                                const QString& searchText,
                                                DupeSortMode mode) const {
  const QString query = foldSearchKey(searchText);
  std::vector<int> taken;
  const int size = static_cast<int>(std::min(cards.size(), nameKeys_.size()));
  for (int i = 0; i < size; ++i) {
    if (query.isEmpty() || nameKeys_[i].contains(query) || idKeys_[i].contains(query)) {
      taken.push_back(i);
    }
  }
  std::stable_sort(taken.begin(), taken.end(), [&](int a, int b) {
    switch (mode) {
      case DupeSortMode::ratingDesc:
        return cards[a].rating() > cards[b].rating();
      case DupeSortMode::ratingAsc:
        return cards[a].rating() < cards[b].rating();
      case DupeSortMode::countDesc:
        return cards[a].count > cards[b].count;
      case DupeSortMode::nameAsc:
        break;
    }
    return nameRank_[a] < nameRank_[b];
  });
  return taken;
}

// Takes a zero-based page and gives the half-open range start to end. Example: 23 cards at 10 a
// page make 3 pages; page index 5 is clamped to 2, giving start 20, end 23, "Showing 21-23 of 23"
// and "Page 3/3".
DuplicatePage duplicatePage(int filteredCount, int pageIndex, int cardsPerPage) {
  DuplicatePage page;
  // Keeps the divisions below from dividing by zero.
  const int perPage = std::max(cardsPerPage, 1);
  page.totalPages = std::max(1, (filteredCount + perPage - 1) / perPage);
  page.clampedPage = std::clamp(pageIndex, 0, page.totalPages - 1);
  page.start = page.clampedPage * perPage;
  page.end = std::min(filteredCount, page.start + perPage);
  // Takes effect for a negative count, which would otherwise put the end before the start.
  if (page.end < page.start) page.end = page.start;
  page.summary = QStringLiteral("Showing %1-%2 of %3")
                     .arg(page.start + 1)
                     .arg(std::min(filteredCount, (page.clampedPage + 1) * perPage))
                     .arg(filteredCount);
  // With a single page the label keeps its default value.
  if (page.totalPages >= 2) {
    page.pageLabel = QStringLiteral("Page %1/%2").arg(page.clampedPage + 1).arg(page.totalPages);
  }
  return page;
}

}  // namespace ostrel
