// Measures of whole squads: duplicates, copies, positions, rating, layout, chemistry and rows.

#include <algorithm>

#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SBCChemistryCalculator.h"
#include "sbc/rules/SbcPitch.h"
#include "sbc/rules/SbcText.h"

namespace ostrel::SBCAutoBuilder {
namespace {

// Seats card copies (in the given order) on the pitch slots they play, as many as possible.
// Returns the slot of each copy, -1 for a copy left over.
std::vector<int> maximumSlotMatching(const std::vector<const Meta*>& copies) {
  // Holds the copy seated on each slot, -1 while the slot is free.
  std::vector<int> cardOfSlot(kSbcPitchSlots.size(), -1);
  std::vector<bool> visited;
  // Tries to seat a copy, asking a seated one to move if needed. If A sits on the first slot but
  // also plays the second, and B plays only the first, A moves over and both are seated. Marking
  // slots as visited keeps the recursion from going round in circles.
  const auto place = [&](auto&& self, int copy) -> bool {
    for (std::size_t slot = 0; slot < kSbcPitchSlots.size(); ++slot) {
      if (visited[slot] ||
          !copies[static_cast<std::size_t>(copy)]->plays(kSbcPitchSlots[slot].position)) {
        continue;
      }
      visited[slot] = true;
      if (cardOfSlot[slot] < 0 || self(self, cardOfSlot[slot])) {
        cardOfSlot[slot] = copy;
        return true;
      }
    }
    return false;
  };
  for (std::size_t copy = 0; copy < copies.size(); ++copy) {
    // Each copy starts a fresh search. A failed search changes nothing, and a copy once seated may
    // change its slot but never loses its seat.
    visited.assign(kSbcPitchSlots.size(), false);
    place(place, static_cast<int>(copy));
  }
  std::vector<int> slotOfCopy(copies.size(), -1);
  for (std::size_t slot = 0; slot < cardOfSlot.size(); ++slot) {
    if (cardOfSlot[slot] >= 0)
      slotOfCopy[static_cast<std::size_t>(cardOfSlot[slot])] = static_cast<int>(slot);
  }
  return slotOfCopy;
}

// Returns one entry per slot, null where no record is found. The nulls must stay, because the
// chemistry calculation matches records to positions by index.
std::vector<const PlayerRecord*> recordsOf(const Squad& slots, const SquadContext& context) {
  std::vector<const PlayerRecord*> records;
  records.reserve(slots.size());
  for (const std::string& cardId : slots) {
    const Meta* meta = metaOf(context.candidates, cardId);
    if (meta != nullptr && meta->record != nullptr) {
      records.push_back(meta->record);
    } else {
      // Cards without a record among the candidates are resolved through the lookup; a blank id
      // gives null without asking it.
      const std::string_view trimmed = sbctext::trimmed(cardId);
      records.push_back(trimmed.empty() ? nullptr : context.lookup.resolve(trimmed));
    }
  }
  return records;
}

}  // namespace

// Two different cards with the same base id also count as duplicates. A card without metadata or
// base id is compared by its card id alone, and two empty ids are duplicates too.
bool hasNoDuplicates(const Squad& squad, const CandidateMap& candidates) {
  std::unordered_set<std::string> cardIds;
  std::unordered_set<std::string> baseIds;
  for (const std::string& cardId : squad) {
    if (!cardIds.insert(cardId).second) return false;
    const Meta* meta = metaOf(candidates, cardId);
    if (meta != nullptr && !meta->baseId.empty() && !baseIds.insert(meta->baseId).second)
      return false;
  }
  return true;
}

// A card missing from the counts has zero copies, so its first use fails. With one copy available,
// the second use makes 2 > 1 and fails.
bool withinAvailableCounts(const Squad& squad, const SpareCounts& available) {
  std::unordered_map<std::string, std::int64_t> seen;
  for (const std::string& cardId : squad) {
    const auto found = available.find(cardId);
    if (++seen[cardId] > (found == available.end() ? 0 : found->second)) return false;
  }
  return true;
}

// Without a pitch there is nothing to cover. Otherwise each open position must get exactly the
// number it needs.
bool positionsFullyCovered(const Squad& squad, bool pitch, const PositionCounts& open,
                           const CandidateMap& candidates) {
  if (!pitch) return true;
  const PositionCounts assignment = assignPositions(squad, open, candidates);
  std::int64_t needs = 0;
  for (const auto& [position, need] : open) {
    const auto found = assignment.find(position);
    if ((found == assignment.end() ? 0 : found->second) != need) return false;
    needs += need;
  }
  // The needs must also add up to the squad size, or a card could be left over without a position.
  return needs == static_cast<std::int64_t>(squad.size());
}

// Cards without metadata are left out of the calculation and do not count as zero.
std::int64_t squadRating(const Squad& squad, const CandidateMap& candidates) {
  std::vector<std::int64_t> ratings;
  for (const std::string& cardId : squad) {
    if (const Meta* meta = metaOf(candidates, cardId)) ratings.push_back(meta->rating);
  }
  return sbcSquadRating(ratings);
}

bool isBelowMinAverage(std::optional<std::int64_t> minimum, const CandidateMap& candidates,
                       const Squad& squad) {
  if (!minimum || *minimum <= 0) return false;
  return squadRating(squad, candidates) < *minimum;
}

// On the pitch the list has one entry per pitch slot whatever the squad size. Off the pitch it
// matches the squad and every position is empty.
std::vector<std::optional<std::string>> slotPositions(const Squad& squad, bool pitch) {
  if (!pitch) return std::vector<std::optional<std::string>>(squad.size());
  std::vector<std::optional<std::string>> positions;
  for (const SBCPitchSlot& slot : kSbcPitchSlots)
    positions.emplace_back(std::string(slot.position));
  return positions;
}

// Puts the same cards on slots they can play, first greedily with the cheapest fitting card, then
// by a full matching if the greedy result leaves a card out of position. A squad that does not
// have exactly the pitch size comes back unchanged.
Squad arrangeOnPitch(const Squad& squad, const CandidateMap& candidates, std::int64_t squadSize) {
  if (squadSize != kSbcPitchSlotCount || squad.size() != kSbcPitchSlots.size()) return squad;
  std::unordered_map<std::string, std::int64_t> copies;
  for (const std::string& cardId : squad) ++copies[cardId];
  // Holds each distinct id once. The sort also removes the arbitrary order of the hash map, which
  // would otherwise leak into the layout.
  std::vector<std::string> fallback;
  for (const auto& entry : copies) fallback.push_back(entry.first);
  sortCardIdsCheapFirst(fallback, candidates);
  std::map<std::string_view, std::vector<std::string>> byPosition;
  for (const std::string& cardId : fallback) {
    const Meta* meta = metaOf(candidates, cardId);
    if (meta == nullptr) continue;
    for (const SBCPitchSlot& slot : kSbcPitchSlots) {
      // Slots can share a position and then fill the same list, so a card just added must not be
      // added again.
      auto& list = byPosition[slot.position];
      // fallback is already in cheap-first order, so each list is too
      if (meta->plays(slot.position) && (list.empty() || list.back() != cardId))
        list.push_back(cardId);
    }
  }
  Squad slots(kSbcPitchSlots.size());
  std::unordered_map<std::string, std::int64_t> remaining = copies;
  int seated = 0;
  for (const SBCPitchSlot& slot : kSbcPitchSlots) {
    const std::string* chosen = nullptr;
    for (const std::string& cardId : byPosition[slot.position]) {
      if (remaining[cardId] > 0) {
        chosen = &cardId;
        ++seated;
        break;
      }
    }
    // With no fitting card left, the cheapest remaining one fills the slot. It is not counted as
    // seated, which is how the check further down notices a poor layout.
    if (chosen == nullptr) {
      for (const std::string& cardId : fallback) {
        if (remaining[cardId] > 0) {
          chosen = &cardId;
          break;
        }
      }
    }
    if (chosen == nullptr) continue;
    // The greedy layout indexes by slot id and the matching by place in the slot list, so ids have
    // to equal the list index.
    slots[static_cast<std::size_t>(slot.id)] = *chosen;
    --remaining[*chosen];
  }
  // There are as many cards as slots, so a blank slot can only come from a blank id in the squad.
  // Such a squad is handed back as it was.
  for (const std::string& cardId : slots) {
    if (cardId.empty()) return squad;
  }
  if (seated == kSbcPitchSlotCount) return slots;
  // The greedy walk can leave a card off its positions although a placement seats more cards.
  std::vector<const Meta*> copyMetas;
  std::vector<std::string> copyIds;
  // Each copy becomes its own entry for the matching. Cards without metadata cannot be tested for
  // a position and are added at the end instead.
  for (const std::string& cardId : fallback) {
    const Meta* meta = metaOf(candidates, cardId);
    for (std::int64_t copy = 0; copy < copies[cardId]; ++copy) {
      if (meta != nullptr) {
        copyMetas.push_back(meta);
        copyIds.push_back(cardId);
      }
    }
  }
  const std::vector<int> slotOfCopy = maximumSlotMatching(copyMetas);
  const auto matched = static_cast<int>(
      std::count_if(slotOfCopy.begin(), slotOfCopy.end(), [](int slot) { return slot >= 0; }));
  // The greedy layout stays unless the matching seats strictly more cards.
  if (matched <= seated) return slots;
  Squad best(kSbcPitchSlots.size());
  remaining = copies;
  for (std::size_t copy = 0; copy < copyIds.size(); ++copy) {
    if (slotOfCopy[copy] < 0) continue;
    best[static_cast<std::size_t>(slotOfCopy[copy])] = copyIds[copy];
    --remaining[copyIds[copy]];
  }
  // Cards the matching left over, and those without metadata, fill the gaps cheapest first, so no
  // card of the squad is lost.
  for (std::string& slot : best) {
    if (!slot.empty()) continue;
    for (const std::string& cardId : fallback) {
      if (remaining[cardId] > 0) {
        slot = cardId;
        --remaining[cardId];
        break;
      }
    }
  }
  return best;
}

// Arranges the squad first, so bySlot follows the arranged layout and its indexes need not match
// those of the squad passed in.
SquadChemistry squadChemistry(const Squad& squad, const SquadContext& context) {
  const Squad slots =
      context.pitch ? arrangeOnPitch(squad, context.candidates, context.squadSize) : squad;
  SquadChemistry chemistry;
  chemistry.bySlot = SBCChemistryCalculator::chemistryBySlot(recordsOf(slots, context),
                                                             slotPositions(slots, context.pitch));
  // The guard is needed because the minimum of an empty list cannot be dereferenced; total and
  // lowest then keep their initial values.
  if (!chemistry.bySlot.empty()) {
    for (const int value : chemistry.bySlot) chemistry.total += value;
    chemistry.lowest = *std::min_element(chemistry.bySlot.begin(), chemistry.bySlot.end());
  }
  return chemistry;
}

// Uses the same layout as squadChemistry, so the chemistry rows and the scores compared by the
// search describe the same placement.
std::vector<SBCConstraintStatus> evaluateSquad(const Squad& squad, const SquadContext& context) {
  const Squad slots =
      context.pitch ? arrangeOnPitch(squad, context.candidates, context.squadSize) : squad;
  const std::vector<const PlayerRecord*> records = recordsOf(slots, context);
  std::vector<const PlayerRecord*> chosen;
  // The rules see only records that exist, while the chemistry gets the full list with its nulls
  // to keep the slots aligned.
  for (const PlayerRecord* record : records) {
    if (record != nullptr) chosen.push_back(record);
  }
  const std::vector<int> chemistry =
      SBCChemistryCalculator::chemistryBySlot(records, slotPositions(slots, context.pitch));
  return SbcEvaluation::evaluate(chosen, context.requirements, context.squadSize, chemistry,
                                 context.names);
}

namespace {

// Rows are recognised by their title text. If the wording changes where the rows are made, this
// test stops matching and a failing rating row blocks every trial squad.
bool isRatingRow(const SBCConstraintStatus& row) {
  return row.title == "Overall squad rating";
}
bool isChemistryRow(const SBCConstraintStatus& row) {
  return row.title == "Min total chemistry" || row.title == "Min player chemistry";
}

}  // namespace

bool rowsPass(const std::vector<SBCConstraintStatus>& rows) {
  return std::all_of(rows.begin(), rows.end(),
                     [](const SBCConstraintStatus& row) { return row.passes; });
}

// The evaluation comes last, so a duplicate or an uncovered position ends the check before it.
// Available copies are not checked here.
bool passesEverySquadCheck(const Squad& squad, const PositionCounts& open,
                           const SquadContext& context) {
  return hasNoDuplicates(squad, context.candidates) &&
         positionsFullyCovered(squad, context.pitch, open, context.candidates) &&
         rowsPass(evaluateSquad(squad, context));
}

bool rowsPassExceptRating(const std::vector<SBCConstraintStatus>& rows) {
  return std::all_of(rows.begin(), rows.end(),
                     [](const SBCConstraintStatus& row) { return row.passes || isRatingRow(row); });
}

// Lets a search step accept a squad whose chemistry is still short, as long as all other rules
// hold.
bool rowsPassExceptRatingAndChemistry(const std::vector<SBCConstraintStatus>& rows) {
  return std::all_of(rows.begin(), rows.end(), [](const SBCConstraintStatus& row) {
    return row.passes || isRatingRow(row) || isChemistryRow(row);
  });
}

bool chemistryRowFails(const std::vector<SBCConstraintStatus>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const SBCConstraintStatus& row) {
    return !row.passes && isChemistryRow(row);
  });
}

