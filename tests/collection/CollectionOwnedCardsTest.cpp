/*
 * Checks how a group's card list is merged from player records and owned counts, and how the owned
 * and total figures are then drawn from that list. The merge tests build a lookup from a small
 * player list and pass it to mergeOwnedCards with counts under card ids or image names. They
 * compare the result mostly as strings made by ids(), which pins order, key and count at once. No
 * state is shared between the tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <limits>

#include "collection/CollectionOwnedCards.h"
#include "net/GRPCLoginService.h"
#include "platform/NumberRanges.h"
#include "players/CardKeys.h"

namespace ostrel {
namespace {

// A record given an image is listed under the image name rather than its id: player "1" with
// "img1" comes out as img1.
PlayerRecord player(std::string id, std::string color, std::optional<std::int64_t> rating,
                    std::optional<std::string> image = std::nullopt,
                    std::optional<std::string> name = std::nullopt) {
  PlayerRecord record;
  record.id = std::move(id);
  record.color = std::move(color);
  record.rating = rating;
  record.cardImage = std::move(image);
  // The id has already been moved into the record, so the fallback name must be read from
  // record.id and not from the parameter.
  record.name = name ? std::move(name) : std::optional<std::string>(record.id);
  return record;
}

QStringList ids(const std::vector<CollectionOwnedCard>& cards) {
  QStringList list;
  for (const auto& card : cards) list.append(card.id + ":" + QString::number(card.count));
  return list;
}

TEST(CollectionOwnedCardsTest, TheGroupsCardsJoinTheOwnedCountsInOwnedCardOrder) {
  // "Gold " and "GOLD" belong to the group gold too, since case and outer spaces do not matter.
  const PlayerLookup lookup = buildPlayerLookup(PlayerList({
      player("1", "gold", 80, "img1", "bravo"), player("2", "Gold ", 90),
      player("3", "rare_gold", 95),  // another group
      player("4", "gold", 80, std::nullopt, "Alpha"),
      player("5", "gold", 80, "img1", "duplicate"),  // the same card key as the first: skipped
      player("6", "GOLD", 80, std::nullopt, "charlie"),
      player("   ", "gold", 99, std::nullopt),  // no key at all
  }));
  const std::vector<CardCount> owned{
      {"img1", 1}, {"idimg1", 2},  // one key: the counts add up
      {"6", -4},                   // a negative count adds 0
      {"3", 1},                    // owned, but of another group: not listed
      {"777", 3},                  // no record: listed with its key as name
      {"...", 5},                  // empty key: ignored
  };
  const std::vector<CollectionOwnedCard> cards =
      mergeOwnedCards(QStringLiteral("gold"), lookup, owned, {{"4", QByteArray("face4")}});
  // 90 first; at 80 the owned card, then by name case-insensitively; the card without a record
  // (rating 0) last.
  EXPECT_EQ(ids(cards), QStringList({"2:0", "img1:3", "4:0", "6:0", "777:3"}));
  // The image was passed under the key "4", which sorts to index 2.
  EXPECT_EQ(cards[2].imageData, QByteArray("face4"));
  EXPECT_FALSE(cards[0].imageData.has_value());
  // An owned card without a record has a null item, so item must be checked before it is
  // dereferenced.
  EXPECT_EQ(cards[4].item, nullptr);
  EXPECT_EQ(cards[4].displayName(), "777");
  EXPECT_EQ(cards[1].item->name, "bravo");
}

// Counts of one card under ids of one key add up and stop at the largest count, so that a card
// the server sends twice with huge counts still shows as owned.
TEST(CollectionOwnedCardsTest, CountsOfOneCardAddUpSaturating) {
  const PlayerLookup lookup = buildPlayerLookup(PlayerList({player("1", "gold", 80, "img1")}));
  // Two of these cannot be added as plain signed integers without overflow, so the merge has to
  // cap the sum.
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* name;
    std::vector<CardCount> owned;
    std::int64_t count;
  };
  // In the second case the plain sum would be kHighestCount + 1, the smallest one that needs the
  // cap.
  const Case cases[] = {
      {"two huge counts", {{"img1", kMost}, {"idimg1", kMost}}, kHighestCount},
      {"one short of the largest and two",
       {{"img1", kHighestCount - 1}, {"idimg1", 2}},
       kHighestCount},
      {"the largest and a negative count", {{"img1", kMost}, {"idimg1", -5}}, kHighestCount},
      {"a negative count takes nothing away", {{"img1", -5}, {"idimg1", 3}}, 3},
      {"small counts", {{"img1", 2}, {"idimg1", 3}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CollectionOwnedCard> cards = mergeOwnedCards("gold", lookup, c.owned, {});
    // Both ids share the key img1, hence one entry; the assert also guards the cards[0] reads
    // below.
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].count, c.count);
    EXPECT_TRUE(cards[0].isOwned());
  }
}

TEST(CollectionOwnedCardsTest, ACardOwnedUnderAnyOfItsKeysIsListedOnceAsTheTileCountsIt) {
  const PlayerList players({
      player("100001", "silver", 70, "art_one"),
      player("100002", "silver", 71, "art_two"),
      player("100003", "silver", 72),
  });
  const PlayerLookup lookup = buildPlayerLookup(players);
  struct Case {
    const char* name;
    std::vector<CardCount> owned;
    QStringList cards;
  };
  // The ratings 72, 71 and 70 all differ, so the order stays the same whichever cards are owned.
  const Case cases[] = {
      {"plain ids, as the server sends them",
       {{"100001", 2}, {"100003", 1}},
       {"100003:1", "art_two:0", "art_one:2"}},
      {"ids with the leading id", {{"id100002", 1}}, {"100003:0", "art_two:1", "art_one:0"}},
      {"art names", {{"art_one", 1}, {"idart_two", 4}}, {"100003:0", "art_two:4", "art_one:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CollectionOwnedCard> cards = mergeOwnedCards("silver", lookup, c.owned, {});
    EXPECT_EQ(ids(cards), c.cards);
    // Keys are normalised as the lookup's are, so that "id100002" matches the record "100002".
    OwnedCardKeys keys;
    for (const CardCount& entry : c.owned)
      keys.insert(normalizeCardKey(entry.cardId.toStdString()));
    const auto tileOwned = std::count_if(players.begin(), players.end(), [&](const auto& record) {
      return recordIsOwned(record, keys);
    });
    // The zeros are the fallback figures, so a match must come from the cards. In the first case
    // it is 2 owned cards, although there are 3 copies.
    EXPECT_EQ(collectedCounts(cards, 0, 0).owned, tileOwned);
    EXPECT_EQ(collectedCounts(cards, 0, 0).total, 3);
  }
}

TEST(CollectionOwnedCardsTest, GroupNamesFoldLikeTheGroupsAndAnEmptyGroupIsEmpty) {
  const PlayerLookup lookup = buildPlayerLookup(PlayerList({
      player("1", "TOTW Gold", 88),
      player("2", "team of the week", 87),
      player("3", "gold", 80),
  }));
  EXPECT_EQ(ids(mergeOwnedCards("totw_gold", lookup, {}, {})), QStringList({"1:0", "2:0"}));
  EXPECT_TRUE(mergeOwnedCards("icon", lookup, {}, {}).empty());
  EXPECT_TRUE(mergeOwnedCards("gold", PlayerLookup(), {}, {}).empty());
  // An owned card with no player list at all is still listed.
  EXPECT_EQ(ids(mergeOwnedCards("gold", PlayerLookup(), {{"id42", 1}}, {})), QStringList({"42:1"}));
}

TEST(CollectionOwnedCardsTest, CollectedCountsComeFromTheCardsOnceLoaded) {
  // Without cards the passed figures are used, with the total raised to at least the owned count:
  // 5 of 3 becomes 5 of 5.
  EXPECT_EQ(collectedCounts({}, 5, 3).owned, 5);
  EXPECT_EQ(collectedCounts({}, 5, 3).total, 5);
  EXPECT_EQ(collectedCounts({}, 2, 9).total, 9);
  std::vector<CollectionOwnedCard> cards(3);
  cards[0].count = 2;
  cards[2].count = 1;
  const CollectedCounts counts = collectedCounts(cards, 99, 99);
  // Owned counts cards, not copies: counts of 2, 0 and 1 give 2, and both 99s are ignored.
  EXPECT_EQ(counts.owned, 2);
  EXPECT_EQ(counts.total, 3);
}

}  // namespace
}  // namespace ostrel
