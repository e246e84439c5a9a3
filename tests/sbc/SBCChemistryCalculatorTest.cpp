/*
 * Works out the chemistry of small made-up squads and compares it slot by slot. A call takes card
 * ids, a lookup and the positions of the slots, and returns one number per id in the same order.
 * Links by club, nation and league are counted over the whole squad, and a card standing in a
 * fitting position earns their sum, up to 3. The cases go from empty input and single thresholds
 * to combined links, misplaced cards and special codes.
 */
#include <gtest/gtest.h>

#include "sbc/SbcTestCards.h"
#include "sbc/rules/SBCChemistryCalculator.h"

namespace ostrel {
namespace {

using sbctest::CardSpec;
using sbctest::lookupOf;
namespace chem = SBCChemistryCalculator;

// With an empty list no slot asks for a position, so no card can be out of place.
std::vector<std::optional<std::string>> noPositions() {
  return {};
}

TEST(SBCChemistry, EmptyInputsAndEmptySlots) {
  const PlayerLookup lookup = lookupOf(std::vector<CardSpec>{{"a"}});
  EXPECT_TRUE(chem::chemistryBySlot({}, lookup, noPositions()).empty());
  // Empty slots keep their place in the result: eleven blank ids give eleven zeros, not an empty
  // list.
  EXPECT_EQ(chem::chemistryBySlot(std::vector<std::string>(11), lookup, noPositions()),
            std::vector<int>(11, 0));
  // An id that the lookup does not know scores 0 and raises no error.
  EXPECT_EQ(chem::chemistryBySlot({"a", "unknown", " "}, PlayerLookup(), noPositions()),
            (std::vector<int>{0, 0, 0}));
}

TEST(SBCChemistry, ClubNationAndLeagueThresholds) {
  struct Case {
    int cards;
    std::optional<std::int64_t> club, nation, league;
    int expected;
  };
  // Two, four and seven cards of a club give 1, 2 and 3 points. Four, five and eight of a nation
  // do the same, while a league needs three for the first point and has two at five. In the last
  // case an id of 0 means no link, or three cards sharing a club would score 1.
  const Case cases[] = {
      {1, 5, std::nullopt, std::nullopt, 0},  {2, 5, std::nullopt, std::nullopt, 1},
      {3, 5, std::nullopt, std::nullopt, 1},  {4, 5, std::nullopt, std::nullopt, 2},
      {7, 5, std::nullopt, std::nullopt, 3},  {5, std::nullopt, 14, std::nullopt, 2},
      {4, std::nullopt, 14, std::nullopt, 1}, {8, std::nullopt, 14, std::nullopt, 3},
      {2, std::nullopt, std::nullopt, 13, 0}, {3, std::nullopt, std::nullopt, 13, 1},
      {5, std::nullopt, std::nullopt, 13, 2}, {3, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<CardSpec> specs;
    std::vector<std::string> ids;
    for (int i = 0; i < c.cards; ++i) {
      // The spec takes nation, league, club, which is not the order of `Case`. All three have the
      // same type, so a mix-up would still compile.
      specs.push_back({"k" + std::to_string(i), 80, "CM", {}, "gold", c.nation, c.league, c.club});
      ids.push_back("k" + std::to_string(i));
    }
    const auto chemistry = chem::chemistryBySlot(ids, lookupOf(specs), noPositions());
    EXPECT_EQ(chemistry, std::vector<int>(static_cast<std::size_t>(c.cards), c.expected))
        << c.cards;
  }
}

TEST(SBCChemistry, LinksAddUpToThreeAndOutOfPositionGetsNothingButStillCounts) {
  // Four share club 10, five league 13, two nation 14.
  std::vector<CardSpec> specs;
  for (int i = 0; i < 11; ++i) {
    CardSpec card{"p" + std::to_string(i), 80, "CM"};
    // The fillers differ for each i, so no links arise beyond the intended ones.
    card.club = i < 4 ? std::optional<std::int64_t>(10) : std::optional<std::int64_t>(100 + i);
    card.league = i < 5 ? std::optional<std::int64_t>(13) : std::optional<std::int64_t>(200 + i);
    card.nation = i < 2 ? std::optional<std::int64_t>(14) : std::optional<std::int64_t>(300 + i);
    specs.push_back(card);
  }
  std::vector<std::string> ids;
  for (const auto& spec : specs) ids.push_back(spec.id);
  const PlayerLookup lookup = lookupOf(specs);
  // Four club mates give 2 and five of the league give 2 more; the sum is cut to 3.
  EXPECT_EQ(chem::chemistryBySlot(ids, lookup, noPositions())[0], 3);
  std::vector<std::optional<std::string>> positions(11, std::string("cm "));
  positions[0] = "GK";
  const auto placed = chem::chemistryBySlot(ids, lookup, positions);
  EXPECT_EQ(placed[0], 0);
  EXPECT_EQ(placed[1], 3);  // its club mate out of position still counts for it
}

TEST(SBCChemistry, IconsHeroesPositionsAndSpecialCodes) {
  const std::vector<CardSpec> specs = {
      {"icon", 90, "ST", {}, "prime_ICON"},
      {"hero", 90, "ST", {}, " hero"},
      {"cb", 80, "CB", "LB, RB/LWB"},
      {"none", 80, "", {}},
      {"n2", 80, "CM", {}, "gold", 14, std::nullopt, std::nullopt, {}, "Nation2"},
      {"n3", 80, "CM", {}, "gold", 15, std::nullopt, std::nullopt, {}, "nation3"},
      {"n4", 80, "CM", {}, "gold", 16, std::nullopt, std::nullopt, {}, "nation4"},
      {"nx", 80, "CM", {}, "gold", 17, std::nullopt, std::nullopt, {}, "nation 2"},
  };
  const PlayerLookup lookup = lookupOf(specs);
  // Scores a squad of one, so points can come only from the card's own kind or code, not from
  // other cards.
  const auto one = [&](const std::string& id, std::optional<std::string> position) {
    return chem::chemistryBySlot({id}, lookup, {std::move(position)})[0];
  };
  // Icons and heroes get the full 3 without links, whatever the case or padding of the word, but
  // only in a fitting position: at "GK" the icon gets 0.
  EXPECT_EQ(one("icon", std::nullopt), 3);
  EXPECT_EQ(one("icon", "ST"), 3);
  EXPECT_EQ(one("icon", "GK"), 0);
  EXPECT_EQ(one("hero", "st"), 3);
  // A lone ordinary card has no links and scores 0 even where it fits, so the parsing of its
  // positions is checked through `positionSet` further down.
  for (const char* position : {"CB", "LB", " rb", "LWB"})
    EXPECT_EQ(one("cb", position), 0) << position;
  EXPECT_EQ(chem::chemistryBySlot({"cb", "cb"}, lookup, {std::string("lb"), std::string("GK")}),
            (std::vector<int>{0, 0}));
  EXPECT_EQ(one("none", "CM"), 0);
  // A code with 2 or 3 lets one card earn the first nation point alone. "nation4" and the spelling
  // with a space have no such effect.
  EXPECT_EQ(one("n2", std::nullopt), 1);
  EXPECT_EQ(one("n3", std::nullopt), 1);
  EXPECT_EQ(one("n4", std::nullopt), 0);
  EXPECT_EQ(one("nx", std::nullopt), 0);
  // The digit weighs only the kind of link it names: "club3" counts three times for the club and
  // once for the nation.
  EXPECT_EQ(chem::specialChemWeight("club3", "club"), 3);
  EXPECT_EQ(chem::specialChemWeight("club3", "nation"), 1);
  EXPECT_EQ(chem::specialChemWeight("nation", "nation"), 1);
  EXPECT_EQ(chem::positionSet(" cb", "LB, RB/LWB"),
            (std::unordered_set<std::string>{"CB", "LB", "RB", "LWB"}));
  // The same card twice counts twice: a club pair.
  const PlayerLookup clubs =
      lookupOf(std::vector<CardSpec>{{"a", 80, "CM", {}, "gold", {}, {}, 5}});
  EXPECT_EQ(chem::chemistryBySlot({"a", "a"}, clubs, {}), (std::vector<int>{1, 1}));
  // A shorter position list leaves the later slots free.
  EXPECT_EQ(chem::chemistryBySlot({"a", "a"}, clubs, {std::string("GK")}),
            (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace ostrel
