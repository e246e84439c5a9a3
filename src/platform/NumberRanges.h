#pragma once

#include <QLatin1StringView>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/ServerLimits.h"

namespace ostrel {

// Numbers from a server, a file or another player, read one way on every screen. Each family has
// its range; a number outside it is no number of that family (never a free price, an empty pack
// to open or a low rating) and is drawn as `kNoNumberText`.

// A price is 0 or more. Below 0 there is no price, and nothing can be bought at it.
inline std::optional<std::int64_t> priceInRange(std::int64_t price) {
  if (price < 0) return std::nullopt;
  return price;
}

// A count of things to open, hand over or receive is 1 or more. Below 1 there is nothing.
inline std::optional<std::int64_t> countInRange(std::int64_t count) {
  if (count < 1) return std::nullopt;
  return count;
}

// The cards one pack yields: a count of 1 or more, held at the most a pack holds.
inline std::optional<std::int64_t> packCardCount(std::int64_t count) {
  if (count < 1) return std::nullopt;
  return std::min(count, static_cast<std::int64_t>(kMaxCardsPerPack));
}

// A coin balance below 0 holds no coins to spend.
inline std::int64_t spendableCoins(std::int64_t balance) {
  return std::max<std::int64_t>(balance, 0);
}
// Whether a balance pays `total` coins, on every screen that spends them. A total below 0 is no
// price and is never paid; a total of 0 costs nothing.
inline bool balanceCanPay(std::int64_t balance, std::int64_t total) {
  return total >= 0 && spendableCoins(balance) >= total;
}

// The largest count a reply can carry: a sum of counts is held there.
inline constexpr std::int64_t kHighestCount = std::numeric_limits<std::int32_t>::max();
// Two counts added, held at `kHighestCount`; a count below 1 adds nothing.
inline std::int64_t addCounts(std::int64_t a, std::int64_t b) {
  return std::min(
      std::clamp<std::int64_t>(a, 0, kHighestCount) + std::clamp<std::int64_t>(b, 0, kHighestCount),
      kHighestCount);
}

// A card's or a squad's rating is 0 to 99.
inline constexpr std::int64_t kHighestRating = 99;
inline std::optional<std::int64_t> ratingInRange(std::int64_t rating) {
  if (rating < 0 || rating > kHighestRating) return std::nullopt;
  return rating;
}

// One side's goals in one match: 0 to 99.
inline constexpr std::int64_t kMostGoals = 99;
inline std::optional<std::int64_t> goalsInRange(std::int64_t goals) {
  if (goals < 0 || goals > kMostGoals) return std::nullopt;
  return goals;
}

// A tally over many games or days (matches played, goals for and against, points, XP, scores) is
// 0 or more; a larger one than a reply can carry is held at `kHighestCount`.
inline std::optional<std::int64_t> tallyInRange(std::int64_t tally) {
  if (tally < 0) return std::nullopt;
  return std::min(tally, kHighestCount);
}

// A squad's chemistry is 0 to 3 for each of its slots; a squad of a match has eleven.
inline constexpr std::int64_t kChemistryPerSlot = 3;
inline constexpr std::int64_t kSquadSlots = 11;
inline std::optional<std::int64_t> chemistryInRange(std::int64_t chemistry, std::int64_t slots) {
  if (chemistry < 0 || slots < 0 || chemistry > kChemistryPerSlot * slots) return std::nullopt;
  return chemistry;
}

// A player's level is 1 to 9999.
inline constexpr std::int64_t kHighestLevel = 9999;
inline std::optional<std::int64_t> levelInRange(std::int64_t level) {
  if (level < 1 || level > kHighestLevel) return std::nullopt;
  return level;
}

// A match minute is 0 to 94, where the match clock stops.
inline constexpr std::int64_t kLastMatchMinute = 94;
inline std::optional<std::int64_t> matchMinuteInRange(std::int64_t minute) {
  if (minute < 0 || minute > kLastMatchMinute) return std::nullopt;
  return minute;
}

// A time left or a duration, in seconds, is 0 to a year: no round, listing or offer runs longer.
inline constexpr std::int64_t kLongestDurationSeconds = 366LL * 24 * 3600;
inline std::optional<std::int64_t> durationInRange(std::int64_t seconds) {
  if (seconds < 0 || seconds > kLongestDurationSeconds) return std::nullopt;
  return seconds;
}

// What a screen draws in the place of a number outside its range.
inline constexpr QLatin1StringView kNoNumberText{"-"};

}  // namespace ostrel
