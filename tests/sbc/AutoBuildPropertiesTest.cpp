// Seeded small pools: every squad the builder returns as solved holds up, the order of the owned
// counts changes nothing, and whenever plain enumeration finds a squad the builder does too.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "sbc/SbcTestCards.h"
#include "sbc/rules/SBCAutoBuilder.h"

namespace ostrel {
namespace {

using namespace SBCAutoBuilder;
using sbctest::CardSpec;

// Requirements of one seeded profile for a squad of `slots`.
SbcConstraints seededRequirements(std::mt19937& random, int slots) {
  // Draws 1 to 100 inclusive, so chance(40) holds for 1 to 40. Each call advances the shared
  // generator, so adding or moving a draw changes all later requirements of the same seed, and the
  // caller's shuffle too.
  const auto chance = [&random](int percent) {
    return std::uniform_int_distribution<int>(1, 100)(random) <= percent;
  };
  const auto between = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  SbcConstraints requirements;
  requirements.squadSize = slots;
  if (chance(40)) requirements.minAvgRating = between(74, 84);
  if (chance(40)) requirements.minTotalChemistry = between(1, slots * 2);
  if (chance(15)) requirements.minPlayerChemistry = 1;
  if (chance(25)) requirements.maxPerClub = between(1, 3);
  if (chance(15)) requirements.maxPerNation = between(1, 3);
  if (chance(15)) requirements.maxPerLeague = between(1, 3);
  // The min keeps the range valid and the demand within the squad size: three slots draw 2 or 3,
  // eleven draw 2 to 5.
  if (chance(25)) requirements.minUniqueNations = between(2, std::min(slots, 5));
  if (chance(15)) requirements.maxUniqueLeagues = between(1, 3);
  if (chance(30)) {
    // Field and value are drawn separately, so a color may be compared with a number and a nation
    // with text. Such rows can leave no squad possible.
    requirements.counts = std::vector<SbcCountConstraint>{
        {chance(50) ? "color" : "nationId",
         chance(50)   ? SbcConstraintValue(std::string(chance(80) ? "gold" : "x"))
         : chance(80) ? SbcConstraintValue(std::int64_t{between(1, 8)})
                      : SbcConstraintValue(std::int64_t{0}),
         between(1, 2), chance(30) ? std::optional<std::int64_t>(between(2, 4)) : std::nullopt}};
  }
  requirements.allowConsumeLastCopy = chance(50);
  return requirements;
}

std::vector<CardSpec> seededSmallPool(std::uint32_t seed, int slots, int cardCount) {
  std::vector<CardSpec> cards = sbctest::seededCards(seed, cardCount);
  if (slots == kSbcPitchSlotCount) {
    // Most small pools could not fill the pitch at all; give the first cards its positions.
    for (std::size_t i = 0; i < kSbcPitchSlots.size() && i < cards.size(); ++i) {
      // The seed rotates the starting slot: with eleven slots, seed 11003 gives card 0 the
      // position of slot 3. The eleven-slot shape has at least 12 cards, so each slot gets a
      // natural player.
      cards[i].position = std::string(kSbcPitchSlots[(i + seed) % kSbcPitchSlots.size()].position);
    }
  }
  return cards;
}

// Both card count bounds are inclusive, and seeds is the number of runs.
struct Shape {
  int slots;
  int fewest;
  int most;
  int seeds;
};

TEST(AutoBuildProperties, SeededSmallPools) {
  // Pools stay small because the brute force check tries combinations: at most 4368 squads for 11
  // of 16, and 1140 for 3 of 20.
  const Shape shapes[] = {{11, 12, 16, 40}, {3, 8, 20, 60}, {5, 8, 16, 60}};
  // Counts the cases that have a squad, out of 160 in all. Without it, a run of nothing but
  // impossible cases would pass.
  int existing = 0;
  for (const Shape& shape : shapes) {
    for (int s = 0; s < shape.seeds; ++s) {
      // The shapes' seed ranges don't overlap (11000 on, 3000 on, 5000 on), so the seed printed on
      // failure identifies the case.
      const auto seed = static_cast<std::uint32_t>(1000 * shape.slots + s);
      std::mt19937 random(seed);
      const int cardCount = std::uniform_int_distribution<int>(shape.fewest, shape.most)(random);
      const std::vector<CardSpec> cards = seededSmallPool(seed, shape.slots, cardCount);
      const SbcConstraints requirements = seededRequirements(random, shape.slots);
      const AutoBuildInputs inputs = AutoBuildInputs::of(
          requirements, sbctest::seededOwned(seed, cards), sbctest::lookupOf(cards));
      const AutoBuildResult result = autoBuild(inputs);
      // A fallback result carries card ids as well, so the ids alone don't prove a solution.
      const bool solved = result.cardIds && !result.fromFallback;
      if (solved) {
        EXPECT_TRUE(sbctest::isSoundSquad(*result.cardIds, inputs)) << "seed " << seed;
        EXPECT_FALSE(result.message) << "seed " << seed;
      }
      const bool exists = sbctest::bruteForceSquadExists(inputs);
      existing += exists ? 1 : 0;
      // Fails both ways: when the builder misses an existing squad and when it claims one that
      // enumeration can't find.
      EXPECT_EQ(solved, exists) << "seed " << seed
                                << (result.message ? ": " + *result.message : "");

      // The same holdings listed in another order.
      std::vector<std::pair<std::string, std::int64_t>> pairs(inputs.ownedCounts.begin(),
                                                              inputs.ownedCounts.end());
      std::shuffle(pairs.begin(), pairs.end(), random);
      OwnedCounts shuffled;
      // The larger reserve can change the bucket layout, so iteration order may differ beyond what
      // the shuffled insertion does.
      shuffled.reserve(pairs.size() * 3);
      for (const auto& pair : pairs) shuffled.insert(pair);
      AutoBuildInputs reordered = inputs;
      reordered.ownedCounts = std::move(shuffled);
      EXPECT_EQ(autoBuild(reordered), result) << "seed " << seed;
    }
  }
  // The profiles must exercise both outcomes.
  EXPECT_GT(existing, 20);
}

}  // namespace
}  // namespace ostrel
