/*
 * Checks the squad rating formula and the status rows that SbcEvaluation::evaluate builds for a
 * pick of cards. A test makes records with recordOf, hands them over as pointers, decodes the
 * requirements from JSON and adds the slot count and the chemistry values. The rows come back in a
 * fixed order with the size row first, so tests compare whole lists or pick a row by index.
 * namesForTest supplies readable names where a test needs them.
 */
#include <gtest/gtest.h>

#include "sbc/SbcTestCards.h"
#include "sbc/rules/SbcEvaluation.h"

namespace ostrel {
namespace {

using sbctest::CardSpec;
using sbctest::recordOf;

// The pointers lead into the caller's vector, which must outlive the list and must not grow while
// the list is in use.
std::vector<const PlayerRecord*> pointers(const std::vector<PlayerRecord>& records) {
  std::vector<const PlayerRecord*> list;
  for (const auto& record : records) list.push_back(&record);
  return list;
}

// A missing id or one below 1 gives "?", nation 14 gets a name, and other ids show as digits, so a
// row's text tells which path produced it.
std::string namesForTest(std::string_view kind, std::optional<std::int64_t> id) {
  if (!id || *id < 1) return "?";
  if (kind == "nationId" && *id == 14) return "Nation Fourteen";
  return std::to_string(*id);
}

TEST(SbcSquadRating, FormulaExamples) {
  struct Case {
    std::vector<std::int64_t> ratings;
    std::int64_t expected;
  };
  std::vector<std::int64_t> tenAndOne(10, 83);
  tenAndOne.push_back(90);
  // The results agree with adding each rating's excess over the mean to the sum before dividing.
  // For 80, 84 and 90 the mean is 84.67 and the excess 5.33, so 259.33 / 3 = 86.44 gives 86, where
  // the plain mean would give 85. For 80 and 81, 161.5 / 2 = 80.75 rounds up to 81. The extreme
  // pairs must return their own value, although their sum does not fit in 64 bits.
  const Case cases[] = {
      {{}, 0},
      {{80, 84, 90}, 86},
      {{80, 81}, 81},
      {tenAndOne, 84},
      {{75, 75, 75}, 75},
      {{INT64_MAX, INT64_MAX}, INT64_MAX},
      {{INT64_MIN, INT64_MIN}, INT64_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(sbcSquadRating(c.ratings), c.expected);
}

TEST(SbcEvaluation, RowsOfThePartExample) {
  const std::vector<PlayerRecord> records = {
      recordOf({"A", 82, "CM", {}, "gold", 14, std::nullopt, 5}),
      recordOf({"B", 79, "CM", {}, "gold", 14, std::nullopt, 5}),
      recordOf({"C", 85, "CM", {}, "gold", 27, std::nullopt, 5}),
  };
  const SbcConstraints requirements = SbcConstraints::decode(
      R"({"squad_size": 3, "min_card_rating": 80, "max_per_club": 2,
          "counts": [{"field": "nationId", "value": 14, "min": 2}]})");
  const auto rows =
      SbcEvaluation::evaluate(pointers(records), requirements, 3, {2, 2, 1}, namesForTest);
  // All three cards share club 5, which breaks the limit of 2. That row names only the limit, not
  // the count, and no row appears for chemistry because nothing is required of it.
  const std::vector<SBCConstraintStatus> expected = {
      {"Squad size", "3/3 selected", true},
      {"Min card rating", "Need 80, lowest 79", false},
      {"Max club", "Max 2", false},
      {"Min Nation=Nation Fourteen", "Need 2, got 2", true},
  };
  EXPECT_EQ(rows, expected);
}

// A rule's figure a server sends outside its range (a rating outside 0-99, more chemistry than
// three for each slot of the largest squad, more cards, nations or clubs than it holds) reads as
// no figure, never as its raw digits; the row still checks the real value.
TEST(SbcEvaluation, ARuleFigureOutOfRangeReadsAsNone) {
  const std::vector<PlayerRecord> records = {recordOf({"A", 99, "CM", {}, "gold", 14})};
  struct Case {
    const char* document;
    SBCConstraintStatus row;
  };
  // The edges lie between neighbouring cases: total chemistry 150 is 3 times 50 slots and still
  // shows, while 151 shows as "-". A hidden figure still decides the result, so an unreachable
  // minimum fails and a huge maximum passes.
  const Case cases[] = {
      {R"({"squad_size": 1, "min_card_rating": 9223372036854775807})",
       {"Min card rating", "Need -, lowest 99", false}},
      {R"({"squad_size": 1, "min_avg_rating": 100})",
       {"Overall squad rating", "Need -, got 99", false}},
      {R"({"squad_size": 1, "min_card_rating": 99})",
       {"Min card rating", "Need 99, lowest 99", true}},
      {R"({"squad_size": 1, "min_total_chemistry": 9223372036854775807})",
       {"Min total chemistry", "Need -, got 3", false}},
      {R"({"squad_size": 1, "min_total_chemistry": 3})",
       {"Min total chemistry", "Need 3, got 3", true}},
      {R"({"squad_size": 1, "min_player_chemistry": 4})",
       {"Min player chemistry", "Need -, lowest 3", false}},
      {R"({"squad_size": 1, "min_unique_nations": 2147483647})",
       {"Min nations", "Need -, got 1", false}},
      {R"({"squad_size": 1, "min_unique_nations": 1})", {"Min nations", "Need 1, got 1", true}},
      // Past this squad but not past every squad: the server's figure, which no pick meets.
      {R"({"squad_size": 1, "min_unique_nations": 50})", {"Min nations", "Need 50, got 1", false}},
      {R"({"squad_size": 1, "min_total_chemistry": 150})",
       {"Min total chemistry", "Need 150, got 3", false}},
      {R"({"squad_size": 1, "min_total_chemistry": 151})",
       {"Min total chemistry", "Need -, got 3", false}},
      {R"({"squad_size": 1, "max_unique_leagues": 9223372036854775807})",
       {"Max leagues", "Max -, got 0", true}},
      {R"({"squad_size": 1, "max_per_club": 9223372036854775807})", {"Max club", "Max -", true}},
      {R"({"squad_size": 1, "counts": [{"field": "color", "value": "Gold",
          "min": 9223372036854775807}]})",
       {"Min Color=Gold", "Need -, got 1", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    const auto rows = SbcEvaluation::evaluate(pointers(records), SbcConstraints::decode(c.document),
                                              1, {3}, namesForTest);
    // Row 0 is the size row, so the rule under test is row 1; the assert keeps that index valid.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], c.row);
  }
}

TEST(SbcEvaluation, EmptyRequirementsGiveOnlyTheSizeRow) {
  EXPECT_EQ(SbcEvaluation::evaluate({}, {}, 11, {}),
            (std::vector<SBCConstraintStatus>{{"Squad size", "0/11 selected", false}}));
}

TEST(SbcEvaluation, EveryRowInOrderFullAndShort) {
  std::vector<PlayerRecord> records;
  // Ratings run from 80 to 90. Card 0 is the one GK, the six even cards are gold and the five odd
  // ones RARE_GOLD. Nations cycle through 14 to 16 and clubs through 100 to 103, so the largest
  // club group has three cards.
  for (int i = 0; i < 11; ++i) {
    records.push_back(recordOf({"p" + std::to_string(i),
                                80 + i,
                                i == 0 ? "GK" : "CB",
                                {},
                                i % 2 ? "RARE_GOLD" : "gold",
                                14 + i % 3,
                                13,
                                100 + i % 4}));
  }
  // Some entries must yield no row: max_per_nation 0, the clubId count with both limits 0, and the
  // count without a field. Values match without regard to case, so "cb" finds ten CB cards, but
  // field names do not: "Position" finds no GK although card 0 is one. The leading space in " 14"
  // makes it no nation id, hence "?" and 0.
  const SbcConstraints requirements = SbcConstraints::decode(R"({
      "min_avg_rating": 84, "min_card_rating": 75, "min_total_chemistry": 10, "min_player_chemistry": 1,
      "allowed_colors": ["Gold", "rare_gold"], "allowed_nation_ids": [14, 15, 16, 999],
      "allowed_league_ids": [13], "min_unique_nations": 3, "min_unique_leagues": 2, "min_unique_clubs": 4,
      "max_unique_nations": 3, "max_unique_leagues": 1, "max_unique_clubs": 4, "max_per_nation": 0,
      "max_per_league": 11, "max_per_club": 3,
      "counts": [{"field": "position", "value": "cb", "min": 2, "max": 10},
                 {"field": "color", "value": "Gold", "min": 6},
                 {"field": "nationId", "value": " 14", "min": 2},
                 {"field": "Position", "value": "GK", "min": 1},
                 {"field": "clubId", "value": 100, "min": 0, "max": 0},
                 {"value": "x", "min": 1}]})");
  const std::vector<int> chemistry(11, 1);
  const auto rows =
      SbcEvaluation::evaluate(pointers(records), requirements, 11, chemistry, namesForTest);
  const std::vector<SBCConstraintStatus> expected = {
      {"Squad size", "11/11 selected", true},
      {"Overall squad rating", "Need 84, got 86", true},
      {"Min card rating", "Need 75, lowest 80", true},
      {"Min total chemistry", "Need 10, got 11", true},
      {"Min player chemistry", "Need 1, lowest 1", true},
      {"Allowed colors", "Gold, rare_gold", true},
      {"Allowed nations", "Nation Fourteen, 15, 16, 999", true},
      {"Allowed leagues", "13", true},
      {"Min nations", "Need 3, got 3", true},
      {"Min leagues", "Need 2, got 1", false},
      {"Min clubs", "Need 4, got 4", true},
      {"Max nations", "Max 3, got 3", true},
      {"Max leagues", "Max 1, got 1", true},
      {"Max clubs", "Max 4, got 4", true},
      {"Max league", "Max 11", true},
      {"Max club", "Max 3", true},
      {"Min Position=cb", "Need 2, got 10", true},
      {"Max Position=cb", "Max 10, got 10", true},
      {"Min Color=Gold", "Need 6, got 6", true},
      {"Min Nation=?", "Need 2, got 0", false},
      {"Min Position=GK", "Need 1, got 0", false},
  };
  EXPECT_EQ(rows, expected);

