/*
 * Checks the plain functions behind the odds sheet: weights to rows, colour keys to labels and
 * tints, shares to percent texts, chances over several draws, expiry texts and filter chips. No
 * model or QML is involved; inputs go in directly, including the current time. Row tests convert
 * their results to Shown, so they compare the rounded text and colour a user would see rather than
 * raw doubles. The tables fix boundary behaviour, such as what is dropped, clamped or rounded
 * down.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "packs/PackOdds.h"

namespace ostrel {
namespace {

// A row as the sheet shows it.
struct Shown {
  QString name;
  QString percent;
  QColor color;

  // Equality covers the name, the percent text and the colour, so a row with the right text but
  // the wrong tint still fails.
  bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shown.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Shown& row, std::ostream* out) {
  *out << row.name.toStdString() << " " << row.percent.toStdString() << " "
       << row.color.name().toStdString();
}

std::vector<Shown> shown(const std::vector<PackOddsRow>& rows) {
  std::vector<Shown> result;
  for (const PackOddsRow& row : rows) {
    // The share is formatted here, so an expected "6.7%" matches 1/15 without a tolerance.
    result.push_back({row.name, formatOddsPercent(row.p), row.color});
  }
  return result;
}

PackColorWeight weight(const char* color, std::optional<double> value) {
  // A null pointer becomes a missing colour, while "" stays a present but empty one. Both forms
  // occur in catalogue input and are tested side by side.
  return {color ? std::optional<QString>(QString::fromUtf8(color)) : std::nullopt, value};
}

TEST(PackOddsTest, RarityRows) {
  using namespace OddsColor;
  struct Case {
    const char* name;
    std::optional<PackRarityWeights> weights;
    std::optional<std::vector<Shown>> rows;
  };
  // Weights are relative to the sum of the positive ones, not to 100: 3 and 1 give 75% and 25%.
  // Missing, zero and negative weights give no row, so -50, 1 and 1 add up to 2 and give 50% each.
  // Rows keep the fixed order from common to legendary whatever their size, and without a positive
  // weight the result is nullopt, not an empty list.
  const std::vector<Case> cases = {
      {"published odds", PackRarityWeights{70, 25, 4, 1},
       std::vector<Shown>{{"Common", "70%", gray},
                          {"Rare", "25%", blue},
                          {"Epic", "4.0%", purple},
                          {"Legendary", "1.0%", yellow}}},
      {"only epic and legendary", PackRarityWeights{std::nullopt, 0, 3, 1},
       std::vector<Shown>{{"Epic", "75%", purple}, {"Legendary", "25%", yellow}}},
      {"a negative weight is no row and not in the sum", PackRarityWeights{-50, 1, std::nullopt, 1},
       std::vector<Shown>{{"Rare", "50%", blue}, {"Legendary", "50%", yellow}}},
      {"small first, never reordered", PackRarityWeights{1, 99, std::nullopt, std::nullopt},
       std::vector<Shown>{{"Common", "1.0%", gray}, {"Rare", "99%", blue}}},
      {"all missing", PackRarityWeights{}, std::nullopt},
      {"all zero or negative", PackRarityWeights{0, -1, 0, -3}, std::nullopt},
      {"no weights", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto rows = rarityOddsRows(c.weights);
    // Must be an assertion: it guarantees that c.rows holds a value before it is dereferenced
    // below.
    ASSERT_EQ(rows.has_value(), c.rows.has_value()) << c.name;
    if (rows) {
      EXPECT_EQ(shown(*rows), *c.rows) << c.name;
    }
  }
}

TEST(PackOddsTest, ColorRows) {
  using namespace OddsColor;
  // Fifteen equal weights of 1 give 1/15 each, shown as 6.7%. Twelve of them are listed, and the
  // last three merge into one remainder row of 3/15, or 20%.
  std::vector<PackColorWeight> fifteen;
  for (int i = 0; i < 15; ++i) {
    fifteen.push_back({QStringLiteral("special_%1").arg(QChar('a' + i)), 1.0});
  }
  std::vector<Shown> fifteenShown;
  for (int i = 0; i < 12; ++i) {
    fifteenShown.push_back({QStringLiteral("Special %1").arg(QChar('A' + i)), "6.7%", gray});
  }
  fifteenShown.push_back({"Other Colors", "20%", gray});

  struct Case {
    const char* name;
    std::vector<PackColorWeight> weights;
    std::vector<Shown> rows;
  };
  // Rows are sorted by share, and equal shares keep their input order. A share of 5 in 10,000
  // (0.05%) of an unknown colour disappears without a remainder row, but seven tiny ones adding up
  // to 30 in 10,000 do produce "Other Colors" at 0.30%. A tiny entry is still listed by itself
  // when a significant entry has the same key in another letter case: 1 of 1,996 gives 0.05%.
  const std::vector<Case> cases = {
      {"a known key is listed at zero share",
       {weight("gold", 60), weight("rare_gold", 40), weight("toty", 0)},
       {{"Gold", "60%", yellow}, {"Rare Gold", "40%", yellow}, {"TOTY", "0.00%", blue}}},
      {"largest first, ties in catalogue order",
       {weight("hero", 10), weight("silver", 45), weight("bronze", 45)},
       {{"Silver", "45%", silver}, {"Bronze", "45%", bronze}, {"Hero", "10%", orange}}},
      {"all zero", {weight("gold", 0), weight("silver", 0)}, {}},
      {"no colours", {weight(nullptr, 5), weight("", 5)}, {}},
      {"missing and negative weights count as 0",
       {weight("gold", std::nullopt), weight("silver", -4), weight("bronze", 2)},
       {{"Bronze", "100%", bronze}, {"Gold", "0.00%", yellow}, {"Silver", "0.00%", silver}}},
      {"fifteen equal unknown colours", fifteen, fifteenShown},
      {"a tiny unknown share below the remainder threshold",
       {weight("gold", 9995), weight("winter_wildcard", 5)},
       {{"Gold", "100%", yellow}}},
      {"tiny unknown shares add up to a remainder",
       {weight("gold", 9970), weight("a", 4), weight("b", 4), weight("c", 4), weight("d", 4),
        weight("e", 4), weight("f", 4), weight("g", 6)},
       {{"Gold", "100%", yellow}, {"Other Colors", "0.30%", gray}}},
      {"a tiny entry shares its key with a significant one",
       {weight("RARE_GOLD", 995), weight("special", 1000), weight("Special", 1)},
       {{"Special", "50%", gray}, {"Rare Gold", "50%", yellow}, {"Special", "0.05%", gray}}},
      {"keys match in any letter case",
       {weight("RARE_GOLD", 1), weight("futurestar_icon", 1), weight("toty_hero", 1),
        weight("winter_wildcard", 1)},
       {{"Rare Gold", "25%", yellow},
        {"Futurestar Icon", "25%", purple},
        {"Toty Hero", "25%", orange},
        {"Winter Wildcard", "25%", gray}}},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(colorOddsRows(c.weights)), c.rows) << c.name;
}

TEST(PackOddsTest, ColorKeyLabelsAndTints) {
  using namespace OddsColor;
  struct Case {
    const char* key;
    const char* label;
    QColor tint;
  };
  // When a key contains several known words, one takes precedence: hero_icon is tinted as icon,
  // toty_hero as hero, TOTW_GOLD as totw and golden_silver as gold. Words match inside longer ones
  // too. Labels split on underscores only and skip empty parts, so "_winter__wildcard_" gives two
  // words, "silverBronze" stays one, and "___" gives an empty label with the gray tint.
  const std::vector<Case> cases = {
      {"toty", "TOTY", blue},
      {"TOTW_GOLD", "TOTW Gold", green},
      {"rare_silver", "Rare Silver", silver},
      {"rare_bronze", "Rare Bronze", bronze},
      {"future_stars", "Future Stars", cyan},
      {"knockout_royalty", "Knockout Royalty", red},
      {"knockout_royalty_icon", "Knockout Royalty Icon", purple},
      {"knockout_royalty_hero", "Knockout Royalty Hero", orange},
      {"gold", "Gold", yellow},
      {"_winter__wildcard_", "Winter Wildcard", gray},
      {"toty_hero", "Toty Hero", orange},
      {"icon", "Icon", purple},
      {"hero_icon", "Hero Icon", purple},
      {"golden_silver", "Golden Silver", yellow},
      {"silverBronze", "SilverBronze", silver},
      {"new_bronze", "New Bronze", bronze},
      {"", "", gray},
      {"___", "", gray},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colorKeyLabel(QString::fromUtf8(c.key)), QString::fromUtf8(c.label)) << c.key;
    EXPECT_EQ(colorKeyTint(QString::fromUtf8(c.key)), c.tint) << c.key;
  }
}

TEST(PackOddsTest, AtLeastOneChances) {
  // The three shares cover an ordinary chance and both ends, where the result has to be exactly 1
  // or 0.
  const std::vector<PackOddsRow> rows = {{"Rare Gold", 0.01, OddsColor::yellow},
                                         {"Other Colors", 1.0, OddsColor::gray},
                                         {"TOTY", 0.0, OddsColor::blue}};
  const std::vector<PackOddsRow> chances = atLeastOneRows(rows, 5);
  ASSERT_EQ(chances.size(), 3u);
  EXPECT_EQ(chances[0].name, "At least one Rare Gold");
  // The chance of at least one hit in 5 independent draws is 1 - (1 - 0.01)^5 = 1 - 0.99^5, about
  // 0.0490, slightly less than 5 times 1%.
  EXPECT_NEAR(chances[0].p, 0.04900995, 1e-9);
  EXPECT_EQ(formatOddsPercent(chances[0].p), "4.9%");
  EXPECT_EQ(chances[0].color, OddsColor::yellow);
  EXPECT_EQ(chances[1].name, "At least one Other Colors");
  EXPECT_EQ(chances[1].p, 1.0);
  EXPECT_EQ(formatOddsPercent(chances[1].p), "100%");
  EXPECT_EQ(chances[2].p, 0.0);
}

TEST(PackOddsTest, PercentTexts) {
  struct Case {
    double p;
    const char* text;
  };
  // The number of decimals follows the unrounded share: none from 10% up, one from 1%, two below.
  // That is why 0.0996 gives "10.0%" while 0.1 gives "10%". Shares above 1 are capped at 100%,
  // negative ones and NaN read as 0.00%, and the exact tie 12.5% goes to the even 12%.
  const Case cases[] = {
      {0.7, "70%"},      {0.0996, "10.0%"}, {0.1, "10%"},   {0.04, "4.0%"},
      {0.0045, "0.45%"}, {0.0004, "0.04%"}, {1.2, "100%"},  {1.0, "100%"},
      {-0.1, "0.00%"},   {0.0, "0.00%"},    {0.125, "12%"}, {NAN, "0.00%"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatOddsPercent(c.p), c.text) << c.p;
}

TEST(PackOddsTest, ExpiryTexts) {
  // A fixed UTC time is passed to expiryText as its second argument, so the results do not depend
  // on the machine's clock or time zone.
  const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
  const qint64 nowMs = now.toMSecsSinceEpoch();
  constexpr qint64 second = 1000, minute = 60 * second, hour = 60 * minute, day = 24 * hour;
  struct Case {
    const char* name;
    std::optional<std::int64_t> expiresAt;
    std::optional<QString> text;
  };
  // Only the largest whole unit is shown, rounded down, so 3.5 days read as 3d and 30 seconds as
  // 0m. The moment of expiry already counts as expired. Values of 0 or less mean no expiry, and so
  // does anything more than 366 days ahead; exactly 366 days is still shown. The largest 64-bit
  // value checks that an extreme input lands in that last group.
  const std::vector<Case> cases = {
      {"30 seconds", nowMs + 30 * second, "0m remaining"},
      {"59m 59s", nowMs + 59 * minute + 59 * second, "59m remaining"},
      {"one hour", nowMs + hour, "1h remaining"},
      {"23h 59m", nowMs + 23 * hour + 59 * minute, "23h remaining"},
      {"one day", nowMs + day, "1d remaining"},
      {"three and a half days", nowMs + 3 * day + 12 * hour, "3d remaining"},
      {"the moment itself", nowMs, "Expired"},
      {"past", nowMs - minute, "Expired"},
      {"zero", 0, std::nullopt},
      {"negative", -5, std::nullopt},
      {"missing", std::nullopt, std::nullopt},
      {"one millisecond after 1970", 1, "Expired"},
      {"a year", nowMs + 366 * day, "366d remaining"},
      {"further than any offer runs", nowMs + 366 * day + second, std::nullopt},
      {"the end of time", std::numeric_limits<std::int64_t>::max(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(expiryText(c.expiresAt, now), c.text) << c.name;
}

TEST(PackOddsTest, FilterChipTexts) {
  struct Case {
    const char* name;
    PackFilterGroup group;
    QStringList chips;
  };
  // A rating bound outside the valid range is ignored by itself, so 80 to 150 becomes "80+" and -5
  // to 150 gives no chip. Colour lists name the first four keys and count the others, so six
  // colours end in "+2". An empty nations list still gives "Nations: 0", unlike empty colour and
  // position lists, which give nothing. Chips come in the order rating, colours, positions,
  // nations.
  const std::vector<Case> cases = {
      {"both bounds", {.ratingMin = 75, .ratingMax = 84}, {QString::fromUtf8("Rating: 75–84")}},
      {"only a minimum", {.ratingMin = 85}, {"Rating: 85+"}},
      {"only a maximum", {.ratingMax = 80}, {QString::fromUtf8("Rating: ≤80")}},
      {"bounds out of range bound nothing", {.ratingMin = -5, .ratingMax = 150}, {}},
      {"one bound out of range", {.ratingMin = 80, .ratingMax = 150}, {"Rating: 80+"}},
      {"colours beyond four",
       {.colors = QStringList{"gold", "rare_gold", "toty", "icon", "hero", "silver"}},
       {"Colors: gold, rare_gold, toty, icon +2"}},
      {"exactly four colours",
       {.colors = QStringList{"gold", "rare_gold", "toty", "icon"}},
       {"Colors: gold, rare_gold, toty, icon"}},
      {"positions", {.positions = QStringList{"ST", "CF"}}, {"Positions: ST, CF"}},
      {"an empty nations list", {.nations = std::vector<std::int64_t>{}}, {"Nations: 0"}},
      {"an empty group", {}, {}},
      {"empty lists give no chip", {.colors = QStringList{}, .positions = QStringList{}}, {}},
      {"every chip in order",
       {.ratingMin = 86,
        .colors = QStringList{"TOTY"},
        .positions = QStringList{"GK"},
        .nations = std::vector<std::int64_t>{14, 18, 21}},
       {"Rating: 86+", "Colors: TOTY", "Positions: GK", "Nations: 3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(filterChipTexts(c.group), c.chips) << c.name;
  // Missing input gives nullopt rather than an empty text, which lets a caller leave the chip out.
  EXPECT_EQ(filterListText("Colors", std::nullopt), std::nullopt);
  EXPECT_EQ(ratingRangeText(std::nullopt, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace ostrel
