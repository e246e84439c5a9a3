/*
 * Covers the first stage of the automatic squad builder: which owned cards become candidates, how
 * many copies of each may be spent, and in which order they are tried. Owned counts and a card
 * lookup go into candidatePool, which filters by the requirements and returns candidates, spare
 * counts and counts per rating, or nothing when no card is left. The comparators are then tested
 * on hand-made cards, mostly with ties, because later picks follow these orders.
 */
#include <gtest/gtest.h>

#include "platform/NumberRanges.h"
#include "sbc/SbcTestCards.h"
#include "sbc/rules/SBCAutoBuilder.h"

namespace ostrel {
namespace {

using namespace SBCAutoBuilder;
using sbctest::CardSpec;
using sbctest::lookupOf;

// The basic flag is derived from the colour, so the order tests below also depend on
// isBasicTierColor. Fields not set here keep their defaults.
Meta meta(std::string id, std::string color, std::int64_t rating) {
  Meta card;
  card.cardId = std::move(id);
  card.color = std::move(color);
  card.basic = isBasicTierColor(card.color);
  card.rating = rating;
  return card;
}

// std::sort does not keep the order of equal elements, so a comparator has to settle ties itself,
// down to the card id, for these expectations to hold.
template <typename Less>
std::vector<std::string> sortedIds(std::vector<Meta> cards, Less less) {
  std::sort(cards.begin(), cards.end(), less);
  std::vector<std::string> ids;
  for (const Meta& card : cards) ids.push_back(card.cardId);
  return ids;
}

TEST(AutoBuildCandidates, BasicColourTiers) {
  // Case, outer blanks and the choice of space, dash or underscore do not matter, but the wording
  // does: one known prefix before the metal is accepted, while a suffix, a doubled prefix or "non
  // rare" in two words makes the colour special.
  for (const char* basic :
       {"gold", "Rare Gold", " rare-gold ", "NONRARE_SILVER", "common-bronze"}) {
    EXPECT_TRUE(isBasicTierColor(basic)) << basic;
  }
  for (const char* special :
       {"gold_rare", "non rare silver", "rare_rare_gold", "rare_", "toty", ""}) {
    EXPECT_FALSE(isBasicTierColor(special)) << special;
  }
}

TEST(AutoBuildCandidates, PoolRules) {
  const std::vector<CardSpec> specs = {
      {"once", 80},
      {"thrice", 80},
      {"unrated", 0},
      {"r83", 83},
      {"r84", 84},
      {"goldspace", 85, "CM", {}, "gold"},
      {"rare-gold", 85, "CM", {}, "rare-gold"},
      {"nonation", 85, "CM", {}, "gold", std::nullopt},
      {"base", 85, " cm", {}, "gold", 14, std::nullopt, std::nullopt, " ID123 "},
  };
  PlayerRecord unratedRecord = sbctest::recordOf(specs[2]);
  unratedRecord.rating.reset();
  std::vector<PlayerRecord> records;
  for (const auto& spec : specs) records.push_back(sbctest::recordOf(spec));
  // A record with nothing but an id: it is owned five times below and still stays out of the pool,
  // since it has no rating.
  records.push_back([] {
    PlayerRecord record;
    record.id = "norating";
    return record;
  }());
  const PlayerLookup lookup = lookupOf(records);
  OwnedCounts owned = {{"once", 1},     {"thrice", 3}, {"unrated", 5},   {"norating", 5},
                       {"r83", 2},      {"r84", 2},    {"goldspace", 2}, {"rare-gold", 2},
                       {"nonation", 2}, {"base", 2},   {"missing", 4}};
  // A missing pool becomes an empty map, so a check that a card is absent also passes when no card
  // at all was eligible.
  const auto spareOf = [&](const SbcConstraints& requirements, bool lastCopy) {
    const auto pool = candidatePool(requirements, owned, lookup, lastCopy);
    std::map<std::string, std::int64_t> spare;
    if (pool) spare.insert(pool->spare.begin(), pool->spare.end());
    return spare;
  };
  // One copy of each card is held back unless last copies may be spent: three owned leave 2, and
  // one owned leaves 0, which drops the card from the pool.
  auto spare = spareOf({}, false);
  EXPECT_FALSE(spare.contains("once"));
  EXPECT_EQ(spare["thrice"], 2);
  EXPECT_FALSE(spare.contains("unrated"));
  EXPECT_FALSE(spare.contains("norating"));
  EXPECT_FALSE(spare.contains("missing"));
  spare = spareOf({}, true);
  EXPECT_EQ(spare["once"], 1);
  EXPECT_EQ(spare["thrice"], 3);

  spare = spareOf(SbcConstraints::decode(R"({"min_card_rating": 84})"), false);
  EXPECT_FALSE(spare.contains("r83"));
  EXPECT_TRUE(spare.contains("r84"));
  // The allowed colour is trimmed and lower-cased before it is compared, so "Gold " admits gold
  // cards.
  spare = spareOf(SbcConstraints::decode(R"({"allowed_colors": ["Gold "]})"), false);
  EXPECT_TRUE(spare.contains("goldspace"));
  // Separators are not unified in this list, unlike in isBasicTierColor: "rare_gold" does not
  // admit "rare-gold", and the pool ends up empty.
  spare = spareOf(SbcConstraints::decode(R"({"allowed_colors": ["rare_gold"]})"), false);
  EXPECT_FALSE(spare.contains("rare-gold"));
  EXPECT_TRUE(spare.empty());
  // Ids of zero or below do not restrict anything, so even a card without a nation passes. With a
  // real id in the list, as in the next check, such a card is dropped.
  spare = spareOf(SbcConstraints::decode(R"({"allowed_nation_ids": [0, -3]})"), false);
  EXPECT_TRUE(spare.contains("nonation"));
  spare = spareOf(SbcConstraints::decode(R"({"allowed_nation_ids": [14]})"), false);
  EXPECT_EQ(spare.size(), 1u);
  EXPECT_TRUE(spare.contains("base"));

  const auto pool = candidatePool({}, owned, lookup, false);
  ASSERT_TRUE(pool);
  // The base id loses its blanks and its "ID" prefix. The position is upper-cased but keeps its
  // leading blank, so code that compares it has to trim.
  EXPECT_EQ(pool->candidates.at("base").baseId, "123");
  EXPECT_EQ(pool->candidates.at("base").position, " CM");
  // Four cards are rated 85 (goldspace, rare-gold, nonation, base), each with one spare copy.
  EXPECT_EQ(pool->ratingCounts.at(85), 4);
  EXPECT_FALSE(
      candidatePool(SbcConstraints::decode(R"({"min_card_rating": 99})"), owned, lookup, true));
  EXPECT_FALSE(candidatePool({}, {{"once", 1}}, PlayerLookup(), true));
}

TEST(AutoBuildCandidates, OwnedCountsAddUpAndSaturate) {
  // Repeated ids are summed, 1 + 3 = 4 for "a", and a sum past the top stays at the highest count
  // instead of wrapping round.
  const OwnedCounts owned = ownedCountsFromPairs(
      {{"a", 1}, {"b", 2}, {"a", 3}, {"big", INT64_MAX}, {"big", 5}, {"low", INT64_MIN}});
  EXPECT_EQ(owned.at("a"), 4);
  EXPECT_EQ(owned.at("b"), 2);
  EXPECT_EQ(owned.at("big"), kHighestCount);
  const PlayerLookup lookup = lookupOf(std::vector<CardSpec>{{"big"}, {"low"}});
  const auto pool = candidatePool({}, owned, lookup, false);
  ASSERT_TRUE(pool);
  // Holding back one copy works from the capped count. For "low", the smallest 64-bit value, the
  // same step must not wrap round to a huge spare count.
  EXPECT_EQ(pool->spare.at("big"), kHighestCount - 1);
  EXPECT_FALSE(pool->spare.contains("low"));
}

TEST(AutoBuildCandidates, Orders) {
  const std::vector<Meta> cards = {meta("b", "toty", 70), meta("a", "gold", 84),
                                   meta("c", "rare_silver", 70), meta("d", "gold", 84)};
  // Basic cards come before special ones whatever their rating, so "b" is last at 70 although "c"
  // has the same rating. The two cards rated 84 are ordered by id.
  EXPECT_EQ(sortedIds(cards, cheapFirstOrder), (std::vector<std::string>{"c", "a", "d", "b"}));
  EXPECT_EQ(sortedIds(cards, strongFirstOrder), (std::vector<std::string>{"a", "d", "c", "b"}));

  const std::vector<Meta> close = {meta("r81", "gold", 81), meta("r83", "gold", 83),
                                   meta("r85", "gold", 85), meta("r80", "gold", 80)};
  // Both 81 and 83 are one away from 82, and the higher rating goes first; 80 is two away and 85
  // three.
  EXPECT_EQ(
      sortedIds(close, [](const Meta& a, const Meta& b) { return closestRatingOrder(a, b, 82); }),
      (std::vector<std::string>{"r83", "r81", "r80", "r85"}));
  const std::vector<Meta> fallback = {meta("r77", "gold", 77), meta("r78", "gold", 78),
                                      meta("r79", "gold", 79), meta("r81", "gold", 81),
                                      meta("icon", "icon", 78)};
  // The icon card matches 78 exactly and still comes last, because being basic counts before
  // distance.
  EXPECT_EQ(sortedIds(fallback,
                      [](const Meta& a, const Meta& b) { return closestRatingOrder(a, b, 78); }),
            (std::vector<std::string>{"r78", "r79", "r77", "r81", "icon"}));

  const std::map<std::int64_t, std::int64_t> ranks = {{84, 0}, {83, 1}};
  const std::vector<Meta> planned = {meta("r83", "gold", 83), meta("r84", "gold", 84),
                                     meta("r86", "gold", 86), meta("r80", "gold", 80),
                                     meta("r82", "gold", 82)};
  // Ratings in the plan come first by rank. Of the rest, those that reach 82 go before those below
  // it, so 86 precedes 80 although 80 is nearer.
  EXPECT_EQ(sortedIds(planned,
                      [&](const Meta& a, const Meta& b) { return planRankOrder(a, b, ranks, 82); }),
            (std::vector<std::string>{"r84", "r83", "r82", "r86", "r80"}));

  const Meta gold = meta("g", "gold", 80);
  const Meta toty = meta("t", "toty", 80);
  // The score decides first, even for a special card; the basic card is preferred only when scores
  // are equal.
  EXPECT_TRUE(scoredCandidateOrder({&toty, 9}, {&gold, 5}));
  EXPECT_TRUE(scoredCandidateOrder({&gold, 5}, {&toty, 5}));

  const PositionCounts demand = layoutPositionCounts(true);
  // CB and CM have two slots each and lead the list. The other positions have one slot each and
  // follow by name.
  EXPECT_EQ(positionsByDemand(demand),
            (std::vector<std::string>{"CB", "CM", "CAM", "GK", "LB", "LW", "RB", "RW", "ST"}));
  const PositionCounts cbst = {{"CB", 2}, {"ST", 1}};
  // The second argument holds what is already filled. One CB of two leaves CB and ST with one open
  // slot each, and the name breaks the tie; two filled put ST in front.
  EXPECT_EQ(positionsByRemainingDemand(cbst, {{"CB", 1}}).front().first, "CB");
  EXPECT_EQ(positionsByRemainingDemand(cbst, {{"CB", 2}}).front().first, "ST");
  // The number in the pair is the full demand of 2, not the remaining 0.
  EXPECT_EQ(positionsByRemainingDemand(cbst, {{"CB", 2}}).back().second, 2);

  CandidateMap map = {{"g", gold}, {"t", toty}};
  std::vector<std::string> ids = {"t", "zz", "g", "aa"};
  sortCardIdsCheapFirst(ids, map);
  // Ids that the map does not know are kept, ordered by id, and land between the basic and the
  // special card.
  EXPECT_EQ(ids, (std::vector<std::string>{"g", "aa", "zz", "t"}));
}

}  // namespace
}  // namespace ostrel
