// The exhaustive stage: where the greedy attempt fails, every squad of the pool is tried in a
// fixed order, with the requirements that partial squads already decide, and the chemistry they
// can still reach, cutting the search. Of the squads that pass it keeps the one that spends the
// fewest special cards, then the lowest ratings, as the greedy order would; the partial squads
// judge each requirement by the same rule as the requirement rows, so no squad that the rows
// pass is cut. The ordinary cards are searched on their own first, so that special cards are
// offered only where no squad of ordinary ones turned up within their share of the work.

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <variant>

#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SBCChemistryCalculator.h"
#include "sbc/rules/SbcPitch.h"
#include "sbc/rules/SbcText.h"
#include "sbc/rules/SquadSearch.h"

namespace ostrel::SBCAutoBuilder {
namespace {

// Nodes searched after the best squad this search found without finding a cheaper one, before
// that squad is taken.
constexpr std::uint64_t kImprovementNodes = 20000;
// The work of one pass over a nation or league, or two of them, in its first round (each round
// doubles it), and of all of them. The passes stay a small share of the stage, so that the search
// of the whole pool never starts already stopped.
constexpr std::uint64_t kGroupPassWork = 5000;
constexpr std::uint64_t kGroupPassesWork = 10000000;
// The groups that passes mixing three or more of them draw from (the largest), and the cards of
// each group they take, per slot of the squad.
constexpr std::size_t kMixedGroups = 8;
constexpr std::size_t kMixedGroupCards = 3;
// The work of the whole stage: past it the stage hands in what it found, so that the fallback of
// a pool it cannot decide comes long before the time limit.
constexpr std::uint64_t kStageWork = 40000000;
// The share of it that the ordinary cards have before special ones are offered, and the most
// that one local search takes.
constexpr std::uint64_t kOrdinaryWork = kStageWork / 2;
constexpr std::uint64_t kLocalSearchWork = 4000000;
// The work of the search that comes before the local one.
constexpr std::uint64_t kProbeWork = 50000;

// What a squad spends: its special cards, then the sum of its ratings; lower is better.
struct Spend {
  std::int64_t specials = 0;
  std::int64_t ratings = 0;
  auto operator<=>(const Spend&) const = default;
};

Spend squadSpend(const Squad& squad, const CandidateMap& candidates) {
  Spend spend;
  for (const std::string& id : squad) {
    const Meta& card = candidates.at(id);
    spend.specials += card.basic ? 0 : 1;
    spend.ratings = sbctext::saturatingAdd(spend.ratings, card.rating);
  }
  return spend;
}

struct GroupState : GroupLimits {
  IdCounts counts;
};

// The pitch slots the card plays, one bit per slot.
std::uint16_t pitchSlotsOf(const Meta& card) {
  std::uint16_t slots = 0;
  for (std::size_t slot = 0; slot < kSbcPitchSlots.size(); ++slot) {
    if (card.plays(kSbcPitchSlots[slot].position)) slots |= static_cast<std::uint16_t>(1u << slot);
  }
  return slots;
}

// `rank`: each card's index in the order the pool's rules were made for.
OrderRules rulesOfOrder(const CountRules& pool,
                        const std::unordered_map<const Meta*, std::size_t>& rank,
                        const std::vector<const Meta*>& order) {
  OrderRules result{&pool.rules, {}, pool.impossible};
  std::vector<bool> matched(pool.rules.size(), false);
  result.ofCard.reserve(order.size());
  for (const Meta* card : order) {
    const std::vector<std::size_t>& rules = pool.ofCard[rank.at(card)];
    result.ofCard.push_back(&rules);
    for (const std::size_t r : rules) matched[r] = true;
  }
  for (std::size_t r = 0; r < pool.rules.size(); ++r) {
    if (pool.rules[r].min && !matched[r]) result.impossible = true;
  }
  return result;
}

std::string rawCountKey(const SbcCountConstraint& count) {
  std::string key = *count.field + '\n';
  if (!count.value) return key;
  if (const auto* number = std::get_if<std::int64_t>(&*count.value)) {
    return key + '#' + std::to_string(*number);
  }
  return key + '"' + std::get<std::string>(*count.value);
}

// An entry with an empty field or without a value matches no card, as in the rows: its minimum
// fails every squad.
CountRules countRules(const std::optional<std::vector<SbcCountConstraint>>& counts,
                      const std::vector<const Meta*>& order, StopPoll& poll) {
  CountRules result;
  std::vector<CountRules::Rule> merged;
  std::unordered_map<std::string, std::size_t> byKey;
  if (counts) {
    for (const SbcCountConstraint& count : *counts) {
      if (poll.step()) {
        result.stopped = true;
        return result;
      }
      if (!count.field) continue;
      const bool hasMin = atLeastOne(count.min);
      if (!hasMin && !atLeastOne(count.max)) continue;
      const auto [at, added] = byKey.emplace(rawCountKey(count), merged.size());
      if (added) merged.push_back({std::nullopt, std::nullopt, &count});
      CountRules::Rule& rule = merged[at->second];
      if (hasMin) rule.min = std::max(rule.min.value_or(0), *count.min);
      if (atLeastOne(count.max)) rule.max = std::min(rule.max.value_or(INT64_MAX), *count.max);
    }
  }
  result.ofCard.resize(order.size());
  for (const CountRules::Rule& rule : merged) {
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (poll.step()) {
        result.stopped = true;
        return result;
      }
      if (SbcEvaluation::countMatching({order[i]->record}, *rule.entry->field, rule.entry->value) !=
          1) {
        continue;
      }
      if (!index) {
        index = result.rules.size();
        result.rules.push_back(rule);
      }
      result.ofCard[i].push_back(*index);
    }
    if (!index && rule.min) result.impossible = true;
  }
  return result;
}

// The most total chemistry that a squad grown from the picks can reach, so that the search cuts
// partial squads that cannot reach the minimums however they go on. Chemistry comes from clubs,
// nations and leagues. For each of the three kinds in turn, the cards still to come are shared
// out among its groups where they give the most (a small knapsack over the groups of the picks,
// and a table made once for groups not yet picked), while the other two kinds count as if every
// card still to come joined each card's own group. Each of the three is an upper bound, and the
// least of them is taken. The caps per club, nation and league bound every group.
class ChemistryBound {
  static constexpr int kKinds = 3;  // club, nation, league
  static constexpr std::int64_t kNoCap = INT64_MAX / 4;
  static constexpr std::int64_t kUnreached = INT64_MIN / 4;

public:
  // `counts`, when given: the count rules of the order's cards, whose maxima bound the groups
  // that all their cards match.
  ChemistryBound(const std::vector<const Meta*>& order, const SbcConstraints& rules, int m,
                 const OrderRules* counts = nullptr)
      : m_(m), cards_(order.size()) {
    const std::optional<std::int64_t> caps[kKinds] = {rules.maxPerClub, rules.maxPerNation,
                                                      rules.maxPerLeague};
    const std::optional<std::int64_t> Meta::*fields[kKinds] = {&Meta::clubId, &Meta::nationId,
                                                               &Meta::leagueId};
    static constexpr std::string_view kPrefixes[kKinds] = {"club", "nation", "league"};
    for (std::size_t i = 0; i < order.size(); ++i)
      cards_[i].icon = SBCChemistryCalculator::hasFullChemistryColor(order[i]->color);
    for (int k = 0; k < kKinds; ++k) {
      Kind& kind = kinds_[k];
      kind.cap = atLeastOne(caps[k]) ? *caps[k] : kNoCap;
      std::unordered_map<std::int64_t, int> dense;
      for (std::size_t i = 0; i < order.size(); ++i) {
        const Meta& card = *order[i];
        Card& facts = cards_[i];
        const std::optional<std::int64_t>& id = card.*fields[k];
        if (!id || *id < 1) {
          facts.group[k] = -1;
          ++kind.withoutGroup;
          continue;
        }
        const auto [at, added] = dense.emplace(*id, static_cast<int>(kind.groups.size()));
        if (added) kind.groups.emplace_back();
        facts.group[k] = at->second;
        facts.weight[k] = linkWeightOf(card, kPrefixes[k]);
        Group& group = kind.groups[static_cast<std::size_t>(at->second)];
        group.weight += facts.weight[k];
        ++group.cards;
        group.heaviest = std::max(group.heaviest, facts.weight[k]);
      }
      kind.pickedWeight.assign(kind.groups.size(), 0);
      kind.pickedCards.assign(kind.groups.size(), 0);
      limitGroups(order, k, counts);
    }
    // What a card of each group could reach from the other two kinds in any squad of m cards.
    std::array<std::int64_t, kKinds> withoutGroupReach{};
    for (std::size_t i = 0; i < cards_.size(); ++i) {
      for (int k = 0; k < kKinds; ++k) {
        std::int64_t reach = 3;
        if (!cards_[i].icon) {
          reach = 0;
          for (int h = 0; h < kKinds; ++h) {
            if (h != k) reach += reachOf(h, cards_[i].group[h], m_);
          }
          reach = std::min<std::int64_t>(reach, 3);
        }
        if (cards_[i].group[k] < 0) {
          withoutGroupReach[k] = std::max(withoutGroupReach[k], reach);
        } else {
          Group& group = kinds_[k].groups[static_cast<std::size_t>(cards_[i].group[k])];
          group.othersReach = std::max(group.othersReach, reach);
        }
      }
    }
    // The most that cards of groups not yet picked add, for each number of them.
    for (int k = 0; k < kKinds; ++k) {
      Kind& kind = kinds_[k];
      std::vector<std::int64_t> best(static_cast<std::size_t>(m_) + 1, 0);
      const auto addItem = [&](const std::vector<std::int64_t>& values) {
        std::vector<std::int64_t> next = best;
        for (std::size_t j = 0; j < best.size(); ++j) {
          for (std::size_t a = 1; a < values.size() && j + a < best.size(); ++a)
            next[j + a] = std::max(next[j + a], best[j] + values[a]);
        }
        best = std::move(next);
      };
      for (std::size_t g = 0; g < kind.groups.size(); ++g) {
        const Group& group = kind.groups[g];
        const std::int64_t most = std::min({group.cards, group.limit, std::int64_t{m_}});
        std::vector<std::int64_t> values(static_cast<std::size_t>(most) + 1, 0);
        for (std::int64_t a = 1; a <= most; ++a) {
          const int points = pointsOf(k, std::min(group.weight, group.heaviest * a));
          values[static_cast<std::size_t>(a)] =
              a * std::min<std::int64_t>(3, points + group.othersReach);
        }
        addItem(values);
      }
      const std::int64_t most = std::min(kind.withoutGroup, std::int64_t{m_});
      std::vector<std::int64_t> values(static_cast<std::size_t>(most) + 1, 0);
      for (std::int64_t a = 1; a <= most; ++a)
        values[static_cast<std::size_t>(a)] = a * withoutGroupReach[k];
      addItem(values);
      for (std::size_t j = 1; j < best.size(); ++j) best[j] = std::max(best[j], best[j - 1]);
      kind.fresh = std::move(best);
    }
  }

