#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "players/PlayerLookup.h"
#include "sbc/rules/SbcConstraints.h"
#include "sbc/rules/SbcEvaluation.h"

namespace ostrel {

// Copies owned of each card id.
using OwnedCounts = std::unordered_map<std::string, std::int64_t>;

// The owned counts of a reply's (card id, count) pairs: a repeated id adds up (saturating).
OwnedCounts ownedCountsFromPairs(const std::vector<std::pair<std::string, std::int64_t>>& pairs);

// The id of the player a card shows: trimmed, lower-cased, one leading "id" dropped.
std::string normalizedBaseId(const std::optional<std::string>& baseId);
// The positions a card plays: its primary position and every listed alternative, trimmed and
// upper-cased.
std::unordered_set<std::string> cardPositionSet(std::string_view position,
                                                const std::optional<std::string>& altPositions);
// Whether the card plays `wanted` (trimmed, upper-cased); an empty wanted position fits any card.
bool cardMatchesPosition(std::string_view position, const std::optional<std::string>& altPositions,
                         std::string_view wanted);

// The automatic squad builder: pure functions over the values of one build; nothing is kept
// between calls. Any thread.
namespace SBCAutoBuilder {

// One candidate card.
struct Meta {
  std::string cardId;
  std::string baseId;
  std::int64_t rating = 0;
  std::string color;
  std::string position;
  std::string altPositions;
  std::optional<std::int64_t> nationId;
  std::optional<std::int64_t> leagueId;
  std::optional<std::int64_t> clubId;

  // Derived once when the pool is made, so that the checks do not look them up again.
  const PlayerRecord* record = nullptr;
  std::vector<std::string> positions;  // cardPositionSet, sorted
  bool basic = false;                  // isBasicTierColor(color)

  bool plays(std::string_view upperPosition) const;
};
using Candidate = Meta;

using CandidateMap = std::unordered_map<std::string, Meta>;

// The candidate of `cardId`, or null when it is none.
inline const Meta* metaOf(const CandidateMap& candidates, const std::string& cardId) {
  const auto found = candidates.find(cardId);
  return found == candidates.end() ? nullptr : &found->second;
}
using SpareCounts = std::unordered_map<std::string, std::int64_t>;
// Position to count, in text order of the positions.
using PositionCounts = std::map<std::string, std::int64_t>;
using IdCounts = std::unordered_map<std::int64_t, std::int64_t>;
using Squad = std::vector<std::string>;

struct AutoBuildError {
  std::string message;
};

// The outcome of a run: the squad in slot order (none when no squad was built), why the strict
// attempt failed (none after its success), and whether the squad comes from another build.
struct AutoBuildResult {
  std::optional<Squad> cardIds;
  std::optional<std::string> message;
  bool fromFallback = false;

  bool operator==(const AutoBuildResult&) const = default;
};

// What a run reads, copied from the screen.
struct AutoBuildInputs {
  SbcConstraints requirements;
  std::int64_t n = 11;  // requirements.effectiveSquadSize()
  bool allowConsumeLastCopy = false;
  OwnedCounts ownedCounts;
  PlayerLookup lookup;
  SbcReferenceNames names = plainReferenceName;

  static AutoBuildInputs of(SbcConstraints requirements, OwnedCounts ownedCounts,
                            PlayerLookup lookup, SbcReferenceNames names = plainReferenceName);
  // The number of slots a build fills: max(n, 1), at most kSbcMaxSquadSlots.
  int slots() const;
};

// `cancel` ends the whole run (its late result is dropped); `exactBudget` ends only the exhaustive
// stage, so that the fallback still runs.
struct AutoBuildStops {
  std::stop_token cancel;
  std::stop_token exactBudget;
};

// Candidates of one attempt. Lists point into `candidates`; a pool is moved, never copied.
struct CandidatePool {
  CandidateMap candidates;
  SpareCounts spare;
  std::map<std::int64_t, std::int64_t> ratingCounts;
  std::vector<const Meta*> cheapFirst;
  std::vector<const Meta*> strongFirst;

