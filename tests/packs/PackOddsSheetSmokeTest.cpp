/*
 * Loads the whole PackOddsSheet in QML for four packs at a phone and a tablet size, eight loads in
 * all. Each helper builds a pack that leads the sheet into a different state: colour odds, rarity
 * odds, no odds with an expired offer, and filter groups. The pack travels as a root property that
 * the sheet binds to, and the packs' expiry times are taken from the same clock that is in scope
 * while the sheet runs.
 */
#include <gtest/gtest.h>

#include "packs/PackCatalogue.h"
#include "platform/Clock.h"
#include "support/QmlSmoke.h"

// The program's QML plugins are imported once, in PackImageViewSmokeTest.cpp.

namespace ostrel {
namespace {

PackDefinition coloursPack(qint64 nowMs) {
  PackDefinition pack;
  pack.id = "rare_players_pack";
  pack.name = "Rare Players Pack";
  pack.count = 5;
  pack.price = 2500;
  pack.expiresAt = nowMs + 2 * 24 * 3600 * 1000LL;
  // Rarity weights are set as well, so this pack also covers the rule that colours take precedence
  // when both are present.
  pack.rarityWeights = PackRarityWeights{0, 60, 30, 10};
  // The weights add up to 100, so each one reads directly as a percentage, from 50 down to 0.2.
  pack.colorWeights = std::vector<PackColorWeight>{
      {"gold", 50},   {"rare_gold", 30},        {"totw_gold", 12},
      {"toty", 5},    {"futurestar_icon", 2.5}, {"winter_wildcard", 0.3},
      {"silver", 0.2}};
  return pack;
}

PackDefinition rarityPack() {
  PackDefinition pack;
  pack.id = "gold_pack";
  pack.name = "Gold Pack";
  pack.count = 9;
  pack.price = 750;
  pack.rarityWeights = PackRarityWeights{70, 25, 4, 1};
  return pack;
}

PackDefinition noOddsPack(qint64 nowMs) {
  PackDefinition pack;
  // There is no name, so the title has to come from the id, and no weights, so there are no odds
  // to list. The offer ended one second before the clock's time.
  pack.id = "winter_pack";
  pack.count = 9;
  pack.expiresAt = nowMs - 1000;
  return pack;
}

PackDefinition filtersPack() {
  // The price, count and rarity weights carry over, so the filters appear together with a full
  // odds section.
  PackDefinition pack = rarityPack();
  pack.id = "totw_pack";
  pack.name = "Team of the Week Pack";
  // The groups cover a short colour list, a group with every kind of condition, whose five colours
  // are one more than a chip spells out, and a lone upper rating bound.
  pack.filters = PackFilters{std::vector<PackFilterGroup>{
      {.colors = QStringList{"totw_gold", "totw", "team_of_the_week"}},
      {.ratingMin = 75,
       .ratingMax = 84,
       .colors = QStringList{"gold", "rare_gold", "silver", "rare_silver", "bronze"},
       .positions = QStringList{"ST", "CF", "LW"},
       .nations = std::vector<std::int64_t>{14, 18}},
      {.ratingMax = 80}}};
  return pack;
}

TEST(PackOddsSheetSmokeTest, ColoursRarityNoneAndFiltersOnPhoneAndTablet) {
  VirtualClock clock;
  // The QML source has no way to hand the sheet a clock, so the virtual one is put in scope for
  // the rest of the test.
  ScopedClock scoped(clock);
  const qint64 nowMs = clock.now().toMSecsSinceEpoch();
  struct Case {
    const char* name;
    PackDefinition pack;
  };
  const Case cases[] = {{"colours", coloursPack(nowMs)},
                        {"rarity", rarityPack()},
                        {"none", noOddsPack(nowMs)},
                        {"filters", filtersPack()}};
  const struct {
    const char* name;
    QSize size;
  } sizes[] = {{"phone", {390, 844}}, {"tablet", {1024, 1366}}};
  for (const auto& size : sizes) {
    for (const Case& c : cases) {
      // The size and case go into the name, for example packs_odds_sheet_phone_colours, so the
      // eight loads stay distinct.
      const QString name = QStringLiteral("packs_odds_sheet_%1_%2")
                               .arg(QLatin1StringView(size.name), QLatin1StringView(c.name));
      SCOPED_TRACE(name.toStdString());
      testing::QmlSmokeOptions options;
      options.size = size.size;
      options.properties = {{QStringLiteral("pack"), QVariant::fromValue(c.pack)}};
      const auto result = testing::loadQmlSmokeSource(
          name,
          "import QtQuick\nimport Ostrel.Packs\n"
          "Rectangle {\n  color: '#1c1c1e'\n  property var pack\n"
          "  PackOddsSheet { anchors.fill: parent; pack: parent.pack }\n}\n",
          options);
      EXPECT_QML_SMOKE_OK(result);
    }
  }
}

}  // namespace
}  // namespace ostrel