// Collects cards rated strictly above the one in the slot, in the order of the given list, until
// the limit is reached. With a list sorted strongest first, the limit therefore keeps the
// strongest. An index outside the squad gives an empty list.
std::vector<const Meta*> upgradeCandidates(int slotIndex, std::size_t limit, const Squad& picks,
                                           const CandidateMap& candidates, bool positionAware,
                                           const std::vector<const Meta*>& ordered,
                                           const std::unordered_set<std::string>& used) {
  std::vector<const Meta*> found;
  if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= picks.size()) return found;
  const std::string& current = picks[static_cast<std::size_t>(slotIndex)];
  const Meta* currentMeta = metaOf(candidates, current);
  // An unknown card counts as rated 0 and sets no position, so any unused card with a positive
  // rating qualifies.
  const std::int64_t currentRating = currentMeta ? currentMeta->rating : 0;
  std::string position;
  if (positionAware && currentMeta != nullptr) {
    position = sbctext::upper(sbctext::trimmed(currentMeta->position));
  }
  for (const Meta* candidate : ordered) {
    if (found.size() >= limit) break;
    if (candidate->cardId == current || used.contains(candidate->cardId)) continue;
    if (candidate->rating <= currentRating) continue;
    if (!position.empty() && !candidate->plays(position)) continue;
    found.push_back(candidate);
  }
  return found;
}

