// The per-card check of the builder and the small operations it shares with the build phases.

#include <algorithm>
#include <limits>

#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SBCChemistryCalculator.h"
#include "sbc/rules/SbcPitch.h"
#include "sbc/rules/SbcText.h"

namespace ostrel {

// Brings different spellings of one id together: " ID123 " and "123" both give "123". Only one
// leading "id" is removed. A missing id gives an empty string, which the duplicate checks below
// read as "no base id".
std::string normalizedBaseId(const std::optional<std::string>& baseId) {
  std::string normalized = sbctext::lower(sbctext::trimmed(baseId.value_or("")));
  if (normalized.starts_with("id")) normalized.erase(0, 2);
  return normalized;
}

std::unordered_set<std::string> cardPositionSet(std::string_view position,
                                                const std::optional<std::string>& altPositions) {
  return SBCChemistryCalculator::positionSet(position, altPositions.value_or(""));
}

// A blank wanted position matches every card.
bool cardMatchesPosition(std::string_view position, const std::optional<std::string>& altPositions,
                         std::string_view wanted) {
  const std::string wantedPosition = sbctext::upper(sbctext::trimmed(wanted));
  return wantedPosition.empty() || cardPositionSet(position, altPositions).contains(wantedPosition);
}

namespace SBCAutoBuilder {
namespace {

std::string valueText(const SbcConstraintValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  return std::get<std::string>(value);
}

// Returns a reference into the card, so the card must outlive the result. Club is handled after
// the switch, which gives every path a return value.
const std::optional<std::int64_t>& groupId(const Meta& card, Group group) {
  switch (group) {
    case Group::Nation:
      return card.nationId;
    case Group::League:
      return card.leagueId;
    case Group::Club:
      break;
  }
  return card.clubId;
}

// Kuhn's augmenting paths over positions with capacities; cards in the given order, positions in
// text order, so the matching is fully determined.
struct PositionMatching {
  // positions, capacity and seated run in parallel: one index means the same position in all
  // three, and options stores such indices.
  std::vector<std::string> positions;
  std::vector<std::int64_t> capacity;
  std::vector<std::vector<int>> options;  // per card: indices of positions it fits
  std::vector<std::vector<int>> seated;   // per position: the cards on it
  // Belongs to a single search and must be cleared before each new card is placed.
  std::vector<bool> visited;

