#pragma once

// Cards, lookups and seeded pools for the SBC rules tests and the SBC bench.

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "players/PlayerLookup.h"
#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SBCChemistryCalculator.h"
#include "sbc/rules/SbcPitch.h"
#include "sbc/rules/SbcText.h"

namespace ostrel::sbctest {

struct CardSpec {
  std::string id;
  std::int64_t rating = 80;
  std::string position = "CM";
  std::optional<std::string> alt;
  std::optional<std::string> color = std::string("gold");
  std::optional<std::int64_t> nation;
  std::optional<std::int64_t> league;
  std::optional<std::int64_t> club;
  std::optional<std::string> baseId;
  std::optional<std::string> specialChem;
};

inline PlayerRecord recordOf(const CardSpec& spec) {
  PlayerRecord record;
  record.id = spec.id;
  record.rating = spec.rating;
  record.position = spec.position;
  record.altPositions = spec.alt;
  record.color = spec.color;
  record.nationId = spec.nation;
  record.leagueId = spec.league;
  record.clubId = spec.club;
  record.baseId = spec.baseId;
  record.specialChem = spec.specialChem;
  return record;
}

inline PlayerLookup lookupOf(const std::vector<PlayerRecord>& records) {
  return buildPlayerLookup(PlayerList(records));
}

inline PlayerLookup lookupOf(const std::vector<CardSpec>& specs) {
  std::vector<PlayerRecord> records;
  for (const CardSpec& spec : specs) records.push_back(recordOf(spec));
  return lookupOf(records);
}

inline OwnedCounts ownedAll(const std::vector<CardSpec>& specs, std::int64_t copies) {
  OwnedCounts owned;
  for (const CardSpec& spec : specs) owned[spec.id] = copies;
  return owned;
}

// A seeded pool of cards with realistic spreads: ratings mostly 65-90, every pitch position,
// a few alternatives, a handful of nations, leagues and clubs (a few missing or 0), some specials,
// untrimmed colours and shared players.
inline std::vector<CardSpec> seededCards(std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  const auto uniform = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  static const char* positions[] = {"ST", "LW", "RW", "CAM", "CM", "LB",
                                    "CB", "RB", "GK", "CDM", "CF"};
  static const char* colors[] = {"gold", "rare_gold", "silver", "bronze",
                                 "toty", "icon",      "hero",   "gold"};
  std::vector<CardSpec> cards;
  for (int i = 0; i < count; ++i) {
    CardSpec card;
    card.id = "c" + std::to_string(seed) + "_" + std::to_string(i);
    card.rating =
        std::clamp(static_cast<int>(std::normal_distribution<double>(78, 6)(random)), 50, 99);
    card.position = positions[uniform(0, 10)];
    const int alts = uniform(0, 3) == 0 ? uniform(1, 2) : 0;
    std::string alt;
    for (int a = 0; a < alts; ++a) alt += std::string(a ? "/" : "") + positions[uniform(0, 10)];
    if (!alt.empty()) card.alt = alt;
    card.color = std::string(colors[uniform(0, 7)]);
    card.nation = uniform(1, 8);
    card.league = uniform(1, 5);
    card.club = uniform(1, 12);
    if (uniform(0, 19) == 0) card.baseId = "p" + std::to_string(uniform(0, count / 4 + 1));
    // Now and then what real lists hold too: a missing id, the id 0, an untrimmed colour.
    if (uniform(0, 11) == 0) card.nation.reset();
    if (uniform(0, 11) == 0) card.league.reset();
    if (uniform(0, 11) == 0) card.club.reset();
    if (uniform(0, 15) == 0) card.nation = 0;
    if (uniform(0, 9) == 0) card.color = " " + *card.color;
    cards.push_back(card);
  }
  return cards;
}

// A seeded pool shaped as a real collection: 24 nations and 12 leagues of six clubs each, a few
// of them large and most small, cards of a league often of its home nation, a long tail of
// leagues and clubs with a card or two, mostly basic colours, every pitch position.
inline std::vector<CardSpec> collectionCards(std::uint32_t seed, int count,
                                             const std::string& prefix = "k") {
  std::mt19937 random(seed);
  const auto uniform = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  // Large groups first: group k drawn with a weight of 1 / k.
  const auto skewed = [&random](int groups) {
    std::vector<double> weights;
    for (int k = 1; k <= groups; ++k) weights.push_back(1.0 / k);
    return 1 + std::discrete_distribution<int>(weights.begin(), weights.end())(random);
  };
  static const char* positions[] = {"ST", "LW", "RW", "CAM", "CM", "LB",
                                    "CB", "RB", "GK", "CDM", "CF"};
  static const char* colors[] = {"gold",   "gold",   "gold",      "silver", "silver",
                                 "bronze", "bronze", "rare_gold", "toty",   "icon"};
  std::vector<CardSpec> cards;
  for (int i = 0; i < count; ++i) {
    CardSpec card;
    card.id = prefix + std::to_string(seed) + "_" + std::to_string(i);
    card.rating =
        std::clamp(static_cast<int>(std::normal_distribution<double>(72, 8)(random)), 45, 95);
    card.position = positions[uniform(0, 10)];
    if (uniform(0, 3) == 0) card.alt = std::string(positions[uniform(0, 10)]);
    card.color = std::string(colors[uniform(0, 9)]);
    if (uniform(0, 5) == 0) {
      card.league = 100 + uniform(0, 40);  // the tail: leagues of a card or two
      card.club = 1000 + uniform(0, 400);
      card.nation = skewed(24);
    } else {
      card.league = skewed(12);
      card.club = *card.league * 10 + uniform(0, 5);
      card.nation = uniform(0, 2) == 0 ? *card.league : skewed(24);
    }
    cards.push_back(card);
  }
  return cards;
}

inline OwnedCounts seededOwned(std::uint32_t seed, const std::vector<CardSpec>& cards) {
  std::mt19937 random(seed ^ 0x9e3779b9u);
  OwnedCounts owned;
  for (const CardSpec& card : cards)
    owned[card.id] = std::uniform_int_distribution<int>(1, 3)(random);
  return owned;
}

// Three cards of three clubs are the cheapest; only cards of club 4 link, and three of them are
// needed at once, so no single swap helps.
inline std::vector<CardSpec> twoSwapsAway() {
  return {{"a", 70, "CM", {}, "gold", {}, {}, 1}, {"b", 71, "CM", {}, "gold", {}, {}, 2},
          {"c", 72, "CM", {}, "gold", {}, {}, 3}, {"d", 90, "CM", {}, "gold", {}, {}, 4},
          {"e", 91, "CM", {}, "gold", {}, {}, 4}, {"f", 92, "CM", {}, "gold", {}, {}, 4},
          {"g", 93, "CM", {}, "gold", {}, {}, 4}};
}

// Whether a built squad holds up as the screen checks it: every row passes, no card or player
// twice, no more copies than spare, and on the pitch every card on a slot it plays.
inline bool isSoundSquad(const SBCAutoBuilder::Squad& squad,
                         const SBCAutoBuilder::AutoBuildInputs& inputs) {
  const bool pitch = inputs.slots() == kSbcPitchSlotCount;
  if (static_cast<std::int64_t>(squad.size()) != inputs.n) return false;
  std::vector<std::optional<std::string>> positions;
  if (pitch) {
    for (const SBCPitchSlot& slot : kSbcPitchSlots)
      positions.emplace_back(std::string(slot.position));
  }
  std::vector<const PlayerRecord*> chosen;
  std::vector<std::string> baseIds;
  for (std::size_t i = 0; i < squad.size(); ++i) {
    const PlayerRecord* record = inputs.lookup.resolve(squad[i]);
    if (record == nullptr) return false;
    chosen.push_back(record);
    if (std::count(squad.begin(), squad.end(), squad[i]) != 1) return false;
    const std::string base = normalizedBaseId(record->baseId);
    if (!base.empty()) baseIds.push_back(base);
    const auto owned = inputs.ownedCounts.find(squad[i]);
    if (owned == inputs.ownedCounts.end() ||
        owned->second - (inputs.allowConsumeLastCopy ? 0 : 1) < 1)
      return false;
    if (pitch && !cardMatchesPosition(record->position.value_or(""), record->altPositions,
                                      kSbcPitchSlots[i].position)) {
      return false;
    }
  }
  std::sort(baseIds.begin(), baseIds.end());
  if (std::adjacent_find(baseIds.begin(), baseIds.end()) != baseIds.end()) return false;
  const auto chemistry = SBCChemistryCalculator::chemistryBySlot(squad, inputs.lookup, positions);
  const auto rows = SbcEvaluation::evaluate(chosen, inputs.requirements, inputs.n, chemistry);
  return std::all_of(rows.begin(), rows.end(),
                     [](const SBCConstraintStatus& row) { return row.passes; });
}

// Whether the cards can stand on the eleven pitch slots, each on a position it plays (a plain
// search over seated slots, independent of the builder's placement).
inline bool canSeatAll(const std::vector<const PlayerRecord*>& cards) {
  if (cards.size() != kSbcPitchSlots.size()) return false;
  std::vector<bool> reachable(1u << kSbcPitchSlots.size(), false);
  reachable[0] = true;
  for (unsigned mask = 0; mask < reachable.size(); ++mask) {
    if (!reachable[mask]) continue;
    const auto card = static_cast<std::size_t>(__builtin_popcount(mask));
    if (card == cards.size()) return true;
    for (std::size_t slot = 0; slot < kSbcPitchSlots.size(); ++slot) {
      if ((mask & (1u << slot)) == 0 &&
          cardMatchesPosition(cards[card]->position.value_or(""), cards[card]->altPositions,
                              kSbcPitchSlots[slot].position)) {
        reachable[mask | (1u << slot)] = true;
      }
    }
  }
  return false;
}

// What a squad spends, as the builder prefers it: its special cards, then the sum of its
// ratings; lower is cheaper.
struct SquadSpend {
  std::int64_t specials = 0;
  std::int64_t ratings = 0;
  auto operator<=>(const SquadSpend&) const = default;
};

inline SquadSpend spendOf(const SBCAutoBuilder::Squad& squad,
                          const SBCAutoBuilder::AutoBuildInputs& inputs) {
  SquadSpend spend;
  for (const std::string& id : squad) {
    const PlayerRecord* record = inputs.lookup.resolve(id);
    if (record == nullptr) continue;
    const std::string color = sbctext::lower(sbctext::trimmed(record->color.value_or("")));
    spend.specials += SBCAutoBuilder::isBasicTierColor(color) ? 0 : 1;
    spend.ratings += record->rating.value_or(0);
  }
  return spend;
}

// Every squad of the pool tried, by plain enumeration: the least that a squad passing every
// check spends (none when no squad passes). With every card in position the chemistry is the
// same whichever way the cards are seated. `firstOnly` ends at the first squad that passes.
inline std::optional<SquadSpend> bruteForceCheapest(const SBCAutoBuilder::AutoBuildInputs& inputs,
                                                    bool firstOnly = false) {
  using namespace SBCAutoBuilder;
  const auto pool = candidatePool(inputs.requirements, inputs.ownedCounts, inputs.lookup,
                                  inputs.allowConsumeLastCopy);
  if (!pool || inputs.slots() != inputs.n) return std::nullopt;
  const int m = inputs.slots();
  const bool pitch = m == kSbcPitchSlotCount;
  std::vector<const PlayerRecord*> records;
  for (const auto& entry : pool->candidates) records.push_back(entry.second.record);
  std::sort(records.begin(), records.end(),
            [](const PlayerRecord* a, const PlayerRecord* b) { return a->id < b->id; });
  if (static_cast<int>(records.size()) < m) return std::nullopt;
  std::optional<SquadSpend> cheapest;
  std::vector<bool> chosen(records.size(), false);
  std::fill(chosen.begin(), chosen.begin() + m, true);
  do {
    std::vector<const PlayerRecord*> squad;
    Squad ids;
    std::vector<std::string> baseIds;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!chosen[i]) continue;
      squad.push_back(records[i]);
      ids.push_back(records[i]->id);
      if (const std::string base = normalizedBaseId(records[i]->baseId); !base.empty())
        baseIds.push_back(base);
    }
    std::sort(baseIds.begin(), baseIds.end());
    if (std::adjacent_find(baseIds.begin(), baseIds.end()) != baseIds.end()) continue;
    if (pitch && !canSeatAll(squad)) continue;
    const auto chemistry = SBCChemistryCalculator::chemistryBySlot(squad, {});
    const auto rows = SbcEvaluation::evaluate(squad, inputs.requirements, inputs.n, chemistry);
    if (!std::all_of(rows.begin(), rows.end(),
                     [](const SBCConstraintStatus& row) { return row.passes; }))
      continue;
    const SquadSpend spend = spendOf(ids, inputs);
    if (!cheapest || spend < *cheapest) cheapest = spend;
    if (firstOnly) return cheapest;
  } while (std::prev_permutation(chosen.begin(), chosen.end()));
  return cheapest;
}