  // Ten cards: only the size row's detail changes its count, and every row fails.
  std::vector<PlayerRecord> ten(records.begin(), records.begin() + 10);
  // The ten cards still satisfy rules such as the allowed leagues, yet those rows fail too,
  // because no rule passes before the squad is full. The overall rating also reads 0 until then.
  const auto shortRows =
      SbcEvaluation::evaluate(pointers(ten), requirements, 11, chemistry, namesForTest);
  ASSERT_EQ(shortRows.size(), expected.size());
  EXPECT_EQ(shortRows[0].detail, "10/11 selected");
  EXPECT_EQ(shortRows[1].detail, "Need 84, got 0");
  for (const auto& row : shortRows) EXPECT_FALSE(row.passes) << row.title;
}

TEST(SbcEvaluation, MissingAttributes) {
  PlayerRecord bare;
  bare.id = "bare";
  const std::vector<PlayerRecord> records = {bare, recordOf({"gold", 80, "CM", {}, "gold", 14})};
  const SbcConstraints requirements =
      SbcConstraints::decode(R"({"squad_size": 2, "min_card_rating": 75,
      "allowed_colors": ["gold"], "allowed_nation_ids": [14],
      "counts": [{"field": "nationId", "value": "14", "min": 1}, {"field": "nationId", "value": "+14", "max": 1}]})");
  const auto rows = SbcEvaluation::evaluate(pointers(records), requirements, 2, {0, 0});
  // The card without a rating is left out of the minimum; read as 0, it would make the lowest 0
  // and fail the row.
  EXPECT_EQ(rows[1], (SBCConstraintStatus{"Min card rating", "Need 75, lowest 80", true}));
  EXPECT_FALSE(rows[2].passes);  // a card without a colour
  EXPECT_FALSE(rows[3].passes);  // a card without a nation
  // The texts "14" and "+14" both count as nation 14, and the title shows plain digits when no
  // name function is passed.
  EXPECT_EQ(rows[4], (SBCConstraintStatus{"Min Nation=14", "Need 1, got 1", true}));
  EXPECT_EQ(rows[5], (SBCConstraintStatus{"Max Nation=14", "Max 1, got 1", true}));
  const std::vector<PlayerRecord> noRatings = {bare};
  // One card of 11 fails in any case, so the telling part is "lowest 0", the figure shown when no
  // card has a rating.
  EXPECT_EQ(
      SbcEvaluation::evaluate(pointers(noRatings),
                              SbcConstraints::decode(R"({"min_card_rating": 75})"), 11, {})[1],
      (SBCConstraintStatus{"Min card rating", "Need 75, lowest 0", false}));
  EXPECT_EQ(SbcEvaluation::largestGroupSize({}), 0);
  // The id 3 occurs twice, so the largest group has 2 members.
  EXPECT_EQ(SbcEvaluation::largestGroupSize({3, 5, 3}), 2);
  EXPECT_EQ(SbcEvaluation::referenceNameList("nationId", {}, namesForTest), "");
}

}  // namespace
}  // namespace ostrel
