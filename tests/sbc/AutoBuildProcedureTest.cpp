#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "sbc/SbcTestCards.h"
#include "sbc/rules/AutoBuildTexts.h"
#include "sbc/rules/SBCAutoBuilder.h"

namespace ostrel {
namespace {

using namespace SBCAutoBuilder;
using sbctest::CardSpec;

AutoBuildInputs inputsOf(const std::string& document, const std::vector<CardSpec>& cards,
                         std::int64_t copies = 2, SbcReferenceNames names = plainReferenceName) {
  return AutoBuildInputs::of(SbcConstraints::decode(document), sbctest::ownedAll(cards, copies),
                             sbctest::lookupOf(cards), std::move(names));
}

// Two spare cards for every pitch position, cheap and strong, over a few clubs and nations.
std::vector<CardSpec> fullPitchCards() {
  std::vector<CardSpec> cards;
  int i = 0;
  for (const auto& slot : kSbcPitchSlots) {
    for (int copy = 0; copy < 2; ++copy, ++i) {
      cards.push_back({"f" + std::to_string(i),
                       70 + (i * 7) % 25,
                       std::string(slot.position),
                       {},
                       "gold",
                       1 + i % 4,
                       1 + i % 3,
                       1 + i % 6});
    }
  }
  return cards;
}

std::string messageOf(const AttemptOutcome& outcome) {
  return outcome.squad ? "(built)" : outcome.error.message;
}

// A rating outside 0-99 is no rating: such a card meets no rating rule and takes part in no
// squad rating, so it can neither be picked to lift a squad over a minimum nor make the squad
// complete. Each case's squad would pass with the card's raw rating.
TEST(AutoBuildProcedure, ARatingOutOfRangeNeverLiftsASquad) {
  struct Case {
    const char* what;
    const char* requirements;
    std::int64_t outOfRange;
    std::vector<std::int64_t> others;
  };
  const Case cases[] = {
      {"average, 150", R"({"squad_size": 3, "min_avg_rating": 85})", 150, {80, 80, 80}},
      {"average, a billion",
       R"({"squad_size": 3, "min_avg_rating": 85})",
       1'000'000'000,
       {80, 80, 80}},
      {"card minimum, alone", R"({"squad_size": 1, "min_card_rating": 85})", 150, {80}},
      {"both, a billion",
       R"({"squad_size": 2, "min_avg_rating": 90, "min_card_rating": 90})",
       1'000'000'000,
       {70, 95}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CardSpec> cards{{"x", c.outOfRange}};
    for (std::size_t i = 0; i < c.others.size(); ++i) {
      cards.push_back({"n" + std::to_string(i), c.others[i]});
    }
    const AutoBuildInputs inputs = inputsOf(c.requirements, cards);
    const AutoBuildResult result = autoBuild(inputs);
    if (result.cardIds) {
      EXPECT_EQ(std::count(result.cardIds->begin(), result.cardIds->end(), "x"), 0);
    }
    EXPECT_TRUE(result.message) << "a squad the rules call complete";

    // The same card placed by hand: the rows that decide the submission do not pass either.
    const PlayerLookup lookup = sbctest::lookupOf(cards);
    std::vector<const PlayerRecord*> chosen{lookup.resolve("x")};
    for (std::size_t i = 1; i < cards.size() && chosen.size() < static_cast<std::size_t>(inputs.n);
         ++i) {
      chosen.push_back(lookup.resolve(cards[i].id));
    }
    const std::vector<SBCConstraintStatus> rows = SbcEvaluation::evaluate(
        chosen, inputs.requirements, inputs.n, std::vector<int>(chosen.size(), 3));
    EXPECT_FALSE(std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row.passes; }));
  }
}

TEST(AutoBuildProcedure, NoSpareCopies) {
  const std::vector<CardSpec> cards = fullPitchCards();
  const AutoBuildResult result = autoBuild(inputsOf("{}", cards, 1));
  EXPECT_EQ(result,
            (AutoBuildResult{std::nullopt, std::string(autobuildtext::kNoEligibleCards), false}));
  const AutoBuildResult lastCopies =
      autoBuild(inputsOf(R"({"allow_consume_last_copy": true})", cards, 1));
  ASSERT_TRUE(lastCopies.cardIds);
  EXPECT_FALSE(lastCopies.message);
}

TEST(AutoBuildProcedure, StrictSuccessIsLaidOutOnThePitch) {
  const std::vector<CardSpec> cards = fullPitchCards();
  const AutoBuildInputs inputs = inputsOf(R"({"squad_size": 11})", cards);
  const AutoBuildResult result = autoBuild(inputs);
  ASSERT_TRUE(result.cardIds);
  EXPECT_EQ(result.message, std::nullopt);
  EXPECT_FALSE(result.fromFallback);
  EXPECT_TRUE(sbctest::isSoundSquad(*result.cardIds, inputs));
}

TEST(AutoBuildProcedure, SizesWithoutThePitch) {
  std::vector<CardSpec> cards;
  for (int i = 0; i < 14; ++i) cards.push_back({"n" + std::to_string(10 + i), 90 - i, "GK"});
  for (const std::int64_t size : {1, 10, 12}) {
    const AutoBuildInputs inputs =
        inputsOf("{\"squad_size\": " + std::to_string(size) + "}", cards);
    const AutoBuildResult result = autoBuild(inputs);
    ASSERT_TRUE(result.cardIds) << size;
    EXPECT_EQ(static_cast<std::int64_t>(result.cardIds->size()), size);
    // Cheap first, in the order picked.
    EXPECT_EQ(result.cardIds->front(), "n23");
    EXPECT_TRUE(sbctest::isSoundSquad(*result.cardIds, inputs)) << size;
  }
}

TEST(AutoBuildProcedure, StrictFailureTexts) {
  const std::vector<CardSpec> pitch = fullPitchCards();
  std::vector<CardSpec> noKeeper;
  std::copy_if(pitch.begin(), pitch.end(), std::back_inserter(noKeeper),
               [](const CardSpec& card) { return card.position != "GK"; });
  const auto namesWithFourteen = [](std::string_view kind, std::optional<std::int64_t> id) {
    return kind == "nationId" && id == 14 ? std::string("Nation Fourteen")
                                          : plainReferenceName(kind, id);
  };
  struct Case {
    std::string document;
    std::vector<CardSpec> cards;
    std::string message;
  };
  const Case cases[] = {
      {R"({"counts": [{"field": "position", "value": "GK", "min": 3}]})", pitch,
       "Auto-build failed: not enough cards to satisfy min Position=GK."},
      {R"({"counts": [{"field": "nationId", "value": 14, "min": 1}]})", pitch,
       "Auto-build failed: not enough cards to satisfy min Nation=Nation Fourteen."},
      {R"({"counts": [{"field": "nationId", "min": 1}]})", pitch,
       "Auto-build failed: not enough cards to satisfy min Nation=?."},
      {R"({"min_unique_clubs": 7})", pitch, "Auto-build failed: cannot reach min unique clubs 7."},
      {R"({"min_unique_nations": 5})", pitch,
       "Auto-build failed: cannot reach min unique nations 5."},
      {R"({"min_unique_leagues": 4})", pitch,
       "Auto-build failed: cannot reach min unique leagues 4."},
      {R"({"squad_size": 2, "min_unique_nations": 3})", pitch,
       "Auto-build failed: Min nations (Need 3, got 2)."},
      {"{}", noKeeper,
       "Auto-build failed: not enough cards that satisfy max/allowlist constraints."},
      {R"({"min_avg_rating": 99})", pitch,
       "Auto-build failed: Overall squad rating (Need 99, got 89)."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(messageOf(buildAttempt(inputsOf(c.document, c.cards, 2, namesWithFourteen))),
              c.message)
        << c.document;
  }
}

TEST(AutoBuildProcedure, CountMinimumsAreServedLargestFirstAndInactiveOnesIgnored) {
  std::vector<CardSpec> cards;
  for (int i = 0; i < 6; ++i) cards.push_back({"g" + std::to_string(i), 80 + i, "GK", {}, "gold"});
  for (int i = 0; i < 6; ++i)
    cards.push_back({"s" + std::to_string(i), 70 + i, "GK", {}, "silver"});
  const AttemptOutcome outcome = buildAttempt(inputsOf(
      R"({"squad_size": 4, "counts": [{"field": "color", "value": "silver", "min": 1},
          {"field": "color", "value": "gold", "min": 3}, {"field": "color", "value": "gold", "max": 0}]})",
      cards));
  ASSERT_TRUE(outcome.squad);
  EXPECT_EQ(*outcome.squad, (Squad{"g0", "g1", "g2", "s0"}));
}

