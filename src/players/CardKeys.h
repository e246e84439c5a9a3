#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "players/PlayerRecord.h"

namespace ostrel {

// The one normaliser of card ids: every lookup in the player list and every comparison with the
// owned ids goes through it, so that ids written by one screen are found by another.
//
// Keeps the characters (grapheme clusters) that are letters or numbers, "_" and "-"; drops one
// leading lower-case "id"; cuts an all-numeric key of 10 or more characters to its first 8.
std::string normalizeCardKey(std::string_view rawId);

// The keys a record is found under, in order: its trimmed id, that id without a leading "id",
// its trimmed card-art name and "id" followed by that name, each normalised; empty keys are left
// out, equal ones kept.
std::vector<std::string> playerLookupKeys(const PlayerRecord& record);

// The same keys, appended to `keys` without allocating a new list.
void appendPlayerLookupKeys(const PlayerRecord& record, std::vector<std::string>& keys);

// Owned card ids, each already normalised, with empty keys left out.
using OwnedCardKeys = std::unordered_set<std::string>;

// True when one of the record's lookup keys is in `ownedKeys`.
bool recordIsOwned(const PlayerRecord& record, const OwnedCardKeys& ownedKeys);

// The collection group of a card colour: trimmed, lower-cased without a locale, with " ", "/"
// and "\\" made "_"; "unknown" when that is empty, and "totw_gold" for every team-of-the-week
// colour (starting with "totw" or containing "team_of_the_week"). Never empty.
std::string collectionGroupName(const std::optional<std::string>& color);

inline constexpr std::string_view kUnknownCollectionGroup{"unknown"};
inline constexpr std::string_view kTeamOfTheWeekCollectionGroup{"totw_gold"};

}  // namespace ostrel