  void push(std::size_t index) {
    picks_.push_back(index);
    for (int k = 0; k < kKinds; ++k) {
      if (const int g = cards_[index].group[k]; g >= 0) {
        kinds_[k].pickedWeight[static_cast<std::size_t>(g)] += cards_[index].weight[k];
        ++kinds_[k].pickedCards[static_cast<std::size_t>(g)];
      }
    }
  }

  void pop(std::size_t index) {
    picks_.pop_back();
    for (int k = 0; k < kKinds; ++k) {
      if (const int g = cards_[index].group[k]; g >= 0) {
        kinds_[k].pickedWeight[static_cast<std::size_t>(g)] -= cards_[index].weight[k];
        --kinds_[k].pickedCards[static_cast<std::size_t>(g)];
      }
    }
  }

  // The least chemistry that any pick could still reach with `remaining` cards to come.
  std::int64_t lowestReach(int remaining) const {
    std::int64_t lowest = 3;
    for (const std::size_t pick : picks_) {
      if (cards_[pick].icon) continue;
      std::int64_t reach = 0;
      for (int k = 0; k < kKinds; ++k) reach += reachOf(k, cards_[pick].group[k], remaining);
      lowest = std::min(lowest, reach);
    }
    return lowest;
  }

  // The most total chemistry of the picks and `remaining` cards to come. `cost` adds the steps it
  // took, about the picks times the cards to come, squared.
  std::int64_t totalReach(int remaining, std::uint64_t& cost) const {
    const std::size_t picked = picks_.size();
    const auto r = static_cast<std::size_t>(std::max(remaining, 0));
    reach_.resize(picked);
    for (std::size_t p = 0; p < picked; ++p) {
      for (int k = 0; k < kKinds; ++k)
        reach_[p][static_cast<std::size_t>(k)] = reachOf(k, cards_[picks_[p]].group[k], remaining);
    }
    cost += picked;
    std::int64_t least = 3 * std::int64_t{m_};
    for (int k = 0; k < kKinds && least > 0; ++k) {
      const Kind& kind = kinds_[k];
      const auto others = [&](std::size_t p) {
        if (cards_[picks_[p]].icon) return std::int64_t{3};
        std::int64_t sum = 0;
        for (int h = 0; h < kKinds; ++h) {
          if (h != k) sum += reach_[p][static_cast<std::size_t>(h)];
        }
        return sum;
      };
      best_.assign(r + 1, kUnreached);
      best_[0] = 0;
      done_.assign(picked, false);
      for (std::size_t p = 0; p < picked; ++p) {
        if (cards_[picks_[p]].group[k] >= 0) continue;
        best_[0] += std::min<std::int64_t>(3, others(p));
        done_[p] = true;
      }
      for (std::size_t first = 0; first < picked; ++first) {
        if (done_[first]) continue;
        // The group of this pick, with every pick of it.
        const int g = cards_[picks_[first]].group[k];
        members_.clear();
        for (std::size_t p = first; p < picked; ++p) {
          if (!done_[p] && cards_[picks_[p]].group[k] == g) {
            members_.push_back(std::min<std::int64_t>(3, others(p)));
            done_[p] = true;
          }
        }
        const Group& group = kind.groups[static_cast<std::size_t>(g)];
        const std::int64_t weight = kind.pickedWeight[static_cast<std::size_t>(g)];
        const std::int64_t cards = kind.pickedCards[static_cast<std::size_t>(g)];
        const auto most = static_cast<std::size_t>(std::max<std::int64_t>(
            0, std::min({static_cast<std::int64_t>(r), group.cards - cards, group.limit - cards})));
        values_.assign(most + 1, 0);
        for (std::size_t a = 0; a <= most; ++a) {
          const std::int64_t extra =
              std::min(group.weight - weight, group.heaviest * static_cast<std::int64_t>(a));
          const int points = pointsOf(k, weight + extra);
          std::int64_t value =
              static_cast<std::int64_t>(a) * std::min<std::int64_t>(3, points + group.othersReach);
          for (const std::int64_t other : members_)
            value += std::min<std::int64_t>(3, points + other);
          values_[a] = value;
        }
        next_.assign(r + 1, kUnreached);
        for (std::size_t j = 0; j <= r; ++j) {
          if (best_[j] == kUnreached) continue;
          for (std::size_t a = 0; a <= most && j + a <= r; ++a)
            next_[j + a] = std::max(next_[j + a], best_[j] + values_[a]);
        }
        best_.swap(next_);
        cost += (most + 1) * (members_.size() + r + 1);
      }
      std::int64_t reach = 0;
      for (std::size_t j = 0; j <= r; ++j) {
        if (best_[j] != kUnreached)
          reach = std::max(reach, best_[j] + kind.fresh[std::min(r - j, kind.fresh.size() - 1)]);
      }
      least = std::min(least, reach);
    }
    return least;
  }

private:
  struct Group {
    std::int64_t weight = 0;  // of the group's cards in the order
    std::int64_t cards = 0;
    std::int64_t heaviest = 1;
    std::int64_t othersReach = 0;  // the most a card of it reaches from the other two kinds
    std::int64_t limit = kNoCap;   // the most cards of it that a squad can hold
  };
  struct Kind {
    std::vector<Group> groups;
    std::int64_t cap = kNoCap;
    std::int64_t withoutGroup = 0;
    std::vector<std::int64_t> pickedWeight;
    std::vector<std::int64_t> pickedCards;
    std::vector<std::int64_t> fresh;  // per number of cards from groups without a pick
  };
  struct Card {
    std::array<int, kKinds> group{};
    std::array<std::int64_t, kKinds> weight{1, 1, 1};
    bool icon = false;
  };