  // Seats the card, moving seated cards elsewhere if needed, and returns false when no chain of
  // moves frees a seat. Say A and B have one seat each and card 0, which fits both, sits on A.
  // Card 1 fits only A: A is full, so card 0 is placed again, skips the visited A and takes B, and
  // card 1 gets its seat on A.
  bool place(int card) {
    for (const int position : options[static_cast<std::size_t>(card)]) {
      const auto p = static_cast<std::size_t>(position);
      if (visited[p]) continue;
      // Marked before the recursion, so a chain of moves cannot come back to this position. That
      // ends the recursion and also keeps nested calls from adding to the seated list being walked
      // below, which would invalidate the reference other.
      visited[p] = true;
      if (static_cast<std::int64_t>(seated[p].size()) < capacity[p]) {
        seated[p].push_back(card);
        return true;
      }
      for (int& other : seated[p]) {
        if (place(other)) {
          // The moved card has already been added to its new position, so overwriting its old seat
          // keeps every card seated at most once.
          other = card;
          return true;
        }
      }
    }
    return false;
  }
};

PositionCounts maximumAssignment(const std::vector<const Meta*>& cards,
                                 const PositionCounts& open) {
  PositionMatching matching;
  for (const auto& [position, count] : open) {
    matching.positions.push_back(position);
    // A negative count becomes a capacity of 0, so nobody is seated there.
    matching.capacity.push_back(std::max<std::int64_t>(count, 0));
  }
  matching.seated.resize(matching.positions.size());
  for (const Meta* card : cards) {
    std::vector<int> options;
    for (std::size_t p = 0; p < matching.positions.size(); ++p) {
      if (card->plays(matching.positions[p])) options.push_back(static_cast<int>(p));
    }
    matching.options.push_back(std::move(options));
  }
  for (std::size_t card = 0; card < cards.size(); ++card) {
    matching.visited.assign(matching.positions.size(), false);
    // The result is ignored on purpose: a card that cannot be seated simply stays out, and the
    // cards seated before it keep a seat.
    matching.place(static_cast<int>(card));
  }
  PositionCounts assignment;
  for (std::size_t p = 0; p < matching.positions.size(); ++p) {
    // Positions without any card are left out, so readers must take a missing entry as 0.
    if (!matching.seated[p].empty()) {
      assignment[matching.positions[p]] = static_cast<std::int64_t>(matching.seated[p].size());
    }
  }
  return assignment;
}

std::int64_t placedCount(const PositionCounts& assignment) {
  std::int64_t placed = 0;
  for (const auto& entry : assignment) placed += entry.second;
  return placed;
}

std::int64_t matchingPicks(const Squad& picks, const CandidateMap& candidates,
                           std::optional<std::int64_t> Meta::*field, std::int64_t id) {
  std::int64_t count = 0;
  for (const std::string& pick : picks) {
    const auto found = candidates.find(pick);
    if (found != candidates.end() && found->second.*field && *(found->second.*field) == id) ++count;
  }
  return count;
}

}  // namespace

// Accepts a whole number or a text made of an optional sign and decimal digits. Nothing is
// trimmed, so " 5" and "5a" give no value, and neither does an empty text or a sign alone.
std::optional<std::int64_t> constraintIntValue(const SbcConstraintValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  const std::string& text = std::get<std::string>(value);
  std::size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  if (start == text.size()) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    // Checked before multiplying. The largest magnitude let through is 922337203685477580, and ten
    // times that plus 9 still fits in 64 unsigned bits, so the next line cannot wrap.
    if (magnitude > (std::uint64_t(1) << 63) / 10) return std::nullopt;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
  }
  const bool negative = text[0] == '-';
  // The negative range reaches one further than the positive: "-9223372036854775808" is accepted,
  // while the same digits without the minus are refused.
  if (magnitude > (negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1))
    return std::nullopt;
  // The negation is done on the unsigned value, because the smallest 64-bit number has no positive
  // counterpart to negate.
  return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

// A row without field or value, or with an unknown field, matches no card.
bool countConstraintMatches(const SbcCountConstraint& count, const Meta& card) {
  if (!count.field || !count.value) return false;
  const std::string& field = *count.field;
  if (field == "color") return card.color == sbctext::lower(valueText(*count.value));
  // Compares the card's main position only; alternative positions do not count here. The wanted
  // text is changed in case but not trimmed.
  if (field == "position") return card.position == sbctext::upper(valueText(*count.value));
  const std::optional<std::int64_t>* id = nullptr;
  if (field == "nationId") id = &card.nationId;
  if (field == "leagueId") id = &card.leagueId;
  if (field == "clubId") id = &card.clubId;
  // Reached with a null pointer for unknown fields and with an empty id for cards lacking one;
  // both mean no match.
  if (id == nullptr || !*id) return false;
  const auto wanted = constraintIntValue(*count.value);
  return wanted && **id == *wanted;
}

std::string countFieldTitle(std::string_view field) {
  if (field == "nationId") return "Nation";
  if (field == "leagueId") return "League";
  if (field == "clubId") return "Club";
  if (field == "position") return "Position";
  if (field == "color") return "Color";
  return std::string(field);
}

std::string countValueText(std::string_view field, const std::optional<SbcConstraintValue>& value,
                           const SbcReferenceNames& names) {
  if (!value) return "?";
  if (field == "nationId" || field == "leagueId" || field == "clubId") {
    // A value that is not a whole number reaches names as an empty optional.
    return names(field, constraintIntValue(*value));
  }
  return valueText(*value);
}

// Both changes belong together: a pick added without lowering its spare count would let later
// searches treat that copy as still free.
void recordPick(const Meta& card, Squad& picks, SpareCounts& spare) {
  picks.push_back(card.cardId);
  std::int64_t& count = spare[card.cardId];
  count = sbctext::saturatingAdd(count, -1);
}

// Counterpart of recordPick for callers that keep running sets and tallies instead of a list of
// picks.
void commitPick(const Candidate& card, SpareCounts& spare, std::unordered_set<std::string>& usedIds,
                std::unordered_set<std::string>& usedBaseIds, IdCounts& nations, IdCounts& leagues,
                IdCounts& clubs) {
  std::int64_t& count = spare[card.cardId];
  count = sbctext::saturatingAdd(count, -1);
  usedIds.insert(card.cardId);
  // Empty base ids stay out, as otherwise two unrelated cards without one would look like the same
  // player.
  if (!card.baseId.empty()) usedBaseIds.insert(card.baseId);
  if (card.nationId) ++nations[*card.nationId];
  if (card.leagueId) ++leagues[*card.leagueId];
  if (card.clubId) ++clubs[*card.clubId];
}

// Picks without candidate facts or without an id add nothing: ids 14, 14 and none count as 1.
std::int64_t distinctGroupCount(Group group, const Squad& picks, const CandidateMap& candidates) {
  std::unordered_set<std::int64_t> ids;
  for (const std::string& pick : picks) {
    const auto found = candidates.find(pick);
    if (found == candidates.end()) continue;
    if (const auto& id = groupId(found->second, group)) ids.insert(*id);
  }
  return static_cast<std::int64_t>(ids.size());
}

// A position that occurs in several slots is counted once per slot. Without a pitch the map is
// empty.
PositionCounts layoutPositionCounts(bool pitch) {
  PositionCounts counts;
  if (!pitch) return counts;
  for (const SBCPitchSlot& slot : kSbcPitchSlots) ++counts[std::string(slot.position)];
  return counts;
}

// Says how many of the cards can sit on each open position. A quick greedy pass comes first, and
// the exact matching runs only if that pass leaves a card out. Ids without candidate facts are
// ignored, so the counts may add up to less than the number of ids given.
PositionCounts assignPositions(const Squad& cardIds, const PositionCounts& open,
                               const CandidateMap& candidates) {
  std::vector<std::pair<const Meta*, std::size_t>> cards;  // with the number of open kinds it fits
  for (const std::string& cardId : cardIds) {
    const auto found = candidates.find(cardId);
    if (found == candidates.end()) continue;
    std::size_t fits = 0;
    for (const std::string& position : found->second.positions)
      fits += open.contains(position) ? 1 : 0;
    cards.emplace_back(&found->second, fits);
  }
  // Cards with the fewest choices go first, while their seats are still free. The ties on rating
  // and card id make the result independent of the order in which the cards were picked.
  std::sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second < b.second;
    if (a.first->rating != b.first->rating) return a.first->rating < b.first->rating;
    return a.first->cardId < b.first->cardId;
  });
  PositionCounts remaining = open;
  PositionCounts assignment;
  std::int64_t placed = 0;
  for (const auto& [card, fits] : cards) {
    const std::string* best = nullptr;
    std::int64_t bestRemaining = 0;
    for (const std::string& position : card->positions) {  // sorted: ties go to the first text
      const auto found = remaining.find(position);
      if (found == remaining.end() || found->second <= 0) continue;
      if (best == nullptr || found->second > bestRemaining) {
        // Points at the key inside remaining. Only values change there, so the pointer stays valid
        // for the two updates below.
        best = &found->first;
        bestRemaining = found->second;
      }
    }
    if (best == nullptr) continue;
    ++assignment[*best];
    --remaining[*best];
    ++placed;
  }
  if (placed == static_cast<std::int64_t>(cards.size())) return assignment;
  // The greedy order can strand a card that a full placement would seat.
  std::vector<const Meta*> ordered;
  for (const auto& entry : cards) ordered.push_back(entry.first);
  // Example with one seat each on A, B and C: a card fitting A and B takes A, the next fitting A
  // and C takes C, and a third fitting A and C is left out. The matching moves the first to B and
  // seats all three.
  PositionCounts maximum = maximumAssignment(ordered, open);
  // The greedy result is kept unless the matching seats strictly more cards.
  return placedCount(maximum) > placed ? maximum : assignment;
}

