// The exhaustive stage: where the greedy attempt fails, every squad of the pool is tried in a
// fixed order, with the requirements that partial squads already decide cutting the search. Of
// the squads that pass it keeps the one that spends the fewest special cards, then the lowest
// ratings, as the greedy order would; the partial squads judge each requirement by the same
// rule as the requirement rows, so no squad that the rows pass is cut.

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

namespace ostrel::SBCAutoBuilder {
namespace {

constexpr std::uint64_t kStopPollInterval = 256;
// Nodes searched after the best squad so far without finding a cheaper one, before that squad
// is taken.
constexpr std::uint64_t kImprovementNodes = 20000;
// The nodes of one pass over a single nation or league, and of all of them: the passes stay a
// small share of the stage's time, so that the search of the whole pool never starts already
// stopped.
constexpr std::uint64_t kGroupPassNodes = 20000;
constexpr std::uint64_t kGroupPassesNodes = 300000;

// The stage's two tokens, looked at every so many steps of a loop.
class StopPoll {
public:
  StopPoll(std::stop_token stop, std::stop_token cancel)
      : stop_(std::move(stop)), cancel_(std::move(cancel)) {}

  bool requested() const { return stop_.stop_requested() || cancel_.stop_requested(); }
  // One step of a loop; true once a token was seen stopped.
  bool step() {
    if (!stopped_ && ++steps_ % kStopPollInterval == 0) stopped_ = requested();
    return stopped_;
  }

private:
  std::stop_token stop_;
  std::stop_token cancel_;
  std::uint64_t steps_ = 0;
  bool stopped_ = false;
};

// What a squad spends: its special cards, then the sum of its ratings; lower is better.
struct Spend {
  std::int64_t specials = 0;
  std::int64_t ratings = 0;
  auto operator<=>(const Spend&) const = default;
};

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

// The count requirements as the search uses them: one rule per field and value as the document
// writes them, with the tightest bounds of the entries that name it, and for each card the rules
// it matches, judged as the requirement rows judge them. Repeated entries cost one pass; only
// rules that some card matches are kept, so the checks of one step stay few.
struct CountRules {
  struct Rule {
    std::optional<std::int64_t> min;
    std::optional<std::int64_t> max;
    const SbcCountConstraint* entry = nullptr;
  };
  std::vector<Rule> rules;
  std::vector<std::vector<std::size_t>> ofCard;  // per card of the order: its rules
  bool impossible = false;                       // a minimum that no card of the pool matches
  bool stopped = false;                          // a token stopped them half made
};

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

class ExactSearch {
  // Per pitch slot: the depth of the pick standing on it, or -1.
  using Seats = std::array<std::int8_t, kSbcPitchSlots.size()>;

public:
  // `order`: the cards to search, cheapest first, so that the first squads found spend the least.
  // `nodeLimit`: where the search ends whatever it found.
  ExactSearch(const AutoBuildInputs& inputs, const CandidatePool& pool,
              std::vector<const Meta*> order, std::stop_token stop, std::stop_token cancel,
              std::optional<std::uint64_t> nodeLimit = std::nullopt)
      : inputs_(inputs),
        pool_(pool),
        order_(std::move(order)),
        m_(inputs.slots()),
        pitch_(m_ == kSbcPitchSlotCount),
        open_(layoutPositionCounts(pitch_)),
        context_{pool.candidates,     pitch_,      inputs.n, inputs.lookup,
                 inputs.requirements, inputs.names},
        stop_(std::move(stop)),
        cancel_(std::move(cancel)),
        nodeLimit_(nodeLimit) {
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
    StopPoll poll(stop_, cancel_);
    counts_ = countRules(requirements.counts, order_, poll);
    if (counts_.stopped) return;
    // For each rule with a minimum: how many candidates from index i on match it.
    for (std::size_t r = 0; r < counts_.rules.size(); ++r) {
      if (counts_.rules[r].min) minimumRules_.push_back(r);
    }
    matchesFrom_.assign(minimumRules_.size(), std::vector<std::int64_t>(order_.size() + 1, 0));
    for (std::size_t k = 0; k < minimumRules_.size(); ++k) {
      for (std::size_t i = order_.size(); i-- > 0;) {
        if (poll.step()) {
          counts_.stopped = true;
          return;
        }
        matchesFrom_[k][i] = matchesFrom_[k][i + 1] + (matchesRule(i, minimumRules_[k]) ? 1 : 0);
      }
    }
    matched_.assign(counts_.rules.size(), 0);
    boundRatings();
    if (pitch_) {
      for (const Meta* card : order_) {
        std::uint16_t slots = 0;
        for (std::size_t slot = 0; slot < kSbcPitchSlots.size(); ++slot) {
          if (card->plays(kSbcPitchSlots[slot].position))
            slots |= static_cast<std::uint16_t>(1u << slot);
        }
        slotsOf_.push_back(slots);
      }
    }
  }