  // A squad holds no more cards of a group than the cap of its kind allows, than the count
  // maxima that every card of it matches allow, and, on the pitch, than the slots its cards play.
  void limitGroups(const std::vector<const Meta*>& order, int k, const OrderRules* counts) {
    Kind& kind = kinds_[k];
    const bool pitch = m_ == kSbcPitchSlotCount;
    std::vector<std::uint16_t> slots(kind.groups.size(), 0);
    std::vector<std::vector<std::size_t>> shared(kind.groups.size());
    std::vector<bool> seen(kind.groups.size(), false);
    for (std::size_t i = 0; i < order.size(); ++i) {
      const int g = cards_[i].group[k];
      if (g < 0) continue;
      const auto at = static_cast<std::size_t>(g);
      if (pitch) slots[at] |= pitchSlotsOf(*order[i]);
      if (counts == nullptr) continue;
      const std::vector<std::size_t>& mine = *counts->ofCard[i];
      if (!seen[at]) {
        seen[at] = true;
        for (const std::size_t r : mine) {
          if ((*counts->rules)[r].max) shared[at].push_back(r);
        }
      } else if (!shared[at].empty()) {
        std::vector<std::size_t> both;
        std::set_intersection(shared[at].begin(), shared[at].end(), mine.begin(), mine.end(),
                              std::back_inserter(both));
        shared[at] = std::move(both);
      }
    }
    for (std::size_t g = 0; g < kind.groups.size(); ++g) {
      std::int64_t limit = kind.cap;
      if (pitch) limit = std::min<std::int64_t>(limit, __builtin_popcount(slots[g]));
      for (const std::size_t r : shared[g]) limit = std::min(limit, *(*counts->rules)[r].max);
      kind.groups[g].limit = limit;
    }
  }

