// The local search of the exhaustive stage. Under caps per nation and league the squads that pass
// mix several groups that each stop at their cap, and a search that walks the cheapest cards
// first meets them only deep down; a walk over whole squads that mends what a squad lacks finds
// them at once. Steps are drawn from a fixed seed, so a pool always gives the same squad.

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <unordered_map>

#include "sbc/rules/SBCChemistryCalculator.h"
#include "sbc/rules/SbcPitch.h"
#include "sbc/rules/SquadSearch.h"

namespace ostrel::SBCAutoBuilder {
namespace {

constexpr std::uint32_t kLocalSearchSeed = 0x5bc5eedu;
// A card over a cap or a count limit weighs as much as this many points of chemistry short, so
// that a step never buys chemistry with a broken limit.
constexpr std::int64_t kLimitWeight = 3;
// Steps without a squad nearer to passing, before two slots change at once, and before the walk
// starts again from a squad drawn afresh.
constexpr int kKickSteps = 60;
constexpr int kRestartSteps = 600;
// Steps for which a card that left the squad may not come back.
constexpr int kTabuSteps = 7;

class LocalSearch {
  static constexpr int kKinds = 3;  // nation, league, club
  static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();

public:
  LocalSearch(const AutoBuildInputs& inputs, const CandidatePool& pool,
              const std::vector<const Meta*>& cards, const OrderRules& counts, StopPoll& poll,
              std::uint64_t work)
      : inputs_(inputs),
        cards_(cards),
        counts_(counts),
        poll_(poll),
        until_(poll.work() + work),
        m_(static_cast<std::size_t>(inputs.slots())),
        pitch_(inputs.slots() == kSbcPitchSlotCount),
        open_(layoutPositionCounts(pitch_)),
        context_{pool.candidates,     pitch_,      inputs.n, inputs.lookup,
                 inputs.requirements, inputs.names},
        random_(kLocalSearchSeed) {}

  std::optional<Squad> run() {
    if (inputs_.n != static_cast<std::int64_t>(m_) || cards_.size() < m_) return std::nullopt;
    if (counts_.impossible) return std::nullopt;
    prepare();
    if (spend(cards_.size() * eligible_.size())) return std::nullopt;
    for (const std::vector<int>& eligible : eligible_) {
      if (eligible.empty()) return std::nullopt;
    }
    int failedDraws = 0;
    while (!spend(1)) {
      if (!restart()) {
        if (halted_ || ++failedDraws > 8) return std::nullopt;
        continue;
      }
      std::int64_t penalty = penaltyNow();
      std::int64_t best = penalty;
      int sinceBetter = 0;
      while (sinceBetter < kRestartSteps) {
        if (penalty == 0) {
          if (passesEverything()) return cheapened();
          if (halted_) return std::nullopt;
          // A row the walk does not weigh fails: move on from here.
          kick();
          penalty = penaltyNow();
        }
        if (spend(1)) return std::nullopt;
        ++step_;
        penalty = stepOnce(penalty, best);
        if (penalty < best) {
          best = penalty;
          sinceBetter = 0;
        } else if (++sinceBetter % kKickSteps == 0) {
          kick();
          penalty = penaltyNow();
        }
      }
    }
    return std::nullopt;
  }

private:
  struct Card {
    std::array<int, kKinds> group{-1, -1, -1};  // dense id, or -1 without one
    std::array<bool, kKinds> links{};           // the id links for chemistry (at least 1)
    std::array<std::int64_t, kKinds> weight{1, 1, 1};
    int base = -1;
    bool icon = false;
  };

