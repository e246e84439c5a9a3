// The exhaustive stage: where the greedy attempt fails, every squad of the pool is tried in a
// fixed order, with the requirements that partial squads already decide cutting the search.

#include <algorithm>

#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SbcPitch.h"

namespace ostrel::SBCAutoBuilder {
namespace {

constexpr std::uint64_t kStopPollInterval = 256;

struct GroupState {
  IdCounts counts;
  std::optional<std::int64_t> maxPer;
  std::optional<std::int64_t> minUnique;
  std::optional<std::int64_t> maxUnique;
  const std::optional<std::int64_t> Meta::*field;
};

bool atLeastOne(const std::optional<std::int64_t>& value) {
  return value && *value >= 1;
}

class ExactSearch {
public:
  ExactSearch(const AutoBuildInputs& inputs, const CandidatePool& pool, std::stop_token stop,
              std::stop_token cancel)
      : inputs_(inputs),
        pool_(pool),
        // With a target rating the strongest cards come first, so that the reachable rating bounds
        // the search; without one the cheapest, so that a squad found spends the cheapest cards.
        order_(inputs.requirements.minAvgRating && *inputs.requirements.minAvgRating >= 1
                   ? pool.strongFirst
                   : pool.cheapFirst),
        m_(inputs.slots()),
        pitch_(m_ == kSbcPitchSlotCount),
        open_(layoutPositionCounts(pitch_)),
        context_{pool.candidates,     pitch_,      inputs.n, inputs.lookup,
                 inputs.requirements, inputs.names},
        stop_(std::move(stop)),
        cancel_(std::move(cancel)) {
    const SbcConstraints& requirements = inputs.requirements;
    if (atLeastOne(requirements.minAvgRating)) target_ = requirements.minAvgRating;
    groups_ = {
        GroupState{{},
                   requirements.maxPerNation,
                   requirements.minUniqueNations,
                   requirements.maxUniqueNations,
                   &Meta::nationId},
        GroupState{{},
                   requirements.maxPerLeague,
                   requirements.minUniqueLeagues,
                   requirements.maxUniqueLeagues,
                   &Meta::leagueId},
        GroupState{{},
                   requirements.maxPerClub,
                   requirements.minUniqueClubs,
                   requirements.maxUniqueClubs,
                   &Meta::clubId},
    };
    for (const SbcCountConstraint& count :
         requirements.counts.value_or(std::vector<SbcCountConstraint>{})) {
      if (!count.field || count.field->empty()) continue;
      if (!atLeastOne(count.min) && !atLeastOne(count.max)) continue;
      counts_.push_back(count);
    }
    // For each count requirement: how many candidates from index i on match it.
    matchesFrom_.assign(counts_.size(), std::vector<std::int64_t>(order_.size() + 1, 0));
    matches_.assign(counts_.size(), std::vector<bool>(order_.size(), false));
    for (std::size_t c = 0; c < counts_.size(); ++c) {
      for (std::size_t i = order_.size(); i-- > 0;) {
        matches_[c][i] = countConstraintMatches(counts_[c], *order_[i]);
        matchesFrom_[c][i] = matchesFrom_[c][i + 1] + (matches_[c][i] ? 1 : 0);
      }
    }
    matched_.assign(counts_.size(), 0);
  }

  std::optional<Squad> run() {
    if (inputs_.n != m_ || static_cast<std::size_t>(m_) > order_.size()) return std::nullopt;
    if (pitch_) {
      // When the whole pool cannot fill the pitch, no part of it can: say so before searching.
      Squad everyone;
      for (const Meta* card : order_) everyone.push_back(card->cardId);
      std::int64_t placed = 0;
      for (const auto& entry : assignPositions(everyone, open_, pool_.candidates))
        placed += entry.second;
      if (placed < m_) return std::nullopt;
    }
    if (search(0)) return arrangeOnPitch(picks_, pool_.candidates, inputs_.n);
    return std::nullopt;
  }

private:
  bool stopped() {
    if (++nodes_ % kStopPollInterval == 0 && (stop_.stop_requested() || cancel_.stop_requested())) {
      halted_ = true;
    }
    return halted_;
  }

  std::int64_t remainingAfterAdding() const {
    return m_ - static_cast<std::int64_t>(picks_.size()) - 1;
  }

  // The best squad rating the partial squad can still reach when `index` joins it: with a target
  // the order is by rating descending, so the next cards are the strongest left.
  bool canReachTarget(std::size_t index) const {
    if (!target_) return true;
    std::vector<std::int64_t> ratings = pickedRatings_;
    const std::size_t needed = static_cast<std::size_t>(m_) - picks_.size();
    for (std::size_t k = index;
         k < order_.size() && ratings.size() < pickedRatings_.size() + needed; ++k) {
      ratings.push_back(order_[k]->rating);
    }
    return sbcSquadRating(ratings) >= *target_;
  }

