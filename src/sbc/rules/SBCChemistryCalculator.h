#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "players/PlayerLookup.h"

namespace ostrel::SBCChemistryCalculator {

// The facts of one resolved slot.
struct SlotMeta {
  int index = 0;
  std::string position;
  std::string altPositions;
  std::string color;
  std::string specialChem;
  std::optional<std::int64_t> nationId;
  std::optional<std::int64_t> leagueId;
  std::optional<std::int64_t> clubId;
};

using LinkCounts = std::unordered_map<std::int64_t, std::int64_t>;

inline constexpr std::int64_t kClubThresholds[] = {2, 4, 7};
inline constexpr std::int64_t kNationThresholds[] = {2, 5, 8};
inline constexpr std::int64_t kLeagueThresholds[] = {3, 5, 8};

// Chemistry 0 to 3 per slot, in slot order. An empty card id, or one the lookup lacks, is an
// empty slot with 0. `slotPositions[i]`, when present, is the position slot i asks for; a shorter
// list leaves the later slots without one. Pure; any thread.
std::vector<int> chemistryBySlot(const std::vector<std::string>& cardIds,
                                 const PlayerLookup& lookup,
                                 const std::vector<std::optional<std::string>>& slotPositions);

// The same over slots already resolved (null for an empty slot), so that a caller that has the
// records need not look them up again.
std::vector<int> chemistryBySlot(const std::vector<const PlayerRecord*>& slots,
                                 const std::vector<std::optional<std::string>>& slotPositions);

// Whether a card of this colour holds full chemistry whatever it links with (icons and heroes).
bool hasFullChemistryColor(std::string_view color);
// The number of thresholds that a group's count reaches.
int thresholdsReached(std::int64_t count, std::span<const std::int64_t, 3> thresholds);
// 2 or 3 when the code is the prefix followed by exactly "2" or "3", else 1.
std::int64_t specialChemWeight(std::string_view specialChem, std::string_view prefix);
// Adds the weight (at least 1) to the id's count.
void addToLinkCount(LinkCounts& counts, std::int64_t id, std::int64_t weight);
// The number of thresholds that the id's count reaches; 0 for an absent id or one below 1.
int linkPoints(std::optional<std::int64_t> id, const LinkCounts& counts,
               const std::int64_t (&thresholds)[3]);
// The primary position and every piece of the alternatives, trimmed and upper-cased.
std::unordered_set<std::string> positionSet(std::string_view position,
                                            std::string_view altPositions);

}  // namespace ostrel::SBCChemistryCalculator
