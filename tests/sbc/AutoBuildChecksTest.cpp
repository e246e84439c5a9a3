/*
 * Tests the separate checks and bookkeeping steps from which the squad builder is put together,
 * each on a small set of cards. A Fixture turns card specs into a lookup and a candidate pool, and
 * the tests pass its map to the functions along with picks given as card ids. The cases go from
 * reading ids, positions and count values, through accepting and recording one pick, to judging,
 * laying out and upgrading a whole squad. Many include an id the map does not know, because the
 * functions have to cope with one without failing.
 */
#include <gtest/gtest.h>

#include "sbc/SbcTestCards.h"
#include "sbc/rules/SBCAutoBuilder.h"

namespace ostrel {
namespace {

using namespace SBCAutoBuilder;
using sbctest::CardSpec;

// A candidate map of the given cards, as the pool makes it.
struct Fixture {
  // Every card is owned twice with the last copy held back, so each has one spare. The pool is
  // built with empty requirements, so the constraints do not filter it and only reach the context.
  // At least one card must be eligible: the pool is dereferenced without a check.
  explicit Fixture(std::vector<CardSpec> specs, SbcConstraints constraints = {})
      : cards(std::move(specs)),
        lookup(sbctest::lookupOf(cards)),
        requirements(std::move(constraints)),
        pool(*candidatePool({}, sbctest::ownedAll(cards, 2), lookup, false)) {}

  const CandidateMap& map() const { return pool.candidates; }
  // Uses at(), so a mistyped id in a test throws instead of adding an empty card.
  const Meta& operator[](const std::string& id) const { return pool.candidates.at(id); }
  SquadContext context(bool pitch, std::int64_t size) const {
    return {pool.candidates, pitch, size, lookup, requirements, names};
  }

