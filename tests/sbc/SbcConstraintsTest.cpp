/*
 * Feeds JSON texts to SbcConstraints::decode and compares the results with hand-written values.
 * Decoding is all or nothing: a text it cannot read, or a known key holding the wrong type, gives
 * the same object as SbcConstraints{}. The effective squad size and the slot count are derived
 * from the decoded object, so their tests start from a document too. Equality and hashing are
 * covered as well, since requirements serve as keys of an unordered set.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "sbc/rules/SbcConstraints.h"

namespace ostrel {
namespace {

TEST(SbcConstraints, EmptyAndUnreadableDocumentsGiveTheEmptyRequirements) {
  // One bad value discards the good ones beside it: the document with a squad size of "11" must
  // also lose its readable min_card_rating of 80. Valid JSON whose top level is a list or a number
  // counts as unreadable too.
  const char* documents[] = {
      "",
      "  \n\t ",
      "{}",
      "not json",
      "[1, 2]",
      "42",
      R"({"squad_size": "11", "min_card_rating": 80})",  // a text where a number belongs
      R"({"allow_consume_last_copy": 1})",               // a number where a boolean belongs
      R"({"min_avg_rating": 84.5})",                     // no exact integer
      R"({"min_avg_rating": 9223372036854775808})",      // one above the 64-bit range
      R"({"allowed_colors": "gold"})",                   // not a list
      R"({"allowed_nation_ids": [14, "15"]})",           // an element of the wrong type
      R"({"allowed_colors": ["gold", null]})",
      R"({"counts": [5]})",  // a count that is no object
      R"({"counts": [{"field": 3}]})",
      R"({"counts": [{"field": "color", "min": true}]})",
      R"({"squad_size": 5,)",  // cut off
  };
  for (const char* document : documents) {
    EXPECT_EQ(SbcConstraints::decode(document), SbcConstraints{}) << document;
    // Requirements without a squad size mean 11 players. The cut-off document must give 11 as
    // well, not the 5 that stands before the break.
    EXPECT_EQ(SbcConstraints::decode(document).effectiveSquadSize(), 11) << document;
  }
}

TEST(SbcConstraints, EffectiveSquadSizeAndSlots) {
  struct Case {
    const char* document;
    std::int64_t effective;
    int slots;
  };
  // The size is raised to at least 1, so 0 and -3 both give 1. Only the slots stop at 50: a size
  // of 51 stays 51 but gets 50 slots. A null counts as a missing key and gives 11, and 11.0 passes
  // because it is a whole number.
  const Case cases[] = {
      {R"({"squad_size": 0})", 1, 1},
      {R"({"squad_size": 1})", 1, 1},
      {R"({"squad_size": -3})", 1, 1},
      {R"({"squad_size": 5})", 5, 5},
      {R"({"squadSize": 7})", 7, 7},
      {R"({"SQUAD_SIZE": 7})", 7, 7},
      {R"({"squad_size": 11.0})", 11, 11},
      {R"({"squad_size": 51})", 51, 50},
      {R"({"squad_size": 9223372036854775807})", 9223372036854775807, 50},
      {R"({"squad_size": null})", 11, 11},
  };
  for (const Case& c : cases) {
    const SbcConstraints decoded = SbcConstraints::decode(c.document);
    EXPECT_EQ(decoded.effectiveSquadSize(), c.effective) << c.document;
    EXPECT_EQ(decoded.slotCount(), c.slots) << c.document;
  }
}

TEST(SbcConstraints, DecodesEveryFieldWithItsKeyConversion) {
  // Keys the decoder does not know, here unknown_key and __private, are passed over and do not
  // spoil the rest.
  const SbcConstraints decoded = SbcConstraints::decode(R"(
    {"squad_size": 11, "min_avg_rating": 84, "min_card_rating": 75, "min_total_chemistry": 20,
     "min_player_chemistry": 1, "allowed_colors": ["Gold", "rare_gold"], "allowed_nation_ids": [14, 0],
     "allowed_league_ids": [13], "min_unique_nations": 3, "min_unique_leagues": 2, "min_unique_clubs": 4,
     "max_unique_nations": 5, "max_unique_leagues": 6, "max_unique_clubs": 7, "max_per_nation": 8,
     "max_per_league": 9, "max_per_club": 2, "allow_consume_last_copy": true,
     "requirements_text": ["Be good"], "unknown_key": {"nested": [1, 2]}, "__private": 1,
     "counts": [{"field": "position", "value": "GK", "min": 1}, {"field": "Position", "value": 14},
                {"field": "nationId", "value": "14", "max": 2}, {"field": "color", "value": true},
                {"field": "color", "value": null}, {"field": "position", "value": "GK", "min": 1}]})");
  EXPECT_EQ(decoded.squadSize, 11);
  EXPECT_EQ(decoded.minAvgRating, 84);
  EXPECT_EQ(decoded.minCardRating, 75);
  EXPECT_EQ(decoded.minTotalChemistry, 20);
  EXPECT_EQ(decoded.minPlayerChemistry, 1);
  EXPECT_EQ(decoded.allowedColors, (std::vector<std::string>{"Gold", "rare_gold"}));
  EXPECT_EQ(decoded.allowedNationIds, (std::vector<std::int64_t>{14, 0}));
  EXPECT_EQ(decoded.allowedLeagueIds, (std::vector<std::int64_t>{13}));
  EXPECT_EQ(decoded.minUniqueNations, 3);
  EXPECT_EQ(decoded.minUniqueLeagues, 2);
  EXPECT_EQ(decoded.minUniqueClubs, 4);
  EXPECT_EQ(decoded.maxUniqueNations, 5);
  EXPECT_EQ(decoded.maxUniqueLeagues, 6);
  EXPECT_EQ(decoded.maxUniqueClubs, 7);
  EXPECT_EQ(decoded.maxPerNation, 8);
  EXPECT_EQ(decoded.maxPerLeague, 9);
  EXPECT_EQ(decoded.maxPerClub, 2);
  EXPECT_EQ(decoded.allowConsumeLastCopy, true);
  EXPECT_EQ(decoded.requirementsText, (std::vector<std::string>{"Be good"}));
  ASSERT_TRUE(decoded.counts);
  // Counts keep document order, duplicates and the spelling of the field name, so the GK entry
  // appears twice and "Position" stays apart from "position". A value of true becomes an empty
  // text, but null becomes no value.
  const std::vector<SbcCountConstraint> expected = {
      {"position", SbcConstraintValue(std::string("GK")), 1, std::nullopt},
      {"Position", SbcConstraintValue(std::int64_t{14}), std::nullopt, std::nullopt},
      {"nationId", SbcConstraintValue(std::string("14")), std::nullopt, 2},
      {"color", SbcConstraintValue(std::string()), std::nullopt, std::nullopt},
      {"color", std::nullopt, std::nullopt, std::nullopt},
      {"position", SbcConstraintValue(std::string("GK")), 1, std::nullopt},
  };
  EXPECT_EQ(*decoded.counts, expected);
}

TEST(SbcConstraints, CountValuesReadAsIntegerThenTextElseEmptyText) {
  struct Case {
    const char* json;
    std::optional<SbcConstraintValue> value;
  };
  // 14.0 is exact and reads as the integer 14, whereas 14.5, a boolean, an object or a list falls
  // back to an empty text instead of failing.
  const Case cases[] = {
      {"14", SbcConstraintValue(std::int64_t{14})},
      {"14.0", SbcConstraintValue(std::int64_t{14})},
      {"\"14\"", SbcConstraintValue(std::string("14"))},
      {"true", SbcConstraintValue(std::string())},
      {"14.5", SbcConstraintValue(std::string())},
      {"{\"a\": 1}", SbcConstraintValue(std::string())},
      {"[1]", SbcConstraintValue(std::string())},
      {"null", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeSbcConstraintValue(c.json), c.value) << c.json;
  EXPECT_NE(SbcConstraintValue(std::int64_t{14}), SbcConstraintValue(std::string("14")));
}

TEST(SbcConstraints, EqualRequirementsHashAlikeAndKeyASet) {
  const char* document =
      R"({"squad_size": 5, "counts": [{"field": "color", "value": "gold", "min": 2}]})";
  // Four entries leave three: the two decodes of the same document collapse into one, while the
  // size-only requirements and the default ones stay separate.
  const std::unordered_set<SbcConstraints> set = {
      SbcConstraints::decode(document), SbcConstraints::decode(document),
      SbcConstraints::decode(R"({"squadSize": 5})"), SbcConstraints{}};
  EXPECT_EQ(set.size(), 3u);
  // The two sides are decoded separately, so the hash has to come from their content. Equal keys
  // with different hashes would break lookups in the set.
  EXPECT_EQ(std::hash<SbcConstraints>{}(SbcConstraints::decode(document)),
            std::hash<SbcConstraints>{}(SbcConstraints::decode(document)));
}

TEST(SbcConstraints, AllowConsumeLastCopyTrueDecodes) {
  EXPECT_EQ(SbcConstraints::decode(R"({"allow_consume_last_copy": true})").allowConsumeLastCopy,
            true);
  EXPECT_EQ(SbcConstraints::decode(R"({"allowConsumeLastCopy": false})").allowConsumeLastCopy,
            false);
}

}  // namespace
}  // namespace ostrel
