/*
 * Checks how a player record becomes the item a card draws: which text serves as card id, which
 * texts are trimmed or rewritten, and what an absent value turns into. Each test fills a record,
 * converts it with initFromRecord() and compares the fields. An absent field, an empty one and a
 * blank one are kept apart throughout, because they lead to different results.
 */
#include <gtest/gtest.h>

#include "cards/PlayerFaceItem.h"

namespace ostrel {
namespace {

PlayerRecord record(std::string id) {
  PlayerRecord r;
  r.id = std::move(id);
  return r;
}

TEST(PlayerFaceItemTest, CardIdComesFromTheCardImageThenTheIdWithoutItsPrefix) {
  struct Case {
    std::string id;
    std::optional<std::string> cardImage;
    QString cardId;
    std::optional<QString> trimmedImage;
  };
  // The prefix is the lower-case "id" wherever a text begins with it, so "idris" becomes "ris"
  // while "Idris" and "ID5" stay whole. A bare "id" is kept, since cutting it would leave nothing.
  // A blank image counts as absent, and the last row shows that trimming covers the no-break space
  // and the em space too.
  const std::vector<Case> cases = {
      {"id20801", std::nullopt, "20801", std::nullopt},
      {"20801", "  20801_toty\n", "20801_toty", QStringLiteral("20801_toty")},
      {"20801", "   ", "20801", std::nullopt},
      {"idris", std::nullopt, "ris", std::nullopt},
      {"Idris", std::nullopt, "Idris", std::nullopt},
      {"ID5", std::nullopt, "ID5", std::nullopt},
      {"id", std::nullopt, "id", std::nullopt},
      {"", std::nullopt, "", std::nullopt},
      {"id7", "\u00a0 x \u2003", "x", QStringLiteral("x")},
  };
  for (const Case& c : cases) {
    PlayerRecord r = record(c.id);
    r.cardImage = c.cardImage;
    const PlayerFaceItem item = PlayerFaceItem::initFromRecord(r);
    // The id itself stays as given; the prefix is cut for the card id alone.
    EXPECT_EQ(item.id, QString::fromStdString(c.id));
    EXPECT_EQ(item.cardId, c.cardId) << c.id;
    EXPECT_EQ(item.cardImage, c.trimmedImage) << c.id;
  }
}

TEST(PlayerFaceItemTest, TextsAreNormalisedOnce) {
  PlayerRecord r = record("id_55_gold");
  r.baseId = " 123 ";
  r.color = " Rare_Gold ";
  r.position = "cam";
  PlayerFaceItem item = PlayerFaceItem::initFromRecord(r);
  EXPECT_EQ(item.name, QStringLiteral("id 55 gold")) << "no name: the id, with spaces";
  EXPECT_EQ(item.baseId, QStringLiteral("123"));
  EXPECT_EQ(item.color, QStringLiteral(" Rare_Gold ")) << "kept exactly";
  EXPECT_EQ(item.position, QStringLiteral("CAM"));

  r.name = " Player_One_B ";
  r.baseId = "  ";
  r.color.reset();
  // Upper-casing can lengthen a text: the sharp s becomes two letters, so six letters turn into
  // seven.
  r.position = "straße";
  item = PlayerFaceItem::initFromRecord(r);
  // Underscores become spaces, but the spaces at both ends stay, unlike those of the base id.
  EXPECT_EQ(item.name, QStringLiteral(" Player One B "));
  EXPECT_EQ(item.baseId, std::nullopt);
  EXPECT_EQ(item.color, QStringLiteral("unknown"));
  EXPECT_EQ(item.position, QStringLiteral("STRASSE"));

  // The id fallback and "unknown" are for absent fields, so an empty text must not trigger them.
  r.name = "";
  r.color = "";
  r.position.reset();
  item = PlayerFaceItem::initFromRecord(r);
  EXPECT_EQ(item.name, QString()) << "a present empty name stays empty";
  EXPECT_EQ(item.color, QString()) << "a present empty colour stays empty";
  EXPECT_EQ(item.position, QString());
}

TEST(PlayerFaceItemTest, NumbersAndFlagsAreCopiedAsTheyAre) {
  PlayerRecord r = record("1");
  PlayerFaceItem item = PlayerFaceItem::initFromRecord(r);
  EXPECT_FALSE(item.rating);
  EXPECT_FALSE(item.pac);
  EXPECT_FALSE(item.clubId);
  EXPECT_FALSE(item.isSbc);
  EXPECT_FALSE(item.sbcOnly);

  r.rating = 91;
  // A zero that is present must not be mistaken for a missing value, as a plain truth test on the
  // number would do.
  r.pac = 0;
  r.sho = 1;
  r.pas = 2;
  r.dri = 3;
  r.def = 4;
  r.phy = 5;
  r.clubId = 243;
  r.leagueId = 53;
  r.nationId = 45;
  r.isSbc = true;
  r.sbcOnly = false;
  item = PlayerFaceItem::initFromRecord(r);
  EXPECT_EQ(item.rating, 91);
  EXPECT_EQ(item.pac, 0) << "zero is a value";
  EXPECT_EQ(item.phy, 5);
  EXPECT_EQ(item.clubId, 243);
  EXPECT_EQ(item.leagueId, 53);
  EXPECT_EQ(item.nationId, 45);
  EXPECT_TRUE(item.isSbc);
  EXPECT_FALSE(item.sbcOnly);
}

}  // namespace
}  // namespace ostrel
