// The build procedure: the strict attempt, the exhaustive stage and the closest-rating fallback.

#include <algorithm>

#include "sbc/rules/AutoBuildTexts.h"
#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SbcPitch.h"
#include "sbc/rules/SbcText.h"

namespace ostrel::SBCAutoBuilder {
namespace {

// A card missing from the map counts as having no spare copy. Looking it up with find keeps the
// map unchanged, which operator[] would not.
std::int64_t spareOf(const SpareCounts& spare, const std::string& cardId) {
  const auto found = spare.find(cardId);
  return found == spare.end() ? 0 : found->second;
}

// The empty squad marks the failure. autoBuild tests the squad first and reads the message only
// when there is none.
AttemptOutcome failure(std::string message) {
  return {std::nullopt, AutoBuildError{std::move(message)}};
}

}  // namespace

// n keeps the size exactly as the requirements give it, while slots() supplies the bounded number
// used for filling.
AutoBuildInputs AutoBuildInputs::of(SbcConstraints requirements, OwnedCounts ownedCounts,
                                    PlayerLookup lookup, SbcReferenceNames names) {
  AutoBuildInputs inputs;
  // Both values are read here because requirements is moved from just below; reading them after
  // the move would see an emptied object.
  inputs.n = requirements.effectiveSquadSize();
  inputs.allowConsumeLastCopy = requirements.allowConsumeLastCopy.value_or(false);
  inputs.requirements = std::move(requirements);
  inputs.ownedCounts = std::move(ownedCounts);
  inputs.lookup = std::move(lookup);
  inputs.names = std::move(names);
  return inputs;
}

// Bounds n to between 1 and kSbcMaxSquadSlots before narrowing, so an n of 0 or below gives 1 slot
// and a huge n cannot be cut off by the cast to int.
int AutoBuildInputs::slots() const {
  return static_cast<int>(std::min(std::max<std::int64_t>(n, 1), kSbcMaxSquadSlots));
}

// "Best" means earliest in working, so the order of that list decides the choice and nothing is
// scored here. The result points at one of the list's cards, or is null when no card fits, has a
// spare copy and is accepted. The costly acceptsCandidate check runs last.
const Meta* bestCandidateForPosition(const std::vector<const Meta*>& working,
                                     std::string_view wanted, const SpareCounts& spare,
                                     const CandidateMap& candidates, bool positionAware,
                                     const PositionCounts& open, const SbcConstraints& requirements,
                                     const std::vector<SbcCountConstraint>& counts,
                                     const Squad& picks) {
  const std::string position = sbctext::upper(sbctext::trimmed(wanted));
  for (const Meta* candidate : working) {
    // A blank wanted position switches this filter off; firstAcceptableCandidate relies on that.
    if (!position.empty() && !candidate->plays(position)) continue;
    if (spareOf(spare, candidate->cardId) < 1) continue;
    if (acceptsCandidate(*candidate, picks, candidates, positionAware, open, requirements,
                         counts)) {
      return candidate;
    }
  }
  return nullptr;
}

// Passes no wanted position, so any card may come up. With positionAware set, acceptsCandidate
// still requires that the card can be seated together with the picks.
const Meta* firstAcceptableCandidate(const std::vector<const Meta*>& working,
                                     const SpareCounts& spare, const CandidateMap& candidates,
                                     bool positionAware, const PositionCounts& open,
                                     const SbcConstraints& requirements,
                                     const std::vector<SbcCountConstraint>& counts,
                                     const Squad& picks) {
  return bestCandidateForPosition(working, "", spare, candidates, positionAware, open, requirements,
                                  counts, picks);
}

// Keeps the whole need and not the part still missing: a need of 2 with 1 card seated is returned
// as 2. positionsByRemainingDemand subtracts the assignment itself, so subtracting here as well
// would count it twice.
PositionCounts shortPositions(const PositionCounts& open, const PositionCounts& assignment) {
  PositionCounts shortOnes;
  for (const auto& [position, need] : open) {
    if (isPositionShort(position, need, assignment)) shortOnes[position] = need;
  }
  return shortOnes;
}

std::optional<std::pair<std::string, std::optional<std::string>>> firstFailingRow(
    const std::vector<SBCConstraintStatus>& rows) {
  for (const SBCConstraintStatus& row : rows) {
    if (!row.passes) return std::pair(row.title, row.detail);
  }
  return std::nullopt;
}

// Greedy build in a fixed order of phases: count minimums, distinct nations, leagues and clubs,
// pitch positions, then the remaining slots. Each phase counts what earlier phases already picked
// and adds only what is lacking. No phase takes a pick back; only the improvement passes at the
// end get the squad to rework. Each loop that picks cards checks for cancellation before it
// searches.
AttemptOutcome buildAttempt(const AutoBuildInputs& inputs, std::stop_token cancel) {
  const SbcConstraints& requirements = inputs.requirements;
  const int m = inputs.slots();
  // Positions matter only when the squad has exactly the pitch's slot count. For other sizes open
  // stays empty and the position phases are skipped.
  const bool pitch = m == kSbcPitchSlotCount;
  const PositionCounts open = layoutPositionCounts(pitch);
  std::optional<std::int64_t> target;
  // A minimum average below 1 is treated as no target at all.
  if (requirements.minAvgRating && *requirements.minAvgRating >= 1)
    target = requirements.minAvgRating;

  std::optional<CandidatePool> madePool =
      candidatePool(requirements, inputs.ownedCounts, inputs.lookup, inputs.allowConsumeLastCopy);
  if (!madePool) return failure(std::string(autobuildtext::kNoEligibleCards));
  const CandidatePool& pool = *madePool;
  const CandidateMap& candidates = pool.candidates;
  // A working copy that recordPick counts down. The pool's own counts stay as they were, because
  // the improvement passes need the numbers from before any pick.
  SpareCounts spare = pool.spare;
  const SpareCounts& available = pool.spare;
  // Holds pointers to cards rather than copies, and its order stays fixed for the whole attempt,
  // so every search below prefers cards in the same sequence.
  const std::vector<const Meta*> working =
      ratingPlanOrder(target, pool.cheapFirst, m, pool.ratingCounts, candidates);

  std::vector<SbcCountConstraint> active;
  for (const SbcCountConstraint& count :
       requirements.counts.value_or(std::vector<SbcCountConstraint>{})) {
    if (!count.field || count.field->empty()) continue;
    // A row whose minimum and maximum are both absent or below 1 limits nothing and is dropped.
    if ((count.min && *count.min >= 1) || (count.max && *count.max >= 1)) active.push_back(count);
  }
  std::vector<SbcCountConstraint> minimums;
  std::copy_if(active.begin(), active.end(), std::back_inserter(minimums),
               [](const SbcCountConstraint& count) { return count.min && *count.min >= 1; });
  // The largest minimum is served first while the most slots are free. The stable sort leaves
  // equal minimums in the order of the requirements: 2, 5, 2 becomes 5, 2, 2 with the two 2s
  // unswapped.
  std::stable_sort(
      minimums.begin(), minimums.end(),
      [](const SbcCountConstraint& a, const SbcCountConstraint& b) { return *a.min > *b.min; });

  Squad picks;
  picks.reserve(static_cast<std::size_t>(m));
  const auto full = [&picks, m] { return static_cast<int>(picks.size()) >= m; };
  // Captures picks by reference, so each call judges the candidate against the squad as it stands
  // at that moment.
  const auto accepts = [&](const Meta& candidate) {
    return acceptsCandidate(candidate, picks, candidates, pitch, open, requirements, active);
  };

  for (const SbcCountConstraint& minimum : minimums) {
    std::int64_t matched = 0;
    for (const std::string& pick : picks) {
      const auto found = candidates.find(pick);
      if (found != candidates.end() && countConstraintMatches(minimum, found->second)) ++matched;
    }
    // Cards picked for an earlier minimum may count here too: a minimum of 3 with 1 match already
    // picked asks for 2 more. If the squad fills up first, the loop ends without an error and the
    // final checks decide.
    for (std::int64_t need = *minimum.min - matched; need > 0 && !full(); --need) {
      if (cancel.stop_requested()) return failure(std::string(autobuildtext::kFailed));
      const auto chosen = std::find_if(working.begin(), working.end(), [&](const Meta* candidate) {
        return countConstraintMatches(minimum, *candidate) &&
               spareOf(spare, candidate->cardId) > 0 && accepts(*candidate);
      });
      if (chosen == working.end()) {
        return failure(std::string(autobuildtext::kCountMinimumPrefix) +
                       countFieldTitle(minimum.field.value_or("")) + "=" +
                       countValueText(minimum.field.value_or(""), minimum.value, inputs.names) +
                       ".");
      }
      recordPick(**chosen, picks, spare);
    }
  }

  // Returns nothing when the phase is finished and an outcome only when the attempt must fail.
  // Each pick brings an id not yet used, so the distinct count grows by one per round. With
  // nations 14, 14 and 7 picked and a minimum of 3, the used ids are 14 and 7 and one more pick is
  // needed.
  const auto uniquePhase = [&](const std::optional<std::int64_t>& minimum, Group group,
                               const std::optional<std::int64_t> Meta::*field,
                               std::string_view prefix) -> std::optional<AttemptOutcome> {
    if (!minimum || *minimum < 1) return std::nullopt;
    while (!full()) {
      if (cancel.stop_requested()) return failure(std::string(autobuildtext::kFailed));
      if (distinctGroupCount(group, picks, candidates) >= *minimum) break;
      std::unordered_set<std::int64_t> used;
      for (const std::string& pick : picks) {
        const auto found = candidates.find(pick);
        if (found != candidates.end() && found->second.*field) used.insert(*(found->second.*field));
      }
      const auto chosen = std::find_if(working.begin(), working.end(), [&](const Meta* candidate) {
        return candidate->*field && !used.contains(*(candidate->*field)) &&
               spareOf(spare, candidate->cardId) > 0 && accepts(*candidate);
      });
      if (chosen == working.end())
        return failure(std::string(prefix) + sbctext::decimal(*minimum) + ".");
      recordPick(**chosen, picks, spare);
    }
    return std::nullopt;
  };
  if (auto failed = uniquePhase(requirements.minUniqueNations, Group::Nation, &Meta::nationId,
                                autobuildtext::kUniqueNationsPrefix)) {
    return *failed;
  }
  if (auto failed = uniquePhase(requirements.minUniqueLeagues, Group::League, &Meta::leagueId,
                                autobuildtext::kUniqueLeaguesPrefix)) {
    return *failed;
  }
  if (auto failed = uniquePhase(requirements.minUniqueClubs, Group::Club, &Meta::clubId,
                                autobuildtext::kUniqueClubsPrefix)) {
    return *failed;
  }

  if (pitch) {
    for (const std::string& position : positionsByDemand(open)) {
      const std::int64_t need = open.at(position);
      while (!full()) {
        if (cancel.stop_requested()) return failure(std::string(autobuildtext::kFailed));
        // Worked out again after every pick, since a new card can move earlier ones to other
        // positions and change which position is short.
        const PositionCounts assignment = assignPositions(picks, open, candidates);
        const auto found = assignment.find(position);
        if ((found == assignment.end() ? 0 : found->second) >= need) break;
        const Meta* chosen = bestCandidateForPosition(working, position, spare, candidates, true,
                                                      open, requirements, active, picks);
        // Finding no card is not yet a failure: the filling loop below goes on, and
        // positionsFullyCovered judges the finished squad.
        if (chosen == nullptr) break;
        recordPick(*chosen, picks, spare);
      }
    }
  }

  while (!full()) {
    if (cancel.stop_requested()) return failure(std::string(autobuildtext::kFailed));
    if (pitch) {
      const PositionCounts assignment = assignPositions(picks, open, candidates);
      const PositionCounts missing = shortPositions(open, assignment);
      if (!missing.empty()) {
        // The position with the most seats still empty goes first. If no card can be found for it,
        // control falls through to the search without a wanted position.
        const std::string position = positionsByRemainingDemand(missing, assignment).front().first;
        if (const Meta* chosen = bestCandidateForPosition(
                working, position, spare, candidates, true, open, requirements, active, picks)) {
          recordPick(*chosen, picks, spare);
          continue;
        }
      }
    }
    const Meta* chosen = firstAcceptableCandidate(working, spare, candidates, pitch, open,
                                                  requirements, active, picks);
    if (chosen == nullptr) return failure(std::string(autobuildtext::kNotEnoughCards));
    recordPick(*chosen, picks, spare);
  }

  if (!hasNoDuplicates(picks, candidates))
    return failure(std::string(autobuildtext::kDuplicatePlayers));
  if (!positionsFullyCovered(picks, pitch, open, candidates)) {
    return failure(std::string(autobuildtext::kWrongPositions));
  }
  // Takes the unbounded inputs.n, not m, as do the arrangeOnPitch calls below.
  const SquadContext context{candidates,    pitch,        inputs.n,
                             inputs.lookup, requirements, inputs.names};
  std::vector<SBCConstraintStatus> rows = evaluateSquad(picks, context);
  // The rating is compared with the target separately, so passing rows alone are not enough when a
  // target is set.
  if (rowsPass(rows) && (!target || squadRating(picks, candidates) >= *target)) {
    return {arrangeOnPitch(picks, candidates, inputs.n), {}};
  }
  // picks and rows are moved into the state, so from here on only state.squad and state.rows may
  // be read.
  ImprovementState state{std::move(picks), std::move(rows), target};
  if (runImprovementPasses(state, pool, available, open, context, cancel)) {
    return {arrangeOnPitch(state.squad, candidates, inputs.n), {}};
  }
  const auto failing = firstFailingRow(state.rows);
  // The rows can all pass while the squad still did not succeed, for instance with a rating below
  // the target; then there is no row to name and the general message is used.
  if (!failing) return failure(std::string(autobuildtext::kFailed));
  std::string message = std::string(autobuildtext::kFailedPrefix) + failing->first;
  if (failing->second) message += " (" + *failing->second + ")";
  return failure(message + ".");
}

// Tries three stages and stops at the first squad. The last member of the result is true only for
// the closest-rating fallback, which also carries the strict attempt's message to say why the
// strict build failed.
AutoBuildResult autoBuild(const AutoBuildInputs& inputs, const AutoBuildStops& stops) {
  AttemptOutcome strict = buildAttempt(inputs, stops.cancel);
  if (strict.squad) return {std::move(strict.squad), std::nullopt, false};
  const std::string& message = strict.error.message;
  // Without eligible cards the exhaustive search has nothing to combine, so it is skipped. The
  // test compares message texts, so buildAttempt must keep returning exactly kNoEligibleCards in
  // that case.
  if (message != autobuildtext::kNoEligibleCards && !stops.cancel.stop_requested()) {
    if (auto exact = exactSquadSearch(inputs, stops.exactBudget, stops.cancel)) {
      return {std::move(exact), std::nullopt, false};
    }
  }
  // Checked again because the request may have come during either stage. It replaces the general
  // failure text of a cancelled attempt with the time-out text and keeps the fallback from
  // starting.
  if (stops.cancel.stop_requested())
    return {std::nullopt, std::string(autobuildtext::kTimedOut), false};
  std::optional<Squad> fallback =
      closestRatingBuild(inputs.requirements, inputs.n, inputs.requirements.minAvgRating,
                         inputs.allowConsumeLastCopy, inputs.ownedCounts, inputs.lookup);
  if (fallback) return {std::move(fallback), message, true};
  return {std::nullopt, message, false};
}

}  // namespace ostrel::SBCAutoBuilder
