/*
 * Checks the rules behind the pack browser, the choice of a 90+ video and the odds lines, mostly
 * as pure functions over packs built in memory. In the browser a pack's texts decide its bucket,
 * the bucket leads the sort order, and the buckets in turn become the sections of the PACKS tab.
 * Saved packs take another path: they are grouped by pack id, ordered by quantity and turned into
 * free rows. The one test that touches the disk looks for video files in a temporary bundle.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>

#include "packs/PackOdds.h"
#include "packs/opener/NinetyPlusVideo.h"
#include "packs/opener/PackBrowserSections.h"
#include "platform/AppBundle.h"

namespace ostrel {
namespace {

PackDefinition named(const QString& name, std::optional<std::int64_t> price = std::nullopt,
                     std::optional<std::int64_t> count = std::nullopt) {
  PackDefinition pack;
  // The id takes part in choosing the bucket, so it is made of "p_" and digits and adds no keyword
  // of its own. Two packs with the same name get the same id.
  pack.id = QStringLiteral("p_") + QString::number(qHash(name));
  pack.name = name;
  pack.price = price;
  pack.count = count;
  return pack;
}

QStringList namesOf(const std::vector<PackDefinition>& packs) {
  QStringList names;
  for (const PackDefinition& pack : packs) names.append(packDisplayName(pack));
  return names;
}

TEST(PackBrowserRulesTest, BucketsByKeywordAndPattern) {
  struct Case {
    const char* name;
    PackBrowserBucket bucket;
  };
  // A number with a plus makes a guarantee only where a letter follows at once: "85+Pack" does,
  // while "85+ Pack" and a closing "85+" leave the word Gold to decide. Where two keywords meet,
  // "Rare" and "Jumbo" win over the metal, so these packs are upgrades and not base.
  const Case cases[] = {
      {"Gold 85+ Pack", PackBrowserBucket::base},
      {"Gold 85+Pack", PackBrowserBucket::guarantee},
      {"Gold 85+", PackBrowserBucket::base},
      {"Icon Moments", PackBrowserBucket::guarantee},
      {"Hero Campaign", PackBrowserBucket::guarantee},
      {"Rare Gold Pack", PackBrowserBucket::upgrades},
      {"Jumbo Silver", PackBrowserBucket::upgrades},
      {"Silver Pack", PackBrowserBucket::base},
      {"Premium Players Pack", PackBrowserBucket::upgrades},
      {"Weekend Special", PackBrowserBucket::special},
      {"ICONS", PackBrowserBucket::guarantee},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classifyPackBrowserBucket(named(c.name)), c.bucket) << c.name;
  }
  PackDefinition mixed = named("Weekend Special");
  mixed.id = QStringLiteral("mixed_drop");
  EXPECT_EQ(classifyPackBrowserBucket(mixed), PackBrowserBucket::guarantee) << "the id counts";
  // The description is searched as well: "bronze" there moves a pack to base although its name
  // says Special.
  PackDefinition described = named("Weekend Special");
  described.description = QStringLiteral("a bronze surprise");
  EXPECT_EQ(classifyPackBrowserBucket(described), PackBrowserBucket::base);

  // The raw values end at 3, and a number outside them gives no bucket instead of a default one.
  // The section ids below, such as "packs-2", carry the same numbers.
  EXPECT_EQ(packBrowserBucketFromRawValue(3), PackBrowserBucket::guarantee);
  EXPECT_FALSE(packBrowserBucketFromRawValue(4));
  EXPECT_EQ(packBrowserBucketSectionTitle(PackBrowserBucket::base), "BASE PACKS");
  EXPECT_EQ(packBrowserBucketSectionTitle(PackBrowserBucket::upgrades), "");
  EXPECT_EQ(packBrowserBucketSectionTitle(PackBrowserBucket::special), "SPECIALS");
  EXPECT_EQ(packBrowserBucketSectionTitle(PackBrowserBucket::guarantee), "");
}

TEST(PackBrowserRulesTest, OrderByBucketPriceCountNameAndPickCount) {
  std::vector<PackDefinition> packs{named("Silver A", 500),    named("Silver B"),
                                    named("Silver C", 200),    named("Icon", 1),
                                    named("Silver E", 200, 3), named("silver d", 200, 3)};
  sortPackDefinitionsForBrowser(packs, false);
  // The bucket comes first, so Icon is last although it costs 1. Then the lower price leads, with
  // an unknown price at the end. At 200 the two packs that have a count precede the one that has
  // none, and those two go by name regardless of case, since "E" would sort before "d" by
  // character code.
  EXPECT_EQ(namesOf(packs),
            QStringList({"silver d", "Silver E", "Silver C", "Silver A", "Silver B", "Icon"}));

  std::vector<PackDefinition> picks{named("Five"), named("One"), named("Three"),
                                    named("Also five")};
  const std::int64_t counts[] = {5, 1, 3, 5};
  for (std::size_t i = 0; i < picks.size(); ++i) picks[i].pickCount = counts[i];
  sortPackDefinitionsForBrowser(picks, true);
  // With the flag set, the larger pick count leads, and the two fives fall back to their names.
  EXPECT_EQ(namesOf(picks), QStringList({"Also five", "Five", "Three", "One"}));
}

TEST(PackBrowserRulesTest, SectionsOfEachTab) {
  struct Case {
    const char* name;
    PackTab tab;
    std::vector<PackDefinition> packs;
    QStringList ids;
    QStringList titles;
  };
  // A bucket without packs gives no section, which is why the ids of the mixed row jump from
  // "packs-0" to "packs-2". An empty tab still gives one section, under an id of its own.
  const Case cases[] = {
      {"only specials", PackTab::packs, {named("Weekend Special")}, {"packs-2"}, {"SPECIALS"}},
      {"only upgrades", PackTab::packs, {named("Rare Gold Pack")}, {"packs-1"}, {""}},
      {"buckets in order",
       PackTab::packs,
       {named("Silver Pack"), named("Weekend Special"), named("Icon Moments")},
       {"packs-0", "packs-2", "packs-3"},
       {"BASE PACKS", "SPECIALS", ""}},
      {"empty packs", PackTab::packs, {}, {"empty-packs"}, {"PACKS"}},
      {"empty picks", PackTab::picks, {}, {"empty-picks"}, {"PICKS"}},
      {"picks", PackTab::picks, {named("Pick")}, {"picks"}, {"PLAYER PICKS"}},
      {"empty saved packs", PackTab::myPacks, {}, {"empty-owned"}, {"MY PACKS"}},
      {"saved packs", PackTab::myPacks, {named("Saved")}, {"owned"}, {"MY PACKS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList ids;
    QStringList titles;
    for (const PackBrowserSection& section : packBrowserSections(c.tab, c.packs)) {
      ids.append(section.id);
      titles.append(section.title);
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(titles, c.titles);
  }
  const std::vector<PackBrowserSection> empty = packBrowserSections(PackTab::myPacks, {});
  // The section of an empty tab is not empty itself: it holds one placeholder pack, which callers
  // must tell apart with isPlaceholderPack before they treat it as something to open.
  ASSERT_EQ(empty.front().packs.size(), 1u);
  EXPECT_EQ(empty.front().packs.front().id, "empty_owned");
  EXPECT_EQ(empty.front().packs.front().name, "No Packs Owned");
  EXPECT_EQ(empty.front().packs.front().price, 0);
  EXPECT_TRUE(isPlaceholderPack(empty.front().packs.front()));
  EXPECT_EQ(packTabFromRawValue("MY PACKS"), PackTab::myPacks);
  EXPECT_FALSE(packTabFromRawValue("my packs"));
}

game::OwnedPack owned(const std::string& ownedId, std::optional<std::string> packId, int quantity) {
  game::OwnedPack entry;
  entry.set_owned_id(ownedId);
  entry.set_quantity(quantity);
  // Without a pack id the nested pack message stays unset, which is a different reply from one
  // with an empty pack.
  if (packId) {
    entry.mutable_pack()->set_pack_id(*packId);
    entry.mutable_pack()->set_name(*packId + " name");
    entry.mutable_pack()->set_count(4);
    entry.mutable_pack()->set_price(700);
  }
  return entry;
}

TEST(PackBrowserRulesTest, SavedPacksGroupLargestFirstThenByNameAndBecomeFreeRows) {
  // P arrives in two entries, 1 + 3 = 4, and so ties with R at 4, behind Q at 5. The owned ids
  // keep the order of arrival, which decides the one that is opened first.
  const std::vector<OwnedPackGroup> groups = packOpenerOwnedPackGroups(
      {owned("p1", "P", 1), owned("q1", "Q", 5), owned("p2", "P", 3), owned("r1", "R", 4)});
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].id, "Q");
  EXPECT_EQ(groups[1].id, "P") << "equal quantities by name";
  EXPECT_EQ(groups[1].quantity, 4);
  EXPECT_EQ(groups[1].ownedIds, QStringList({"p1", "p2"}));
  const std::vector<PackDefinition> rows = ownedPackRows(groups);
  EXPECT_EQ(rows[0].name, "Q name");
  // The price of 700 in the reply is replaced by 0, because a saved pack is already paid for,
  // while its count of 4 is kept.
  EXPECT_EQ(rows[0].price, 0);
  EXPECT_EQ(rows[0].count, 4);
  EXPECT_FALSE(rows[0].pickCount);

  const std::vector<OwnedPackGroup> bare =
      packOpenerOwnedPackGroups({owned("x", std::nullopt, 1), owned("y", std::nullopt, 2)});
  // Entries without a pack share the empty id, so they merge into one group of 1 + 2 = 3 and are
  // not dropped.
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0].id, "");
  EXPECT_EQ(bare[0].quantity, 3);
  EXPECT_EQ(ownedPackRows(bare)[0].name, "");
}

TEST(PackBrowserRulesTest, AccentTints) {
  struct Case {
    const char* name;
    std::optional<QString> displayColor;
    QColor tint;
  };
  // A known display colour wins over the name, whatever its case. An unknown one such as "red"
  // gives the same tint as no colour at all, and then the name decides.
  const Case cases[] = {
      {"Silver Pack", QStringLiteral("Icon_Gold"), QColor::fromRgbF(0.93f, 0.76f, 0.28f)},
      {"Silver Pack", QStringLiteral("toty"), QColor::fromRgbF(0.28f, 0.67f, 0.98f)},
      {"Silver Pack", QStringLiteral("deep_blue"), QColor::fromRgbF(0.28f, 0.67f, 0.98f)},
      {"Silver Pack", QStringLiteral("green"), QColor::fromRgbF(0.29f, 0.80f, 0.56f)},
      {"Silver Pack", QStringLiteral("red"), QColor::fromRgbF(0.53f, 0.71f, 0.83f)},
      {"Silver Pack", std::nullopt, QColor::fromRgbF(0.53f, 0.71f, 0.83f)},
      {"Rare Pack", std::nullopt, QColor::fromRgbF(0.33f, 0.79f, 0.95f)},
      {"Weekend", std::nullopt, QColor::fromRgbF(0.66f, 0.45f, 0.95f)},
      {"Icon", std::nullopt, QColor::fromRgbF(0.94f, 0.76f, 0.23f)},
  };
  for (const Case& c : cases) {
    PackDefinition pack = named(c.name);
    pack.displayColor = c.displayColor;
    EXPECT_EQ(packOpenerAccentColor(pack), c.tint)
        << c.name << " " << c.displayColor.value_or("none").toStdString();
  }
}

TEST(NinetyPlusVideoTest, ChoosesTheVideoOfACardColour) {
  using V = NinetyPlusVideo;
  // Keys are compared without outer spaces or case, and a hyphen works like an underscore. A
  // colour that merely starts like a known one is not enough: "toty_nominee" and "toty_heroes"
  // have no video, and the future stars have one only for their icons.
  const std::pair<const char*, std::optional<V>> cases[] = {
      {"  Time_Warp_Icon \n", V::timewarpIcon},
      {"timewarp", V::timewarp},
      {"timewarp_swaps", V::timewarp},
      {"WINTER-WILDCARD", V::winterWildcard},
      {"futurestar_icon", V::futurestarIcon},
      {"future_stars_icon", V::futurestarIcon},
      {"futurestars_hero_icon", V::futurestarIcon},
      {"future_stars", std::nullopt},
      {"swap_heroes", V::swaps},
      {"toty_icon", V::totyIcon},
      {"toty", V::toty},
      {"toty_nominee", std::nullopt},
      {"toty_heroes", std::nullopt},
      {"gold", std::nullopt},
      {"icon", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [key, video] : cases) EXPECT_EQ(ninetyPlusVideoForCardColor(key), video) << key;

  QStringList raw;
  for (const V video : allNinetyPlusVideos()) raw.append(ninetyPlusVideoRawValue(video));
  EXPECT_EQ(raw, QStringList({"timewarp90+", "timewarp_icon", "toty90+", "toty_icon90+",
                              "winterwildcard90+", "futurestar_icon90+", "swaps90+"}));
  EXPECT_EQ(ninetyPlusVideoFromRawValue("toty90+"), V::toty);
  // The raw values name the clips and not the card colours, so "toty" chooses a video above but is
  // no raw value here.
  EXPECT_FALSE(ninetyPlusVideoFromRawValue("toty"));
}

TEST(NinetyPlusVideoTest, FindsOnlyFilesThatTheBundleHas) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkpath("90videos"));
  QFile file(root.filePath("90videos/timewarp_icon.mp4"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const AppBundle bundle(root.path());
  // The path is the raw value with ".mp4" added. An empty file is enough, as the lookup asks
  // whether it exists and does not read it.
  EXPECT_EQ(ninetyPlusVideoFilePath(NinetyPlusVideo::timewarpIcon, bundle),
            root.filePath("90videos/timewarp_icon.mp4"));
  EXPECT_FALSE(ninetyPlusVideoFilePath(NinetyPlusVideo::toty, bundle));
}

TEST(PackOddsSummaryTest, LinesOfColourAndRarityWeights) {
  const auto colors =
      [](std::initializer_list<std::pair<const char*, std::optional<double>>> list) {
        std::vector<PackColorWeight> weights;
        for (const auto& [color, weight] : list) weights.push_back({QString(color), weight});
        return weights;
      };
  struct Case {
    const char* name;
    PackDefinition pack;
    std::optional<QString> line1;
    std::optional<QString> line2;
    bool hasSummary = true;
  };
  PackDefinition three;
  three.count = 3;
  // One card misses TOTY with 0.95, three cards with 0.95 x 0.95 x 0.95 = 0.857, so at least one
  // comes with 14.3%. The second line gives the heaviest colour for a single card, whatever the
  // count.
  three.colorWeights = colors({{"gold", 70}, {"rare_gold", 25}, {"toty", 5}});
  PackDefinition one = three;
  one.count = 1;
  PackDefinition none = three;
  none.count.reset();
  PackDefinition stars;
  // The weights are shares of their own sum, 10 / 20 = 50%, and need not add up to 100. Between
  // two equal top colours the first in the list is named.
  stars.colorWeights = colors({{"future_stars", 10}, {"hero", 10}});
  PackDefinition silver;
  silver.colorWeights = colors({{"silver", 100}});
  PackDefinition zeros;
  // A missing weight counts like 0. The rarity weights are filled in here to show that they do not
  // step in when the colours give no lines.
  zeros.colorWeights = colors({{"gold", 0}, {"silver", std::nullopt}});
  zeros.rarityWeights = PackRarityWeights{70, 25, 4, 1};
  PackDefinition cased;
  cased.colorWeights = colors({{"Rare_Gold", 1}});
  PackDefinition rarity;
  rarity.count = 5;
  // With a legendary weight of 1 in 100, five cards give 1 - 0.99^5 = 4.9%. The per-card line
  // shows the third and fourth weights.
  rarity.rarityWeights = PackRarityWeights{70, 25, 4, 1};
  PackDefinition noLegend;
  noLegend.rarityWeights = PackRarityWeights{70, 25, 5, 0};
  PackDefinition noEpic;
  noEpic.rarityWeights = PackRarityWeights{70, 25, 0, 5};
  const Case cases[] = {
      {"three cards", three, "At least one TOTY: 14.3%", "GOLD: 70.0% per card"},
      {"one card", one, "At least one TOTY: 5.0%", "GOLD: 70.0% per card"},
      {"no count", none, "At least one TOTY: 5.0%", "GOLD: 70.0% per card"},
      {"first top colour of the weights", stars, "At least one FUTURE STARS: 50.0%", std::nullopt},
      {"no top colour", silver, "At least one SILVER: 100.0%", "SILVER: 100.0% per card"},
      {"all weights 0", zeros, std::nullopt, std::nullopt},
      {"lower-cased", cased, "At least one RARE GOLD: 100.0%", "RARE GOLD: 100.0% per card"},
      {"rarity", rarity, "Chance of highest-value player: 4.9%",
       QString::fromUtf8("Epic: 4.0% per card  \u00b7  Legendary: 1.00% per card")},
      {"no legendary", noLegend, std::nullopt,
       QString::fromUtf8("Epic: 5.0% per card  \u00b7  Legendary: 0.00% per card")},
      {"no epic", noEpic, "Chance of highest-value player: 5.0%", std::nullopt},
      {"no weights", PackDefinition{}, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PackOddsSummary> summary = packOddsSummary(c.pack);
    // The test stops here on a mismatch, because the lines below read through the optional.
    ASSERT_EQ(summary.has_value(), c.hasSummary);
    if (!summary) continue;
    EXPECT_EQ(summary->line1, c.line1);
    EXPECT_EQ(summary->line2, c.line2);
  }
  EXPECT_EQ(packOddsSummary(zeros)->mode, PackOddsSummary::Mode::color)
      << "colour weights win even when they give no lines";
  EXPECT_EQ(packOddsSummary(rarity)->mode, PackOddsSummary::Mode::rarity);
}

}  // namespace
}  // namespace ostrel
