// The working list of an attempt with a target rating: the ratings the squad needs come first.

#include <algorithm>

#include "sbc/rules/SBCAutoBuilder.h"

namespace ostrel::SBCAutoBuilder {
namespace {

// Counts and ratings come from outside: keep the arithmetic of the plan inside 64 bits.
std::int64_t minusClamped(std::int64_t value, std::int64_t by) {
  // Holds for by >= 0 only, because the bound itself is computed as INT64_MIN + by. Taking 2 from
  // INT64_MIN + 1 gives INT64_MIN.
  return value < INT64_MIN + by ? INT64_MIN : value - by;
}

// Subtracting as unsigned gives the exact distance even between INT64_MIN and INT64_MAX, where a
// signed difference would overflow.
std::uint64_t distanceOf(std::int64_t a, std::int64_t b) {
  return a >= b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
                : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
}

}  // namespace

// Picks count ratings close to the target, then raises the weakest one at a time until the squad
// rating is reached. The result is in ascending order; nullopt means too few cards or a target out
// of reach.
std::optional<std::vector<std::int64_t>> ratingPlan(
    std::int64_t target, std::int64_t count,
    const std::map<std::int64_t, std::int64_t>& ratingCounts, std::int64_t lowest,
    std::int64_t highest) {
  if (target < 1 || count < 1) return std::nullopt;
  std::map<std::int64_t, std::int64_t> pool;
  for (const auto& [rating, number] : ratingCounts) {
    if (number >= 1 && rating >= lowest && rating <= highest) pool[rating] = number;
  }
  // If the window holds no cards, all ratings in stock are allowed.
  if (pool.empty()) {
    for (const auto& [rating, number] : ratingCounts) {
      if (number >= 1) pool[rating] = number;
    }
  }
  if (pool.empty()) return std::nullopt;
  // Target 84 with a window of 78 to 99 gives a pivot of 82.
  const std::int64_t pivot = std::max(lowest, std::min(minusClamped(target, 2), highest));
  std::vector<std::int64_t> ordered;
  for (const auto& entry : pool) ordered.push_back(entry.first);
  // Nearest to the pivot first, the higher rating winning a tie: around 82 the order is 82, 83,
  // 81, 84, 80.
  std::sort(ordered.begin(), ordered.end(), [pivot](std::int64_t a, std::int64_t b) {
    const auto aDistance = distanceOf(a, pivot);
    const auto bDistance = distanceOf(b, pivot);
    if (aDistance != bDistance) return aDistance < bDistance;
    if ((a >= pivot) != (b >= pivot)) return a >= pivot;
    return a < b;
  });
  std::vector<std::int64_t> plan;
  for (const std::int64_t rating : ordered) {
    const auto needed = static_cast<std::int64_t>(static_cast<std::uint64_t>(count) - plan.size());
    if (needed <= 0) break;
    const std::int64_t taken = std::min(pool[rating], needed);
    // The plan is as long as the squad, which is at most a few dozen slots.
    plan.insert(plan.end(), static_cast<std::size_t>(taken), rating);
    // What stays in the pool is the spare stock that the raises below draw on.
    pool[rating] -= taken;
  }
  if (static_cast<std::int64_t>(plan.size()) < count) return std::nullopt;
  std::sort(plan.begin(), plan.end());
  if (sbcSquadRating(plan) >= target) return plan;
  const std::int64_t steps = count > INT64_MAX / 8 ? INT64_MAX : 8 * count;
  for (std::int64_t step = 0; step < steps; ++step) {
    bool raised = false;
    for (std::int64_t& entry : plan) {
      // The plan is sorted, so the first entry that can be raised is the weakest. Spent ratings
      // stay in the map with a count of zero and must be skipped.
      const auto higher = std::find_if(pool.upper_bound(entry), pool.end(),
                                       [](const auto& candidate) { return candidate.second > 0; });
      if (higher == pool.end()) continue;
      // The old rating goes back into stock. With 81, 82, 82 and one spare 83, the 81 becomes 83,
      // the plan 82, 82, 83, and an 81 is free again.
      --higher->second;
      ++pool[entry];
      entry = higher->first;
      raised = true;
      break;
    }
    if (!raised) return std::nullopt;
    std::sort(plan.begin(), plan.end());
    if (sbcSquadRating(plan) >= target) return plan;
  }
  return std::nullopt;
}

// Without a target the default list is returned as it is. Otherwise the list is rebuilt from all
// candidates, and its pointers lead into that map, which has to outlive the result.
std::vector<const Meta*> ratingPlanOrder(std::optional<std::int64_t> target,
                                         const std::vector<const Meta*>& defaultList,
                                         std::int64_t m,
                                         const std::map<std::int64_t, std::int64_t>& ratingCounts,
                                         const CandidateMap& candidates) {
  if (!target || *target < 1) return defaultList;
  const std::int64_t t = *target;
  // Target 84 allows ratings from 78, the wider plan from 74. The inner maximum keeps the lower
  // bound at 1 or more for small targets.
  auto plan = ratingPlan(t, m, ratingCounts, std::max<std::int64_t>(t, 7) - 6, 99);
  const auto widerPlan = ratingPlan(t, m, ratingCounts, std::max<std::int64_t>(t, 11) - 10, 99);
  if (!plan) plan = widerPlan;
  std::map<std::int64_t, std::int64_t> ranks;
  if (plan) {
    for (const std::int64_t rating : *plan) {
      // Equal ratings share a rank: a plan of 81, 82, 82, 84 ranks 81 as 0, 82 as 1 and 84 as 2.
      if (!ranks.contains(rating)) {
        const auto rank = static_cast<std::int64_t>(ranks.size());
        ranks[rating] = rank;
      }
    }
  }
  const std::int64_t threshold = std::max<std::int64_t>(t, 3) - 2;
  std::vector<const Meta*> working;
  working.reserve(candidates.size());
  for (const auto& entry : candidates) working.push_back(&entry.second);
  std::sort(working.begin(), working.end(),
            [&](const Meta* a, const Meta* b) { return planRankOrder(*a, *b, ranks, threshold); });
  return working;
}

}  // namespace ostrel::SBCAutoBuilder
