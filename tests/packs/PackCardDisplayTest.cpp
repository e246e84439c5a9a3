/*
 * Checks how a pack reply turns into cards to show, which of them counts as the best pull, and how
 * many cards of a reply are kept. The fixture tests run buildRevealedCards against a small player
 * lookup and compare ids, ratings, new marks and faces. The later tests give pickBestPull and the
 * reply readers tables of inputs, including ratings that are missing or too many.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "packs/PackCardDisplay.h"
#include "packs/PackFlowContext.h"
#include "players/PlayerLookup.h"

namespace ostrel {
namespace {

// Fills only what these tests read back or rank by; the rating here is the record's own, which the
// reply's rating can differ from.
PlayerRecord record(const std::string& id, const std::string& name, std::int64_t rating) {
  PlayerRecord player;
  player.id = id;
  player.name = name;
  player.rating = rating;
  player.color = "gold";
  return player;
}

class PackCardDisplayTest : public ::testing::Test {
protected:
  // The underscore in the first name is deliberate: the item built from the record has to show
  // "Tomas Verlaan" with a space.
  PlayerLookup lookup_ = buildPlayerLookup(
      PlayerList({record("100001", "Tomas_Verlaan", 86), record("100002", "Iker Salvat", 81)}));
};

TEST_F(PackCardDisplayTest, RecordsKeepReplyOrderRawIdsAndTheReplyRatings) {
  const QStringList ids = {"id100001", "999999", "100002", "id100001"};
  // Four ids meet three ratings. The last card repeats the first player but has no rating in the
  // reply, so it gets 0, neither the 90 of its twin nor the record's 86.
  const std::vector<PackCardDisplay> cards =
      buildRevealedCards(ids, {90, 0, 77}, {QStringLiteral("id100001")}, lookup_);
  ASSERT_EQ(cards.size(), 4u);

  struct Expected {
    QString id;
    std::int64_t rating;
    bool isNew;
    std::optional<QString> name;
  };
  const std::vector<Expected> expected = {
      {"id100001", 90, true, QStringLiteral("Tomas Verlaan")},
      {"999999", 0, false, std::nullopt},
      {"100002", 77, false, QStringLiteral("Iker Salvat")},
      {"id100001", 0, true, QStringLiteral("Tomas Verlaan")},
  };
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cards[i].id, expected[i].id);
    EXPECT_EQ(cards[i].rating, expected[i].rating) << "the reply's rating, not the item's";
    EXPECT_EQ(cards[i].isNew, expected[i].isNew);
    // An id without a record still gives a card, only without an item; the name may be read just
    // when the item is there.
    EXPECT_EQ(cards[i].item.has_value(), expected[i].name.has_value());
    if (cards[i].item) {
      EXPECT_EQ(cards[i].item->name, *expected[i].name);
    }
    EXPECT_FALSE(cards[i].imageData);
  }
}

TEST_F(PackCardDisplayTest, NewIdsMatchExactlyAndExtraRatingsAreIgnored) {
  // The new ids differ from the cards' ids by a prefix or a trailing space, and the match is on
  // the exact text, so neither card is new. The ratings 3 and 4 have no card and are dropped.
  const std::vector<PackCardDisplay> cards =
      buildRevealedCards({"100001", "100002"}, {1, 2, 3, 4},
                         {QStringLiteral("ID100001"), QStringLiteral("100002 ")}, lookup_);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_FALSE(cards[0].isNew);
  EXPECT_FALSE(cards[1].isNew);
  EXPECT_EQ(cards[1].rating, 2);
}

TEST_F(PackCardDisplayTest, AnEmptyLookupStillShowsTheOpening) {
  const std::vector<PackCardDisplay> cards =
      buildRevealedCards({"100001", "100002"}, {}, {}, PlayerLookup());
  ASSERT_EQ(cards.size(), 2u);
  for (const PackCardDisplay& card : cards) {
    EXPECT_FALSE(card.item);
    EXPECT_EQ(card.rating, 0);
  }
  // The ids set the number of cards: a rating without an id produces none.
  EXPECT_TRUE(buildRevealedCards({}, {90}, {}, lookup_).empty());
}

TEST_F(PackCardDisplayTest, FaceImagesAreTakenByRawId) {
  const QHash<QString, QByteArray> faces = {{QStringLiteral("id100001"), "face"},
                                            {QStringLiteral("100002"), "other"}};
  // Both ids lead to the same player, but the faces are looked up by the id as sent, so only the
  // first card gets one.
  const std::vector<PackCardDisplay> cards =
      buildRevealedCards({"id100001", "100001"}, {}, {}, lookup_, &faces);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].imageData, QByteArray("face"));
  EXPECT_FALSE(cards[1].imageData) << "no face stored under the raw id";
}

}  // namespace
}  // namespace ostrel

namespace ostrel {
namespace {

TEST(PackBestPullTest, FirstOfTheHighestRatingAmongKnownCards) {
  const PlayerLookup lookup =
      buildPlayerLookup(PlayerList({record("100001", "Tomas", 86), record("100002", "Iker", 81),
                                    record("100003", "Ruben", 72)}));
  struct Case {
    const char* name;
    QStringList ids;
    std::vector<std::int32_t> ratings;
    std::optional<QString> best;
    std::int64_t rating = 0;
  };
  // The third row gives the first card 80 from the reply and the second its record's 86, so Tomas
  // wins. In the fourth, 0 counts as missing and becomes 86, which still loses to 90.
  const Case cases[] = {
      {"an unknown id is never the best", {"999999", "100003"}, {99, 72}, "Ruben", 72},
      {"the earlier of a tie", {"100002", "100001"}, {85, 85}, "Iker", 85},
      {"short ratings take the record's", {"100003", "100001"}, {80}, "Tomas", 86},
      {"a rating of 0 takes the record's", {"100002", "100001"}, {90, 0}, "Iker", 90},
      {"nothing known", {"1", "2"}, {90, 91}, std::nullopt},
      {"no cards", {}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<BestPull> best = pickBestPull(c.ids, c.ratings, lookup);
    ASSERT_EQ(best.has_value(), c.best.has_value());
    // The assertion above has matched both optionals, so a row that expects no pull ends here
    // before anything is dereferenced.
    if (!best) continue;
    EXPECT_EQ(best->item.name, *c.best);
    EXPECT_EQ(best->rating, c.rating);
  }
  EXPECT_FALSE(pickBestPull({"100001"}, {90}, PlayerLookup())) << "no player list";
}

// A reply of more cards than fifteen packs can yield keeps the first ones: nothing after it (the
// records, the caches, one face load per card) grows with a hostile reply.
TEST(PackReplyCards, AtMostFifteenPacksOfCardsAreTaken) {
  // The counts sit on both sides of the cap: 1500 is kept whole and 1501 loses one card.
  for (const int count : {0, 9, 1500, 1501, 200000}) {
    google::protobuf::RepeatedPtrField<std::string> ids;
    google::protobuf::RepeatedField<std::int32_t> ratings;
    for (int i = 0; i < count; ++i) {
      ids.Add(std::to_string(i));
      ratings.Add(80);
    }
    const int kept = std::min(count, 1500);
    const QStringList cards = packCardIds(ids);
    ASSERT_EQ(cards.size(), kept) << count;
    // Ids and ratings are cut to the same length, so the two lists still match by position.
    EXPECT_EQ(packCardRatings(ratings).size(), static_cast<std::size_t>(kept));
    if (kept > 0) {
      // The ids are their own positions, so a last id of 1499 proves that the front of the reply
      // was kept.
      EXPECT_EQ(cards.back(), QString::number(kept - 1));
    }
  }
}

}  // namespace
}  // namespace ostrel
