/*
 * Feeds small JSON documents to the pack decoders and checks what comes back, then runs the
 * decoded values through the filter and colour rules. Malformed input surfaces as an AppError for
 * the whole document, while unknown keys are ignored. The table-driven tests build their input as
 * text, so a filter or colour case exercises the decoder as well as the rule behind it. Each test
 * stands alone and shares only the small helpers for wrapping a pack, catching a decode failure
 * and building a player.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "packs/PackCatalogue.h"
#include "platform/AppError.h"
#include "players/PlayerRecord.h"

namespace ostrel {
namespace {

// Turns a decode failure into nullopt so that a table row can compare success with a bool. Only
// AppError is caught; another exception type escapes and fails the test. The domain check is
// non-fatal, so a wrong domain is reported and the row still finishes.
std::optional<PacksResponse> tryDecode(const QByteArray& json) {
  try {
    return decodePacksResponse(json);
  } catch (const AppError& error) {
    EXPECT_EQ(error.domain(), kPackCatalogueErrorDomain);
    return std::nullopt;
  }
}

// A catalogue of one pack with `members` ("" for only an id).
QByteArray onePack(const char* members) {
  // The object is left open here, and the closing text at the end supplies its brace together with
  // the list's and the document's. With the member "count": 9 the result is {"packs": [{"id":
  // "gold", "count": 9}]}.
  QByteArray pack = R"({"id": "gold")";
  if (*members) pack += QByteArray(", ") + members;
  return R"({"packs": [)" + pack + "}]}";
}

TEST(PackCatalogueTest, DocumentsThatDecodeAndDocumentsThatFailAsAWhole) {
  struct Case {
    const char* name;
    QByteArray json;
    bool decodes;
  };
  // Several rows sit in pairs around one rule. A null price decodes like a missing one, but a null
  // id fails because the id is required. 9.0 is a whole number and passes where 9.5 does not, and
  // 9223372036854775808 is one more than a signed 64-bit integer can hold. The byte 0xFF can never
  // occur in UTF-8.
  const std::vector<Case> cases = {
      {"empty catalogue", R"({"packs": []})", true},
      {"no packs key", "{}", false},
      {"packs null", R"({"packs": null})", false},
      {"a bare list", R"([{"id": "gold"}])", false},
      {"not JSON", "packs", false},
      {"empty bytes", "", false},
      {"only an id", onePack(""), true},
      {"no id", R"({"packs": [{"name": "Gold"}]})", false},
      {"id null", R"({"packs": [{"id": null}]})", false},
      {"a number id", R"({"packs": [{"id": 7}]})", false},
      {"count as a string", onePack(R"("count": "9")"), false},
      {"price as a string", onePack(R"("price": "500")"), false},
      {"price null", onePack(R"("price": null)"), true},
      {"count with a fraction", onePack(R"("count": 9.5)"), false},
      {"count as a whole float", onePack(R"("count": 9.0)"), true},
      {"count beyond 64 bits", onePack(R"("count": 9223372036854775808)"), false},
      {"count a bool", onePack(R"("count": true)"), false},
      {"name a number", onePack(R"("name": 5)"), false},
      {"filters a list", onePack(R"("filters": [])"), false},
      {"color weights an object", onePack(R"("color_weights": {})"), false},
      {"a weight as text", onePack(R"("rarity_weights": {"common": "70"})"), false},
      {"one bad element of many",
       R"({"packs": [{"id": "a"}, {"id": "b", "count": "9"}, {"id": "c"}]})", false},
      {"a bad nation deep inside", onePack(R"("filters": {"any_of": [{"nations": [1, "2"]}]})"),
       false},
      {"a pack that is no object", R"({"packs": ["gold"]})", false},
      {"unknown keys everywhere",
       onePack(R"("shiny": {"x": [1]}, "filters": {"any_of": [{"mood": "happy"}], "z": 1})"), true},
      {"invalid UTF-8", QByteArray("{\"packs\": [{\"id\": \"\xff\"}]}"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tryDecode(c.json).has_value(), c.decodes);
  }
}

TEST(PackCatalogueTest, EveryFieldIsReadUnderItsKeyAndNothingIsNormalised) {
  // The values are picked so that any tidying would show: spaces around the id, a rating range
  // that is upside down, a nation listed twice, a negative price and a weight below zero. All must
  // come through as written.
  const PacksResponse catalogue = decodePacksResponse(QByteArrayLiteral(R"({"packs": [
    {"id": " Gold ", "name": "", "description": "Nine golds", "image_url": "packs/gold.png",
     "count": 0, "price": -5, "rarity_weights": {"common": 70, "legendary": 0.5},
     "filters": {"any_of": [{"rating_min": 90, "rating_max": 80, "colors": ["gold"],
                             "positions": [], "nations": [14, 14]}]},
     "expires_at": 1767225600000,
     "color_weights": [{"color": "icon", "weight": 100}, {"weight": -1}],
     "pick_count": 1, "display_color": "toty"},
    {"id": " Gold "}
  ]})"));
  // Fatal, because the lines below index both packs.
  ASSERT_EQ(catalogue.packs.size(), 2u);
  const PackDefinition& pack = catalogue.packs[0];
  EXPECT_EQ(pack.id, QStringLiteral(" Gold "));
  // An empty name is a present value; this would fail if the decoder turned it into an absent one.
  EXPECT_EQ(pack.name, QString(""));
  EXPECT_EQ(pack.description, QStringLiteral("Nine golds"));
  EXPECT_EQ(pack.imageUrl, QStringLiteral("packs/gold.png"));
  EXPECT_EQ(pack.count, 0);
  EXPECT_EQ(pack.price, -5);
  // The members run from common through rare and epic to legendary. The document gives only the
  // first and last, so the middle two stay absent instead of becoming zero.
  EXPECT_EQ(pack.rarityWeights, (PackRarityWeights{70.0, std::nullopt, std::nullopt, 0.5}));
  // Both optionals are dereferenced next, so the test has to stop here if either is absent.
  ASSERT_TRUE(pack.filters && pack.filters->anyOf);
  // The members follow the order minimum, maximum, colors, positions, nations. The empty positions
  // list is expected as a present, empty list, distinct from a missing key.
  EXPECT_EQ(*pack.filters->anyOf,
            (std::vector<PackFilterGroup>{
                {90, 80, QStringList{"gold"}, QStringList{}, std::vector<std::int64_t>{14, 14}}}));
  EXPECT_EQ(pack.expiresAt, 1767225600000);
  EXPECT_EQ(pack.colorWeights,
            (std::vector<PackColorWeight>{{QStringLiteral("icon"), 100.0}, {std::nullopt, -1.0}}));
  EXPECT_EQ(pack.pickCount, 1);
  EXPECT_EQ(pack.displayColor, QStringLiteral("toty"));

  // Duplicate ids are kept; a pack of only an id has every other field absent.
  EXPECT_EQ(catalogue.packs[1], (PackDefinition{QStringLiteral(" Gold ")}));
  // The two packs share an id, so equality has to look beyond it.
  EXPECT_NE(catalogue.packs[0], catalogue.packs[1]);
}

TEST(PackCatalogueTest, EmptyFiltersLetEveryPlayerIn) {
  // A missing, an empty and a null group list all mean that there is no restriction. They may
  // decode differently, which is why the check below accepts either an absent or an empty list.
  for (const char* filters : {R"({})", R"({"any_of": []})", R"({"any_of": null})"}) {
    SCOPED_TRACE(filters);
    const PackFilters decoded = decodePackFilters(QByteArray(filters));
    EXPECT_TRUE(!decoded.anyOf || decoded.anyOf->empty());
    EXPECT_TRUE(packFiltersMatch(decoded, PlayerRecord{}));
  }
  EXPECT_TRUE(packFiltersMatch(std::nullopt, PlayerRecord{}));
  // Null is tolerated, but a value of the wrong type is still malformed: an object where the list
  // belongs throws.
  EXPECT_THROW(decodePackFilters(QByteArrayLiteral(R"({"any_of": {}})")), AppError);
}

// Passing {} or std::nullopt leaves that attribute absent, which the cases below use to test
// players with incomplete data.
PlayerRecord player(std::optional<std::int64_t> rating, std::optional<std::string> color,
                    std::optional<std::string> position, std::optional<std::int64_t> nation) {
  PlayerRecord record;
  record.id = "1";
  record.rating = rating;
  record.color = std::move(color);
  record.position = std::move(position);
  record.nationId = nation;
  return record;
}

TEST(PackCatalogueTest, AFilterGroupMatchesWhenEveryPresentConstraintHolds) {
  struct Case {
    const char* filters;
    PlayerRecord player;
    bool qualifies;
  };
  // Constraints inside one group must all hold, while one matching group out of several is enough.
  // An absent rating passes a maximum of 80 but fails a minimum of 1. An absent color matches ""
  // and an absent nation matches -1. Text is compared with case, and an empty list restricts
  // nothing. The range 80 to 70 admits nobody: a rating of 75 already fails the minimum.
  const std::vector<Case> cases = {
      {R"({"any_of": [{"rating_min": 86}]})", player(86, "gold", "ST", 1), true},
      {R"({"any_of": [{"rating_min": 86}]})", player(85, "gold", "ST", 1), false},
      {R"({"any_of": [{"rating_max": 80}]})", player(std::nullopt, "gold", "ST", 1), true},
      {R"({"any_of": [{"rating_min": 1}]})", player(std::nullopt, "gold", "ST", 1), false},
      {R"({"any_of": [{"rating_min": 80, "rating_max": 70}]})", player(75, {}, {}, {}), false},
      {R"({"any_of": [{"colors": ["gold"]}]})", player(80, "gold", "ST", 1), true},
      {R"({"any_of": [{"colors": ["gold"]}]})", player(80, "Gold", "ST", 1), false},
      {R"({"any_of": [{"colors": [""]}]})", player(80, std::nullopt, "ST", 1), true},
      {R"({"any_of": [{"colors": []}]})", player(80, "silver", "ST", 1), true},
      {R"({"any_of": [{"positions": ["ST", "CF"]}]})", player(80, "gold", "CF", 1), true},
      {R"({"any_of": [{"positions": ["ST"]}]})", player(80, "gold", "st", 1), false},
      {R"({"any_of": [{"nations": [-1]}]})", player(80, "gold", "ST", std::nullopt), true},
      {R"({"any_of": [{"nations": [2, 3]}]})", player(80, "gold", "ST", 1), false},
      {R"({"any_of": [{"rating_min": 90}, {"colors": ["icon"]}]})", player(70, "icon", "ST", 1),
       true},
      {R"({"any_of": [{"rating_min": 90}, {"colors": ["icon"]}]})", player(70, "gold", "ST", 1),
       false},
      {R"({"any_of": [{"rating_min": 80, "colors": ["gold"], "positions": ["GK"]}]})",
       player(85, "gold", "ST", 1), false},
      {R"({"any_of": [{}]})", player(std::nullopt, std::nullopt, std::nullopt, std::nullopt), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filters);
    EXPECT_EQ(packFiltersMatch(decodePackFilters(QByteArray(c.filters)), c.player), c.qualifies);
  }
}

TEST(PackCatalogueTest, ResolvedDisplayColor) {
  struct Case {
    const char* members;
    std::optional<QString> color;
  };
  // A display color that is not empty wins, even one made of blanks. Otherwise the color comes
  // from a single weighted entry, which needs a non-empty color, a weight of at least 99 and a
  // pick count of 1 or more. The weight is not judged as a share: 100 beside 1 is over 99 percent
  // of the total, yet the second entry leaves the pack without a color.
  const std::vector<Case> cases = {
      {R"("pick_count": 1, "color_weights": [{"color": "icon", "weight": 100}])",
       QStringLiteral("icon")},
      {R"("pick_count": 1, "color_weights": [{"color": "icon", "weight": 99}])",
       QStringLiteral("icon")},
      {R"("pick_count": 1, "color_weights": [{"color": "icon", "weight": 98.9}])", std::nullopt},
      {R"("pick_count": 1, "color_weights": [{"color": "icon", "weight": 100},
                                             {"color": "gold", "weight": 1}])",
       std::nullopt},
      {R"("pick_count": 0, "color_weights": [{"color": "icon", "weight": 100}])", std::nullopt},
      {R"("color_weights": [{"color": "icon", "weight": 100}])", std::nullopt},
      {R"("pick_count": 1, "color_weights": [{"weight": 100}])", std::nullopt},
      {R"("pick_count": 1, "color_weights": [{"color": "", "weight": 100}])", std::nullopt},
      {R"("pick_count": 1, "color_weights": [{"color": "icon"}])", std::nullopt},
      {R"("pick_count": 1, "color_weights": [])", std::nullopt},
      {R"("display_color": "", "pick_count": 2,
          "color_weights": [{"color": "icon", "weight": 100}])",
       QStringLiteral("icon")},
      {R"("display_color": "toty", "pick_count": 1,
          "color_weights": [{"color": "icon", "weight": 100}])",
       QStringLiteral("toty")},
      {R"("display_color": "toty")", QStringLiteral("toty")},
      {R"("display_color": "  ")", QStringLiteral("  ")},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    const PacksResponse catalogue = decodePacksResponse(onePack(c.members));
    ASSERT_EQ(catalogue.packs.size(), 1u);
    EXPECT_EQ(catalogue.packs[0].resolvedDisplayColor(), c.color);
  }
}

TEST(PackCatalogueTest, PreloadedPacksReadTheirCamelCaseIssueTime) {
  // The second pack spells the key with an underscore. That counts as an unknown key, so the pack
  // still decodes and only its issue time is absent.
  const PreloadedPacksResponse preloaded = decodePreloadedPacksResponse(QByteArrayLiteral(R"({
    "packs": [
      {"cards": ["a", "b"], "ratings": [80, 91], "issuedAt": 1700000000000,
       "nonce": "n1", "signature": "s1"},
      {"cards": [], "ratings": [], "issued_at": 1700000000000}
    ]})"));
  ASSERT_EQ(preloaded.packs.size(), 2u);
  EXPECT_EQ(preloaded.packs[0].cards, (QStringList{"a", "b"}));
  EXPECT_EQ(preloaded.packs[0].ratings, (std::vector<std::int64_t>{80, 91}));
  EXPECT_EQ(preloaded.packs[0].issuedAt, 1700000000000);
  EXPECT_EQ(preloaded.packs[0].nonce, QStringLiteral("n1"));
  EXPECT_EQ(preloaded.packs[0].signature, QStringLiteral("s1"));
  EXPECT_FALSE(preloaded.packs[1].issuedAt) << "\"issued_at\" is not the key";

  // A pack yields at most 100 cards: a longer list of either is malformed.
  const auto packOf = [](int cards, int ratings) {
    // The two lengths are independent, so either list can be pushed past the limit while the other
    // stays within it. Cards become quoted numbers such as "0", ratings a repeated 80.
    QStringList ids;
    QStringList values;
    for (int i = 0; i < cards; ++i) ids.append(QStringLiteral("\"%1\"").arg(i));
    for (int i = 0; i < ratings; ++i) values.append(QStringLiteral("80"));
    return (QStringLiteral(R"({"packs": [{"cards": [)") + ids.join(',') +
            QStringLiteral(R"(], "ratings": [)") + values.join(',') + QStringLiteral("]}]}"))
        .toUtf8();
  };
  EXPECT_EQ(decodePreloadedPacksResponse(packOf(100, 100)).packs.at(0).cards.size(), 100);
  EXPECT_THROW(decodePreloadedPacksResponse(packOf(101, 100)), AppError);
  EXPECT_THROW(decodePreloadedPacksResponse(packOf(100, 101)), AppError);
  // Both lists are required in each pack, ratings must be numbers, and the packs key itself may
  // not be missing.
  for (const char* json : {R"({"packs": [{"cards": ["a"]}]})", R"({"packs": [{"ratings": [1]}]})",
                           R"({"packs": [{"cards": ["a"], "ratings": ["80"]}]})", R"({})"}) {
    SCOPED_TRACE(json);
    EXPECT_THROW(decodePreloadedPacksResponse(QByteArray(json)), AppError);
  }
}

}  // namespace
}  // namespace ostrel
