#pragma once

#include <string>
#include <string_view>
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

}  // namespace ostrel