  void prepare() {
    const SbcConstraints& rules = inputs_.requirements;
    const std::array<GroupLimits, kKinds> limits = groupLimitsOf(rules);
    for (int k = 0; k < kKinds; ++k) {
      const GroupLimits& kind = limits[k];
      cap_[k] = atLeastOne(kind.maxPer) ? *kind.maxPer : kNone;
      minUnique_[k] = atLeastOne(kind.minUnique) ? *kind.minUnique : 0;
      maxUnique_[k] = atLeastOne(kind.maxUnique) ? *kind.maxUnique : kNone;
    }
    if (atLeastOne(rules.minTotalChemistry)) minTotal_ = *rules.minTotalChemistry;
    if (atLeastOne(rules.minPlayerChemistry)) minPlayer_ = *rules.minPlayerChemistry;
    if (atLeastOne(rules.minAvgRating)) target_ = *rules.minAvgRating;
    countEntries_ = rules.counts ? rules.counts->size() : 0;

    static constexpr std::string_view kPrefixes[kKinds] = {"nation", "league", "club"};
    std::array<std::unordered_map<std::int64_t, int>, kKinds> dense;
    std::unordered_map<std::string, int> bases;
    facts_.resize(cards_.size());
    for (std::size_t i = 0; i < cards_.size(); ++i) {
      const Meta& card = *cards_[i];
      Card& facts = facts_[i];
      facts.icon = SBCChemistryCalculator::hasFullChemistryColor(card.color);
      for (int k = 0; k < kKinds; ++k) {
        const std::optional<std::int64_t>& id = card.*limits[k].field;
        if (!id) continue;
        const auto [at, added] = dense[k].emplace(*id, static_cast<int>(dense[k].size()));
        facts.group[k] = at->second;
        facts.links[k] = *id >= 1;
        facts.weight[k] = linkWeightOf(card, kPrefixes[k]);
      }
      if (!card.baseId.empty()) {
        facts.base = bases.emplace(card.baseId, static_cast<int>(bases.size())).first->second;
      }
    }
    for (int k = 0; k < kKinds; ++k) {
      members_[k].assign(dense[k].size(), 0);
      linked_[k].assign(dense[k].size(), 0);
    }
    baseUsed_.assign(bases.size(), 0);
    inSquad_.assign(cards_.size(), false);
    tabuUntil_.assign(cards_.size(), 0);
    matched_.assign(counts_.rules->size(), 0);
    // Each slot's cards, cheapest first as the order lists them.
    eligible_.assign(pitch_ ? m_ : 1, {});
    for (std::size_t s = 0; s < eligible_.size(); ++s) {
      for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (!pitch_ || cards_[i]->plays(kSbcPitchSlots[s].position))
          eligible_[s].push_back(static_cast<int>(i));
      }
    }
    squad_.assign(m_, -1);
    ratings_.assign(m_, 0);
  }

  const std::vector<int>& eligibleOf(std::size_t slot) const {
    return eligible_[pitch_ ? slot : 0];
  }

  // Counts `work`; true once the search is to end.
  bool spend(std::uint64_t work) {
    if (poll_.step(work) || poll_.work() > until_) halted_ = true;
    return halted_;
  }

  std::uint64_t random(std::uint64_t bound) { return bound == 0 ? 0 : random_() % bound; }

  // --- The squad and what it is short of ---------------------------------------------------

  std::int64_t limitPenalty(std::int64_t count, std::int64_t cap) const {
    return count > cap ? count - cap : 0;
  }

  std::int64_t rulePenalty(std::size_t r) const {
    const CountRules::Rule& rule = (*counts_.rules)[r];
    const std::int64_t matched = matched_[r];
    std::int64_t penalty = 0;
    if (rule.max && matched > *rule.max) penalty += matched - *rule.max;
    if (rule.min && matched < *rule.min) penalty += *rule.min - matched;
    return penalty;
  }

  void add(std::size_t slot, int card) {
    const Card& facts = facts_[static_cast<std::size_t>(card)];
    squad_[slot] = card;
    ratings_[slot] = cards_[static_cast<std::size_t>(card)]->rating;
    inSquad_[static_cast<std::size_t>(card)] = true;
    if (facts.base >= 0) ++baseUsed_[static_cast<std::size_t>(facts.base)];
    for (int k = 0; k < kKinds; ++k) {
      const int g = facts.group[k];
      if (g < 0) continue;
      std::int64_t& members = members_[k][static_cast<std::size_t>(g)];
      over_ -= limitPenalty(members, cap_[k]);
      if (members++ == 0) ++distinct_[k];
      over_ += limitPenalty(members, cap_[k]);
      if (facts.links[k]) linked_[k][static_cast<std::size_t>(g)] += facts.weight[k];
    }
    for (const std::size_t r : *counts_.ofCard[static_cast<std::size_t>(card)]) {
      rulesShort_ -= rulePenalty(r);
      ++matched_[r];
      rulesShort_ += rulePenalty(r);
    }
  }

  void remove(std::size_t slot) {
    const int card = squad_[slot];
    const Card& facts = facts_[static_cast<std::size_t>(card)];
    squad_[slot] = -1;
    inSquad_[static_cast<std::size_t>(card)] = false;
    if (facts.base >= 0) --baseUsed_[static_cast<std::size_t>(facts.base)];
    for (int k = 0; k < kKinds; ++k) {
      const int g = facts.group[k];
      if (g < 0) continue;
      std::int64_t& members = members_[k][static_cast<std::size_t>(g)];
      over_ -= limitPenalty(members, cap_[k]);
      if (--members == 0) --distinct_[k];
      over_ += limitPenalty(members, cap_[k]);
      if (facts.links[k]) linked_[k][static_cast<std::size_t>(g)] -= facts.weight[k];
    }
    for (const std::size_t r : *counts_.ofCard[static_cast<std::size_t>(card)]) {
      rulesShort_ -= rulePenalty(r);
      --matched_[r];
      rulesShort_ += rulePenalty(r);
    }
  }

