/*
 * Checks the rules that turn raw trading data into what the room shows: shortened trader names,
 * the entry list of an offer, the name and picture of a pack, and whether two offers look the
 * same. The offers are built as protobuf messages by one helper, which lets through counts and
 * repeated ids that the rules must then filter or merge. Each rule is called directly, with no
 * server or view model behind it.
 */
#include <gtest/gtest.h>

#include "trading/room/TradingRoomRules.h"

namespace ostrel {
namespace {

// Counts and repeated ids go in exactly as given, zero and negative ones included, because the
// tests need such offers. The message owns the items that add_items() and add_packs() return, so
// nothing is freed here.
trading::TradeOffer offer(std::vector<std::pair<std::string, int>> cards,
                          std::vector<std::pair<std::string, int>> packs, int coins) {
  trading::TradeOffer made;
  for (const auto& [id, count] : cards) {
    auto* item = made.add_items();
    item->set_card_id(id);
    item->set_count(count);
  }
  for (const auto& [id, count] : packs) {
    auto* pack = made.add_packs();
    pack->set_pack_id(id);
    pack->set_count(count);
  }
  made.set_coins(coins);
  return made;
}

// White space is trimmed, an empty name becomes "User", and an address is cut at its @. Names keep
// twelve characters, and the ellipsis comes on top of these. The flag with twelve letters counts
// as thirteen, so the last letter goes; the accented letter with eleven counts as twelve and stays
// whole.
TEST(TradingRoomRulesTest, ShortTraderNames) {
  struct Case {
    QString text;
    QString expected;
  };
  const Case cases[] = {
      {"", "User"},
      {"  \n ", "User"},
      {" Ana ", "Ana"},
      {"ana@example.com", "ana"},
      {"@ana", "ana"},
      {"@", "@"},
      {"abcdefghijkl", "abcdefghijkl"},
      {"abcdefghijklm", QStringLiteral("abcdefghijkl\u2026")},
      // User-perceived characters: a flag and an accented letter count once each.
      {QStringLiteral("\U0001F1E9\U0001F1EA") + "bcdefghijklm",
       QStringLiteral("\U0001F1E9\U0001F1EA") + QStringLiteral("bcdefghijkl\u2026")},
      {QStringLiteral("e\u0301bcdefghijkl"), QStringLiteral("e\u0301bcdefghijkl")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortTraderName(c.text), c.expected) << c.text.toStdString();
  }
}

// Cards come before packs, each in message order, and coins make no entry.
TEST(TradingRoomRulesTest, EntriesSkipCountsBelowOneAndKeepListOrder) {
  const std::vector<TradeOfferEntry> entries = completionEntries(
      offer({{"c1", 1}, {"c0", 0}, {"c2", 2}, {"neg", -3}}, {{"p1", 0}, {"p2", 4}, {"p3", 1}}, 10));
  const std::vector<TradeOfferEntry> expected = {
      {TradeOfferEntry::Kind::Card, "c1", 1},
      {TradeOfferEntry::Kind::Card, "c2", 2},
      {TradeOfferEntry::Kind::Pack, "p2", 4},
      {TradeOfferEntry::Kind::Pack, "p3", 1},
  };
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(entries[0].identity(), "card:c1");
  EXPECT_EQ(entries[2].identity(), "pack:p2");
}

// A repeated card or pack id is one entry with the counts added, at its first place; a card and
// a pack of one id stay apart.
TEST(TradingRoomRulesTest, ARepeatedIdIsOneEntryWithItsCountsAdded) {
  struct Case {
    const char* what;
    trading::TradeOffer offer;
    std::vector<TradeOfferEntry> expected;
  };
  // Merging must not stop at the first repeat or at a zero: 2 + 0 + 5 gives 7. The last row adds
  // two of the largest 32-bit counts to 4294967294, so an entry's count needs a wider type than
  // the message's.
  const Case cases[] = {
      {"a repeated card",
       offer({{"c1", 1}, {"c2", 1}, {"c1", 2}}, {}, 0),
       {{TradeOfferEntry::Kind::Card, "c1", 3}, {TradeOfferEntry::Kind::Card, "c2", 1}}},
      {"a repeated pack, one copy of count 0",
       offer({}, {{"p1", 2}, {"p1", 0}, {"p1", 5}}, 0),
       {{TradeOfferEntry::Kind::Pack, "p1", 7}}},
      {"a card and a pack of one id",
       offer({{"x", 1}, {"x", 1}}, {{"x", 1}}, 0),
       {{TradeOfferEntry::Kind::Card, "x", 2}, {TradeOfferEntry::Kind::Pack, "x", 1}}},
      {"the largest counts",
       offer({{"c", 2147483647}, {"c", 2147483647}}, {}, 0),
       {{TradeOfferEntry::Kind::Card, "c", 4294967294}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(completionEntries(c.offer), c.expected) << c.what;
  }
}

// The id "gold" is in both lists, and the owned name and picture win. A catalogue pack with an
// empty name shows its id instead, and without a picture address it has no picture. Ids match by
// exact case, so "Gold" finds nothing and falls back to itself.
TEST(TradingRoomRulesTest, PackInformationPrefersOwnedThenCatalogueThenTheId) {
  const std::vector<TradingOwnedPackGroup> owned = {{"gold", "Owned Gold", "https://a/g.png", 2}};
  std::vector<PackDefinition> catalogue(3);
  catalogue[0].id = "gold";
  catalogue[0].name = "Catalogue Gold";
  catalogue[1].id = "silver";
  catalogue[1].name = "Silver Pack";
  catalogue[1].imageUrl = "https://a/s.png";
  catalogue[2].id = "blank";
  catalogue[2].name = "";

  struct Case {
    QString id;
    TradingPackInfo expected;
  };
  const Case cases[] = {
      {"gold", {"gold", "Owned Gold", QString("https://a/g.png")}},
      {"silver", {"silver", "Silver Pack", QString("https://a/s.png")}},
      {"blank", {"blank", "blank", std::nullopt}},
      {"Gold", {"Gold", "Gold", std::nullopt}},
      {"unknown", {"unknown", "unknown", std::nullopt}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(packInfoForId(c.id, owned, catalogue), c.expected) << c.id.toStdString();
  }
}

TEST(TradingRoomRulesTest, ShownOffersCompareEntriesAndCoins) {
  const auto base = offer({{"c1", 1}}, {{"p1", 2}}, 50);
  EXPECT_TRUE(sameShownOffer(base, base));
  EXPECT_TRUE(sameShownOffer(base, offer({{"c1", 1}, {"c9", 0}}, {{"p1", 2}}, 50)))
      << "an entry of count 0 is not shown";
  EXPECT_FALSE(sameShownOffer(base, offer({{"c1", 1}}, {{"p1", 2}}, 51)));
  EXPECT_FALSE(sameShownOffer(base, offer({{"c1", 1}}, {{"p1", 3}}, 50)));
  EXPECT_FALSE(sameShownOffer(base, std::nullopt));
  // No offer at all looks the same as one with no entries and no coins.
  EXPECT_TRUE(sameShownOffer(std::nullopt, offer({}, {}, 0)));
  const auto two = offer({{"c1", 1}, {"c2", 3}}, {{"p1", 2}, {"p2", 1}}, 50);
  EXPECT_TRUE(sameShownOffer(two, offer({{"c2", 3}, {"c1", 1}}, {{"p2", 1}, {"p1", 2}}, 50)))
      << "the same entries in another order";
  // Ids and total count match, but the card counts are swapped, so comparing ids and sums alone
  // would not be enough.
  EXPECT_FALSE(sameShownOffer(two, offer({{"c2", 1}, {"c1", 3}}, {{"p1", 2}, {"p2", 1}}, 50)));
}

}  // namespace
}  // namespace ostrel
