// The fallback squad of the ratings closest to two below the target, under the card-level limits.

#include <algorithm>

#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SbcPitch.h"

namespace ostrel::SBCAutoBuilder {

// Greedy: candidates are sorted once by closeness to the pivot, then each place takes the first
// one still free, and no pick is revisited. minAvgRating only steers that order; the finished
// squad is not checked against it.
std::optional<Squad> closestRatingBuild(const SbcConstraints& requirements, std::int64_t n,
                                        std::optional<std::int64_t> minAvgRating,
                                        bool allowConsumeLastCopy, const OwnedCounts& owned,
                                        const PlayerLookup& lookup) {
  const std::int64_t count = std::min(std::max<std::int64_t>(n, 1), kSbcMaxSquadSlots);
  const std::int64_t target = minAvgRating.value_or(80);
  // Two below the target, but at least 1: an unset target gives 80 and pivot 78, while targets 3
  // and 2 both give 1.
  const std::int64_t pivot = target >= 3 ? target - 2 : 1;
  // An unset cap becomes 0, which underCap reads as no limit.
  const std::int64_t nationCap = requirements.maxPerNation.value_or(0);
  const std::int64_t leagueCap = requirements.maxPerLeague.value_or(0);
  const std::int64_t clubCap = requirements.maxPerClub.value_or(0);

  SpareCounts spare;
  std::vector<Candidate> candidates =
      eligibleCandidates(requirements, owned, lookup, allowConsumeLastCopy, spare);
  if (candidates.empty()) return std::nullopt;
  std::sort(candidates.begin(), candidates.end(), [pivot](const Candidate& a, const Candidate& b) {
    return closestRatingOrder(a, b, pivot);
  });

  std::unordered_set<std::string> usedIds;
  std::unordered_set<std::string> usedBaseIds;
  IdCounts nations;
  IdCounts leagues;
  IdCounts clubs;
  const auto underCap = [](const IdCounts& counts, const std::optional<std::int64_t>& id,
                           std::int64_t cap) {
    // A card without the id is never held back by that cap. With a cap of 2, a group counted once
    // still admits a card and one counted twice does not.
    if (cap <= 0 || !id) return true;
    const auto found = counts.find(*id);
    return (found == counts.end() ? 0 : found->second) < cap;
  };
  const auto isFree = [&](const Candidate& candidate) {
    const auto found = spare.find(candidate.cardId);
    return found != spare.end() && found->second > 0 && !usedIds.contains(candidate.cardId) &&
           (candidate.baseId.empty() || !usedBaseIds.contains(candidate.baseId)) &&
           underCap(nations, candidate.nationId, nationCap) &&
           underCap(leagues, candidate.leagueId, leagueCap) &&
           underCap(clubs, candidate.clubId, clubCap);
  };
  // Does no checking of its own, so call it only on a candidate that isFree has just accepted.
  const auto take = [&](const Candidate& candidate) {
    commitPick(candidate, spare, usedIds, usedBaseIds, nations, leagues, clubs);
    return candidate.cardId;
  };

  Squad squad;
  // Tests the raw n, not the clamped count, which serves only the other branch.
  if (n == kSbcPitchSlotCount) {
    squad.assign(kSbcPitchSlots.size(), std::string());
    for (const SBCPitchSlot& slot : kSbcPitchSlots) {
      const Candidate* chosen = nullptr;
      for (const Candidate& candidate : candidates) {
        if (isFree(candidate) && candidate.plays(slot.position)) {
          chosen = &candidate;
          break;
        }
      }
      // Nobody free plays this position, so the position is given up, but the caps and duplicate
      // rules still hold.
      if (chosen == nullptr) {
        for (const Candidate& candidate : candidates) {
          if (isFree(candidate)) {
            chosen = &candidate;
            break;
          }
        }
      }
      // Written by slot id, not by loop order; a slot nobody can take keeps its empty string.
      if (chosen != nullptr) squad[static_cast<std::size_t>(slot.id)] = take(*chosen);
    }
  } else {
    for (std::int64_t i = 0; i < count; ++i) {
      const auto chosen = std::find_if(candidates.begin(), candidates.end(), isFree);
      // Empty strings pad the squad to count entries once no card is free.
      squad.push_back(chosen == candidates.end() ? std::string() : take(*chosen));
    }
  }
  // A partly filled squad is still returned; only one without a single card counts as no result.
  if (std::all_of(squad.begin(), squad.end(), [](const std::string& id) { return id.empty(); })) {
    return std::nullopt;
  }
  return squad;
}

}  // namespace ostrel::SBCAutoBuilder