TEST(AutoBuildProcedure, EqualCountMinimumsKeepTheirListOrder) {
  std::vector<CardSpec> cards;
  for (int i = 0; i < 4; ++i) cards.push_back({"g" + std::to_string(i), 80 + i, "GK", {}, "gold"});
  for (int i = 0; i < 4; ++i)
    cards.push_back({"s" + std::to_string(i), 70 + i, "GK", {}, "silver"});
  const AttemptOutcome outcome = buildAttempt(inputsOf(
      R"({"squad_size": 2, "counts": [{"field": "color", "value": "gold", "min": 1},
          {"field": "color", "value": "silver", "min": 1}]})",
      cards));
  ASSERT_TRUE(outcome.squad);
  EXPECT_EQ(*outcome.squad, (Squad{"g0", "s0"}));
}

TEST(AutoBuildProcedure, FallbackSuppliesASquadWithTheStrictText) {
  const std::vector<CardSpec> pitch = fullPitchCards();
  const AutoBuildResult unreachable = autoBuild(inputsOf(R"({"min_avg_rating": 99})", pitch));
  ASSERT_TRUE(unreachable.cardIds);
  EXPECT_EQ(unreachable.message, "Auto-build failed: Overall squad rating (Need 99, got 89).");
  EXPECT_TRUE(unreachable.fromFallback);
  const AutoBuildResult nations =
      autoBuild(inputsOf(R"({"squad_size": 2, "min_unique_nations": 3})", pitch));
  EXPECT_EQ(nations.message, "Auto-build failed: Min nations (Need 3, got 2).");
  EXPECT_TRUE(nations.fromFallback);
}