  static int pointsOf(int kind, std::int64_t weight) {
    static constexpr std::span<const std::int64_t, 3> kThresholds[kKinds] = {
        SBCChemistryCalculator::kClubThresholds, SBCChemistryCalculator::kNationThresholds,
        SBCChemistryCalculator::kLeagueThresholds};
    return SBCChemistryCalculator::thresholdsReached(weight, kThresholds[kind]);
  }

  // The points of group `g` of a kind when as many of its cards join the picks as can.
  int reachOf(int k, int g, int remaining) const {
    if (g < 0) return 0;
    const Kind& kind = kinds_[k];
    const auto at = static_cast<std::size_t>(g);
    const Group& group = kind.groups[at];
    const std::int64_t weight = at < kind.pickedWeight.size() ? kind.pickedWeight[at] : 0;
    const std::int64_t cards = at < kind.pickedCards.size() ? kind.pickedCards[at] : 0;
    const std::int64_t joining =
        std::max<std::int64_t>(0, std::min<std::int64_t>(remaining, group.limit - cards));
    return pointsOf(k, weight + std::min(group.weight - weight, group.heaviest * joining));
  }

  std::int64_t othersReach(std::size_t pick, int k, int remaining) const {
    std::int64_t reach = 0;
    for (int h = 0; h < kKinds; ++h) {
      if (h != k) reach += reachOf(h, cards_[pick].group[h], remaining);
    }
    return reach;
  }

  const int m_;
  std::vector<Card> cards_;
  std::array<Kind, kKinds> kinds_;
  std::vector<std::size_t> picks_;
  // Scratch of totalReach, kept to spare allocations.
  mutable std::vector<std::array<std::int64_t, kKinds>> reach_;
  mutable std::vector<std::int64_t> best_;
  mutable std::vector<std::int64_t> next_;
  mutable std::vector<std::int64_t> values_;
  mutable std::vector<std::int64_t> members_;
  mutable std::vector<bool> done_;
};

class ExactSearch {
  // Per pitch slot: the depth of the pick standing on it, or -1.
  using Seats = std::array<std::int8_t, kSbcPitchSlots.size()>;

public:
  // `order`: the cards to search, cheapest first, so that the first squads found spend the least;
  // `counts`: the count rules of its cards. `workLimit`: where the search ends whatever it found.
  ExactSearch(const AutoBuildInputs& inputs, const CandidatePool& pool,
              std::vector<const Meta*> order, OrderRules counts, std::stop_token stop,
              std::stop_token cancel, std::uint64_t workLimit)
      : inputs_(inputs),
        pool_(pool),
        order_(std::move(order)),
        m_(inputs.slots()),
        pitch_(m_ == kSbcPitchSlotCount),
        open_(layoutPositionCounts(pitch_)),
        context_{pool.candidates,     pitch_,      inputs.n, inputs.lookup,
                 inputs.requirements, inputs.names},
        poll_(std::move(stop), std::move(cancel)),
        workLimit_(workLimit),
        chemistry_(order_, inputs.requirements, m_, &counts),
        counts_(std::move(counts)),
        rules_(*counts_.rules) {
    const SbcConstraints& requirements = inputs.requirements;
    if (atLeastOne(requirements.minAvgRating)) target_ = requirements.minAvgRating;
    if (requirements.counts) countEntries_ = requirements.counts->size();
    if (atLeastOne(requirements.minTotalChemistry))
      minTotalChemistry_ = *requirements.minTotalChemistry;
    if (atLeastOne(requirements.minPlayerChemistry))
      minPlayerChemistry_ = *requirements.minPlayerChemistry;
    for (const GroupLimits& limits : groupLimitsOf(requirements))
      groups_.push_back(GroupState{limits, {}});
    // For each rule with a minimum, the cards of the order that match it: a list as long as the
    // matches the pool's rules already hold, never a table of every rule by every card. No squad
    // meets more minimums than its cards match rules, which bounds the lists before they are made.
    std::vector<std::size_t> minimumOf(rules_.size(), SIZE_MAX);
    for (std::size_t r = 0; r < rules_.size(); ++r) {
      if (!rules_[r].min) continue;
      minimumOf[r] = minimumRules_.size();
      minimumRules_.push_back(r);
    }
    std::size_t mostMet = 0;
    for (const std::vector<std::size_t>* rules : counts_.ofCard) {
      std::size_t met = 0;
      for (const std::size_t r : *rules) met += minimumOf[r] != SIZE_MAX ? 1 : 0;
      mostMet = std::max(mostMet, met);
      if (poll_.step(1 + rules->size())) {
        stoppedEarly_ = true;
        return;
      }
    }
    if (minimumRules_.size() > static_cast<std::size_t>(m_) * mostMet) {
      counts_.impossible = true;
      return;
    }
    matchingFrom_.resize(minimumRules_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
      for (const std::size_t r : *counts_.ofCard[i]) {
        if (minimumOf[r] != SIZE_MAX) matchingFrom_[minimumOf[r]].push_back(i);
      }
    }
    matched_.assign(rules_.size(), 0);
    boundRatings();
    if (pitch_) {
      for (const Meta* card : order_) slotsOf_.push_back(pitchSlotsOf(*card));
    }
  }

  // Starts from a squad found elsewhere, so that only cheaper ones are searched for: it bounds the
  // search and is kept unless a cheaper one turns up. The improvement nodes count only from a
  // squad this search found itself.
  void seed(const Squad& squad) {
    best_ = squad;
    bestSpend_ = squadSpend(squad, pool_.candidates);
  }

  std::uint64_t work() const { return poll_.work(); }
  const Spend& bestSpend() const { return bestSpend_; }
  // Whether the search ran to its end: no squad cheaper than the one it hands in exists.
  bool decided() const { return !halted_; }

