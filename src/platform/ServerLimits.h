#pragma once

#include <cstddef>

// Bounds on what a server, a file or another player may make the app hold or do, where a
// screen or store has no number of its own.
namespace ostrel {

// A list shown on screen keeps its first entries only.
inline constexpr std::size_t kMaxListedEntries = 1000;
// One pack yields at most this many cards, whatever its count or a reply says.
inline constexpr std::size_t kMaxCardsPerPack = 100;

}  // namespace ostrel