  int pointsOf(int k, int g) const {
    static constexpr std::span<const std::int64_t, 3> kThresholds[kKinds] = {
        SBCChemistryCalculator::kNationThresholds, SBCChemistryCalculator::kLeagueThresholds,
        SBCChemistryCalculator::kClubThresholds};
    return SBCChemistryCalculator::thresholdsReached(linked_[k][static_cast<std::size_t>(g)],
                                                     kThresholds[k]);
  }

  // How far the full squad is from passing; 0 when every limit, minimum, the chemistry and the
  // rating the walk weighs are met.
  std::int64_t penaltyNow() const {
    std::int64_t limits = over_ + rulesShort_;
    for (int k = 0; k < kKinds; ++k) {
      if (distinct_[k] < minUnique_[k]) limits += minUnique_[k] - distinct_[k];
      if (distinct_[k] > maxUnique_[k]) limits += distinct_[k] - maxUnique_[k];
    }
    std::int64_t penalty = kLimitWeight * limits;
    if (minTotal_ > 0 || minPlayer_ > 0) {
      std::int64_t total = 0;
      for (const int card : squad_) {
        const Card& facts = facts_[static_cast<std::size_t>(card)];
        std::int64_t chemistry = 3;
        if (!facts.icon) {
          int points = 0;
          for (int k = 0; k < kKinds; ++k) {
            if (facts.links[k]) points += pointsOf(k, facts.group[k]);
          }
          chemistry = std::min(points, 3);
        }
        total += chemistry;
        if (chemistry < minPlayer_) penalty += minPlayer_ - chemistry;
      }
      if (total < minTotal_) penalty += minTotal_ - total;
    }
    if (target_ > 0) {
      const std::int64_t rating = sbcSquadRating(ratings_);
      if (rating < target_) penalty += target_ - rating;
    }
    return penalty;
  }

  std::uint64_t costOfJudging(int card) const {
    return m_ + 4 + counts_.ofCard[static_cast<std::size_t>(card)]->size();
  }

  // Whether `card` may stand on `slot` in place of the card there: not in the squad already, and
  // no other card of its player.
  bool mayEnter(std::size_t slot, int card) const {
    if (inSquad_[static_cast<std::size_t>(card)]) return false;
    const int base = facts_[static_cast<std::size_t>(card)].base;
    if (base < 0 || baseUsed_[static_cast<std::size_t>(base)] == 0) return true;
    const int leaving = squad_[slot];
    return leaving >= 0 && facts_[static_cast<std::size_t>(leaving)].base == base;
  }

  // The penalty of the squad with `card` on `slot`; the squad is left as it was.
  std::int64_t penaltyWith(std::size_t slot, int card) {
    const int leaving = squad_[slot];
    remove(slot);
    add(slot, card);
    const std::int64_t penalty = penaltyNow();
    remove(slot);
    add(slot, leaving);
    return penalty;
  }

  void put(std::size_t slot, int card) {
    const int leaving = squad_[slot];
    remove(slot);
    tabuUntil_[static_cast<std::size_t>(leaving)] = step_ + kTabuSteps;
    add(slot, card);
  }

  // One slot drawn at random takes its best card; a card that just left comes back only when it
  // makes the best squad of the walk so far. A step never makes the squad worse, except now and
  // then, so that the walk leaves a plateau.
  std::int64_t stepOnce(std::int64_t penalty, std::int64_t best) {
    const std::size_t slot = random(m_);
    const std::vector<int>& eligible = eligibleOf(slot);
    std::int64_t chosenPenalty = kNone;
    int chosen = -1;
    std::uint64_t ties = 0;
    for (const int card : eligible) {
      if (!mayEnter(slot, card)) continue;
      if (spend(costOfJudging(card))) return penalty;
      const std::int64_t trial = penaltyWith(slot, card);
      if (tabuUntil_[static_cast<std::size_t>(card)] > step_ && trial >= best) continue;
      if (trial < chosenPenalty) {
        chosenPenalty = trial;
        chosen = card;
        ties = 1;
      } else if (trial == chosenPenalty && random(++ties) == 0) {
        chosen = card;
      }
    }
    if (chosen < 0) return penalty;
    if (chosenPenalty > penalty && random(10) != 0) return penalty;
    put(slot, chosen);
    return chosenPenalty;
  }

  // Two slots take cards drawn at random.
  void kick() {
    for (int n = 0; n < 2; ++n) {
      const std::size_t slot = random(m_);
      const std::vector<int>& eligible = eligibleOf(slot);
      for (int attempt = 0; attempt < 8; ++attempt) {
        const int card = eligible[random(eligible.size())];
        if (!mayEnter(slot, card)) continue;
        put(slot, card);
        break;
      }
    }
  }