  // The order of these members matters: they are initialised as declared, and lookup and pool are
  // built from cards.
  std::vector<CardSpec> cards;
  PlayerLookup lookup;
  SbcConstraints requirements;
  CandidatePool pool;
  SbcReferenceNames names = plainReferenceName;
};

std::int64_t placed(const PositionCounts& assignment) {
  std::int64_t total = 0;
  for (const auto& entry : assignment) total += entry.second;
  return total;
}

// Eleven cards for which the greedy placement strands one although all eleven fit the pitch.
std::vector<CardSpec> strandingEleven() {
  // One seating works. Only s9 can play GK, so CB needs both s1 and s2, which leaves RW to s4 and
  // ST to s10. LB, RB and CAM each have a single taker in s3, s8 and s7, so LW goes to s6. Putting
  // s2 on RW or s9 on CB early leaves a card without a slot.
  const std::pair<const char*, const char*> positions[] = {
      {"CM", nullptr}, {"CB", nullptr}, {"CB", "RW"},    {"LB", "LW"},
      {"RW", nullptr}, {"CM", nullptr}, {"LW", nullptr}, {"CAM", "LW"},
      {"LW", "RB"},    {"CB", "GK"},    {"RW", "ST"},
  };
  std::vector<CardSpec> cards;
  int i = 0;
  for (const auto& [primary, alt] : positions) {
    CardSpec card{"s" + std::to_string(i++), 80, primary};
    if (alt) card.alt = std::string(alt);
    cards.push_back(card);
  }
  return cards;
}

Squad idsOf(const std::vector<CardSpec>& cards) {
  Squad ids;
  for (const auto& card : cards) ids.push_back(card.id);
  return ids;
}

TEST(AutoBuildChecks, BaseIdsAndPositionSets) {
  EXPECT_EQ(normalizedBaseId(std::nullopt), "");
  EXPECT_EQ(normalizedBaseId("Id"), "");
  // Leading zeros stay, so the result is text and not a number.
  EXPECT_EQ(normalizedBaseId("  ID0077 "), "0077");
  // The prefix is cut from any text, not just in front of digits, and "Id" alone leaves an empty
  // base id.
  EXPECT_EQ(normalizedBaseId("idris"), "ris");
  EXPECT_EQ(normalizedBaseId("12"), "12");
  // The primary and alternative positions merge into one set without repeats. Comma, bar, slash,
  // semicolon and blank all separate.
  EXPECT_EQ(cardPositionSet(" cm ", std::string("cdm, CAM|cm")),
            (std::unordered_set<std::string>{"CM", "CDM", "CAM"}));
  EXPECT_TRUE(cardPositionSet("", std::nullopt).empty());
  EXPECT_TRUE(cardPositionSet("", std::string(";;")).empty());
  EXPECT_EQ(cardPositionSet(" st", std::string("cf/ lw,RW")),
            (std::unordered_set<std::string>{"ST", "CF", "LW", "RW"}));
  // A blank wanted position is no demand and matches even a card without positions, while a named
  // one needs a real match.
  EXPECT_TRUE(cardMatchesPosition("", std::nullopt, "  "));
  EXPECT_TRUE(cardMatchesPosition("CB", std::string("GK"), "gk"));
  EXPECT_FALSE(cardMatchesPosition("", std::nullopt, "GK"));
}

TEST(AutoBuildChecks, CountRequirementValuesAndMatches) {
  struct IntCase {
    SbcConstraintValue value;
    std::optional<std::int64_t> expected;
  };
  // The whole text must be a number within 64 bits. A sign is accepted, but a blank on either side
  // or a value one past the limit gives no number rather than a clipped one.
  const IntCase ints[] = {
      {std::string("14"), 14},
      {std::string("+7"), 7},
      {std::string("-3"), -3},
      {std::string(" 14"), std::nullopt},
      {std::string("14 "), std::nullopt},
      {std::string(""), std::nullopt},
      {std::string("-"), std::nullopt},
      {std::string("9223372036854775808"), std::nullopt},
      {std::string("9223372036854775807"), INT64_MAX},
      {std::string("-9223372036854775808"), INT64_MIN},
      {std::int64_t{0}, 0},
  };
  for (const IntCase& c : ints) EXPECT_EQ(constraintIntValue(c.value), c.expected);

  const Fixture f(
      {{"n14", 80, "ST", {}, "gold", 14}, {"n15", 80, "CF", "ST", "gold", 15}, {"none", 80, "ST"}});
  const auto matches = [&](const char* field, SbcConstraintValue value, const char* card) {
    return countConstraintMatches({field, std::move(value), std::nullopt, std::nullopt}, f[card]);
  };
  EXPECT_TRUE(matches("nationId", std::string("14"), "n14"));
  EXPECT_FALSE(matches("nationId", std::string("14"), "n15"));
  // A value that is not a number matches no nation here, and neither does a card without a nation
  // match a wanted one.
  EXPECT_FALSE(matches("nationId", std::string("abc"), "n14"));
  EXPECT_FALSE(matches("nationId", std::int64_t{14}, "none"));
  // Field names are compared exactly, so another case or spelling counts no card.
  EXPECT_FALSE(matches("NationId", std::int64_t{14}, "n14"));
  EXPECT_FALSE(matches("nation_id", std::int64_t{14}, "n14"));
  EXPECT_TRUE(matches("color", std::string("Gold"), "n14"));
  EXPECT_TRUE(matches("position", std::string("st"), "n14"));
  // A position count looks at the primary position: n15 is a CF who can also play ST and does not
  // count.
  EXPECT_FALSE(matches("position", std::string("st"), "n15"));
  EXPECT_FALSE(countConstraintMatches({std::nullopt, std::string("x")}, f["n14"]));
  EXPECT_EQ(countValueText("position", std::int64_t{5}), "5");
  // A value that is absent, or that cannot be read as an id, shows as a question mark in messages.
  EXPECT_EQ(countValueText("position", std::nullopt), "?");
  EXPECT_EQ(countValueText("nationId", std::string("abc")), "?");
  EXPECT_EQ(countFieldTitle("leagueId"), "League");
  EXPECT_EQ(countFieldTitle("other"), "other");
}

TEST(AutoBuildChecks, PickBookkeeping) {
  const Fixture f({{"a", 80, "ST", {}, "gold", 14, 3, 5, "p1"}});
  Squad picks;
  SpareCounts spare;
  // The spare count starts from nothing and drops to -1, so recording does not check availability;
  // the caller has to do that first.
  recordPick(f["a"], picks, spare);
  EXPECT_EQ(picks, Squad{"a"});
  EXPECT_EQ(spare.at("a"), -1);
  std::unordered_set<std::string> ids;
  std::unordered_set<std::string> bases;
  IdCounts nations, leagues, clubs;
  // This also takes one copy off, so running both functions for one pick costs two copies: -1
  // becomes -2. It updates the id, base id and group tallies but is not given the list of picks.
  commitPick(f["a"], spare, ids, bases, nations, leagues, clubs);
  EXPECT_EQ(spare.at("a"), -2);
  EXPECT_TRUE(ids.contains("a") && bases.contains("p1"));
  EXPECT_EQ(nations.at(14) + leagues.at(3) + clubs.at(5), 3);
  // The repeated card gives its nation once, and the unknown id adds none.
  EXPECT_EQ(distinctGroupCount(Group::Nation, {"a", "a", "missing"}, f.map()), 1);
}

TEST(AutoBuildChecks, GreedyPlacementAndItsTies) {
  const Fixture f(
      {{"A", 80, "ST"}, {"B", 80, "ST", "LW"}, {"C", 80, "CB", "LB"}, {"D", 80, "LB", "RB"}});
  // B comes first and could take ST, which would strand A. It ends up on LW, so both are seated.
  EXPECT_EQ(assignPositions({"B", "A"}, {{"ST", 1}, {"LW", 1}}, f.map()),
            (PositionCounts{{"LW", 1}, {"ST", 1}}));
  EXPECT_EQ(placed(assignPositions({"A", "B"}, {{"ST", 1}}, f.map())), 1);
  // C can play CB or LB and takes CB, its primary position and the one with more open slots.
  EXPECT_EQ(assignPositions({"C"}, {{"CB", 2}, {"LB", 1}}, f.map()), (PositionCounts{{"CB", 1}}));
  EXPECT_EQ(assignPositions({"D"}, {{"LB", 1}, {"RB", 1}}, f.map()), (PositionCounts{{"LB", 1}}));
  // An unknown id takes no slot, so the count of placed cards is lower than the number of picks.
  EXPECT_EQ(placed(assignPositions({"A", "unknown"}, {{"ST", 1}, {"CB", 1}}, f.map())), 1);
  EXPECT_TRUE(isPositionShort("CB", 2, {{"CB", 1}}));
  EXPECT_FALSE(isPositionShort("CB", 1, {{"CB", 1}}));
}

TEST(AutoBuildChecks, PlacementSeatsEveryCardWhereTheGreedyOrderWouldStrandOne) {
  const Fixture f(strandingEleven());
  const PositionCounts open = layoutPositionCounts(true);
  const Squad squad = idsOf(f.cards);
  // All eleven must be seated, so the placement has to move past the first choice that fits when
  // that would strand a card.
  EXPECT_EQ(placed(assignPositions(squad, open, f.map())), 11);
  EXPECT_TRUE(positionsFullyCovered(squad, true, open, f.map()));
  const Squad arranged = arrangeOnPitch(squad, f.map(), 11);
  ASSERT_EQ(arranged.size(), 11u);
  const auto slots = slotPositions(arranged, true);
  // Checks each card against its own slot, since a full count alone would not show that the
  // arrangement uses the same seating.
  for (std::size_t i = 0; i < arranged.size(); ++i) {
    EXPECT_TRUE(f[arranged[i]].plays(*slots[i])) << arranged[i] << " on " << *slots[i];
  }
  // With every card in position, the pitch changes no card's chemistry.
  EXPECT_EQ(squadChemistry(squad, f.context(true, 11)).bySlot,
            squadChemistry(squad, f.context(false, 11)).bySlot);
}

TEST(AutoBuildChecks, AcceptsCandidateSteps) {
  const SbcConstraints limits = SbcConstraints::decode(
      R"({"max_per_club": 2, "counts": [{"field": "color", "value": "gold", "max": 3}]})");
  const Fixture f({{"a", 80, "CB", {}, "gold", {}, {}, 5, "p1"},
                   {"b", 80, "CB", {}, "gold", {}, {}, 5},
                   {"c", 80, "CB", {}, "gold", {}, {}, 5},
                   {"c6", 80, "CB", "CM", "rare_gold", {}, {}, 6},
                   {"noclub", 80, "CB"},
                   {"samebase", 80, "CB", {}, "silver", {}, {}, 7, "P1"},
                   {"g1", 80, "ST", {}, "gold", {}, {}, 8},
                   {"g2", 80, "ST", {}, "gold", {}, {}, 9},
                   {"g3", 80, "ST", {}, "gold", {}, {}, 10},
                   {"g4", 80, "ST", {}, "gold", {}, {}, 11}},
                  limits);
  const auto counts = *limits.counts;
  const PositionCounts none;
  const PositionCounts pitch = layoutPositionCounts(true);
  // Each call passes the rule under test and leaves the others empty or off, so a refusal can be
  // put down to one step.
  const auto accepts = [&](const char* id, const Squad& picks, bool positionAware,
                           const PositionCounts& open, const SbcConstraints& requirements,
                           const std::vector<SbcCountConstraint>& active) {
    return acceptsCandidate(f[id], picks, f.map(), positionAware, open, requirements, active);
  };
  EXPECT_FALSE(accepts("a", {"a"}, false, none, {}, {}));
  // Base ids are compared without regard to case: "P1" is the same player as the picked "p1",
  // although the card ids differ.
  EXPECT_FALSE(accepts("samebase", {"a"}, false, none, {}, {}));
  EXPECT_TRUE(accepts("b", {"c"}, false, none, {}, {}));
  // Positions: two CB-only picks fill both CB slots.
  EXPECT_FALSE(accepts("c", {"a", "b"}, true, pitch, {}, {}));
  // The CB slots are full, but this card can also play CM, so it still fits.
  EXPECT_TRUE(accepts("c6", {"a", "b"}, true, pitch, {}, {}));
  // With positions in force and no open slots, even the first card is refused.
  EXPECT_FALSE(accepts("c6", {}, true, none, {}, {}));
  // An unknown pick cannot be seated, so the squad as a whole no longer fits and any further card
  // fails with it.
  EXPECT_FALSE(accepts("c6", {"unknown"}, true, pitch, {}, {}));
  EXPECT_TRUE(accepts("c", {"a", "b"}, false, pitch, {}, {}));
  // Club caps.
  EXPECT_FALSE(accepts("c", {"a", "b"}, false, none, limits, {}));
  EXPECT_TRUE(accepts("c6", {"a", "b"}, false, none, limits, {}));
  // Under a club cap a card without a club is refused, although it adds nothing to club 5. Without
  // the cap, the next check accepts it.
  EXPECT_FALSE(accepts("noclub", {"a", "b"}, false, none, limits, {}));
  EXPECT_TRUE(accepts("noclub", {"a", "b"}, false, none, {}, {}));
  // Count maxima.
  EXPECT_FALSE(accepts("g4", {"g1", "g2", "g3"}, false, none, {}, counts));
  // "rare_gold" is not "gold" for a count, so the three gold cards already picked do not block it.
  EXPECT_TRUE(accepts("c6", {"g1", "g2", "g3"}, false, none, {}, counts));
  auto noMax = counts;
  // A maximum of zero means no limit, not that no such card may be used.
  noMax[0].max = 0;
  EXPECT_TRUE(accepts("g4", {"g1", "g2", "g3"}, false, none, {}, noMax));
}

TEST(AutoBuildChecks, SquadChecks) {
  const Fixture f({{"a", 80, "GK", {}, "gold", {}, {}, {}, "77"},
                   {"b", 84, "GK", {}, "gold", {}, {}, {}, "77"},
                   {"c", 90, "GK"},
                   {"d", 80, "GK"}});
  EXPECT_FALSE(hasNoDuplicates({"c", "c"}, f.map()));
  // Different card ids with the same base id are one player. Ids the map does not know have no
  // base id and do not clash with each other.
  EXPECT_FALSE(hasNoDuplicates({"a", "b"}, f.map()));
  EXPECT_TRUE(hasNoDuplicates({"x", "y"}, f.map()));
  EXPECT_TRUE(hasNoDuplicates({"c", "d"}, f.map()));
  EXPECT_FALSE(withinAvailableCounts({"c", "c"}, {{"c", 1}}));
  EXPECT_FALSE(withinAvailableCounts({"x"}, {}));
  EXPECT_TRUE(withinAvailableCounts({}, {}));
  // The plain mean of 80, 84 and 90 is about 84.7, so the expected 86 shows that the squad rating
  // is not a simple average. The unknown id is left out rather than counted as zero.
  EXPECT_EQ(squadRating({"a", "b", "c", "missing"}, f.map()), 86);
  // No minimum and a minimum of zero both mean that no squad is too low.
  EXPECT_FALSE(isBelowMinAverage(std::nullopt, f.map(), {}));
  EXPECT_FALSE(isBelowMinAverage(0, f.map(), {}));
  EXPECT_FALSE(isBelowMinAverage(84, f.map(), {"a", "b", "c"}));
  EXPECT_TRUE(isBelowMinAverage(87, f.map(), {"a", "b", "c"}));
  EXPECT_TRUE(positionsFullyCovered({"a"}, false, {}, f.map()));
  const SquadChemistry empty = squadChemistry({}, f.context(false, 0));
  EXPECT_EQ(empty.total + empty.lowest, 0);
  EXPECT_TRUE(empty.bySlot.empty());

  // The row checks recognise rows by their label, so renaming a label changes which failures are
  // forgiven.
  const std::vector<SBCConstraintStatus> onlyRating = {{"Squad size", "", true},
                                                       {"Overall squad rating", "", false}};
  EXPECT_TRUE(rowsPassExceptRating(onlyRating));
  const std::vector<SBCConstraintStatus> playerChem = {{"Min player chemistry", "", false}};
  EXPECT_FALSE(rowsPassExceptRating(playerChem));
  EXPECT_TRUE(rowsPassExceptRatingAndChemistry(playerChem));
  EXPECT_TRUE(chemistryRowFails(playerChem));
  EXPECT_TRUE(rowsPassExceptRating({}) && rowsPassExceptRatingAndChemistry({}) &&
              !chemistryRowFails({}));

  // An unknown card keeps its place with rating 0, unlike in squadRating, so that indexes still
  // match the squad's slots.
  EXPECT_EQ(slotRatings({"a", "missing"}, f.map()),
            (std::vector<std::pair<int, std::int64_t>>{{0, 80}, {1, 0}}));
  const Fixture links({{"k", 80, "CM", {}, "gold", 14, 3, 5}});
  // The expected 14 is a score and only happens to equal the nation id; no league tally is passed.
  EXPECT_EQ(linkScore(links["k"], {{14, 1}}, {}, {{5, 2}}), 14);
}

TEST(AutoBuildChecks, PitchCoverageAndLayout) {
  std::vector<CardSpec> eleven;
  for (const auto& slot : kSbcPitchSlots) {
    // Ratings fall with the slot id, from 80 for p0 to 70 for p10, so every card has its own
    // rating and the layout cannot depend on a tie.
    eleven.push_back({"p" + std::to_string(slot.id), 80 - slot.id, std::string(slot.position)});
  }
  std::vector<CardSpec> withExtras = eleven;
  withExtras.push_back({"cb3", 70, "CB"});
  withExtras.push_back({"gk2", 70, "GK"});
  const Fixture f(withExtras);
  const PositionCounts open = layoutPositionCounts(true);
  const Squad squad = idsOf(eleven);
  EXPECT_TRUE(positionsFullyCovered(squad, true, open, f.map()));
  EXPECT_FALSE(
      positionsFullyCovered(Squad(squad.begin(), squad.begin() + 10), true, open, f.map()));
  Squad threeCbs = squad;
  // A third CB takes the place of p0. The squad still has eleven cards, but CB has just two slots
  // and p0's position is left open.
  threeCbs[0] = "cb3";
  EXPECT_FALSE(positionsFullyCovered(threeCbs, true, open, f.map()));

  // Feeding the squad in backwards shows that the layout comes from positions and ratings, not
  // from the order of picks.
  Squad reversed(squad.rbegin(), squad.rend());
  const Squad laidOut = arrangeOnPitch(reversed, f.map(), 11);
  // The two CB cards: p8 (rated 72) is cheaper than p7 (73), so p8 stands on slot 7.
  EXPECT_EQ(laidOut[7], "p8");
  EXPECT_EQ(laidOut[8], "p7");
  EXPECT_EQ(laidOut[0], "p0");
  EXPECT_EQ(laidOut[10], "p10");
  EXPECT_EQ(arrangeOnPitch(Squad(squad.begin(), squad.begin() + 10), f.map(), 11).size(), 10u);
  // A size other than the pitch's eleven leaves the order alone, as does an empty slot in the
  // squad below.
  EXPECT_EQ(arrangeOnPitch(reversed, f.map(), 7), reversed);
  Squad withEmpty = reversed;
  withEmpty[3] = "";
  EXPECT_EQ(arrangeOnPitch(withEmpty, f.map(), 11), withEmpty);
  Squad twice = squad;
  twice[0] = "p1";
  const Squad arrangedTwice = arrangeOnPitch(twice, f.map(), 11);
  // Both copies must survive the layout; tracking cards by id alone would lose one.
  EXPECT_EQ(std::count(arrangedTwice.begin(), arrangedTwice.end(), "p1"), 2);
  const Fixture keepers([] {
    std::vector<CardSpec> gks;
    for (int i = 0; i < 11; ++i) gks.push_back({"g" + std::to_string(i), 70 + i, "GK"});
    return gks;
  }());
  // One keeper can stand in position, yet the other ten still get a slot, so an impossible squad
  // is laid out without dropping cards.
  const Squad allKeepers = arrangeOnPitch(idsOf(keepers.cards), keepers.map(), 11);
  EXPECT_EQ(allKeepers[0], "g0");
  EXPECT_EQ(allKeepers[9], "g9");
  EXPECT_EQ(allKeepers[10], "g10");
}

TEST(AutoBuildChecks, UpgradeCandidates) {
  const Fixture f({{"lb", 84, "LB"},
                   {"rb", 90, "RB"},
                   {"lb88", 88, "LB"},
                   {"lb84", 84, "LB"},
                   {"lb80", 80, "LB"}});
  const Squad picks = {"lb"};
  const auto ids = [](const std::vector<const Meta*>& metas) {
    std::vector<std::string> list;
    for (const Meta* meta : metas) list.push_back(meta->cardId);
    return list;
  };
  // With positions respected, an upgrade must play LB and be rated strictly above the 84 in slot
  // 0: lb84 ties, lb80 is lower and rb plays elsewhere.
  EXPECT_EQ(ids(upgradeCandidates(0, 160, picks, f.map(), true, f.pool.strongFirst, {})),
            (std::vector<std::string>{"lb88"}));
  // Without the position rule rb qualifies too, and the strongest comes first. The limit of 1 in
  // the next check therefore keeps rb.
  EXPECT_EQ(ids(upgradeCandidates(0, 160, picks, f.map(), false, f.pool.strongFirst, {})),
            (std::vector<std::string>{"rb", "lb88"}));
  EXPECT_EQ(ids(upgradeCandidates(0, 1, picks, f.map(), false, f.pool.strongFirst, {})),
            (std::vector<std::string>{"rb"}));
  // Slot 1 lies past the end of a one-card squad and gives an empty list.
  EXPECT_TRUE(upgradeCandidates(1, 160, picks, f.map(), true, f.pool.strongFirst, {}).empty());
  // An unknown current card has no rating or position to compare with, so all five candidates are
  // offered.
  EXPECT_EQ(upgradeCandidates(0, 160, {"unknown"}, f.map(), true, f.pool.strongFirst, {}).size(),
            5u);
  // The last argument lists ids to leave out, here the otherwise strongest upgrade.
  EXPECT_EQ(ids(upgradeCandidates(0, 160, picks, f.map(), false, f.pool.strongFirst, {"rb"})),
            (std::vector<std::string>{"lb88"}));
}

}  // namespace
}  // namespace ostrel
