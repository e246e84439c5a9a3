/*
 * Drives PackOddsSheetModel the way QML does, through its named properties, and compares the texts
 * and row lists it publishes. The fixture's show() assigns a pack and checks for one packChanged
 * signal; the tests then read the derived properties back as variants. Most of the checks are
 * tables whose cases run in order on one model, so each case also proves that nothing is left over
 * from the pack before it. The model reads time from the fixture's clock, which the expiry cases
 * use as their base.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QVariantMap>
#include <optional>

#include "packs/PackOddsSheetModel.h"
#include "platform/Clock.h"
#include "ui/NumberFormats.h"
#include "ui/ShownListLimit.h"

namespace ostrel {
namespace {

QStringList namesOf(const QVariantList& rows) {
  QStringList names;
  // A row without a name adds an empty string, so the result keeps one entry per row and a missing
  // name shows up in the comparison.
  for (const QVariant& row : rows) names.append(row.toMap().value("name").toString());
  return names;
}

class PackOddsSheetModelTest : public ::testing::Test {
protected:
  // The clock is passed by address. It is declared before the model, so it is built first and
  // destroyed last, and the pointer stays valid for the model's whole life.
  PackOddsSheetModelTest() { model.setClock(&clock); }

  // Sets the pack as QML does and checks that the change was announced.
  void show(const PackDefinition& pack) {
    QSignalSpy changed(&model, &PackOddsSheetModel::packChanged);
    // setProperty returns false for a name the class does not declare, so a renamed property fails
    // here instead of quietly becoming a dynamic one. The assertion only leaves show(), and the
    // calling test goes on.
    ASSERT_TRUE(model.setProperty("pack", QVariant::fromValue(pack)));
    EXPECT_EQ(changed.count(), 1);
  }

  static PackDefinition pack() {
    PackDefinition definition;
    // Only the id is set. The other fields keep their defaults, so each test states just the parts
    // it is about, and the id doubles as the title when there is no name.
    definition.id = "gold_pack";
    return definition;
  }

  VirtualClock clock;
  PackOddsSheetModel model;
};

// A catalogue entry of server length shows its first 1,000 filter groups (its colour rows are few
// already: the largest shares and the rest as one row).
TEST_F(PackOddsSheetModelTest, HugeFilterListsShowTheirFirstThousandGroups) {
  PackDefinition huge = pack();
  std::vector<PackFilterGroup> groups;
  // Each group gets its own single colour, so a shown group has exactly one chip.
  for (int i = 0; i < 5000; ++i)
    groups.push_back({.colors = QStringList{QStringLiteral("c%1").arg(i)}});
  huge.filters = PackFilters{groups};
  show(huge);
  const QVariantList shown = model.property("filterGroups").toList();
  // Asserted rather than expected, because back() on an empty list below would be undefined.
  ASSERT_EQ(shown.size(), kShownListLimit);
  EXPECT_EQ(shown.back().toMap().value("chips").toList().size(), 1);
}

TEST_F(PackOddsSheetModelTest, OddsSectionIsColoursElseRarityElseTheNotice) {
  const PackRarityWeights rarity{70, 25, 4, 1};
  const std::vector<PackColorWeight> colours = {{"gold", 60}, {"rare_gold", 40}};
  // Neither entry can give a row: the first has weight but no colour, the second has a colour but
  // weight 0, which leaves a total of 0. The model then has to fall back to the rarity weights.
  const std::vector<PackColorWeight> cleanedAway = {{std::nullopt, 5}, {"gold", 0}};
  struct Case {
    const char* name;
    std::optional<PackRarityWeights> rarity;
    std::optional<std::vector<PackColorWeight>> colours;
    std::optional<std::int64_t> count;
    bool publishes;
    QString title;
    QStringList rows;
    QStringList chances;
  };
  // Colours win over rarity when both are usable. With neither usable the title still reads
  // RARITY, but publishesOdds is false and there are no rows. Chances need a count above 0, so
  // both a missing count and a count of 0 leave the odds rows in place and drop only the chances.
  const std::vector<Case> cases = {
      {"both kinds: only colours",
       rarity,
       colours,
       5,
       true,
       "COLLECTION COLORS",
       {"Gold", "Rare Gold"},
       {"At least one Gold", "At least one Rare Gold"}},
      {"colours that clean away: rarity",
       rarity,
       cleanedAway,
       5,
       true,
       "RARITY",
       {"Common", "Rare", "Epic", "Legendary"},
       {"At least one Common", "At least one Rare", "At least one Epic", "At least one Legendary"}},
      {"no usable weights", PackRarityWeights{0, 0, 0, 0}, cleanedAway, 5, false, "RARITY", {}, {}},
      {"no count: no chances",
       rarity,
       std::nullopt,
       std::nullopt,
       true,
       "RARITY",
       {"Common", "Rare", "Epic", "Legendary"},
       {}},
      {"count 0: no chances",
       std::nullopt,
       colours,
       0,
       true,
       "COLLECTION COLORS",
       {"Gold", "Rare Gold"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackDefinition definition = pack();
    definition.rarityWeights = c.rarity;
    definition.colorWeights = c.colours;
    definition.count = c.count;
    show(definition);
    EXPECT_EQ(model.property("publishesOdds").toBool(), c.publishes);
    EXPECT_EQ(model.property("oddsTitle").toString(), c.title);
    EXPECT_EQ(namesOf(model.property("oddsRows").toList()), c.rows);
    // The flag is expected to agree with the list: it is true exactly in the cases that expect
    // chance rows.
    EXPECT_EQ(model.property("showsChances").toBool(), !c.chances.isEmpty());
    EXPECT_EQ(namesOf(model.property("chanceRows").toList()), c.chances);
  }
}

TEST_F(PackOddsSheetModelTest, HeaderChipsAndExpiry) {
  // Expiry times are offsets from the clock the model itself reads, so "3h remaining" does not
  // depend on the time of day the test runs.
  const qint64 nowMs = clock.now().toMSecsSinceEpoch();
  struct Case {
    const char* name;
    std::optional<QString> packName;
    std::optional<std::int64_t> count;
    std::optional<std::int64_t> price;
    std::optional<std::int64_t> expiresAt;
    QString title;
    bool showsCards;
    QString cards;
    QString priceText;
    QString expiry;
  };
  // Missing and zero are different for the count: a missing count hides the cards entry, while 0
  // or -2 shows it as "-". For the price they are the same, FREE, and only a negative price gives
  // "-". An empty name counts as no name and falls back to the id.
  const std::vector<Case> cases = {
      {"a named pack", "Gold Pack", 5, 1500, nowMs + 3 * 3600 * 1000, "Gold Pack", true, "5",
       formatDecimalInteger(1500), "3h remaining"},
      {"no name, no count, no price", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
       "gold_pack", false, "", "FREE", ""},
      {"an empty name, count 0, price 0", "", 0, 0, 0, "gold_pack", true, "-", "FREE", ""},
      {"a negative count and price, an expired pack", "Old", -2, -5, nowMs - 1, "Old", true, "-",
       "-", "Expired"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackDefinition definition = pack();
    definition.name = c.packName;
    definition.count = c.count;
    definition.price = c.price;
    definition.expiresAt = c.expiresAt;
    show(definition);
    EXPECT_EQ(model.property("title").toString(), c.title);
    EXPECT_EQ(model.property("showsCards").toBool(), c.showsCards);
    EXPECT_EQ(model.property("cardsText").toString(), c.cards);
    EXPECT_EQ(model.property("priceText").toString(), c.priceText);
    EXPECT_EQ(model.property("expiryText").toString(), c.expiry);
  }
  PackDefinition five = pack();
  five.count = 5;
  // Two equal weights are enough to give odds rows; the note under test takes its number from the
  // count, 5.
  five.rarityWeights = PackRarityWeights{1, 1, 0, 0};
  show(five);
  EXPECT_EQ(model.property("chancesNote").toString(),
            "Based on 5 draws (assumes independent pulls).");
}

TEST_F(PackOddsSheetModelTest, FilterGroupsAndTheirLabels) {
  const PackFilterGroup rated{.ratingMin = 85};
  const PackFilterGroup coloured{.colors = QStringList{"toty"}};
  struct Case {
    const char* name;
    std::optional<PackFilters> filters;
    bool shows;
    QStringList labels;
  };
  // A missing filters value hides the block, while filters without groups still show it with an
  // empty list. Labels depend on the number of groups: a single one has an empty label, and from
  // two on the first reads "Any of:" and the others "Or:".
  const std::vector<Case> cases = {
      {"no filters: no block", std::nullopt, false, {}},
      {"no groups: No filters.", PackFilters{}, true, {}},
      {"an empty group list", PackFilters{std::vector<PackFilterGroup>{}}, true, {}},
      {"one group, no label", PackFilters{std::vector<PackFilterGroup>{rated}}, true, {""}},
      {"three groups",
       PackFilters{std::vector<PackFilterGroup>{rated, coloured, {}}},
       true,
       {"Any of:", "Or:", "Or:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackDefinition definition = pack();
    definition.filters = c.filters;
    show(definition);
    EXPECT_EQ(model.property("showsFilters").toBool(), c.shows);
    QStringList labels;
    for (const QVariant& group : model.property("filterGroups").toList()) {
      labels.append(group.toMap().value("label").toString());
    }
    EXPECT_EQ(labels, c.labels);
  }
  // This reads what the last case of the table left in the model, so "three groups" must stay
  // last. Index 0 is the rated group and index 2 the empty one, which stays in the list with no
  // chips.
  const QVariantList groups = model.property("filterGroups").toList();
  EXPECT_EQ(groups[0].toMap().value("chips").toStringList(), QStringList{"Rating: 85+"});
  EXPECT_EQ(groups[2].toMap().value("chips").toStringList(), QStringList{});
}

TEST_F(PackOddsSheetModelTest, BarsStayInTheirTrackAndOtherValuesShowAnEmptyPack) {
  // Rows with shares outside 0...1 only come from the chances of impossible inputs; a full bar
  // and a stub must still be drawn inside the track.
  PackDefinition definition = pack();
  // Gold holds the whole sum, 1 of 1, and so fills the bar. The toty entry has weight 0 but is
  // still listed, which gives the other end of the range.
  definition.colorWeights = std::vector<PackColorWeight>{{"gold", 1}, {"toty", 0}};
  show(definition);
  const QVariantList rows = model.property("oddsRows").toList();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].toMap().value("fraction").toDouble(), 1.0);
  EXPECT_EQ(rows[0].toMap().value("percent").toString(), "100%");
  EXPECT_EQ(rows[1].toMap().value("fraction").toDouble(), 0.0);
  EXPECT_EQ(rows[1].toMap().value("percent").toString(), "0.00%");

  QSignalSpy changed(&model, &PackOddsSheetModel::packChanged);
  // A value of another type replaces the pack with an empty one and is announced like any other
  // change. The title is then empty because there is neither a name nor an id to fall back on.
  model.setProperty("pack", QVariant(QStringLiteral("not a pack")));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(model.property("title").toString(), "");
  EXPECT_FALSE(model.property("publishesOdds").toBool());
  EXPECT_FALSE(model.property("showsFilters").toBool());
  // The fixed captions do not come from the pack, so they survive the reset.
  EXPECT_EQ(model.property("texts").toMap().value("title").toString(), "Pack Odds");
}

}  // namespace
}  // namespace ostrel