  CandidatePool() = default;
  CandidatePool(CandidatePool&&) = default;
  CandidatePool& operator=(CandidatePool&&) = default;
  CandidatePool(const CandidatePool&) = delete;
  CandidatePool& operator=(const CandidatePool&) = delete;
};

// --- Candidates and orders -------------------------------------------------------------------

bool isBasicTierColor(std::string_view color);
std::unordered_set<std::string> allowedColorSet(const SbcConstraints* requirements);
std::unordered_set<std::int64_t> allowedNationIdSet(const SbcConstraints* requirements);
std::unordered_set<std::int64_t> allowedLeagueIdSet(const SbcConstraints* requirements);

// The candidates in the order of the owned counts' keys (sorted); empty when no card qualifies.
std::vector<Meta> eligibleCandidates(const SbcConstraints& requirements, const OwnedCounts& owned,
                                     const PlayerLookup& lookup, bool allowConsumeLastCopy,
                                     SpareCounts& spare);
// None when no card qualifies (the attempt then fails with kNoEligibleCards).
std::optional<CandidatePool> candidatePool(const SbcConstraints& requirements,
                                           const OwnedCounts& owned, const PlayerLookup& lookup,
                                           bool allowConsumeLastCopy);

bool cheapFirstOrder(const Meta& a, const Meta& b);
bool strongFirstOrder(const Meta& a, const Meta& b);
bool planRankOrder(const Meta& a, const Meta& b, const std::map<std::int64_t, std::int64_t>& ranks,
                   std::int64_t threshold);
bool scoredCandidateOrder(const std::pair<const Meta*, std::int64_t>& a,
                          const std::pair<const Meta*, std::int64_t>& b);
bool closestRatingOrder(const Candidate& a, const Candidate& b, std::int64_t target);
bool cardIdsCheapFirstOrder(const std::string& a, const std::string& b,
                            const CandidateMap& candidates);
void sortCardIdsCheapFirst(std::vector<std::string>& cardIds, const CandidateMap& candidates);
std::vector<std::string> positionsByDemand(const PositionCounts& demand);
std::vector<std::pair<std::string, std::int64_t>> positionsByRemainingDemand(
    const PositionCounts& demand, const PositionCounts& current);

// --- Candidate checks ------------------------------------------------------------------------

enum class Group { Nation, League, Club };

std::optional<std::int64_t> constraintIntValue(const SbcConstraintValue& value);
bool countConstraintMatches(const SbcCountConstraint& count, const Meta& card);
std::string countFieldTitle(std::string_view field);
std::string countValueText(std::string_view field, const std::optional<SbcConstraintValue>& value,
                           const SbcReferenceNames& names = plainReferenceName);
void recordPick(const Meta& card, Squad& picks, SpareCounts& spare);
void commitPick(const Candidate& card, SpareCounts& spare, std::unordered_set<std::string>& usedIds,
                std::unordered_set<std::string>& usedBaseIds, IdCounts& nations, IdCounts& leagues,
                IdCounts& clubs);
std::int64_t distinctGroupCount(Group group, const Squad& picks, const CandidateMap& candidates);
PositionCounts layoutPositionCounts(bool pitch);
// Cards per open position. The greedy placement of the fewest-fitting cards first, or a maximum
// matching when the greedy one leaves a card out that a full placement would seat.
PositionCounts assignPositions(const Squad& cardIds, const PositionCounts& open,
                               const CandidateMap& candidates);
bool isPositionShort(const std::string& position, std::int64_t need,
                     const PositionCounts& assignment);
bool acceptsCandidate(const Meta& card, const Squad& picks, const CandidateMap& candidates,
                      bool positionAware, const PositionCounts& open,
                      const SbcConstraints& requirements,
                      const std::vector<SbcCountConstraint>& counts);

// --- Squad checks ----------------------------------------------------------------------------

struct SquadChemistry {
  std::int64_t total = 0;
  std::int64_t lowest = 0;
  std::vector<int> bySlot;
};

// What the squad checks read besides the squad.
struct SquadContext {
  const CandidateMap& candidates;
  bool pitch = false;
  std::int64_t squadSize = 11;
  const PlayerLookup& lookup;
  const SbcConstraints& requirements;
  const SbcReferenceNames& names;
};

bool hasNoDuplicates(const Squad& squad, const CandidateMap& candidates);
bool withinAvailableCounts(const Squad& squad, const SpareCounts& available);
bool positionsFullyCovered(const Squad& squad, bool pitch, const PositionCounts& open,
                           const CandidateMap& candidates);
std::int64_t squadRating(const Squad& squad, const CandidateMap& candidates);
bool isBelowMinAverage(std::optional<std::int64_t> minimum, const CandidateMap& candidates,
                       const Squad& squad);
std::vector<std::optional<std::string>> slotPositions(const Squad& squad, bool pitch);
// Eleven cards laid out on the pitch slots, each where possible on a position it plays; any
// other squad unchanged.
Squad arrangeOnPitch(const Squad& squad, const CandidateMap& candidates, std::int64_t squadSize);
SquadChemistry squadChemistry(const Squad& squad, const SquadContext& context);
std::vector<SBCConstraintStatus> evaluateSquad(const Squad& squad, const SquadContext& context);
bool rowsPass(const std::vector<SBCConstraintStatus>& rows);
// No duplicate player, every open position covered, and every requirement row passed.
bool passesEverySquadCheck(const Squad& squad, const PositionCounts& open,
                           const SquadContext& context);
bool rowsPassExceptRating(const std::vector<SBCConstraintStatus>& rows);
bool rowsPassExceptRatingAndChemistry(const std::vector<SBCConstraintStatus>& rows);
bool chemistryRowFails(const std::vector<SBCConstraintStatus>& rows);
std::vector<const Meta*> upgradeCandidates(int slotIndex, std::size_t limit, const Squad& picks,
                                           const CandidateMap& candidates, bool positionAware,
                                           const std::vector<const Meta*>& ordered,
                                           const std::unordered_set<std::string>& used);
std::vector<std::pair<int, std::int64_t>> slotRatings(const Squad& picks,
                                                      const CandidateMap& candidates);
std::int64_t linkScore(const Meta& card, const IdCounts& nations, const IdCounts& leagues,
                       const IdCounts& clubs);

// --- Rating plan -----------------------------------------------------------------------------

std::optional<std::vector<std::int64_t>> ratingPlan(
    std::int64_t target, std::int64_t count,
    const std::map<std::int64_t, std::int64_t>& ratingCounts, std::int64_t lowest,
    std::int64_t highest);
std::vector<const Meta*> ratingPlanOrder(std::optional<std::int64_t> target,
                                         const std::vector<const Meta*>& defaultList,
                                         std::int64_t m,
                                         const std::map<std::int64_t, std::int64_t>& ratingCounts,
                                         const CandidateMap& candidates);

// --- Improvement passes ----------------------------------------------------------------------

struct ChemistrySwapBest {
  std::int64_t total = 0;
  std::int64_t lowest = 0;
  bool hasCandidate = false;
  bool candidateNonBasic = false;
  std::int64_t candidateRating = 0;
  std::string candidateId;
};
bool isBetterChemistrySwap(std::int64_t total, std::int64_t lowest, const ChemistrySwapBest& best,
                           bool nonBasic, std::int64_t rating, const std::string& cardId,
                           bool preferHigher);

// The state of an attempt that the passes work on and change.
struct ImprovementState {
  Squad squad;
  std::vector<SBCConstraintStatus> rows;
  std::optional<std::int64_t> target;
};
// True when the passes reached a squad that meets every row and the target.
bool runImprovementPasses(ImprovementState& state, const CandidatePool& pool,
                          const SpareCounts& available, const PositionCounts& open,
                          const SquadContext& context, std::stop_token cancel);

// --- Builds ----------------------------------------------------------------------------------

std::optional<Squad> closestRatingBuild(const SbcConstraints& requirements, std::int64_t n,
                                        std::optional<std::int64_t> minAvgRating,
                                        bool allowConsumeLastCopy, const OwnedCounts& owned,
                                        const PlayerLookup& lookup);

const Meta* bestCandidateForPosition(const std::vector<const Meta*>& working,
                                     std::string_view wanted, const SpareCounts& spare,
                                     const CandidateMap& candidates, bool positionAware,
                                     const PositionCounts& open, const SbcConstraints& requirements,
                                     const std::vector<SbcCountConstraint>& counts,
                                     const Squad& picks);
const Meta* firstAcceptableCandidate(const std::vector<const Meta*>& working,
                                     const SpareCounts& spare, const CandidateMap& candidates,
                                     bool positionAware, const PositionCounts& open,
                                     const SbcConstraints& requirements,
                                     const std::vector<SbcCountConstraint>& counts,
                                     const Squad& picks);
PositionCounts shortPositions(const PositionCounts& open, const PositionCounts& assignment);
std::optional<std::pair<std::string, std::optional<std::string>>> firstFailingRow(
    const std::vector<SBCConstraintStatus>& rows);

struct AttemptOutcome {
  std::optional<Squad> squad;
  AutoBuildError error;
};
// The strict attempt: greedy phases, squad checks and improvement passes.
AttemptOutcome buildAttempt(const AutoBuildInputs& inputs, std::stop_token cancel = {});

// A complete, deterministic search of the same pool for a squad that passes every row and the
// duplicate, copy and position checks, preferring the fewest special cards and then the lowest
// ratings (the best found when `stop` or `cancel` comes first, or when its bounded work runs
// out); none when there is none or the search ended before any was found.
std::optional<Squad> exactSquadSearch(const AutoBuildInputs& inputs, std::stop_token stop,
                                      std::stop_token cancel = {});

// The strict attempt; after its failure (but for an empty pool) the exhaustive stage; then the
// closest-rating fallback. Synchronous.
AutoBuildResult autoBuild(const AutoBuildInputs& inputs, const AutoBuildStops& stops = {});

}  // namespace SBCAutoBuilder
}  // namespace ostrel