// Each rating carries its slot index, so callers can sort the list and still find the slot.
// Unknown cards rate 0 and thus sort among the weakest.
std::vector<std::pair<int, std::int64_t>> slotRatings(const Squad& picks,
                                                      const CandidateMap& candidates) {
  std::vector<std::pair<int, std::int64_t>> ratings;
  for (std::size_t i = 0; i < picks.size(); ++i) {
    const Meta* meta = metaOf(candidates, picks[i]);
    ratings.emplace_back(static_cast<int>(i), meta ? meta->rating : 0);
  }
  return ratings;
}

// Weighs shared clubs highest, then nations, then leagues. Two club mates, three of the same
// nation and one of the same league give 10 + 12 + 3 = 25; a missing id adds nothing.
std::int64_t linkScore(const Meta& card, const IdCounts& nations, const IdCounts& leagues,
                       const IdCounts& clubs) {
  const auto countOf = [](const IdCounts& counts,
                          const std::optional<std::int64_t>& id) -> std::int64_t {
    if (!id) return 0;
    const auto found = counts.find(*id);
    return found == counts.end() ? 0 : found->second;
  };
  // At most 50 cards count, so the weighted sum stays small.
  return 5 * countOf(clubs, card.clubId) + 4 * countOf(nations, card.nationId) +
         3 * countOf(leagues, card.leagueId);
}

}  // namespace ostrel::SBCAutoBuilder
