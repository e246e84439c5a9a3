// The candidate pool of a build attempt and the orders in which the builder walks it.

#include <algorithm>
#include <cstdlib>

#include "platform/NumberRanges.h"
#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SbcText.h"

namespace ostrel {

// The same card id may occur in several pairs; its counts are combined by addCounts, starting from
// the 0 that operator[] creates.
OwnedCounts ownedCountsFromPairs(const std::vector<std::pair<std::string, std::int64_t>>& pairs) {
  OwnedCounts owned;
  for (const auto& [cardId, count] : pairs) {
    std::int64_t& total = owned[cardId];
    total = addCounts(total, count);
  }
  return owned;
}

namespace SBCAutoBuilder {
namespace {

bool isBasicTierName(std::string_view name) {
  return name == "bronze" || name == "silver" || name == "gold";
}

// Basic first: true/false when exactly one is basic, none on a tie.
std::optional<bool> basicFirst(bool aBasic, bool bBasic) {
  if (aBasic != bBasic) return aBasic;
  return std::nullopt;
}

}  // namespace

// A binary search, so positions must be sorted, as eligibleCandidates leaves it. The argument must
// already be in upper case.
bool Meta::plays(std::string_view upperPosition) const {
  return std::binary_search(positions.begin(), positions.end(), upperPosition);
}

// Accepts the plain tier names and those with one known prefix, whatever the case or separator:
// "Rare Gold" becomes "rare_gold" and counts as basic. "gold_rare" does not, because only the
// front is stripped.
bool isBasicTierColor(std::string_view color) {
  std::string normalized = sbctext::lower(sbctext::trimmed(color));
  std::replace(normalized.begin(), normalized.end(), '-', '_');
  std::replace(normalized.begin(), normalized.end(), ' ', '_');
  if (isBasicTierName(normalized)) return true;
  for (const std::string_view prefix : {"rare_", "nonrare_", "common_"}) {
    if (normalized.starts_with(prefix))
      return isBasicTierName(std::string_view(normalized).substr(prefix.size()));
  }
  return false;
}

// An empty set means that no color restriction applies; it results from a null pointer, a missing
// list or a list with only blank entries.
std::unordered_set<std::string> allowedColorSet(const SbcConstraints* requirements) {
  std::unordered_set<std::string> colors;
  if (requirements == nullptr || !requirements->allowedColors) return colors;
  for (const std::string& color : *requirements->allowedColors) {
    std::string normalized = sbctext::lower(sbctext::trimmed(color));
    if (!normalized.empty()) colors.insert(std::move(normalized));
  }
  return colors;
}

namespace {

// Ids of 0 or below are dropped. As with the colors, eligibleCandidates reads an empty set as no
// restriction.
std::unordered_set<std::int64_t> positiveIds(const std::optional<std::vector<std::int64_t>>& ids) {
  std::unordered_set<std::int64_t> set;
  if (!ids) return set;
  for (const std::int64_t id : *ids) {
    if (id > 0) set.insert(id);
  }
  return set;
}

}  // namespace

std::unordered_set<std::int64_t> allowedNationIdSet(const SbcConstraints* requirements) {
  return requirements ? positiveIds(requirements->allowedNationIds)
                      : std::unordered_set<std::int64_t>{};
}

std::unordered_set<std::int64_t> allowedLeagueIdSet(const SbcConstraints* requirements) {
  return requirements ? positiveIds(requirements->allowedLeagueIds)
                      : std::unordered_set<std::int64_t>{};
}

// Keeps the owned cards that meet every per-card requirement and gathers their facts. spare
// receives entries only for cards that are kept.
std::vector<Meta> eligibleCandidates(const SbcConstraints& requirements, const OwnedCounts& owned,
                                     const PlayerLookup& lookup, bool allowConsumeLastCopy,
                                     SpareCounts& spare) {
  // One copy of each card is held back unless the last one may be used. With the reserve, owning 1
  // copy rules the card out and owning 3 leaves 2 to spend.
  const std::int64_t reserve = allowConsumeLastCopy ? 0 : 1;
  const auto colors = allowedColorSet(&requirements);
  const auto nations = allowedNationIdSet(&requirements);
  const auto leagues = allowedLeagueIdSet(&requirements);
  std::vector<Meta> candidates;
  for (const auto& [cardId, count] : owned) {
    if (count < 1 + reserve) continue;
    const std::int64_t spareCopies = count - reserve;
    const PlayerRecord* record = lookup.resolve(cardId);
    if (record == nullptr) continue;
    const std::int64_t rating = sbcCardRating(*record).value_or(0);
    // A card without a rating is read as 0 and dropped here, so each candidate has a rating of at
    // least 1.
    if (rating < 1) continue;
    if (requirements.minCardRating && rating < *requirements.minCardRating) continue;
    std::string color = sbctext::lower(sbctext::trimmed(record->color.value_or("")));
    // The card's color is trimmed and put in lower case just as the allowed colors were.
    // Separators are not unified here, so "rare gold" and "rare_gold" remain different.
    if (!colors.empty() && !colors.contains(color)) continue;
    // Under a restriction, a card with no known nation is refused; the league test below works the
    // same way.
    if (!nations.empty() && (!record->nationId || !nations.contains(*record->nationId))) continue;
    if (!leagues.empty() && (!record->leagueId || !leagues.contains(*record->leagueId))) continue;
    Meta meta;
    meta.cardId = cardId;
    meta.baseId = normalizedBaseId(record->baseId);
    meta.rating = rating;
    // Must come before the next line, which moves the color text away.
    meta.basic = isBasicTierColor(color);
    meta.color = std::move(color);
    meta.position = sbctext::upper(record->position.value_or(""));
    meta.altPositions = record->altPositions.value_or("");
    meta.nationId = record->nationId;
    meta.leagueId = record->leagueId;
    meta.clubId = record->clubId;
    // Only a pointer is kept, so the record has to outlive the candidate.
    meta.record = record;
    const auto positions = cardPositionSet(meta.position, meta.altPositions);
    meta.positions.assign(positions.begin(), positions.end());
    // Meta::plays searches this list by halving, and assignPositions settles ties by its order;
    // both need it sorted. The set it comes from has no order of its own.
    std::sort(meta.positions.begin(), meta.positions.end());
    spare[cardId] = spareCopies;
    candidates.push_back(std::move(meta));
  }
  // The owned counts come in any order; the candidates do not.
  std::sort(candidates.begin(), candidates.end(),
            [](const Meta& a, const Meta& b) { return a.cardId < b.cardId; });
  return candidates;
}

// Returns nothing when no card is eligible, so a pool always holds at least one candidate. Both
// order lists point at the entries of the pool's own candidate map: the lists of a copied pool
// would still point into the original.
std::optional<CandidatePool> candidatePool(const SbcConstraints& requirements,
                                           const OwnedCounts& owned, const PlayerLookup& lookup,
                                           bool allowConsumeLastCopy) {
  CandidatePool pool;
  std::vector<Meta> candidates =
      eligibleCandidates(requirements, owned, lookup, allowConsumeLastCopy, pool.spare);
  if (candidates.empty()) return std::nullopt;
  for (Meta& meta : candidates) {
    // Copied first because the card itself is moved into the map on the next line, and the key
    // must not depend on the moved-from text.
    const std::string cardId = meta.cardId;
    const auto [entry, inserted] = pool.candidates.emplace(cardId, std::move(meta));
    (void)inserted;
    // Counts different cards per rating, not owned copies.
    ++pool.ratingCounts[entry->second.rating];
    pool.cheapFirst.push_back(&entry->second);
  }
  pool.strongFirst = pool.cheapFirst;
  std::sort(pool.cheapFirst.begin(), pool.cheapFirst.end(),
            [](const Meta* a, const Meta* b) { return cheapFirstOrder(*a, *b); });
  std::sort(pool.strongFirst.begin(), pool.strongFirst.end(),
            [](const Meta* a, const Meta* b) { return strongFirstOrder(*a, *b); });
  return pool;
}

// Basic cards come before the others even at a higher rating: basic 74, basic 80, then non-basic
// 70. The card id settles the rest, so the order is total.
bool cheapFirstOrder(const Meta& a, const Meta& b) {
  if (const auto basic = basicFirst(a.basic, b.basic)) return *basic;
  if (a.rating != b.rating) return a.rating < b.rating;
  return a.cardId < b.cardId;
}

// Here the rating comes first, and being basic only decides between equal ratings.
bool strongFirstOrder(const Meta& a, const Meta& b) {
  if (a.rating != b.rating) return a.rating > b.rating;
  if (const auto basic = basicFirst(a.basic, b.basic)) return *basic;
  return a.cardId < b.cardId;
}

// Orders cards by a rating plan. After basic cards, ratings with a rank precede those without, and
// lower ranks come first. Only what is left equal is ordered around the threshold.
bool planRankOrder(const Meta& a, const Meta& b, const std::map<std::int64_t, std::int64_t>& ranks,
                   std::int64_t threshold) {
  if (const auto basic = basicFirst(a.basic, b.basic)) return *basic;
  const auto rankOf = [&ranks](std::int64_t rating) -> std::optional<std::int64_t> {
    const auto found = ranks.find(rating);
    if (found == ranks.end()) return std::nullopt;
    return found->second;
  };
  const auto aRank = rankOf(a.rating);
  const auto bRank = rankOf(b.rating);
  if (aRank.has_value() != bRank.has_value()) return aRank.has_value();
  if (aRank && *aRank != *bRank) return *aRank < *bRank;
  const bool aHigh = a.rating >= threshold;
  const bool bHigh = b.rating >= threshold;
  if (aHigh != bHigh) return aHigh;
  // Both sides start next to the threshold: upwards from it, downwards below it. With a threshold
  // of 84, unranked ratings run 84, 86, 83, 80.
  if (a.rating != b.rating) return aHigh ? a.rating < b.rating : a.rating > b.rating;
  return a.cardId < b.cardId;
}

// The higher score wins. Equal scores fall back to the same sequence as cheapFirstOrder.
bool scoredCandidateOrder(const std::pair<const Meta*, std::int64_t>& a,
                          const std::pair<const Meta*, std::int64_t>& b) {
  if (a.second != b.second) return a.second > b.second;
  if (const auto basic = basicFirst(a.first->basic, b.first->basic)) return *basic;
  if (a.first->rating != b.first->rating) return a.first->rating < b.first->rating;
  return a.first->cardId < b.first->cardId;
}

// Among cards alike in being basic, the nearest rating comes first and the higher one wins at
// equal distance. For a target of 80 the order is 80, 81, 79, 82, 78.
bool closestRatingOrder(const Candidate& a, const Candidate& b, std::int64_t target) {
  if (const auto basic = basicFirst(a.basic, b.basic)) return *basic;
  // Ratings and targets come from outside; compare distances without overflow.
  const auto distance = [target](std::int64_t rating) {
    // The larger value is always the one subtracted from, so the unsigned difference is the true
    // distance even when it would not fit in a signed 64-bit number.
    return rating >= target
               ? static_cast<std::uint64_t>(rating) - static_cast<std::uint64_t>(target)
               : static_cast<std::uint64_t>(target) - static_cast<std::uint64_t>(rating);
  };
  const std::uint64_t aDistance = distance(a.rating);
  const std::uint64_t bDistance = distance(b.rating);
  if (aDistance != bDistance) return aDistance < bDistance;
  const bool aAbove = a.rating >= target;
  const bool bAbove = b.rating >= target;
  if (aAbove != bAbove) return aAbove;
  if (a.rating != b.rating) return a.rating < b.rating;
  return a.cardId < b.cardId;
}

// An id without candidate facts is treated as non-basic with rating 0, which puts it after the
// basic cards but ahead of known non-basic ones.
bool cardIdsCheapFirstOrder(const std::string& a, const std::string& b,
                            const CandidateMap& candidates) {
  const auto aFound = candidates.find(a);
  const auto bFound = candidates.find(b);
  const bool aBasic = aFound != candidates.end() && aFound->second.basic;
  const bool bBasic = bFound != candidates.end() && bFound->second.basic;
  if (const auto basic = basicFirst(aBasic, bBasic)) return *basic;
  const std::int64_t aRating = aFound != candidates.end() ? aFound->second.rating : 0;
  const std::int64_t bRating = bFound != candidates.end() ? bFound->second.rating : 0;
  if (aRating != bRating) return aRating < bRating;
  return a < b;
}

void sortCardIdsCheapFirst(std::vector<std::string>& cardIds, const CandidateMap& candidates) {
  std::sort(cardIds.begin(), cardIds.end(),
            [&candidates](const std::string& a, const std::string& b) {
              return cardIdsCheapFirstOrder(a, b, candidates);
            });
}

// Largest demand first, ties in text order: A 1, B 2, C 1 gives B, A, C.
std::vector<std::string> positionsByDemand(const PositionCounts& demand) {
  std::vector<std::pair<std::string, std::int64_t>> entries(demand.begin(), demand.end());
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    return a.first < b.first;
  });
  std::vector<std::string> positions;
  for (auto& entry : entries) positions.push_back(std::move(entry.first));
  return positions;
}

// Sorts by the seats still empty but returns the original demand with each position. Demand A 2
// and B 1 with 2 cards on A gives B 1, then A 2. Positions already covered stay in the list, so
// callers wanting only short ones filter beforehand.
std::vector<std::pair<std::string, std::int64_t>> positionsByRemainingDemand(
    const PositionCounts& demand, const PositionCounts& current) {
  std::vector<std::pair<std::string, std::int64_t>> entries(demand.begin(), demand.end());
  const auto remaining = [&current](const std::pair<std::string, std::int64_t>& entry) {
    const auto found = current.find(entry.first);
    // Subtracting as long double avoids the overflow that two extreme 64-bit counts could cause.
    return static_cast<long double>(entry.second) -
           static_cast<long double>(found == current.end() ? 0 : found->second);
  };
  std::sort(entries.begin(), entries.end(), [&remaining](const auto& a, const auto& b) {
    const long double aRemaining = remaining(a);
    const long double bRemaining = remaining(b);
    if (aRemaining != bRemaining) return aRemaining > bRemaining;
    return a.first < b.first;
  });
  return entries;
}

}  // namespace SBCAutoBuilder
}  // namespace ostrel