  // A squad drawn afresh, slots with the fewest cards first; false when the draw cannot fill
  // every slot.
  bool restart() {
    for (std::size_t slot = 0; slot < m_; ++slot) {
      if (squad_[slot] >= 0) remove(slot);
    }
    std::vector<std::size_t> slots(m_);
    for (std::size_t s = 0; s < m_; ++s) slots[s] = s;
    std::stable_sort(slots.begin(), slots.end(), [this](std::size_t a, std::size_t b) {
      return eligibleOf(a).size() < eligibleOf(b).size();
    });
    for (const std::size_t slot : slots) {
      const std::vector<int>& eligible = eligibleOf(slot);
      const std::size_t first = random(eligible.size());
      int chosen = -1;
      for (std::size_t n = 0; n < eligible.size() && chosen < 0; ++n) {
        const int card = eligible[(first + n) % eligible.size()];
        if (mayEnter(slot, card)) chosen = card;
      }
      if (spend(eligible.size())) return false;
      if (chosen < 0) return false;
      add(slot, chosen);
    }
    return true;
  }

  Squad squadIds() const {
    Squad squad;
    for (const int card : squad_) squad.push_back(cards_[static_cast<std::size_t>(card)]->cardId);
    return squad;
  }

  // Judging a squad costs its rows; no squad is judged once a token stopped.
  bool passesEverything() {
    if (poll_.requested()) halted_ = true;
    if (halted_ || spend(m_ * (1 + countEntries_))) return false;
    return passesEverySquadCheck(squadIds(), open_, context_);
  }

  bool cheaper(int card, int than) const {
    const Meta& a = *cards_[static_cast<std::size_t>(card)];
    const Meta& b = *cards_[static_cast<std::size_t>(than)];
    if (a.basic != b.basic) return a.basic;
    return a.rating < b.rating;
  }

  // The squad that passes, each slot given the cheapest card that keeps it passing, until no slot
  // has one or the work runs out.
  Squad cheapened() {
    Squad passing = squadIds();
    for (bool changed = true; changed;) {
      changed = false;
      for (std::size_t slot = 0; slot < m_; ++slot) {
        const int current = squad_[slot];
        for (const int card : eligibleOf(slot)) {
          if (!cheaper(card, current)) break;
          if (!mayEnter(slot, card)) continue;
          if (spend(costOfJudging(card))) return passing;
          if (penaltyWith(slot, card) != 0) continue;
          put(slot, card);
          if (passesEverything()) {
            passing = squadIds();
            changed = true;
            break;
          }
          if (halted_) return passing;
          put(slot, current);
        }
      }
    }
    return passing;
  }

  const AutoBuildInputs& inputs_;
  const std::vector<const Meta*>& cards_;
  const OrderRules& counts_;
  StopPoll& poll_;
  const std::uint64_t until_;
  const std::size_t m_;
  const bool pitch_;
  const PositionCounts open_;
  const SquadContext context_;
  std::mt19937 random_;
  bool halted_ = false;
  std::uint64_t step_ = 0;

  std::array<std::int64_t, kKinds> cap_{};
  std::array<std::int64_t, kKinds> minUnique_{};
  std::array<std::int64_t, kKinds> maxUnique_{};
  std::int64_t minTotal_ = 0;
  std::int64_t minPlayer_ = 0;
  std::int64_t target_ = 0;
  std::size_t countEntries_ = 0;
  std::vector<Card> facts_;
  std::vector<std::vector<int>> eligible_;

  std::vector<int> squad_;  // per slot: the card's index
  std::vector<std::int64_t> ratings_;
  std::vector<bool> inSquad_;
  std::vector<std::uint64_t> tabuUntil_;
  std::vector<std::int64_t> baseUsed_;
  std::array<std::vector<std::int64_t>, kKinds> members_;  // cards per group, for the limits
  std::array<std::vector<std::int64_t>, kKinds> linked_;   // chemistry weight per group
  std::array<std::int64_t, kKinds> distinct_{};
  std::vector<std::int64_t> matched_;
  std::int64_t over_ = 0;
  std::int64_t rulesShort_ = 0;
};

}  // namespace

std::optional<Squad> localSquadSearch(const AutoBuildInputs& inputs, const CandidatePool& pool,
                                      const std::vector<const Meta*>& cards,
                                      const OrderRules& counts, StopPoll& poll,
                                      std::uint64_t work) {
  return LocalSearch(inputs, pool, cards, counts, poll, work).run();
}

}  // namespace ostrel::SBCAutoBuilder