TEST(AutoBuildProcedure, ExactStageFindsWhatTheGreedyAttemptMisses) {
  const AutoBuildInputs inputs =
      inputsOf(R"({"squad_size": 3, "min_total_chemistry": 3})", sbctest::twoSwapsAway());
  EXPECT_EQ(messageOf(buildAttempt(inputs)),
            "Auto-build failed: Min total chemistry (Need 3, got 0).");
  const AutoBuildResult result = autoBuild(inputs);
  ASSERT_TRUE(result.cardIds);
  Squad sorted = *result.cardIds;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (Squad{"d", "e", "f"}));  // the cheapest three that link, not g
  EXPECT_EQ(result.message, std::nullopt);
  EXPECT_FALSE(result.fromFallback);
  EXPECT_TRUE(sbctest::isSoundSquad(*result.cardIds, inputs));
}

// The exhaustive stage finds a sound squad of these cards (in any slot order).
void expectExactSquad(const AutoBuildInputs& inputs, const Squad& cards) {
  const std::optional<Squad> found = exactSquadSearch(inputs, {});
  ASSERT_TRUE(found);
  Squad sorted = *found;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, cards);
  EXPECT_TRUE(sbctest::isSoundSquad(*found, inputs));
}

// The exhaustive stage judges partial squads by the rule of the requirement rows: a card without
// the capped id joins no group, colours are compared untrimmed, and an id value that does not
// read is 0.
TEST(AutoBuildProcedure, ExactStageJudgesCardsAsTheRequirementRowsDo) {
  struct Case {
    const char* name;
    std::string document;
    std::vector<CardSpec> cards;
    Squad squad;
  };
  const Case cases[] = {
      {"a card without a club under a club cap",
       R"({"squad_size": 2, "max_per_club": 1, "max_per_nation": 1, "max_per_league": 1})",
       {{"a", 80, "CM", {}, "gold", 1, 1, 1},
        {"b", 81, "CM", {}, "gold", 1, 1, 1},
        {"c", 82, "CM", {}, "gold"}},
       {"a", "c"}},
      {"an untrimmed colour is another colour",
       R"({"squad_size": 2, "counts": [{"field": "color", "value": "gold", "max": 1}]})",
       {{"a", 80, "CM", {}, "gold"}, {"b", 81, "CM", {}, " gold"}},
       {"a", "b"}},
      {"an id value that does not read matches id 0",
       R"({"squad_size": 2, "counts": [{"field": "nationId", "value": "x", "min": 1}]})",
       {{"a", 80, "CM", {}, "gold", 0}, {"b", 81, "CM", {}, "gold", 2}},
       {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectExactSquad(inputsOf(c.document, c.cards), c.squad);
  }
}

// Of the squads that pass, the stage spends ordinary cards before special ones, then the lowest
// ratings that still reach the target.
TEST(AutoBuildProcedure, ExactStageSpendsOrdinaryCardsFirst) {
  struct Case {
    const char* name;
    std::string document;
    Squad squad;
  };
  // Club 4 links three gold cards, club 5 three specials; one strong gold card of club 4 more.
  const std::vector<CardSpec> cards = {
      {"a", 85, "CM", {}, "gold", {}, {}, 1}, {"b", 86, "CM", {}, "gold", {}, {}, 2},
      {"d", 81, "CM", {}, "gold", {}, {}, 4}, {"e", 82, "CM", {}, "gold", {}, {}, 4},
      {"f", 83, "CM", {}, "gold", {}, {}, 4}, {"g", 95, "CM", {}, "gold", {}, {}, 4},
      {"s", 95, "CM", {}, "toty", {}, {}, 5}, {"t", 96, "CM", {}, "toty", {}, {}, 5},
      {"u", 97, "CM", {}, "toty", {}, {}, 5}, {"v", 60, "CM", {}, "toty", {}, {}, 6},
      {"w", 61, "CM", {}, "toty", {}, {}, 6}, {"x", 62, "CM", {}, "toty", {}, {}, 6},
  };
  const Case cases[] = {
      {"with a target",
       R"({"squad_size": 3, "min_avg_rating": 80, "min_total_chemistry": 3})",
       {"d", "e", "f"}},
      {"without one", R"({"squad_size": 3, "min_total_chemistry": 3})", {"d", "e", "f"}},
      {"a target that needs the strong gold card",
       R"({"squad_size": 3, "min_avg_rating": 86, "min_total_chemistry": 3})",
       {"d", "e", "g"}},
      {"a target that only the specials reach",
       R"({"squad_size": 3, "min_avg_rating": 90, "min_total_chemistry": 3})",
       {"s", "t", "u"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectExactSquad(inputsOf(c.document, cards), c.squad);
  }
}

// Seven-card squads where chemistry sends the stage to single nations and leagues first. Cards of
// nation 1 that no nation limit lets stand together, or a largest nation of special cards beside
// cheap unlinked golds, come before the cheap golds of one league that pass. Without a stop token
// a walk of every placeable subset of nation 1 would not end in a test's time, and a search that
// kept the first group's squad would hand in the specials.
TEST(AutoBuildProcedure, ExactStageDecidesEveryGroupAndKeepsTheCheapest) {
  std::vector<CardSpec> oneNation;
  for (int i = 0; i < 80; ++i) {
    oneNation.push_back(
        {"n" + std::to_string(100 + i), 85 + i % 10, "CM", {}, "gold", 1, 2 + i % 5, 10 + i % 20});
  }
  for (int i = 0; i < 12; ++i)
    oneNation.push_back(
        {"l" + std::to_string(10 + i), 70 + i, "CM", {}, "gold", 2 + i % 2, 1, 40 + i});
  const Squad cheapLeague = {"l10", "l11", "l12", "l13", "l14", "l15", "l16"};

  const auto specialNation = [](bool goldsShareANation) {
    std::vector<CardSpec> cards;
    for (int i = 0; i < 20; ++i)
      cards.push_back({"s" + std::to_string(10 + i), 60 + i, "CM", {}, "toty", 9, 7, 50 + i % 10});
    for (int i = 0; i < 40; ++i) {
      cards.push_back(
          {"u" + std::to_string(10 + i), 61 + i % 10, "CM", {}, "gold", 100 + i, 100 + i, 100 + i});
    }
    for (int i = 0; i < 10; ++i) {
      cards.push_back({"g" + std::to_string(10 + i),
                       80 + i,
                       "CM",
                       {},
                       "gold",
                       goldsShareANation ? 2 : 300 + i,
                       1,
                       200 + i});
    }
    return cards;
  };
  const Squad cheapGolds = {"g10", "g11", "g12", "g13", "g14", "g15", "g16"};

  struct Case {
    const char* name;
    std::string document;
    std::vector<CardSpec> cards;
    Squad squad;
  };
  const Case cases[] = {
      {"at least two nations",
       R"({"squad_size": 7, "min_total_chemistry": 14, "min_unique_nations": 2})", oneNation,
       cheapLeague},
      {"at most six per nation",
       R"({"squad_size": 7, "min_total_chemistry": 14, "max_per_nation": 6})", oneNation,
       cheapLeague},
      {"at most six of nation 1",
       R"({"squad_size": 7, "min_total_chemistry": 14,
           "counts": [{"field": "nationId", "value": 1, "max": 6}]})",
       oneNation, cheapLeague},
      {"golds of one league after a nation of specials",
       R"({"squad_size": 7, "min_total_chemistry": 14})", specialNation(false), cheapGolds},
      {"golds of one nation after a nation of specials",
       R"({"squad_size": 7, "min_total_chemistry": 19})", specialNation(true), cheapGolds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectExactSquad(inputsOf(c.document, c.cards), c.squad);
  }
}

// A squad of one nation found first bounds the search of the whole pool and nothing more: the
// cheaper squad of one club comes only after every pair of the hundred cheap golds of one league
// has been tried against the colour minimums, long after the nodes that a squad of the search's
// own leaves to a cheaper one.
TEST(AutoBuildProcedure, ExactStageSeedOnlyBoundsTheSearch) {
  std::vector<CardSpec> cards;
  for (int i = 0; i < 100; ++i)
    cards.push_back({"g" + std::to_string(100 + i), 50 + i % 10, "CM", {}, "gold", {}, 9, 100 + i});
  int id = 0;
  for (const char* color : {"gold", "silver", "bronze"}) {
    cards.push_back({"n" + std::to_string(id), 90, "CM", {}, color, 1, {}, 50 + id});
    cards.push_back({"k" + std::to_string(id), 70, "CM", {}, color, {}, {}, 7});
    ++id;
  }
  const AutoBuildInputs inputs = inputsOf(R"({"squad_size": 3, "min_total_chemistry": 3,
      "counts": [{"field": "color", "value": "gold", "min": 1},
                 {"field": "color", "value": "silver", "min": 1},
                 {"field": "color", "value": "bronze", "min": 1}]})",
                                          cards);
  expectExactSquad(inputs, {"k0", "k1", "k2"});
}

// A squad is judged by its rows, a thousand count entries among them, only when its links
// already reach the chemistry and it would be the cheapest so far: of the squads of these cards
// one is judged.
TEST(AutoBuildProcedure, ExactStageJudgesOnlySquadsThatCanPass) {
  std::string entries;
  for (int i = 0; i < 1000; ++i)
    entries += std::string(i ? "," : "") + R"({"field": "nationId", "value": 5, "max": 3})";
  int named = 0;
  const SbcReferenceNames counting = [&named](std::string_view kind,
                                              std::optional<std::int64_t> id) {
    ++named;
    return plainReferenceName(kind, id);
  };
  const AutoBuildInputs inputs =
      inputsOf(R"({"squad_size": 3, "min_total_chemistry": 3, "counts": [)" + entries + "]}",
               sbctest::twoSwapsAway(), 2, counting);
  expectExactSquad(inputs, {"d", "e", "f"});
  named = 0;
  ASSERT_TRUE(exactSquadSearch(inputs, {}));
  EXPECT_EQ(named, 1000);
}

// A count entry that the rows fail for every squad (an empty field, no value, a field no card
// has) ends the stage before it judges any squad; one that they pass for every squad is no
// limit. The first squad judged stops the search, so a search that skipped the entry ends too.
TEST(AutoBuildProcedure, ExactStageJudgesCountEntriesAsTheRowsDo) {
  std::vector<CardSpec> cards;
  for (int i = 0; i < 60; ++i) cards.push_back({"e" + std::to_string(100 + i), 70 + i % 20, "CM"});
  struct Case {
    const char* name;
    std::string entry;
    bool found;
  };
  const Case cases[] = {
      {"a minimum of an empty field", R"({"field": "", "value": "gold", "min": 1})", false},
      {"a minimum without a value", R"({"field": "color", "min": 1})", false},
      {"a minimum of a field no card has", R"({"field": "club", "value": 1, "min": 1})", false},
      {"a maximum of an empty field", R"({"field": "", "value": "gold", "max": 1})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::stop_source stop;
    int judged = 0;
    const SbcReferenceNames stopOnFirstUse = [&](std::string_view kind,
                                                 std::optional<std::int64_t> id) {
      ++judged;
      stop.request_stop();
      return plainReferenceName(kind, id);
    };
    // The nation entry names a nation in its row, so that judging a squad calls the names.
    const AutoBuildInputs inputs =
        inputsOf(R"({"squad_size": 3, "counts": [)" + c.entry +
                     R"(, {"field": "nationId", "value": 5, "max": 3}]})",
                 cards, 2, stopOnFirstUse);
    const std::optional<Squad> found = exactSquadSearch(inputs, stop.get_token());
    EXPECT_EQ(found.has_value(), c.found);
    if (!c.found) {
      EXPECT_EQ(judged, 0);
    }
  }
}

TEST(AutoBuildProcedure, ExactStageCutAtItsBudgetLeavesTheFallback) {
  const AutoBuildInputs inputs =
      inputsOf(R"({"squad_size": 3, "min_total_chemistry": 3})", sbctest::twoSwapsAway());
  std::stop_source budget;
  budget.request_stop();
  const AutoBuildResult result = autoBuild(inputs, {{}, budget.get_token()});
  EXPECT_EQ(result,
            (AutoBuildResult{Squad{"c", "b", "a"},
                             "Auto-build failed: Min total chemistry (Need 3, got 0).", true}));
}

TEST(AutoBuildProcedure, ExactStageOverAPoolThatCannotFillThePitchEndsAtOnce) {
  std::vector<CardSpec> cards;
  for (int i = 0; i < 60; ++i) {
    cards.push_back(
        {"k" + std::to_string(100 + i), 70 + i % 20, std::string(kSbcPitchSlots[i % 10].position)});
  }
  // Without a stop token: a search of every eleven of sixty cards would not end in a test's time.
  EXPECT_EQ(exactSquadSearch(inputsOf("{}", cards), {}), std::nullopt);
}

// Chemistry that no choice of cards reaches is known before the search: without a stop token a
// search of every eleven of sixty cards would not end in a test's time.
TEST(AutoBuildProcedure, ExactStageKnowsUnreachableChemistryAtOnce) {
  std::vector<CardSpec> cards;
  for (int i = 0; i < 60; ++i) {
    cards.push_back({"u" + std::to_string(100 + i),
                     70 + i % 20,
                     std::string(kSbcPitchSlots[i % 11].position),
                     {},
                     "gold",
                     i + 1,
                     i + 1,
                     i + 1});
  }
  for (const char* document : {R"({"min_total_chemistry": 1})", R"({"min_player_chemistry": 1})"}) {
    SCOPED_TRACE(document);
    EXPECT_EQ(exactSquadSearch(inputsOf(document, cards), {}), std::nullopt);
  }
}

// A count maximum on a nation, or the few slots that a nation's cards play, bounds what the
// nation's cards can link: behind eighty cheap cards of nation 1, none of which can stand in a
// squad of full chemistry, eleven of one club link to it. A bound that let every card of the
// nation join would walk the nation's subsets until the stage's work ran out.
TEST(AutoBuildProcedure, ExactStageBoundsChemistryByCountMaximaAndSlots) {
  struct Case {
    const char* name;
    std::string document;
    std::vector<std::string> nationPositions;
  };
  const Case cases[] = {
      {"at most four of nation 1",
       R"({"min_total_chemistry": 33, "counts": [{"field": "nationId", "value": 1, "max": 4}]})",
       {"ST", "LW", "RW", "CAM", "CM", "LB", "CB", "RB", "GK"}},
      {"nation 1 plays four slots", R"({"min_total_chemistry": 33})", {"ST", "LW", "RW", "CAM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CardSpec> cards;
    for (int i = 0; i < 80; ++i) {
      cards.push_back({"n" + std::to_string(100 + i),
                       60 + i % 20,
                       c.nationPositions[static_cast<std::size_t>(i) % c.nationPositions.size()],
                       {},
                       "gold",
                       1,
                       100 + i,
                       100 + i});
    }
    Squad club;
    for (int i = 0; i < 11; ++i) {
      club.push_back("x" + std::to_string(10 + i));
      cards.push_back({club.back(),
                       90,
                       std::string(kSbcPitchSlots[static_cast<std::size_t>(i)].position),
                       {},
                       "gold",
                       200 + i,
                       200 + i,
                       77});
    }
    expectExactSquad(inputsOf(c.document, cards), club);
  }
}

TEST(AutoBuildProcedure, ChemistryPassAppliesTheSwapThatReachesTheMinimum) {
  const std::vector<CardSpec> cards = {{"a", 70, "CM", {}, "gold", {}, {}, 1},
                                       {"b", 71, "CM", {}, "gold", {}, {}, 2},
                                       {"c", 90, "CM", {}, "gold", {}, {}, 1},
                                       {"d", 91, "CM", {}, "toty", {}, {}, 1}};
  const AttemptOutcome outcome =
      buildAttempt(inputsOf(R"({"squad_size": 2, "min_total_chemistry": 2})", cards));
  ASSERT_TRUE(outcome.squad);
  EXPECT_EQ(*outcome.squad, (Squad{"a", "c"}));  // the basic card wins the tie with the special one
}

TEST(AutoBuildProcedure, ChemistryPassesStopAboveThirtyThousandCandidates) {
  for (const int candidates : {30000, 30001}) {
    std::vector<CardSpec> cards = {{"a", 70, "CM", {}, "gold", {}, {}, 1},
                                   {"b", 71, "CM", {}, "gold", {}, {}, 2},
                                   {"c", 90, "CM", {}, "gold", {}, {}, 1}};
    for (int i = static_cast<int>(cards.size()); i < candidates; ++i) {
      cards.push_back({"z" + std::to_string(i), 95, "CM", {}, "toty", {}, {}, 1000 + i});
    }
    const AttemptOutcome outcome =
        buildAttempt(inputsOf(R"({"squad_size": 2, "min_total_chemistry": 2})", cards));
    if (candidates == 30000) {
      EXPECT_EQ(outcome.squad, (Squad{"a", "c"}));
    } else {
      EXPECT_EQ(messageOf(outcome), "Auto-build failed: Min total chemistry (Need 2, got 0).");
    }
  }
}

TEST(AutoBuildProcedure, RatingUpgradesRaiseTheSquadToItsTarget) {
  std::vector<CardSpec> cards;
  for (int i = 0; i < 8; ++i) cards.push_back({"u" + std::to_string(i), 80 + i, "CM"});
  const AutoBuildInputs inputs =
      inputsOf(R"({"squad_size": 3, "min_avg_rating": 86, "max_per_club": 0})", cards);
  const AttemptOutcome outcome = buildAttempt(inputs);
  ASSERT_TRUE(outcome.squad);
  EXPECT_TRUE(sbctest::isSoundSquad(*outcome.squad, inputs));
}

// The stop arrives in the middle of the search, from the first squad it judges: club 1's three
// cards link, and so do club 2's cheaper three, which the search reaches only after the first
// card's squad. No squad is judged after the stop, and the squad judged is handed in.
TEST(AutoBuildProcedure, ExactStageStopsInTheMiddleOfItsSearch) {
  const std::vector<CardSpec> cards = {
      {"a", 70, "CM", {}, "gold", {}, {}, 1}, {"b", 71, "CM", {}, "gold", {}, {}, 2},
      {"c", 72, "CM", {}, "gold", {}, {}, 2}, {"d", 73, "CM", {}, "gold", {}, {}, 2},
      {"y", 99, "CM", {}, "gold", {}, {}, 1}, {"z", 99, "CM", {}, "gold", {}, {}, 1}};
  struct Case {
    const char* name;
    bool stops;
    bool viaCancel;
    Squad squad;
    int judged;
  };
  const Case cases[] = {
      {"without a stop", false, false, {"b", "c", "d"}, 2},
      {"stopped", true, false, {"a", "y", "z"}, 1},
      {"cancelled", true, true, {"a", "y", "z"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::stop_source stop;
    int judged = 0;
    const SbcReferenceNames stopOnFirstUse = [&](std::string_view kind,
                                                 std::optional<std::int64_t> id) {
      ++judged;
      if (c.stops) stop.request_stop();
      return plainReferenceName(kind, id);
    };
    // The nation entry names a nation in its row, so that judging a squad calls the names.
    const AutoBuildInputs inputs = inputsOf(
        R"({"squad_size": 3, "min_total_chemistry": 3,
            "counts": [{"field": "nationId", "value": 5, "max": 3}]})",
        cards, 2, stopOnFirstUse);
    std::optional<Squad> found = c.viaCancel ? exactSquadSearch(inputs, {}, stop.get_token())
                                             : exactSquadSearch(inputs, stop.get_token());
    ASSERT_TRUE(found);
    std::sort(found->begin(), found->end());
    EXPECT_EQ(*found, c.squad);
    EXPECT_EQ(judged, c.judged);
  }
}

// Very many count entries (repeats, values no card has) cost one pass: the search finds what it
// finds with the plain document, and a minimum no squad can meet ends it at once.
TEST(AutoBuildProcedure, ExactStageMergesCountEntriesBeforeItSearches) {
  const std::vector<CardSpec> cards = {
      {"a", 70, "CM", {}, "gold", 1}, {"b", 71, "CM", {}, "gold", 2},
      {"c", 72, "CM", {}, "gold", 3}, {"d", 73, "CM", {}, "toty", 1},
      {"e", 74, "CM", {}, "toty", 2}, {"f", 75, "CM", {}, "rare", 3},
  };
  std::string noise;
  for (int i = 0; i < 50'000; ++i) {
    noise += R"({"field": "color", "value": "none)" + std::to_string(i) + R"(", "max": 1},)";
    noise += R"({"field": "color", "value": "toty", "min": 1},)";
  }
  const auto document = [](const std::string& counts) {
    return R"({"squad_size": 3, "counts": [)" + counts + "]}";
  };
  const std::string base = R"({"field": "color", "value": "toty", "min": 2})";
  const std::optional<Squad> plain = exactSquadSearch(inputsOf(document(base), cards), {});
  ASSERT_TRUE(plain);
  struct Case {
    const char* name;
    std::string counts;
    bool found;
  };
  const Case cases[] = {
      {"noise", noise + base, true},
      {"the tightest maximum", base + R"(,{"field": "color", "value": "GOLD", "max": 3},
                                         {"field": "color", "value": "gold", "max": 1})",
       true},
      {"a minimum no card matches", noise + R"({"field": "color", "value": "none1", "min": 1})",
       false},
      {"a minimum of a field no card has", R"({"field": "rating", "value": 70, "min": 1})", false},
      {"minimums of one field beyond the squad",
       base + R"(,{"field": "color", "value": "gold", "min": 2})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AutoBuildInputs inputs = inputsOf(document(c.counts), cards);
    const std::optional<Squad> found = exactSquadSearch(inputs, {});
    EXPECT_EQ(found.has_value(), c.found);
    if (found) {
      EXPECT_TRUE(sbctest::isSoundSquad(*found, inputs));
    }
  }
  EXPECT_EQ(exactSquadSearch(inputsOf(document(noise + base), cards), {}), plain);
}

TEST(AutoBuildProcedure, HugeSquadSizeMakesFiftySlotsAndNeverPasses) {
  std::vector<CardSpec> cards;
  for (int i = 0; i < 60; ++i) cards.push_back({"h" + std::to_string(100 + i), 60 + i % 30, "CM"});
  const AutoBuildResult result =
      autoBuild(inputsOf(R"({"squad_size": 9223372036854775807})", cards));
  ASSERT_TRUE(result.cardIds);
  EXPECT_EQ(result.cardIds->size(), 50u);
  EXPECT_TRUE(result.fromFallback);
  EXPECT_EQ(result.message, "Auto-build failed: Squad size (50/9223372036854775807 selected).");
}

TEST(AutoBuildProcedure, AbsurdRatingsAreNoRatings) {
  std::vector<CardSpec> cards;
  for (int i = 0; i < 4; ++i) cards.push_back({"x" + std::to_string(i), INT64_MAX - i, "CM"});
  const AutoBuildInputs inputs = inputsOf(
      R"({"squad_size": 3, "min_avg_rating": 9223372036854775807, "min_total_chemistry": 9})",
      cards);
  EXPECT_EQ(autoBuild(inputs),
            (AutoBuildResult{std::nullopt, std::string(autobuildtext::kNoEligibleCards), false}));
}

TEST(AutoBuildProcedure, ClosestRatingFallback) {
  const auto build = [](const std::string& document, const std::vector<CardSpec>& cards,
                        std::int64_t copies = 2) {
    const SbcConstraints requirements = SbcConstraints::decode(document);
    return closestRatingBuild(requirements, requirements.effectiveSquadSize(),
                              requirements.minAvgRating,
                              requirements.allowConsumeLastCopy.value_or(false),
                              sbctest::ownedAll(cards, copies), sbctest::lookupOf(cards));
  };
  const std::vector<CardSpec> ratings = {
      {"r77", 77}, {"r78", 78}, {"r79", 79}, {"r81", 81}, {"icon", 78, "CM", {}, "icon"}};
  EXPECT_EQ(build(R"({"squad_size": 5})", ratings), (Squad{"r78", "r79", "r77", "r81", "icon"}));
  EXPECT_EQ(build(R"({"squad_size": 2, "min_avg_rating": 84})", ratings), (Squad{"r81", "r79"}));
  EXPECT_EQ(build(R"({"squad_size": 1, "min_avg_rating": 2})", ratings), (Squad{"r77"}));
  EXPECT_EQ(build(R"({"squad_size": 3})",
                  {{"a", 80, "CM", {}, "gold", {}, {}, {}, "p"},
                   {"b", 80, "CM", {}, "gold", {}, {}, {}, "P"}},
                  5),
            (Squad{"a", "", ""}));
  EXPECT_EQ(build("{}", {{"gk", 80, "GK"}}), (Squad{"gk", "", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(build("{}", {{"cm", 80, "CM"}, {"cb", 79, "CB"}}),
            (Squad{"cb", "cm", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(
      build(R"({"squad_size": 3, "max_per_club": 1})", {{"a", 78, "CM", {}, "gold", {}, {}, 5},
                                                        {"b", 78, "CM", {}, "gold", {}, {}, 5},
                                                        {"c", 77, "CM", {}, "gold", {}, {}, {}},
                                                        {"d", 77, "CM", {}, "gold", {}, {}, {}}}),
      (Squad{"a", "c", "d"}));
  EXPECT_EQ(build("{}", {{"gk", 80, "GK"}}, 1), std::nullopt);
}

TEST(AutoBuildProcedure, RatingPlan) {
  EXPECT_EQ(ratingPlan(84, 3, {{80, 5}, {82, 1}, {86, 1}, {90, 2}}, 78, 99),
            (std::vector<std::int64_t>{82, 86, 90}));
  EXPECT_EQ(ratingPlan(84, 3, {{80, 2}}, 78, 99), std::nullopt);
  EXPECT_EQ(ratingPlan(84, 3, {{70, 3}}, 78, 99), std::nullopt);
  EXPECT_EQ(ratingPlan(84, 3, {{83, 3}}, 78, 99), std::nullopt);
  EXPECT_EQ(ratingPlan(84, 3, {{83, 3}, {85, 1}}, 78, 99), (std::vector<std::int64_t>{83, 83, 85}));
  EXPECT_EQ(ratingPlan(0, 3, {{83, 3}}, 78, 99), std::nullopt);
  EXPECT_EQ(ratingPlan(7, 1, {{4, 1}, {5, 1}, {7, 1}}, 1, 99),
            (std::vector<std::int64_t>{7}));  // pivot 5
  EXPECT_EQ(ratingPlan(2, 2, {{1, 2}, {9, 1}}, 1, 99),
            (std::vector<std::int64_t>{1, 9}));  // pivot 1
  EXPECT_EQ(ratingPlan(INT64_MAX, 11, {{90, 20}}, 1, 99), std::nullopt);

  const std::vector<CardSpec> cards = {{"a82", 82}, {"b86", 86}, {"c90", 90},
                                       {"d80", 80}, {"e80", 80}, {"t82", 82, "CM", {}, "toty"}};
  const auto pool = candidatePool({}, sbctest::ownedAll(cards, 2), sbctest::lookupOf(cards), false);
  ASSERT_TRUE(pool);
  const auto working =
      ratingPlanOrder(84, pool->cheapFirst, 3, pool->ratingCounts, pool->candidates);
  std::vector<std::string> ids;
  for (const Meta* meta : working) ids.push_back(meta->cardId);
  EXPECT_EQ(ids, (std::vector<std::string>{"a82", "b86", "c90", "d80", "e80", "t82"}));
  EXPECT_EQ(
      ratingPlanOrder(std::nullopt, pool->cheapFirst, 3, pool->ratingCounts, pool->candidates),
      pool->cheapFirst);
  EXPECT_EQ(ratingPlanOrder(0, pool->cheapFirst, 3, pool->ratingCounts, pool->candidates),
            pool->cheapFirst);
}

TEST(AutoBuildProcedure, ChemistrySwapTieBreaks) {
  ChemistrySwapBest best{10, 1, true, true, 85, "m"};
  EXPECT_TRUE(isBetterChemistrySwap(10, 1, best, false, 90, "z", false));  // basic beats special
  best = {10, 1, true, false, 83, "m"};
  EXPECT_TRUE(isBetterChemistrySwap(10, 1, best, false, 86, "z", true));
  EXPECT_FALSE(isBetterChemistrySwap(10, 1, best, false, 86, "z", false));
  EXPECT_TRUE(isBetterChemistrySwap(10, 1, best, false, 83, "a", false));
  EXPECT_FALSE(isBetterChemistrySwap(10, 1, best, false, 83, "m", false));
  EXPECT_TRUE(isBetterChemistrySwap(11, 0, best, true, 99, "z", false));
  EXPECT_TRUE(isBetterChemistrySwap(10, 1, ChemistrySwapBest{10, 1}, true, 99, "z", false));
}

// A card upgrade must keep every card on a position it plays: the upgrade for a CB-primary card
// standing on LB plays CB only, which would leave LB empty.
TEST(AutoBuildProcedure, RatingUpgradesKeepThePositionsFilled) {
  std::vector<CardSpec> cards;
  for (const auto& slot : kSbcPitchSlots) {
    if (slot.position == "LB") continue;
    cards.push_back({"p" + std::to_string(slot.id), 84, std::string(slot.position)});
  }
  cards.push_back({"cbAsLb", 70, "CB", "LB"});
  cards.push_back({"cbStrong", 99, "CB"});
  const AutoBuildInputs inputs = inputsOf(R"({"min_avg_rating": 84})", cards);
  const AutoBuildResult result = autoBuild(inputs);
  if (result.cardIds && !result.fromFallback) {
    EXPECT_TRUE(sbctest::isSoundSquad(*result.cardIds, inputs));
  }
  EXPECT_TRUE(sbctest::bruteForceSquadExists(inputs) == (result.cardIds && !result.fromFallback));
}

}  // namespace
}  // namespace ostrel