  // Starts from a squad found elsewhere, so that only cheaper ones are searched for: it bounds the
  // search and is kept unless a cheaper one turns up within the improvement nodes.
  void seed(const Squad& squad) {
    Spend spend;
    for (const std::string& id : squad) {
      const Meta& card = pool_.candidates.at(id);
      spend.specials += card.basic ? 0 : 1;
      spend.ratings = sbctext::saturatingAdd(spend.ratings, card.rating);
    }
    best_ = squad;
    bestSpend_ = spend;
  }

  std::uint64_t nodes() const { return nodes_; }

  // The cheapest squad found, in the order its cards were picked.
  std::optional<Squad> run() {
    if (inputs_.n != m_ || static_cast<std::size_t>(m_) > order_.size()) return best_;
    if (counts_.stopped || counts_.impossible || !limitsCanHold()) return best_;
    if (pitch_) {
      // When the whole pool cannot fill the pitch, no part of it can: say so before searching.
      Squad everyone;
      for (const Meta* card : order_) everyone.push_back(card->cardId);
      std::int64_t placed = 0;
      for (const auto& entry : assignPositions(everyone, open_, pool_.candidates))
        placed += entry.second;
      if (placed < m_) return best_;
    }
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
    std::vector<std::int64_t> matching(counts_.rules.size(), 0);
    for (const std::vector<std::size_t>& rules : counts_.ofCard) {
      for (const std::size_t r : rules) ++matching[r];
    }
    const auto cards = static_cast<std::int64_t>(order_.size());
    for (std::size_t r = 0; r < counts_.rules.size(); ++r) {
      const std::optional<std::int64_t>& max = counts_.rules[r].max;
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

  bool matchesRule(std::size_t index, std::size_t rule) const {
    const std::vector<std::size_t>& rules = counts_.ofCard[index];
    return std::find(rules.begin(), rules.end(), rule) != rules.end();
  }

  // The improvement nodes count from the start or from the last squad this search found.
  bool stopped() {
    ++nodes_;
    if (best_ && nodes_ - nodesAtBest_ > kImprovementNodes) halted_ = true;
    if (nodeLimit_ && nodes_ > *nodeLimit_) halted_ = true;
    if (nodes_ % kStopPollInterval == 0 && (stop_.stop_requested() || cancel_.stop_requested())) {
      halted_ = true;
    }
    return halted_;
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
    for (const std::size_t r : counts_.ofCard[index]) ++matched_[r];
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
    for (const std::size_t r : counts_.ofCard[index]) --matched_[r];
  }

  bool passesEverything() const {
    if (!hasNoDuplicates(picks_, pool_.candidates)) return false;
    if (!positionsFullyCovered(picks_, pitch_, open_, pool_.candidates)) return false;
    const auto rows = evaluateSquad(picks_, context_);
    return std::all_of(rows.begin(), rows.end(),
                       [](const SBCConstraintStatus& row) { return row.passes; });
  }

  void search(std::size_t from) {
    if (static_cast<int>(picks_.size()) == m_) {
      if ((!best_ || spent_ < bestSpend_) && passesEverything()) {
        best_ = picks_;
        bestSpend_ = spent_;
        nodesAtBest_ = nodes_;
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
  std::stop_token stop_;
  std::stop_token cancel_;
  const std::optional<std::uint64_t> nodeLimit_;
  std::optional<std::int64_t> target_;
  std::vector<GroupState> groups_;
  CountRules counts_;
  std::vector<std::size_t> minimumRules_;
  std::vector<std::vector<std::int64_t>> matchesFrom_;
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
  std::unordered_set<std::string> baseIds_;
  std::uint64_t nodes_ = 0;
  bool halted_ = false;
};

// What the pool's cards of each club, nation and league weigh together for the links.
struct PoolLinks {
  SBCChemistryCalculator::LinkCounts clubs;
  SBCChemistryCalculator::LinkCounts nations;
  SBCChemistryCalculator::LinkCounts leagues;
};

PoolLinks poolLinks(const CandidatePool& pool) {
  using SBCChemistryCalculator::addToLinkCount;
  using SBCChemistryCalculator::specialChemWeight;
  PoolLinks links;
  for (const Meta* card : pool.cheapFirst) {
    const std::string_view special = card->record && card->record->specialChem
                                         ? std::string_view(*card->record->specialChem)
                                         : std::string_view();
    if (card->clubId && *card->clubId >= 1)
      addToLinkCount(links.clubs, *card->clubId, specialChemWeight(special, "club"));
    if (card->nationId && *card->nationId >= 1)
      addToLinkCount(links.nations, *card->nationId, specialChemWeight(special, "nation"));
    if (card->leagueId && *card->leagueId >= 1)
      addToLinkCount(links.leagues, *card->leagueId, specialChemWeight(special, "league"));
  }
  return links;
}

// The most chemistry a card could reach in a squad of m cards from the pool: every card of the
// pool that shares its club, nation or league beside it, each weighing at most 3, within the
// per-group caps.
int reachableChemistry(const Meta& card, const PoolLinks& links, const SbcConstraints& rules,
                       std::int64_t m) {
  using namespace SBCChemistryCalculator;
  if (card.color.find("icon") != std::string::npos || card.color.find("hero") != std::string::npos)
    return 3;
  const auto points = [&](const std::optional<std::int64_t>& id, const LinkCounts& pool,
                          const std::optional<std::int64_t>& maxPer,
                          const std::int64_t(&thresholds)[3]) {
    if (!id || *id < 1) return 0;
    const std::int64_t cards = atLeastOne(maxPer) ? std::min(m, *maxPer) : m;
    const auto found = pool.find(*id);
    const LinkCounts reach{{*id, std::min(found == pool.end() ? 0 : found->second, cards * 3)}};
    return linkPoints(id, reach, thresholds);
  };
  const int total = points(card.clubId, links.clubs, rules.maxPerClub, kClubThresholds) +
                    points(card.nationId, links.nations, rules.maxPerNation, kNationThresholds) +
                    points(card.leagueId, links.leagues, rules.maxPerLeague, kLeagueThresholds);
  return std::min(total, 3);
}

// False when the pool cannot reach the chemistry asked for, whichever cards are taken.
bool chemistryWithinReach(const AutoBuildInputs& inputs, const CandidatePool& pool, int m) {
  const SbcConstraints& rules = inputs.requirements;
  const bool total = atLeastOne(rules.minTotalChemistry);
  const bool each = atLeastOne(rules.minPlayerChemistry);
  if (!total && !each) return true;
  const PoolLinks links = poolLinks(pool);
  std::vector<int> reach;
  for (const Meta* card : pool.cheapFirst)
    reach.push_back(reachableChemistry(*card, links, rules, m));
  std::sort(reach.begin(), reach.end(), std::greater<>());
  if (reach.size() < static_cast<std::size_t>(m)) return false;
  std::int64_t best = 0;
  for (int i = 0; i < m; ++i) best += reach[static_cast<std::size_t>(i)];
  if (total && best < *rules.minTotalChemistry) return false;
  return !each || reach[static_cast<std::size_t>(m - 1)] >= *rules.minPlayerChemistry;
}

// Where chemistry is asked for, the cards of one nation or league link by themselves: a short
// search among them often finds a squad that the whole pool hides deep in its order. The groups
// are searched largest first, each within its own nodes and bounded by the cheapest squad so
// far, so that the squad kept is the cheapest of them all.
std::optional<Squad> squadOfOneGroup(const AutoBuildInputs& inputs, const CandidatePool& pool,
                                     int m, const std::stop_token& stop,
                                     const std::stop_token& cancel) {
  const SbcConstraints& rules = inputs.requirements;
  if (!atLeastOne(rules.minTotalChemistry) && !atLeastOne(rules.minPlayerChemistry))
    return std::nullopt;
  std::optional<Squad> best;
  StopPoll poll(stop, cancel);
  std::uint64_t spent = 0;
  for (const auto field : {&Meta::nationId, &Meta::leagueId}) {
    std::map<std::int64_t, std::vector<const Meta*>> members;  // cheapest first
    for (const Meta* card : pool.cheapFirst) {
      if (const auto& id = card->*field; id && *id >= 1) members[*id].push_back(card);
    }
    std::vector<std::vector<const Meta*>> groups;
    for (auto& entry : members) {
      if (entry.second.size() >= static_cast<std::size_t>(m))
        groups.push_back(std::move(entry.second));
    }
    // Largest first; the map's order of ids breaks ties.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (std::vector<const Meta*>& order : groups) {
      if (poll.requested() || spent >= kGroupPassesNodes) return best;
      ExactSearch search(inputs, pool, std::move(order), stop, cancel,
                         std::min(kGroupPassNodes, kGroupPassesNodes - spent));
      if (best) search.seed(*best);
      best = search.run();
      spent += search.nodes();
    }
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
  if (inputs.n != m || !chemistryWithinReach(inputs, *pool, m)) return std::nullopt;
  const std::optional<Squad> grouped = squadOfOneGroup(inputs, *pool, m, stop, cancel);
  ExactSearch search(inputs, *pool, pool->cheapFirst, std::move(stop), std::move(cancel));
  if (grouped) search.seed(*grouped);
  const std::optional<Squad> best = search.run();
  if (!best) return std::nullopt;
  return arrangeOnPitch(*best, pool->candidates, inputs.n);
}

}  // namespace ostrel::SBCAutoBuilder