  // The cheapest squad found, in the order its cards were picked.
  std::optional<Squad> run() {
    if (inputs_.n != m_ || static_cast<std::size_t>(m_) > order_.size()) return best_;
    if (stoppedEarly_) halted_ = true;
    if (stoppedEarly_ || counts_.impossible || !limitsCanHold()) return best_;
    if (pitch_) {
      // When the whole pool cannot fill the pitch, no part of it can: say so before searching.
      Squad everyone;
      for (const Meta* card : order_) everyone.push_back(card->cardId);
      std::int64_t placed = 0;
      for (const auto& entry : assignPositions(everyone, open_, pool_.candidates))
        placed += entry.second;
      if (placed < m_) return best_;
    }
    if (!chemistryReachable()) return best_;
    search(0);
    return best_;
  }

private:
  // Whether the limits can hold in any squad of these cards: enough distinct nations, leagues and
  // clubs for each "at least N distinct", and enough cards left under each "at most K per" (the
  // largest groups only, where at most N distinct are allowed) and each count maximum. Over the
  // cards of one group this fails at once where the search would learn it only deep down.
  bool limitsCanHold() const {
    const auto m = static_cast<std::int64_t>(m_);
    for (const GroupState& group : groups_) {
      IdCounts sizes;
      std::int64_t withoutId = 0;
      for (const Meta* card : order_) {
        if (const auto& id = card->*group.field) {
          ++sizes[*id];
        } else {
          ++withoutId;
        }
      }
      const auto distinct = static_cast<std::int64_t>(sizes.size());
      if (atLeastOne(group.minUnique) && distinct < *group.minUnique) return false;
      std::vector<std::int64_t> placeable;
      placeable.reserve(sizes.size());
      for (const auto& entry : sizes) {
        placeable.push_back(atLeastOne(group.maxPer) ? std::min(entry.second, *group.maxPer)
                                                     : entry.second);
      }
      if (atLeastOne(group.maxUnique) && distinct > *group.maxUnique) {
        const auto kept = static_cast<std::ptrdiff_t>(*group.maxUnique);
        std::nth_element(placeable.begin(), placeable.begin() + kept, placeable.end(),
                         std::greater<>());
        placeable.resize(static_cast<std::size_t>(kept));
      }
      std::int64_t seats = withoutId;
      for (const std::int64_t cards : placeable) seats += cards;
      if (seats < m) return false;
    }
    std::vector<std::int64_t> matching(rules_.size(), 0);
    for (const std::vector<std::size_t>* rules : counts_.ofCard) {
      for (const std::size_t r : *rules) ++matching[r];
    }
    const auto cards = static_cast<std::int64_t>(order_.size());
    for (std::size_t r = 0; r < rules_.size(); ++r) {
      const std::optional<std::int64_t>& max = rules_[r].max;
      if (max && cards - matching[r] + std::min(matching[r], *max) < m) return false;
    }
    return true;
  }

  // Per index of the order: the highest and the lowest ratings from there on (at most m of
  // each, best first) and the basic cards from there on.
  void boundRatings() {
    const auto m = static_cast<std::size_t>(std::max(m_, 0));
    highestFrom_.assign(order_.size() + 1, {});
    lowestFrom_.assign(order_.size() + 1, {});
    basicsFrom_.assign(order_.size() + 1, 0);
    for (std::size_t i = order_.size(); i-- > 0;) {
      const std::int64_t rating = order_[i]->rating;
      auto keep = [&](std::vector<std::int64_t> list, auto better) {
        list.insert(std::upper_bound(list.begin(), list.end(), rating, better), rating);
        if (list.size() > m) list.pop_back();
        return list;
      };
      highestFrom_[i] = keep(highestFrom_[i + 1], std::greater<>());
      lowestFrom_[i] = keep(lowestFrom_[i + 1], std::less<>());
      basicsFrom_[i] = basicsFrom_[i + 1] + (order_[i]->basic ? 1 : 0);
    }
  }

  // How many cards from `index` on match the minimum rule `k`.
  std::int64_t matchesFrom(std::size_t k, std::size_t index) const {
    const std::vector<std::size_t>& matching = matchingFrom_[k];
    return matching.end() - std::lower_bound(matching.begin(), matching.end(), index);
  }

  bool matchesRule(std::size_t index, std::size_t rule) const {
    const std::vector<std::size_t>& rules = *counts_.ofCard[index];
    return std::find(rules.begin(), rules.end(), rule) != rules.end();
  }

  // Counts `work`; true once the search is to end.
  bool spend(std::uint64_t work) {
    if (poll_.step(work) || poll_.work() > workLimit_) halted_ = true;
    return halted_;
  }

  // The improvement nodes count from the last squad this search found.
  bool stopped() {
    ++nodes_;
    if (foundOwn_ && nodes_ - nodesAtBest_ > kImprovementNodes) halted_ = true;
    return spend(1);
  }

  // Whether the picks can still reach the chemistry asked for.
  bool chemistryReachable() {
    if (!minTotalChemistry_ && !minPlayerChemistry_) return true;
    const int remaining = m_ - static_cast<int>(picks_.size());
    std::uint64_t cost = 1 + 3 * picks_.size();
    bool reachable =
        !minPlayerChemistry_ || chemistry_.lowestReach(remaining) >= *minPlayerChemistry_;
    if (reachable && minTotalChemistry_)
      reachable = chemistry_.totalReach(remaining, cost) >= *minTotalChemistry_;
    spend(cost);
    return reachable;
  }

  // The least that any squad made of the picks and `needed` cards from `index` on spends.
  Spend leastSpend(std::size_t index, std::size_t needed) const {
    Spend spend = spent_;
    const auto basics = static_cast<std::size_t>(basicsFrom_[index]);
    spend.specials += static_cast<std::int64_t>(needed > basics ? needed - basics : 0);
    const std::vector<std::int64_t>& lowest = lowestFrom_[index];
    for (std::size_t k = 0; k < needed && k < lowest.size(); ++k)
      spend.ratings = sbctext::saturatingAdd(spend.ratings, lowest[k]);
    return spend;
  }

  std::int64_t remainingAfterAdding() const {
    return m_ - static_cast<std::int64_t>(picks_.size()) - 1;
  }

  // Whether the partial squad can still reach the target with cards from `index` on: the squad
  // rating never falls when a card is replaced by a stronger one, so the strongest left bound it.
  bool canReachTarget(std::size_t index) const {
    if (!target_) return true;
    std::vector<std::int64_t> ratings = pickedRatings_;
    const std::size_t needed = static_cast<std::size_t>(m_) - picks_.size();
    const std::vector<std::int64_t>& highest = highestFrom_[index];
    ratings.insert(ratings.end(), highest.begin(),
                   highest.begin() + static_cast<std::ptrdiff_t>(std::min(needed, highest.size())));
    return sbcSquadRating(ratings) >= *target_;
  }