bool isPositionShort(const std::string& position, std::int64_t need,
                     const PositionCounts& assignment) {
  const auto found = assignment.find(position);
  return need > (found == assignment.end() ? 0 : found->second);
}

// Tells whether the card may join the picks without breaking a rule that further picks could not
// repair. Spare copies are not looked at, so callers check those themselves.
bool acceptsCandidate(const Meta& card, const Squad& picks, const CandidateMap& candidates,
                      bool positionAware, const PositionCounts& open,
                      const SbcConstraints& requirements,
                      const std::vector<SbcCountConstraint>& counts) {
  // The same card id may be used once per squad, however many spare copies there are.
  if (std::find(picks.begin(), picks.end(), card.cardId) != picks.end()) return false;
  if (!card.baseId.empty()) {
    for (const std::string& pick : picks) {
      const auto found = candidates.find(pick);
      if (found != candidates.end() && found->second.baseId == card.baseId) return false;
    }
  }
  if (positionAware) {
    // A quick refusal for cards that fit no open position at all, ahead of the costlier seating
    // test.
    bool fitsAKey = false;
    for (const auto& entry : open) {
      const std::string key = sbctext::upper(sbctext::trimmed(entry.first));
      if (key.empty() || card.plays(key)) {
        fitsAKey = true;
        break;
      }
    }
    if (!fitsAKey) return false;
    Squad together = picks;
    together.push_back(card.cardId);
    // A candidate without facts is never placed, so it is refused here.
    if (!candidates.contains(card.cardId)) return false;
    // All picks and the new card must be seated at once: with 4 picks, 5 cards have to find a
    // place. A card that fits a position is therefore still refused when the seats it could use
    // are needed by others.
    if (placedCount(assignPositions(together, open, candidates)) <=
        static_cast<std::int64_t>(picks.size())) {
      return false;
    }
  }
  const auto withinCap = [&](const std::optional<std::int64_t>& cap,
                             std::optional<std::int64_t> Meta::*field) {
    // A missing cap or one below 1 limits nothing. With a real cap, a card lacking the id is
    // refused, since it cannot be counted.
    if (!cap || *cap < 1) return true;
    if (!(card.*field)) return false;
    // The count leaves out the new card, hence the strict comparison: under a cap of 2, a card is
    // accepted with 1 match picked and refused with 2.
    return matchingPicks(picks, candidates, field, *(card.*field)) < *cap;
  };
  if (!withinCap(requirements.maxPerNation, &Meta::nationId)) return false;
  if (!withinCap(requirements.maxPerLeague, &Meta::leagueId)) return false;
  if (!withinCap(requirements.maxPerClub, &Meta::clubId)) return false;
  for (const SbcCountConstraint& count : counts) {
    if (!count.max || *count.max < 1 || !countConstraintMatches(count, card)) continue;
    std::int64_t matching = 0;
    for (const std::string& pick : picks) {
      const auto found = candidates.find(pick);
      if (found != candidates.end() && countConstraintMatches(count, found->second)) ++matching;
    }
    if (matching >= *count.max) return false;
  }
  return true;
}

}  // namespace SBCAutoBuilder
}  // namespace ostrel
