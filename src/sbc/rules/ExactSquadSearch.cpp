// The exhaustive stage: where the greedy attempt fails, every squad of the pool is tried in a
// fixed order, with the requirements that partial squads already decide cutting the search.

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/SaturatingMath.h"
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

// The count requirements as the search uses them: one rule per attribute and value, with the
// tightest bounds of the entries that name it, and for each card the rules it matches. A document
// with very many entries costs one pass over them and one over the cards; only rules that some
// card matches are kept, so the checks of one step stay few.
struct CountRules {
  struct Rule {
    std::optional<std::int64_t> min;
    std::optional<std::int64_t> max;
  };
  std::vector<Rule> rules;
  std::vector<std::vector<std::size_t>> ofCard;  // per card of the order: its rules
  bool impossible = false;                       // a minimum that no squad of the pool can meet
};

CountRules countRules(const std::optional<std::vector<SbcCountConstraint>>& counts,
                      const std::vector<const Meta*>& order, int slots) {
  CountRules result;
  std::unordered_map<std::string, CountRules::Rule> byKey;
  for (const SbcCountConstraint& count : counts.value_or(std::vector<SbcCountConstraint>{})) {
    if (!count.field || count.field->empty()) continue;
    const bool hasMin = atLeastOne(count.min);
    if (!hasMin && !atLeastOne(count.max)) continue;
    const std::optional<std::string> key = countConstraintKey(count);
    if (!key) {
      result.impossible = result.impossible || hasMin;  // nothing matches it
      continue;
    }
    CountRules::Rule& rule = byKey[*key];
    if (hasMin) rule.min = std::max(rule.min.value_or(0), *count.min);
    if (atLeastOne(count.max)) rule.max = std::min(rule.max.value_or(INT64_MAX), *count.max);
  }
  std::unordered_map<std::string, std::size_t> kept;
  result.ofCard.resize(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::string& key : cardCountKeys(*order[i])) {
      const auto rule = byKey.find(key);
      if (rule == byKey.end()) continue;
      const auto [at, added] = kept.emplace(std::move(key), result.rules.size());
      if (added) result.rules.push_back(rule->second);
      result.ofCard[i].push_back(at->second);
    }
  }
  // A minimum that no card matches can never be met; nor can minimums of one attribute that
  // together ask for more cards than the squad has (each card has one value per attribute).
  std::unordered_map<std::string, std::int64_t> minimumsByField;
  for (const auto& [key, rule] : byKey) {
    if (!rule.min) continue;
    if (!kept.contains(key)) result.impossible = true;
    std::int64_t& sum = minimumsByField[key.substr(0, key.find('\n'))];
    sum = saturatingAdd(sum, *rule.min);
    if (sum > slots) result.impossible = true;
  }
  return result;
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
    counts_ = countRules(requirements.counts, order_, m_);
    // For each rule with a minimum (at most a few per attribute): how many candidates from index
    // i on match it.
    for (std::size_t r = 0; r < counts_.rules.size(); ++r) {
      if (counts_.rules[r].min) minimumRules_.push_back(r);
    }
    matchesFrom_.assign(minimumRules_.size(), std::vector<std::int64_t>(order_.size() + 1, 0));
    for (std::size_t k = 0; k < minimumRules_.size(); ++k) {
      for (std::size_t i = order_.size(); i-- > 0;) {
        matchesFrom_[k][i] = matchesFrom_[k][i + 1] + (matchesRule(i, minimumRules_[k]) ? 1 : 0);
      }
    }
    matched_.assign(counts_.rules.size(), 0);
  }

  std::optional<Squad> run() {
    if (inputs_.n != m_ || static_cast<std::size_t>(m_) > order_.size()) return std::nullopt;
    if (counts_.impossible) return std::nullopt;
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
  bool matchesRule(std::size_t index, std::size_t rule) const {
    const std::vector<std::size_t>& rules = counts_.ofCard[index];
    return std::find(rules.begin(), rules.end(), rule) != rules.end();
  }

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
    for (const std::size_t r : counts_.ofCard[index]) {
      const std::optional<std::int64_t>& max = counts_.rules[r].max;
      if (max && matched_[r] + 1 > *max) return false;
    }
    for (std::size_t k = 0; k < minimumRules_.size(); ++k) {
      const std::size_t r = minimumRules_[k];
      const std::int64_t matched = matched_[r] + (matchesRule(index, r) ? 1 : 0);
      if (matched + std::min(remaining, matchesFrom_[k][index + 1]) < *counts_.rules[r].min) {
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
    for (const std::size_t r : counts_.ofCard[index]) ++matched_[r];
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
    for (const std::size_t r : counts_.ofCard[index]) --matched_[r];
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
  CountRules counts_;
  std::vector<std::size_t> minimumRules_;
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