  bool admits(std::size_t index) {
    const Meta& card = *order_[index];
    // The group look-ups, the count rules, and the seating over the slots.
    spend(8 + counts_.ofCard[index]->size() + minimumRules_.size() +
          (pitch_ ? kSbcPitchSlots.size() + picks_.size() : 0));
    if (!card.baseId.empty() && baseIds_.contains(card.baseId)) return false;
    const std::int64_t remaining = remainingAfterAdding();
    for (const GroupState& group : groups_) {
      const auto& id = card.*group.field;
      // A card without the id joins no group, as in the requirement rows.
      if (atLeastOne(group.maxPer) && id) {
        const auto found = group.counts.find(*id);
        if (found != group.counts.end() && found->second >= *group.maxPer) return false;
      }
      const auto distinct = static_cast<std::int64_t>(group.counts.size()) +
                            ((id && !group.counts.contains(*id)) ? 1 : 0);
      if (atLeastOne(group.maxUnique) && distinct > *group.maxUnique) return false;
      if (atLeastOne(group.minUnique) && distinct + remaining < *group.minUnique) return false;
    }
    for (const std::size_t r : *counts_.ofCard[index]) {
      const std::optional<std::int64_t>& max = rules_[r].max;
      if (max && matched_[r] + 1 > *max) return false;
    }
    for (std::size_t k = 0; k < minimumRules_.size(); ++k) {
      const std::size_t r = minimumRules_[k];
      const std::int64_t matched = matched_[r] + (matchesRule(index, r) ? 1 : 0);
      if (matched + std::min(remaining, matchesFrom(k, index + 1)) < *rules_[r].min) {
        return false;
      }
    }
    if (pitch_) {
      // The picks and the card must all stand on slots they play (a full matching).
      nextSeats_ = seats_.empty() ? Seats{} : seats_.back();
      if (seats_.empty()) nextSeats_.fill(-1);
      pickedSlots_.push_back(slotsOf_[index]);
      std::uint16_t visited = 0;
      const bool seated = seat(nextSeats_, picks_.size(), visited);
      pickedSlots_.pop_back();
      if (!seated) return false;
    }
    return true;
  }

  // Kuhn's augmenting path: seats the pick at `depth`, moving earlier picks where needed.
  bool seat(Seats& seats, std::size_t depth, std::uint16_t& visited) const {
    for (std::size_t slot = 0; slot < seats.size(); ++slot) {
      const auto bit = static_cast<std::uint16_t>(1u << slot);
      if ((pickedSlots_[depth] & bit) == 0 || (visited & bit) != 0) continue;
      visited |= bit;
      if (seats[slot] < 0 || seat(seats, static_cast<std::size_t>(seats[slot]), visited)) {
        seats[slot] = static_cast<std::int8_t>(depth);
        return true;
      }
    }
    return false;
  }

  void push(std::size_t index) {
    const Meta& card = *order_[index];
    if (pitch_) {
      seats_.push_back(nextSeats_);
      pickedSlots_.push_back(slotsOf_[index]);
    }
    picks_.push_back(card.cardId);
    pickedRatings_.push_back(card.rating);
    spent_.specials += card.basic ? 0 : 1;
    ratingsBefore_.push_back(spent_.ratings);
    spent_.ratings = sbctext::saturatingAdd(spent_.ratings, card.rating);
    if (!card.baseId.empty()) baseIds_.insert(card.baseId);
    for (GroupState& group : groups_) {
      if (const auto& id = card.*group.field) ++group.counts[*id];
    }
    for (const std::size_t r : *counts_.ofCard[index]) ++matched_[r];
    chemistry_.push(index);
  }

  void pop(std::size_t index) {
    const Meta& card = *order_[index];
    if (pitch_) {
      seats_.pop_back();
      pickedSlots_.pop_back();
    }
    picks_.pop_back();
    pickedRatings_.pop_back();
    spent_.specials -= card.basic ? 0 : 1;
    spent_.ratings = ratingsBefore_.back();
    ratingsBefore_.pop_back();
    if (!card.baseId.empty()) baseIds_.erase(card.baseId);
    for (GroupState& group : groups_) {
      if (const auto& id = card.*group.field) {
        if (--group.counts[*id] == 0) group.counts.erase(*id);
      }
    }
    for (const std::size_t r : *counts_.ofCard[index]) --matched_[r];
    chemistry_.pop(index);
  }

  // Judging a squad costs its rows; no squad is judged once a token stopped.
  bool passesEverything() {
    if (poll_.requested()) halted_ = true;
    if (spend(picks_.size() * (1 + countEntries_))) return false;
    return passesEverySquadCheck(picks_, open_, context_);
  }

  void search(std::size_t from) {
    // With no card to come the reach is the squad's own chemistry, judged before its rows.
    if (!picks_.empty() && !chemistryReachable()) return;
    if (static_cast<int>(picks_.size()) == m_) {
      if ((!best_ || spent_ < bestSpend_) && passesEverything()) {
        best_ = picks_;
        bestSpend_ = spent_;
        nodesAtBest_ = nodes_;
        foundOwn_ = true;
      }
      return;
    }
    const std::size_t needed = static_cast<std::size_t>(m_) - picks_.size();
    for (std::size_t index = from; index + needed <= order_.size(); ++index) {
      if (stopped()) return;
      // Both bounds only worsen further on.
      if (!canReachTarget(index)) return;
      if (best_ && !(leastSpend(index, needed) < bestSpend_)) return;
      if (!admits(index)) continue;
      push(index);
      search(index + 1);
      pop(index);
      if (halted_) return;
    }
  }

