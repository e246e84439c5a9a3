#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "players/PlayerLookup.h"
#include "teams/MyTeam.h"

namespace ostrel {

// Chemistry (0 to 33, from links between neighbouring slots sharing club, league or nation) and
// the star rating (1 to 5, from the truncated average rating). Pure; any thread. A slot's card
// is found in the lookup under `normalizeCardKey` of its `cardId`.
int squadChemistry(const std::vector<MyTeamSlot>& slots, const PlayerLookup& lookup);
int squadStarRating(const std::vector<MyTeamSlot>& slots, const PlayerLookup& lookup);
// The truncated average of the placed cards' ratings, 0 when none has one.
int squadAverageRating(const std::vector<MyTeamSlot>& slots, const PlayerLookup& lookup);
// "Max chemistry" above 32, else "<33 - chemistry> short of max" (never below 0).
QString chemistrySummaryText(int chemistry);

bool isIconOrHeroColor(const std::optional<std::string>& color);
bool isInCardPosition(const QString& slotPosition, const std::optional<std::string>& cardPosition);

// The slot indices linked to a slot index for chemistry (11 slots only); empty for others.
const std::vector<int>& chemistryLinks(std::int64_t slotIndex);

}  // namespace ostrel