  bool admits(std::size_t index) {
    const Meta& card = *order_[index];
    if (!card.baseId.empty() && baseIds_.contains(card.baseId)) return false;
    const std::int64_t remaining = remainingAfterAdding();
    for (const GroupState& group : groups_) {
      const auto& id = card.*group.field;
      if (atLeastOne(group.maxPer)) {
        if (!id) return false;
        const auto found = group.counts.find(*id);
        if (found != group.counts.end() && found->second >= *group.maxPer) return false;
      }
      const auto distinct = static_cast<std::int64_t>(group.counts.size()) +
                            ((id && !group.counts.contains(*id)) ? 1 : 0);
      if (atLeastOne(group.maxUnique) && distinct > *group.maxUnique) return false;
      if (atLeastOne(group.minUnique) && distinct + remaining < *group.minUnique) return false;
    }
    for (std::size_t c = 0; c < counts_.size(); ++c) {
      const std::int64_t matched = matched_[c] + (matches_[c][index] ? 1 : 0);
      if (atLeastOne(counts_[c].max) && matched > *counts_[c].max) return false;
      if (atLeastOne(counts_[c].min) &&
          matched + std::min(remaining, matchesFrom_[c][index + 1]) < *counts_[c].min) {
        return false;
      }
    }
    if (pitch_) {
      Squad together = picks_;
      together.push_back(card.cardId);
      std::int64_t placed = 0;
      for (const auto& entry : assignPositions(together, open_, pool_.candidates))
        placed += entry.second;
      if (placed != static_cast<std::int64_t>(together.size())) return false;
    }
    return true;
  }

  void push(std::size_t index) {
    const Meta& card = *order_[index];
    picks_.push_back(card.cardId);
    pickedRatings_.push_back(card.rating);
    if (!card.baseId.empty()) baseIds_.insert(card.baseId);
    for (GroupState& group : groups_) {
      if (const auto& id = card.*group.field) ++group.counts[*id];
    }
    for (std::size_t c = 0; c < counts_.size(); ++c) matched_[c] += matches_[c][index] ? 1 : 0;
  }

  void pop(std::size_t index) {
    const Meta& card = *order_[index];
    picks_.pop_back();
    pickedRatings_.pop_back();
    if (!card.baseId.empty()) baseIds_.erase(card.baseId);
    for (GroupState& group : groups_) {
      if (const auto& id = card.*group.field) {
        if (--group.counts[*id] == 0) group.counts.erase(*id);
      }
    }
    for (std::size_t c = 0; c < counts_.size(); ++c) matched_[c] -= matches_[c][index] ? 1 : 0;
  }

  bool passesEverything() const {
    if (!hasNoDuplicates(picks_, pool_.candidates)) return false;
    if (!positionsFullyCovered(picks_, pitch_, open_, pool_.candidates)) return false;
    const auto rows = evaluateSquad(picks_, context_);
    return std::all_of(rows.begin(), rows.end(),
                       [](const SBCConstraintStatus& row) { return row.passes; });
  }

  bool search(std::size_t from) {
    if (static_cast<int>(picks_.size()) == m_) return passesEverything();
    const std::size_t needed = static_cast<std::size_t>(m_) - picks_.size();
    for (std::size_t index = from; index + needed <= order_.size(); ++index) {
      if (stopped()) return false;
      if (!canReachTarget(index)) return false;  // later cards are weaker still
      if (!admits(index)) continue;
      push(index);
      if (search(index + 1)) return true;
      pop(index);
      if (halted_) return false;
    }
    return false;
  }

  const AutoBuildInputs& inputs_;
  const CandidatePool& pool_;
  const std::vector<const Meta*>& order_;
  const int m_;
  const bool pitch_;
  const PositionCounts open_;
  const SquadContext context_;
  std::stop_token stop_;
  std::stop_token cancel_;
  std::optional<std::int64_t> target_;
  std::vector<GroupState> groups_;
  std::vector<SbcCountConstraint> counts_;
  std::vector<std::vector<bool>> matches_;
  std::vector<std::vector<std::int64_t>> matchesFrom_;
  std::vector<std::int64_t> matched_;
  Squad picks_;
  std::vector<std::int64_t> pickedRatings_;
  std::unordered_set<std::string> baseIds_;
  std::uint64_t nodes_ = 0;
  bool halted_ = false;
};

}  // namespace

std::optional<Squad> exactSquadSearch(const AutoBuildInputs& inputs, std::stop_token stop,
                                      std::stop_token cancel) {
  if (stop.stop_requested() || cancel.stop_requested()) return std::nullopt;
  const std::optional<CandidatePool> pool = candidatePool(
      inputs.requirements, inputs.ownedCounts, inputs.lookup, inputs.allowConsumeLastCopy);
  if (!pool) return std::nullopt;
  return ExactSearch(inputs, *pool, std::move(stop), std::move(cancel)).run();
}

}  // namespace ostrel::SBCAutoBuilder