  const AutoBuildInputs& inputs_;
  const CandidatePool& pool_;
  const std::vector<const Meta*> order_;
  const int m_;
  const bool pitch_;
  const PositionCounts open_;
  const SquadContext context_;
  StopPoll poll_;
  const std::uint64_t workLimit_;
  ChemistryBound chemistry_;
  std::optional<std::int64_t> target_;
  std::optional<std::int64_t> minTotalChemistry_;
  std::optional<std::int64_t> minPlayerChemistry_;
  std::vector<GroupState> groups_;
  OrderRules counts_;
  const std::vector<CountRules::Rule>& rules_;
  bool stoppedEarly_ = false;     // a token stopped the tables half made
  std::size_t countEntries_ = 0;  // each a row that judging a squad reads
  std::vector<std::size_t> minimumRules_;
  std::vector<std::vector<std::size_t>> matchingFrom_;  // per minimum: its cards' indices
  std::vector<std::int64_t> matched_;
  std::vector<std::vector<std::int64_t>> highestFrom_;
  std::vector<std::vector<std::int64_t>> lowestFrom_;
  std::vector<std::int64_t> basicsFrom_;
  std::vector<std::uint16_t> slotsOf_;  // per card of the order: the pitch slots it plays
  std::vector<Seats> seats_;            // per depth: where the picks so far stand
  std::vector<std::uint16_t> pickedSlots_;
  Seats nextSeats_{};
  Squad picks_;
  std::vector<std::int64_t> pickedRatings_;
  Spend spent_;
  std::vector<std::int64_t> ratingsBefore_;
  std::optional<Squad> best_;
  Spend bestSpend_;
  std::uint64_t nodesAtBest_ = 0;
  bool foundOwn_ = false;
  std::unordered_set<std::string> baseIds_;
  std::uint64_t nodes_ = 0;
  bool halted_ = false;
};

// The least that any squad of m cards of the order spends: its cheapest cards, and special ones
// only where the basic cards run out.
Spend leastSpendOf(const std::vector<const Meta*>& order, int m) {
  std::vector<std::int64_t> ratings;
  std::int64_t basics = 0;
  for (const Meta* card : order) {
    ratings.push_back(card->rating);
    basics += card->basic ? 1 : 0;
  }
  const auto count = std::min(ratings.size(), static_cast<std::size_t>(m));
  std::partial_sort(ratings.begin(), ratings.begin() + static_cast<std::ptrdiff_t>(count),
                    ratings.end());
  Spend spend;
  spend.specials = std::max<std::int64_t>(0, m - basics);
  for (std::size_t i = 0; i < count; ++i)
    spend.ratings = sbctext::saturatingAdd(spend.ratings, ratings[i]);
  return spend;
}

// Where chemistry is asked for, the cards of one nation or league, or of two of them, or under a
// cap of the few that a squad must mix, link by themselves: a short search among them often finds
// a squad that the whole pool hides deep in its order. Groups whose cards cannot reach the
// chemistry are left out; the others are searched cheapest first, each within its share of the work
// and bounded by the cheapest squad so far, so that the squad kept is the cheapest of them all and
// later groups that cannot beat it end at once. `cards`: the cards to group, cheapest first;
// `counts`: the count rules of the pool's cheap-first order, each card at its `rank` there; `best`:
// a squad found before, which bounds the passes; `work` adds what the passes did, at most `budget`.
std::optional<Squad> squadOfFewGroups(const AutoBuildInputs& inputs, const CandidatePool& pool,
                                      const std::vector<const Meta*>& cards, int m,
                                      const CountRules& counts,
                                      const std::unordered_map<const Meta*, std::size_t>& rank,
                                      const std::stop_token& stop, const std::stop_token& cancel,
                                      std::optional<Squad> best, std::uint64_t budget,
                                      std::uint64_t& work) {
  const SbcConstraints& rules = inputs.requirements;
  if (!atLeastOne(rules.minTotalChemistry) && !atLeastOne(rules.minPlayerChemistry)) return best;
  struct Pass {
    std::vector<const Meta*> order;  // cheapest first
    Spend least;
  };
  std::vector<Pass> passes;
  StopPoll poll(stop, cancel);
  // Making the passes counts as their work too, so that a pool of very many small groups cannot
  // hold the stage here.
  const std::uint64_t passesWork = std::min(kGroupPassesWork, budget);
  std::uint64_t left = passesWork;
  const auto addPass = [&](std::vector<const Meta*> order) {
    const std::uint64_t cost = 4 * order.size() * static_cast<std::uint64_t>(m);
    left -= std::min(left, cost);
    if (poll.step(cost)) return;
    if (atLeastOne(rules.minTotalChemistry)) {
      std::uint64_t reachCost = 0;
      if (ChemistryBound(order, rules, m).totalReach(m, reachCost) < *rules.minTotalChemistry)
        return;
    }
    const Spend least = leastSpendOf(order, m);
    passes.push_back({std::move(order), least});
  };
  const auto m64 = static_cast<std::size_t>(m);
  for (const auto field : {&Meta::nationId, &Meta::leagueId}) {
    std::map<std::int64_t, std::vector<const Meta*>> members;
    for (const Meta* card : cards) {
      if (const auto& id = card->*field; id && *id >= 1) members[*id].push_back(card);
    }
    // Pairs of groups that could link, without the large ones, which fill squads of their own.
    std::vector<const std::vector<const Meta*>*> linking;
    for (const auto& entry : members) {
      if (entry.second.size() >= m64) addPass(entry.second);
      if (entry.second.size() >= 2 && entry.second.size() < m64 * 4)
        linking.push_back(&entry.second);
    }
    // Squads that mix two groups: each pair whose cards fill a squad together.
    for (std::size_t a = 0; a < linking.size() && left > 0; ++a) {
      for (std::size_t b = a + 1; b < linking.size() && left > 0; ++b) {
        if (linking[a]->size() + linking[b]->size() < m64) continue;
        std::vector<const Meta*> order;
        std::merge(linking[a]->begin(), linking[a]->end(), linking[b]->begin(), linking[b]->end(),
                   std::back_inserter(order),
                   [&rank](const Meta* x, const Meta* y) { return rank.at(x) < rank.at(y); });
        addPass(std::move(order));
      }
    }
    // Under a cap of this kind a squad mixes at least `needed` groups: each set of that many of
    // the largest, each group by its cheapest cards, so that large groups take part too.
    const std::optional<std::int64_t>& cap =
        field == &Meta::nationId ? rules.maxPerNation : rules.maxPerLeague;
    if (!atLeastOne(cap) || *cap >= m) continue;
    const auto needed = static_cast<std::size_t>((m + *cap - 1) / *cap);
    std::vector<const std::vector<const Meta*>*> largest;
    for (const auto& entry : members) {
      if (entry.second.size() >= 2) largest.push_back(&entry.second);
    }
    std::stable_sort(largest.begin(), largest.end(),
                     [](const auto* a, const auto* b) { return a->size() > b->size(); });
    largest.resize(std::min(largest.size(), kMixedGroups));
    if (needed < 3 || needed > largest.size()) continue;
    std::vector<std::size_t> chosen(needed);
    for (std::size_t i = 0; i < needed; ++i) chosen[i] = i;
    while (left > 0) {
      std::vector<const Meta*> order;
      for (const std::size_t g : chosen) {
        const std::vector<const Meta*>& group = *largest[g];
        order.insert(order.end(), group.begin(),
                     group.begin() + static_cast<std::ptrdiff_t>(
                                         std::min(group.size(), kMixedGroupCards * m64)));
      }
      std::sort(order.begin(), order.end(),
                [&rank](const Meta* x, const Meta* y) { return rank.at(x) < rank.at(y); });
      if (order.size() >= m64) addPass(std::move(order));
      // The next set in text order of the groups' places.
      std::size_t at = needed;
      while (at > 0 && chosen[at - 1] == largest.size() - needed + at - 1) --at;
      if (at == 0) break;
      ++chosen[at - 1];
      for (std::size_t i = at; i < needed; ++i) chosen[i] = chosen[i - 1] + 1;
    }
  }
  // Cheapest first; nations before leagues and the map's order of ids break ties.
  std::stable_sort(passes.begin(), passes.end(),
                   [](const Pass& a, const Pass& b) { return a.least < b.least; });
  std::optional<Spend> bestSpend;
  if (best) bestSpend = squadSpend(*best, pool.candidates);
  work += passesWork - left;
  // Rounds of growing shares: a pass that decides its group leaves the rounds and what it did
  // not spend goes to the others, so a group that holds the answer is searched however many
  // fruitless ones come before it.
  for (std::uint64_t share = kGroupPassWork; !passes.empty() && left > 0; share *= 2) {
    std::vector<Pass> undecided;
    for (Pass& pass : passes) {
      if (poll.requested() || left == 0) return best;
      if (bestSpend && !(pass.least < *bestSpend)) continue;
      ExactSearch search(inputs, pool, pass.order, rulesOfOrder(counts, rank, pass.order), stop,
                         cancel, std::min(share, left));
      if (best) search.seed(*best);
      best = search.run();
      if (best) bestSpend = search.bestSpend();
      left -= std::min(left, search.work());
      work += search.work();
      if (!search.decided()) undecided.push_back(std::move(pass));
    }
    passes = std::move(undecided);
  }
  return best;
}

}  // namespace