// Whether any squad of the pool passes every check, by plain enumeration.
inline bool bruteForceSquadExists(const SBCAutoBuilder::AutoBuildInputs& inputs) {
  return bruteForceCheapest(inputs, true).has_value();
}

// A look for a squad of ordinary cards that passes, independent of the builder: a seeded
// annealing walk over the slots, each holding a spare basic card that plays it, that puts a card
// drawn at random on a slot drawn at random, weighed by the caps per nation, league and club, the
// unique-group limits, the chemistry and the rating. A squad is handed in only when
// `isSoundSquad` passes it; none when `steps` ran out first.
inline std::optional<SBCAutoBuilder::Squad> ordinarySquadWitness(
    const SBCAutoBuilder::AutoBuildInputs& inputs, std::uint32_t seed, int steps) {
  const SbcConstraints& rules = inputs.requirements;
  const auto size = static_cast<std::size_t>(inputs.n);
  if (inputs.n < 1 || inputs.n > 50) return std::nullopt;
  const bool pitch = size == kSbcPitchSlots.size();
  std::vector<const PlayerRecord*> cards;
  for (const auto& [id, owned] : inputs.ownedCounts) {
    if (owned - (inputs.allowConsumeLastCopy ? 0 : 1) < 1) continue;
    const PlayerRecord* record = inputs.lookup.resolve(id);
    if (record == nullptr || record->rating.value_or(0) < 1) continue;
    if (!SBCAutoBuilder::isBasicTierColor(
            sbctext::lower(sbctext::trimmed(record->color.value_or("")))))
      continue;
    cards.push_back(record);
  }
  std::sort(cards.begin(), cards.end(),
            [](const PlayerRecord* a, const PlayerRecord* b) { return a->id < b->id; });
  std::vector<std::vector<std::size_t>> eligible(size);
  for (std::size_t s = 0; s < size; ++s) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
      if (!pitch || cardMatchesPosition(cards[i]->position.value_or(""), cards[i]->altPositions,
                                        kSbcPitchSlots[s].position))
        eligible[s].push_back(i);
    }
    if (eligible[s].empty()) return std::nullopt;
  }
  const auto capOf = [](const std::optional<std::int64_t>& cap) {
    return cap && *cap >= 1 ? *cap : INT64_MAX;
  };
  const std::int64_t caps[3] = {capOf(rules.maxPerNation), capOf(rules.maxPerLeague),
                                capOf(rules.maxPerClub)};
  const std::optional<std::int64_t> PlayerRecord::*fields[3] = {
      &PlayerRecord::nationId, &PlayerRecord::leagueId, &PlayerRecord::clubId};
  const std::int64_t* thresholds[3] = {SBCChemistryCalculator::kNationThresholds,
                                       SBCChemistryCalculator::kLeagueThresholds,
                                       SBCChemistryCalculator::kClubThresholds};
  const std::optional<std::int64_t> minUnique[3] = {rules.minUniqueNations, rules.minUniqueLeagues,
                                                    rules.minUniqueClubs};
  const std::optional<std::int64_t> maxUnique[3] = {rules.maxUniqueNations, rules.maxUniqueLeagues,
                                                    rules.maxUniqueClubs};
  // How far the squad is from passing (0 does not yet mean it passes: isSoundSquad decides).
  const auto shortfall = [&](const std::vector<std::size_t>& squad) {
    std::int64_t limits = 0;
    std::vector<std::map<std::int64_t, std::int64_t>> groups(3);
    for (int k = 0; k < 3; ++k) {
      for (const std::size_t i : squad) {
        if (const auto& id = cards[i]->*fields[k]) ++groups[k][*id];
      }
      for (const auto& entry : groups[k])
        limits += std::max<std::int64_t>(0, entry.second - caps[k]);
      const auto distinct = static_cast<std::int64_t>(groups[k].size());
      if (minUnique[k] && *minUnique[k] >= 1)
        limits += std::max<std::int64_t>(0, *minUnique[k] - distinct);
      if (maxUnique[k] && *maxUnique[k] >= 1)
        limits += std::max<std::int64_t>(0, distinct - *maxUnique[k]);
    }
    std::int64_t total = 0;
    std::int64_t playerShort = 0;
    std::vector<std::int64_t> ratings;
    std::set<std::string> players;
    for (const std::size_t i : squad) {
      const std::string base = normalizedBaseId(cards[i]->baseId);
      if (!base.empty() && !players.insert(base).second) limits += 1;
      ratings.push_back(cards[i]->rating.value_or(0));
      int points = 0;
      for (int k = 0; k < 3; ++k) {
        const auto& id = cards[i]->*fields[k];
        if (!id || *id < 1) continue;
        for (int t = 0; t < 3; ++t) points += groups[k][*id] >= thresholds[k][t] ? 1 : 0;
      }
      const std::int64_t chemistry = std::min(points, 3);
      total += chemistry;
      if (rules.minPlayerChemistry)
        playerShort += std::max<std::int64_t>(0, *rules.minPlayerChemistry - chemistry);
    }
    std::int64_t score = 3 * limits + playerShort;
    if (rules.minTotalChemistry)
      score += std::max<std::int64_t>(0, *rules.minTotalChemistry - total);
    if (rules.minAvgRating && *rules.minAvgRating >= 1)
      score += std::max<std::int64_t>(0, *rules.minAvgRating - sbcSquadRating(ratings));
    return score;
  };
  std::mt19937 random(seed);
  const auto draw = [&random](std::size_t bound) {
    return static_cast<std::size_t>(random() % bound);
  };
  constexpr int kRestart = 20000;
  std::vector<std::size_t> squad;
  std::int64_t score = 0;
  for (int step = 0; step < steps; ++step) {
    if (step % kRestart == 0) {
      squad.clear();
      for (std::size_t s = 0; s < size; ++s) {
        for (int attempt = 0; attempt < 50; ++attempt) {
          const std::size_t card = eligible[s][draw(eligible[s].size())];
          if (std::find(squad.begin(), squad.end(), card) != squad.end()) continue;
          squad.push_back(card);
          break;
        }
        if (squad.size() != s + 1) return std::nullopt;
      }
      score = shortfall(squad);
    }
    if (score == 0) {
      SBCAutoBuilder::Squad ids;
      for (const std::size_t i : squad) ids.push_back(cards[i]->id);
      if (isSoundSquad(ids, inputs)) return ids;
    }
    const double heat = 2.0 * std::pow(0.02, static_cast<double>(step % kRestart) / kRestart);
    const std::size_t slot = draw(size);
    const std::size_t card = eligible[slot][draw(eligible[slot].size())];
    if (std::find(squad.begin(), squad.end(), card) != squad.end()) continue;
    const std::size_t leaving = squad[slot];
    squad[slot] = card;
    const std::int64_t trial = shortfall(squad);
    const double chance = std::uniform_real_distribution<double>(0, 1)(random);
    if (trial <= score || chance < std::exp(static_cast<double>(score - trial) / heat)) {
      score = trial;
    } else {
      squad[slot] = leaving;
    }
  }
  return std::nullopt;
}

}  // namespace ostrel::sbctest
