// The bounded local search that repairs an almost finished squad: chemistry swaps, then rating
// upgrades of one card or of two.

#include <algorithm>
#include <limits>

#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SbcText.h"

namespace ostrel::SBCAutoBuilder {
namespace {

// The limits bound the work of one search. A larger candidate set skips a stage instead of slowing
// it: above 30000 cards no chemistry swap is tried, above 2500 no pair upgrade. The remaining
// values cap how many cards each slot offers, since every trial squad that gets past the cheap
// checks is evaluated in full.
constexpr std::size_t kChemistryPassCandidateLimit = 30000;
constexpr std::size_t kPairUpgradeCandidateLimit = 2500;
constexpr std::size_t kShortlistSize = 42;
constexpr std::size_t kZeroListSize = 18;
constexpr std::size_t kSingleUpgradeLimit = 160;
constexpr std::size_t kPairUpgradeLimit = 8;

bool allPass(const std::vector<SBCConstraintStatus>& rows) {
  return std::all_of(rows.begin(), rows.end(),
                     [](const SBCConstraintStatus& row) { return row.passes; });
}

// Keeps a trial squad with the rows and scores computed for it, so the winner can be moved into
// the state without the two drifting apart.
struct ChemistryBest {
  ChemistrySwapBest values;
  Squad squad;
  std::vector<SBCConstraintStatus> rows;
};

// One run of the chemistry passes; true when they ended in success.
bool chemistryPasses(ImprovementState& state, const CandidatePool& pool,
                     const SpareCounts& available, const PositionCounts& open,
                     const SquadContext& context, std::int64_t minTotal, std::int64_t minPlayer,
                     std::stop_token cancel) {
  const auto m = static_cast<std::int64_t>(state.squad.size());
  // Two passes per slot, with a floor for tiny squads: 11 cards allow 22 passes, 2 cards still get
  // 6.
  const std::int64_t passLimit = std::max<std::int64_t>(2 * m, 6);
  SquadChemistry current = squadChemistry(state.squad, context);
  for (std::int64_t pass = 0;;) {
    if (cancel.stop_requested()) return false;
    // With no failing chemistry row there is nothing to repair here. False only means "not
    // finished", and the caller goes on to the rating upgrades.
    if (!chemistryRowFails(state.rows)) return false;
    const std::unordered_set<std::string> picked(state.squad.begin(), state.squad.end());
    // While the squad is below its target rating, strong cards are scanned first and win ties, so
    // a chemistry repair also helps the rating. Otherwise the cheap end of the pool is used.
    const bool preferHigher = isBelowMinAverage(state.target, context.candidates, state.squad);
    const std::vector<const Meta*>& source = preferHigher ? pool.strongFirst : pool.cheapFirst;
    std::optional<ChemistryBest> best;
    // Starting from the present scores means a swap has to beat the squad as it stands, not just
    // the other swaps.
    ChemistrySwapBest bestValues{current.total, current.lowest};
    ++pass;
    for (std::size_t i = 0; i < state.squad.size(); ++i) {
      const Meta* slotCard = metaOf(context.candidates, state.squad[i]);
      if (slotCard == nullptr) continue;
      // The link counts leave out slot i, because its card is the one being replaced. Ids that are
      // absent or below 1 are not counted and so can never give a candidate a link.
      IdCounts nations;
      IdCounts leagues;
      IdCounts clubs;
      for (std::size_t j = 0; j < state.squad.size(); ++j) {
        const Meta* other = j == i ? nullptr : metaOf(context.candidates, state.squad[j]);
        if (other == nullptr) continue;
        if (other->nationId && *other->nationId >= 1) ++nations[*other->nationId];
        if (other->leagueId && *other->leagueId >= 1) ++leagues[*other->leagueId];
        if (other->clubId && *other->clubId >= 1) ++clubs[*other->clubId];
      }
      // An empty position switches the position filter off, which happens without a pitch or when
      // the card names no position.
      const std::string position =
          context.pitch ? sbctext::upper(sbctext::trimmed(slotCard->position)) : std::string();
      std::vector<std::pair<const Meta*, std::int64_t>> scored;
      std::vector<const Meta*> zero;
      for (const Meta* candidate : source) {
        if (candidate->cardId == slotCard->cardId || picked.contains(candidate->cardId)) continue;
        if (!position.empty() && !candidate->plays(position)) continue;
        const std::int64_t score = linkScore(*candidate, nations, leagues, clubs);
        if (score > 0) {
          scored.emplace_back(candidate, score);
          // The scan may stop only when both lists are full. Scored cards can therefore run past
          // 42 while unlinked ones are still short, and the sort below picks the best of them.
          if (scored.size() >= kShortlistSize && zero.size() >= kZeroListSize) break;
        } else if (zero.size() < kZeroListSize) {
          zero.push_back(candidate);
        }
      }
      std::sort(scored.begin(), scored.end(), scoredCandidateOrder);
      std::vector<const Meta*> shortlist;
      for (std::size_t k = 0; k < scored.size() && shortlist.size() < kShortlistSize; ++k) {
        shortlist.push_back(scored[k].first);
      }
      // Unlinked cards only fill the room left over: 30 linked cards leave 12 places, 42 leave
      // none.
      for (const Meta* candidate : zero) {
        if (shortlist.size() >= kShortlistSize) break;
        if (std::find(shortlist.begin(), shortlist.end(), candidate) == shortlist.end()) {
          shortlist.push_back(candidate);
        }
      }
      for (const Meta* candidate : shortlist) {
        if (cancel.stop_requested()) return false;
        Squad trial = state.squad;
        trial[i] = candidate->cardId;
        // The cheap checks on copies, duplicates and positions come before the full evaluation,
        // which is run for the survivors only.
        if (!withinAvailableCounts(trial, available) ||
            !hasNoDuplicates(trial, context.candidates) ||
            !positionsFullyCovered(trial, context.pitch, open, context.candidates)) {
          continue;
        }
        std::vector<SBCConstraintStatus> rows = evaluateSquad(trial, context);
        // Only the rating row may still fail; the chemistry rows have to pass in the trial itself.
        if (!rowsPassExceptRating(rows)) continue;
        const SquadChemistry chemistry = squadChemistry(trial, context);
        const std::int64_t t = chemistry.total;
        const std::int64_t l = chemistry.lowest;
        // A measure still short of its minimum must not drop. With a total of 18 against a minimum
        // of 20, a trial at 17 is refused even if it lifts the lowest player.
        if (current.total < minTotal && t < current.total) continue;
        if (current.lowest < minPlayer && l < current.lowest) continue;
        if (!(t > current.total || l > current.lowest)) continue;
        if (!isBetterChemistrySwap(t, l, bestValues, !candidate->basic, candidate->rating,
                                   candidate->cardId, preferHigher)) {
          continue;
        }
        // The values are stored before the trial and its rows are moved away. The state stays
        // untouched until all slots are tried, so every trial of a pass is compared with the same
        // base squad.
        bestValues = {t, l, true, !candidate->basic, candidate->rating, candidate->cardId};
        best = ChemistryBest{bestValues, std::move(trial), std::move(rows)};
      }
    }
    if (!best) return false;
    state.squad = std::move(best->squad);
    state.rows = std::move(best->rows);
    current = squadChemistry(state.squad, context);
    if (allPass(state.rows)) {
      // The rating is measured against the target separately, since passing rows alone do not
      // prove that the target in the state is met.
      if (!(state.target && squadRating(state.squad, context.candidates) < *state.target))
        return true;
    }
    if (pass == passLimit) return false;
  }
}

// The gain starts at the smallest value so that the first acceptable trial always replaces it.
struct UpgradeBest {
  Squad squad;
  std::vector<SBCConstraintStatus> rows;
  std::int64_t rating = 0;
  std::int64_t gain = std::numeric_limits<std::int64_t>::min();
  std::int64_t total = 0;
  std::int64_t lowest = 0;
  bool found = false;
};

// Repeatedly applies the single best upgrade until the target is reached and the chemistry rows
// pass. The target must be set, as it is dereferenced at once. On false the state keeps the steps
// already taken, so the squad may differ from the one passed in.
bool ratingUpgrades(ImprovementState& state, const CandidatePool& pool,
                    const SpareCounts& available, const PositionCounts& open,
                    const SquadContext& context, bool chemistryMinimumSet, std::stop_token cancel) {
  const auto m = static_cast<std::int64_t>(state.squad.size());
  const std::int64_t target = *state.target;
  std::int64_t rating = squadRating(state.squad, context.candidates);
  // Eight steps per slot, but at least 48: 11 cards allow 88. Only accepted upgrades count as
  // steps.
  const std::int64_t stepLimit = std::max<std::int64_t>(8 * m, 48);
  for (std::int64_t step = 0; rating < target || chemistryRowFails(state.rows);) {
    if (step == stepLimit || cancel.stop_requested()) return false;
    const std::unordered_set<std::string> picked(state.squad.begin(), state.squad.end());
    const bool chemistryFailing = chemistryRowFails(state.rows);
    const SquadChemistry current = squadChemistry(state.squad, context);
    std::vector<std::pair<int, std::int64_t>> order = slotRatings(state.squad, context.candidates);
    // The weakest slots come first, and the stable sort keeps slot order among equal ratings, so
    // ties between upgrades are settled the same way on every run.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    UpgradeBest best;
    best.total = current.total;
    best.lowest = current.lowest;
    best.rating = rating;

    // Tests one trial and keeps it if it beats the best so far. Single and pair upgrades share it,
    // so both obey the same rules.
    const auto judge = [&](Squad trial) {
      // An upgrade plays the replaced card's primary position, which need not be the slot it
      // filled: the positions are checked too, or the squad could lose one.
      if (!withinAvailableCounts(trial, available) || !hasNoDuplicates(trial, context.candidates) ||
          !positionsFullyCovered(trial, context.pitch, open, context.candidates)) {
        return;
      }
      std::vector<SBCConstraintStatus> rows = evaluateSquad(trial, context);
      // While chemistry fails, its rows may go on failing, so that the squad can improve over
      // several steps. Once they pass, an upgrade may not break them again.
      if (chemistryFailing ? !rowsPassExceptRatingAndChemistry(rows) : !rowsPassExceptRating(rows))
        return;
      const std::int64_t trialRating = squadRating(trial, context.candidates);
      // Negating INT64_MIN would overflow, so INT64_MAX stands in for it. In the usual case a
      // trial at 84 over a squad at 82 gains 2.
      const std::int64_t gain =
          sbctext::saturatingAdd(trialRating, rating == INT64_MIN ? INT64_MAX : -rating);
      const SquadChemistry chemistry = squadChemistry(trial, context);
      const std::int64_t t = chemistry.total;
      const std::int64_t l = chemistry.lowest;
      bool better = false;
      if (!chemistryFailing) {
        if (gain < 1) return;
        better = gain > best.gain;
      } else {
        // With chemistry failing, no measure may fall and at least one must rise. Accepted steps
        // therefore cannot undo each other and circle back to an earlier squad.
        if (t < current.total || l < current.lowest || gain < 0) return;
        if (t == current.total && gain == 0 && l <= current.lowest) return;
        better = gain > best.gain || (gain == best.gain && t > best.total) ||
                 (gain == best.gain && t == best.total && l > best.lowest);
      }
      if (!better) return;
      best = UpgradeBest{std::move(trial), std::move(rows), trialRating, gain, t, l, true};
    };

    for (const auto& [slot, slotRating] : order) {
      for (const Meta* candidate :
           upgradeCandidates(slot, kSingleUpgradeLimit, state.squad, context.candidates,
                             context.pitch, pool.strongFirst, picked)) {
        if (cancel.stop_requested()) return false;
        Squad trial = state.squad;
        trial[static_cast<std::size_t>(slot)] = candidate->cardId;
        judge(std::move(trial));
      }
    }
    // Pairs are a costly last resort, tried only when no single upgrade was accepted. Replacing
    // two cards together can keep a chemistry minimum that either replacement alone would break.
    if (!best.found && context.candidates.size() <= kPairUpgradeCandidateLimit &&
        chemistryMinimumSet) {
      // Four slots give six pairs, and eight cards on each side give 64 trials per pair, so at
      // most 384 trials in a step.
      const std::size_t lowestSlots = std::min<std::size_t>(4, order.size());
      for (std::size_t first = 0; first < lowestSlots; ++first) {
        for (std::size_t second = first + 1; second < lowestSlots; ++second) {
          const int a = order[first].first;
          const int b = order[second].first;
          const auto listA =
              upgradeCandidates(a, kPairUpgradeLimit, state.squad, context.candidates,
                                context.pitch, pool.strongFirst, picked);
          const auto listB =
              upgradeCandidates(b, kPairUpgradeLimit, state.squad, context.candidates,
                                context.pitch, pool.strongFirst, picked);
          if (listA.empty() || listB.empty()) continue;
          for (const Meta* cardA : listA) {
            for (const Meta* cardB : listB) {
              // One card cannot fill both slots; skipping it here saves building a trial that the
              // duplicate check would refuse.
              if (cardA->cardId == cardB->cardId) continue;
              if (cancel.stop_requested()) return false;
              Squad trial = state.squad;
              trial[static_cast<std::size_t>(a)] = cardA->cardId;
              trial[static_cast<std::size_t>(b)] = cardB->cardId;
              judge(std::move(trial));
            }
          }
        }
      }
    }
    // No upgrade helps any more, so further rounds would only repeat the same search.
    if (!best.found) return false;
    state.squad = std::move(best.squad);
    state.rows = std::move(best.rows);
    rating = best.rating;
    ++step;
    if (allPass(state.rows) && rating >= target) return true;
  }
  return false;
}

}  // namespace

// Compares total first, then the lowest player: 24 with a lowest of 1 beats 23 with a lowest of 3.
// Only equal scores reach the card itself, where a basic card wins, then the rating in the
// preferred direction, then the smaller id. The id makes the choice independent of the order in
// which candidates are scanned.
bool isBetterChemistrySwap(std::int64_t total, std::int64_t lowest, const ChemistrySwapBest& best,
                           bool nonBasic, std::int64_t rating, const std::string& cardId,
                           bool preferHigher) {
  if (total != best.total) return total > best.total;
  if (lowest != best.lowest) return lowest > best.lowest;
  if (!best.hasCandidate) return true;
  if (nonBasic != best.candidateNonBasic) return !nonBasic;
  if (rating != best.candidateRating)
    return preferHigher ? rating > best.candidateRating : rating < best.candidateRating;
  return cardId < best.candidateId;
}

// Runs the chemistry swaps first and the rating upgrades on whatever squad they leave behind. True
// means that a stage reached a finished squad. On false the state may still have changed, and a
// cancelled run also returns false.
bool runImprovementPasses(ImprovementState& state, const CandidatePool& pool,
                          const SpareCounts& available, const PositionCounts& open,
                          const SquadContext& context, std::stop_token cancel) {
  const std::int64_t minTotal =
      std::max<std::int64_t>(0, context.requirements.minTotalChemistry.value_or(0));
  const std::int64_t minPlayer =
      std::max<std::int64_t>(0, context.requirements.minPlayerChemistry.value_or(0));
  const bool chemistryMinimumSet = minTotal >= 1 || minPlayer >= 1;
  // A target of zero or less asks for nothing. Clearing it here keeps both stages from comparing
  // ratings with it, and the caller sees the cleared value in its state.
  if (state.target && *state.target <= 0) state.target.reset();
  if (chemistryMinimumSet && context.candidates.size() <= kChemistryPassCandidateLimit) {
    if (chemistryPasses(state, pool, available, open, context, minTotal, minPlayer, cancel))
      return true;
  }
  if (!state.target) return false;
  return ratingUpgrades(state, pool, available, open, context, chemistryMinimumSet, cancel);
}

}  // namespace ostrel::SBCAutoBuilder