std::optional<Squad> exactSquadSearch(const AutoBuildInputs& inputs, std::stop_token stop,
                                      std::stop_token cancel) {
  if (stop.stop_requested() || cancel.stop_requested()) return std::nullopt;
  const std::optional<CandidatePool> pool = candidatePool(
      inputs.requirements, inputs.ownedCounts, inputs.lookup, inputs.allowConsumeLastCopy);
  if (!pool) return std::nullopt;
  const int m = inputs.slots();
  if (inputs.n != m) return std::nullopt;
  // The count rules are made once for the pool and shared by every search of its cards.
  StopPoll poll(stop, cancel);
  const CountRules counts = countRules(inputs.requirements.counts, pool->cheapFirst, poll);
  if (counts.stopped || counts.impossible) return std::nullopt;
  std::unordered_map<const Meta*, std::size_t> rank;
  for (std::size_t i = 0; i < pool->cheapFirst.size(); ++i) rank[pool->cheapFirst[i]] = i;
  std::uint64_t work = poll.work();
  const SbcConstraints& rules = inputs.requirements;
  const bool capped = atLeastOne(rules.maxPerNation) || atLeastOne(rules.maxPerLeague) ||
                      atLeastOne(rules.maxPerClub);
  // One search of some cards of the pool within `budget`: under caps a local search finds a first
  // squad, then the groups and then the whole order are searched for a cheaper one.
  const auto searchOf = [&](const std::vector<const Meta*>& order,
                            std::uint64_t budget) -> std::optional<Squad> {
    const std::uint64_t until = work + budget;
    const auto left = [&] { return until - std::min(work, until); };
    const OrderRules orderRules = rulesOfOrder(counts, rank, order);
    std::optional<Squad> found;
    if (capped) {
      // A pool that a short search decides needs no walk.
      ExactSearch probe(inputs, *pool, order, orderRules, stop, cancel,
                        std::min(kProbeWork, left()));
      found = probe.run();
      work += probe.work();
      if (probe.decided()) return found;
      StopPoll local(stop, cancel);
      std::optional<Squad> walked = localSquadSearch(inputs, *pool, order, orderRules, local,
                                                     std::min(kLocalSearchWork, left() / 4));
      work += local.work();
      if (walked &&
          (!found || squadSpend(*walked, pool->candidates) < squadSpend(*found, pool->candidates)))
        found = std::move(walked);
    }
    found = squadOfFewGroups(inputs, *pool, order, m, counts, rank, stop, cancel, std::move(found),
                             left() / 2, work);
    ExactSearch search(inputs, *pool, order, orderRules, stop, cancel, left());
    if (found) search.seed(*found);
    found = search.run();
    work += search.work();
    return found;
  };
  // Ordinary cards first: special ones are offered only when no squad of ordinary cards turned
  // up within its share of the work.
  std::vector<const Meta*> ordinary;
  for (const Meta* card : pool->cheapFirst) {
    if (card->basic) ordinary.push_back(card);
  }
  const bool mixed = ordinary.size() < pool->cheapFirst.size();
  std::optional<Squad> best;
  if (ordinary.size() >= static_cast<std::size_t>(m))
    best = searchOf(ordinary, mixed ? kOrdinaryWork : kStageWork - std::min(work, kStageWork));
  if (!best && mixed && !poll.requested())
    best = searchOf(pool->cheapFirst, kStageWork - std::min(work, kStageWork));
  if (!best) return std::nullopt;
  return arrangeOnPitch(*best, pool->candidates, inputs.n);
}

}  // namespace ostrel::SBCAutoBuilder
