#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "players/PlayerRecord.h"
#include "sbc/rules/SbcConstraints.h"

namespace ostrel {

// One row of a squad's requirement checklist.
struct SBCConstraintStatus {
  std::string title;
  std::optional<std::string> detail;
  bool passes = false;

  bool operator==(const SBCConstraintStatus&) const = default;
};

// The display name of a "nationId", "leagueId" or "clubId" (the screens pass the app's reference
// tables). The rules never read those tables themselves, so that they stay free of the screens.
using SbcReferenceNames =
    std::function<std::string(std::string_view kind, std::optional<std::int64_t> id)>;

// "?" for an absent id or one below 1, else the id in decimal: the names of a build without
// tables (tests, bench, local servers).
std::string plainReferenceName(std::string_view kind, std::optional<std::int64_t> id);

// The squad rating of a list of card ratings; 0 for none. Saturates instead of overflowing.
std::int64_t sbcSquadRating(const std::vector<std::int64_t>& ratings);

// A card's rating, or none when its record has none or one outside the rating range: such a card
// meets no rating rule and takes part in no squad rating.
std::optional<std::int64_t> sbcCardRating(const PlayerRecord& record);
// The squad rating of the chosen cards that have a rating.
std::int64_t sbcSquadRatingOf(const std::vector<const PlayerRecord*>& chosen);

namespace SbcEvaluation {

// The checklist of a squad: `chosen` are the records of its filled slots in slot order,
// `chemistryBySlot` the chemistry of every slot. Pure; any thread.
std::vector<SBCConstraintStatus> evaluate(const std::vector<const PlayerRecord*>& chosen,
                                          const SbcConstraints& requirements,
                                          std::int64_t squadSize,
                                          const std::vector<int>& chemistryBySlot,
                                          const SbcReferenceNames& names = plainReferenceName);

std::int64_t countMatching(const std::vector<const PlayerRecord*>& chosen, std::string_view field,
                           const std::optional<SbcConstraintValue>& value);
std::string referenceNameList(std::string_view kind, const std::vector<std::int64_t>& ids,
                              const SbcReferenceNames& names = plainReferenceName);
std::int64_t largestGroupSize(const std::vector<std::int64_t>& ids);

}  // namespace SbcEvaluation
}  // namespace ostrel
