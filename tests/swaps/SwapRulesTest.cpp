/*
 * Checks the swap rules with tables of cases: readiness and cover worked out from owned counts,
 * the texts and colours shown for them, the merge of cards into a wishlist, and the stored list of
 * swaps. `swapOf` builds the definitions that the progress tests start from, and `fullSwap` a
 * richer one for the cache tests. The present is passed in as `kNowMs`, so end times are judged
 * without the clock. The tests that store something share a fixture with a temporary folder, and
 * the cache tests look at both the settings and the file written beside them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "platform/Crypto.h"
#include "platform/Settings.h"
#include "players/CardKeys.h"
#include "players/LocalWishlist.h"
#include "players/PerUserNames.h"
#include "swaps/SwapRules.h"
#include "swaps/SwapsCache.h"
#include "swaps/SwapsKeys.h"

namespace ostrel {
namespace {

// A fixed present in milliseconds, so that cases can put an end exactly one millisecond before or
// after it.
constexpr qint64 kNowMs = 1'800'000'000'000;

// An aggregate, so that a table can write a requirement as {"a", 1}.
struct Requirement {
  const char* cardId;
  qint32 count;
};

// Adds the requirements in the given order and keeps duplicates, since several cases name one card
// twice. `requiredCount` is passed on even when it is 0 or negative; the cases then expect the sum
// of the requirements as the total.
game::SwapDefinition swapOf(std::initializer_list<Requirement> requirements,
                            qint32 requiredCount = 0) {
  game::SwapDefinition swap;
  swap.set_id("s");
  swap.set_required_count(requiredCount);
  for (const Requirement& r : requirements) {
    game::SwapCardRequirement* card = swap.add_required_cards();
    card->set_card_id(r.cardId);
    card->set_count(r.count);
  }
  return swap;
}

TEST(SwapProgressTest, FiguresAndReadiness) {
  struct Case {
    const char* name;
    game::SwapDefinition swap;
    SwapOwnedCounts owned;
    qint64 total;
    qint64 extras;
    double progress;
    // Given apart from `progress`, because neither follows from the other: a lone requirement of 0
    // is ready at progress 0, and the case of huge counts reaches progress 1 but is not ready, as
    // 2147483647 owned copies make one extra too few.
    bool ready;
  };
  // Extras are the copies beyond the first, counted up to what the card's requirements ask. In the
  // "unclamped" case each card has 9 - 1 = 8 to spare, of which 4 count, so the extras are 4 + 4 =
  // 8 and the progress is 8 / 5 = 1.6.
  const Case cases[] = {
      {"no requirements", swapOf({}), {}, 0, 0, 0, false},
      {"one copy is no extra", swapOf({{"a", 1}}), {{"a", 1}}, 1, 0, 0, false},
      {"three copies count one extra for a need of one",
       swapOf({{"a", 1}}),
       {{"a", 3}},
       1,
       1,
       1,
       true},
      {"an id in another form is not owned", swapOf({{"A ", 1}}), {{"a", 5}}, 1, 0, 0, false},
      {"a count of 0 is met unowned", swapOf({{"a", 0}}), {}, 0, 0, 0, true},
      {"a negative count asks for nothing",
       swapOf({{"a", -3}, {"b", 1}}),
       {{"b", 2}},
       1,
       1,
       1,
       true},
      {"required count below the sum, unclamped",
       swapOf({{"a", 4}, {"b", 4}}, 5),
       {{"a", 9}, {"b", 9}},
       5,
       8,
       1.6,
       true},
      {"required count below 1 uses the sum",
       swapOf({{"a", 2}, {"b", 3}}, -4),
       {{"a", 3}, {"b", 1}},
       5,
       2,
       0.4,
       false},
      // One card named twice: its extras must cover both, and count once.
      {"one card twice with two extras", swapOf({{"a", 1}, {"a", 1}}), {{"a", 3}}, 2, 2, 1, true},
      {"one card twice with one extra", swapOf({{"a", 1}, {"a", 1}}), {{"a", 2}}, 2, 1, 0.5, false},
      // The need is held at the largest count, which the extras of a held owned count never reach.
      {"huge counts are held",
       swapOf({{"a", std::numeric_limits<qint32>::max()}, {"a", 2147483647}, {"b", 2147483647}}),
       {{"a", 2147483647}, {"b", 2147483647}},
       2147483647,
       2147483647,
       1,
       false},
      {"negative owned", swapOf({{"a", 1}}), {{"a", -7}}, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SwapProgress figures = swapProgress(c.swap, c.owned, kNowMs);
    EXPECT_EQ(figures.total, c.total);
    EXPECT_EQ(figures.extras, c.extras);
    EXPECT_DOUBLE_EQ(figures.progress, c.progress);
    // A total of 0 occurs in the table, where dividing 0 by 0 would give NaN.
    EXPECT_FALSE(std::isnan(figures.progress));
    EXPECT_EQ(figures.ready, c.ready);
    // Ready and Missing must split the swaps between them: a swap passes exactly one of the two,
    // and All lets both kinds through.
    EXPECT_EQ(passesFilter(c.swap, c.owned, SwapsFilter::Ready, kNowMs), c.ready);
    EXPECT_EQ(passesFilter(c.swap, c.owned, SwapsFilter::Missing, kNowMs), !c.ready);
    EXPECT_TRUE(passesFilter(c.swap, c.owned, SwapsFilter::All, kNowMs));
  }
}

TEST(SwapTextsTest, ProgressAndCoverTexts) {
  struct Case {
    qint64 extras;
    qint64 total;
    const char* progress;
    const char* ready;
  };
  // Extras above the total are shown as they are. 12000 keeps its digits, while 2147483646 and
  // 2147483647 both shorten to "2.1B" and so read alike.
  const Case cases[] = {
      {0, 0, "0/0", "0 of 0 extras ready"},
      {3, 5, "3/5", "3 of 5 extras ready"},
      {8, 5, "8/5", "8 of 5 extras ready"},
      {12000, 15000, "12000/15000", "12000 of 15000 extras ready"},
      {2147483646, 2147483647, "2.1B/2.1B", "2.1B of 2.1B extras ready"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    // The figures are filled in by hand, which keeps the texts independent of how `swapProgress`
    // counts.
    SwapProgress figures;
    figures.extras = c.extras;
    figures.total = c.total;
    EXPECT_EQ(swapProgressText(figures), QString::fromLatin1(c.progress));
    EXPECT_EQ(swapExtrasReadyText(figures), QString::fromLatin1(c.ready));
  }
  EXPECT_EQ(swapRequirementCoverText(1, 2), "1/2 extras");
  EXPECT_EQ(swapRequirementCoverText(0, 0), "0/0 extras");
  EXPECT_EQ(swapRequirementCoverText(2147483646, 2147483647), "2.1B/2.1B extras");
}

// The server refuses a swap that has ended or that the player has used up, whatever the cards.
TEST(SwapProgressTest, AnEndedOrUsedUpSwapIsNotReady) {
  struct Case {
    const char* name;
    // 0 or less means that the swap has no end. Otherwise it has ended from this very millisecond
    // on, not from the one after.
    qint64 expiresAt;
    // 0 means no limit, so 5 completions still leave such a swap open.
    qint32 maxCompletions;
    qint32 completions;
    SwapClosure closure;
  };
  // When a swap is both past its end and used up, Ended is the closure reported.
  const Case cases[] = {
      {"no end, no limit", 0, 0, 5, SwapClosure::Open},
      {"ends later", kNowMs + 1, 0, 0, SwapClosure::Open},
      {"ends now", kNowMs, 0, 0, SwapClosure::Ended},
      {"ended", kNowMs - 1, 0, 0, SwapClosure::Ended},
      {"a negative end is none", -1, 0, 0, SwapClosure::Open},
      {"below its limit", 0, 2, 1, SwapClosure::Open},
      {"at its limit", 0, 1, 1, SwapClosure::Completed},
      {"beyond its limit", 0, 1, 4, SwapClosure::Completed},
      {"ended and used up", kNowMs - 1, 1, 1, SwapClosure::Ended},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::SwapDefinition swap = swapOf({{"a", 1}});
    swap.set_expires_at(c.expiresAt);
    swap.set_max_completions_per_user(c.maxCompletions);
    swap.set_user_completions(c.completions);
    // Two copies leave one extra for a need of one, so the cards alone would make the swap ready
    // and the closure decides the outcome.
    const SwapOwnedCounts owned{{"a", 2}};
    const SwapProgress figures = swapProgress(swap, owned, kNowMs);
    const bool open = c.closure == SwapClosure::Open;
    EXPECT_EQ(figures.closure, c.closure);
    EXPECT_EQ(figures.ready, open);
    // A closed swap still reports its extras; closing it takes away the readiness, not the
    // figures.
    EXPECT_EQ(figures.extras, 1);
    EXPECT_EQ(passesFilter(swap, owned, SwapsFilter::Ready, kNowMs), open);
    EXPECT_EQ(passesFilter(swap, owned, SwapsFilter::Missing, kNowMs), !open);
  }
}

// Each requirement of a card counts on what the card's earlier requirements left of its extras.
TEST(SwapProgressTest, RequirementsOfOneCardShareItsExtras) {
  struct Case {
    const char* name;
    game::SwapDefinition swap;
    SwapOwnedCounts owned;
    // The expected cover for each requirement, in the order in which the swap lists them.
    std::vector<qint64> cover;
  };
  // With "a" asked for 2 and then 1, and "b" for 1 in between, 3 copies of "a" leave 2 extras. The
  // first requirement takes both and the last gets 0, while "b" is covered from its own spare
  // copy.
  const Case cases[] = {
      {"one extra for a card named twice", swapOf({{"a", 1}, {"a", 1}}), {{"a", 2}}, {1, 0}},
      {"two extras for a card named twice", swapOf({{"a", 1}, {"a", 1}}), {{"a", 3}}, {1, 1}},
      {"more than asked is not shown", swapOf({{"a", 2}}), {{"a", 6}}, {2}},
      {"other cards keep their own",
       swapOf({{"a", 2}, {"b", 1}, {"a", 1}}),
       {{"a", 3}, {"b", 2}},
       {2, 1, 0}},
      {"counts of 0 or less take nothing",
       swapOf({{"a", -2}, {"a", 0}, {"a", 1}}),
       {{"a", 2}},
       {0, 0, 1}},
      {"ids are raw", swapOf({{"a", 1}, {"A", 1}}), {{"a", 2}}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<qint64> cover = swapRequirementCover(c.swap, c.owned);
    EXPECT_EQ(cover, c.cover);
    // A swap is ready exactly when every requirement is covered.
    bool everyCovered = c.swap.required_cards_size() > 0;
    for (int i = 0; i < c.swap.required_cards_size(); ++i)
      everyCovered = everyCovered && cover[static_cast<std::size_t>(i)] >=
                                         std::max(c.swap.required_cards(i).count(), 0);
    // `swapOf` sets neither an end nor a completion limit, so no closure can disturb this
    // equivalence.
    EXPECT_EQ(isSwapReady(c.swap, c.owned, kNowMs), everyCovered);
  }
}

TEST(SwapProgressTest, MissingCardsAreNormalisedAndTakenOnce) {
  // The spaces in the id matter: owned counts are looked up by the raw id, and normalising applies
  // to the keys that come back.
  const game::SwapDefinition swap = swapOf({{" Card-1 ", 1}, {" Card-1 ", 1}, {"b", 1}, {"c", 0}});
  // The first card's two requirements take two extras; one is not enough.
  EXPECT_EQ(missingSwapCardKeys(swap, {{" Card-1 ", 2}, {"b", 2}}),
            QStringList({QString::fromStdString(normalizeCardKey(" Card-1 "))}));
  EXPECT_TRUE(missingSwapCardKeys(swap, {{" Card-1 ", 3}, {"b", 2}}).isEmpty());
  // With nothing owned, the doubled card is listed once beside "b", and "c" is left out because it
  // asks for 0.
  EXPECT_EQ(missingSwapCardKeys(swap, {}).size(), 2);
}

TEST(SwapTextsTest, ThemeColours) {
  // QColor compares channels of 16 bits, and 0.1 lies between two 8-bit steps (25.5 of 255), so
  // the expected colour is built from floats and not from bytes.
  const QColor fallback = QColor::fromRgbF(0.6f, 0.1f, 0.15f);
  struct Case {
    const char* text;
    QColor colour;
  };
  // Blanks around the text and one leading "#" are dropped, and what is left must be six
  // characters that read as a hexadecimal number. A sign may be one of the six: "-00001" is -1,
  // whose low 24 bits are ffffff, and "+00100" is 0x000100, a green of 1.
  const Case cases[] = {
      {"#1e90ff", QColor(0x1e, 0x90, 0xff)},
      {" 1E90FF \n", QColor(0x1e, 0x90, 0xff)},
      {"1e90ff", QColor(0x1e, 0x90, 0xff)},
      {"-00001", QColor(0xff, 0xff, 0xff)},
      {"+00100", QColor(0x00, 0x01, 0x00)},
      {"#abc", fallback},
      {"", fallback},
      {"zzzzzz", fallback},
      {"0x1234", fallback},
      {"##123456", fallback},
      {"12 456", fallback},
      {"gold", fallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(swapThemeColor(QString::fromUtf8(c.text)), c.colour);
  }
}

TEST(SwapTextsTest, CompactCountsAndTileValues) {
  struct Case {
    std::int64_t amount;
    const char* text;
  };
  // Thousands are cut off, so 12999 gives "12K", while millions and billions are rounded to one
  // decimal and lose a ".0". 999950000 stays in millions although it rounds up to 1000 of them. A
  // negative amount keeps its digits.
  const Case counts[] = {
      {999, "999"},
      {1000, "1K"},
      {1500, "1K"},
      {12999, "12K"},
      {999999, "999K"},
      {1000000, "1M"},
      {1500000, "1.5M"},
      {999950000, "1000M"},
      {1260000000, "1.3B"},
      {2000000000, "2B"},
      {0, "0"},
      {-5000, "-5000"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036.9B"},
  };
  for (const Case& c : counts) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(compactRewardCount(c.amount), QString::fromLatin1(c.text));
  }
  struct TileCase {
    SwapRewardTileKind kind;
    std::int64_t amount;
    const char* text;
  };
  // The same size of amount reads differently by kind: coins shorten from a thousand on, but 12000
  // XP stays in full. An amount of 0 or less shows "-" instead of a number.
  const TileCase tiles[] = {
      {SwapRewardTileKind::Coins, 0, "-"},      {SwapRewardTileKind::Coins, -3, "-"},
      {SwapRewardTileKind::Coins, 1500, "1K"},  {SwapRewardTileKind::Xp, 0, "-"},
      {SwapRewardTileKind::Xp, 12000, "12000"}, {SwapRewardTileKind::Xp, 2147483647, "2.1B"},
      {SwapRewardTileKind::Packs, 0, "-"},      {SwapRewardTileKind::Packs, -2, "-"},
      {SwapRewardTileKind::Players, 3, "3"},    {SwapRewardTileKind::Players, 2147483647, "2.1B"},
  };
  for (const TileCase& c : tiles) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rewardTileValueText(c.kind, c.amount), QString::fromLatin1(c.text));
  }
}

TEST(SwapTextsTest, SummaryPills) {
  // Makes one pack entry per count, all with the same id, and adds one player reward of 4, which
  // the player counts at the end of the test rely on.
  const auto rewards = [](qint32 coins, qint32 xp, std::initializer_list<qint32> packs) {
    game::SwapRewards r;
    r.set_coins(coins);
    r.set_xp(xp);
    for (const qint32 count : packs) {
      game::SwapPackReward* pack = r.add_packs();
      pack->set_pack_id("gold");
      pack->set_count(count);
    }
    r.add_players()->set_count(4);  // never a pill
    return r;
  };
  struct Case {
    const char* name;
    game::SwapRewards rewards;
    QStringList texts;
  };
  // Pack counts are added up without those below 1, so {1, 2, 0} gives "3 Pack", and a kind that
  // comes to nothing has no pill. 1250000 XP is exactly 1.25 million, and the tie is expected to
  // end as "1.2M".
  const Case cases[] = {
      {"every kind", rewards(1500, 250, {1, 2, 0}), {"1K", "250 XP", "3 Pack"}},
      {"one pack stays singular", rewards(0, 0, {1}), {"1 Pack"}},
      {"negatives and zeros", rewards(-5, -1, {0, -2}), {}},
      {"nothing", game::SwapRewards(), {}},
      {"huge counts are held at the largest count and shortened",
       rewards(2147483647, 2147483647, {2147483647, 2147483647}),
       {"2.1B", "2.1B XP", "2.1B Pack"}},
      {"XP from a million is shortened", rewards(0, 1250000, {}), {"1.2M XP"}},
      {"a count below 1 takes nothing away", rewards(0, 0, {5, -5, -2147483647 - 1}), {"5 Pack"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList texts;
    for (const SwapRewardPill& pill : swapRewardPills(c.rewards)) texts.append(pill.text);
    EXPECT_EQ(texts, c.texts);
  }
  EXPECT_EQ(swapPackRewardCount(rewards(0, 0, {2, 1})), 3);
  EXPECT_EQ(swapPlayerRewardCount(rewards(0, 0, {})), 4);
  game::SwapRewards negativePlayers = rewards(0, 0, {});
  // The lowest 32-bit count, written as a difference because the literal 2147483648 does not fit
  // an int. Added to the 4 it would pull the sum far below zero; it has to be ignored.
  negativePlayers.add_players()->set_count(-2147483647 - 1);
  EXPECT_EQ(swapPlayerRewardCount(negativePlayers), 4);
}

// Gives each test a folder of its own with a settings file in it, so that no test finds keys left
// by another.
class SwapSettingsTest : public ::testing::Test {
protected:
  // Must stay declared before `settings_`: that member's initialiser reads this path, and the
  // reverse order of destruction lets the folder outlive the settings.
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + "/settings.ini"};
};

TEST_F(SwapSettingsTest, WishlistKeysAndMerge) {
  struct Case {
    QString user;
    QString key;
  };
  // A name a key cannot carry as it is keeps its characters as "_" and a hash of itself.
  const auto hashed = [](const char* readable, const QString& user) {
    // The hash is taken of the unchanged UTF-8 name, so users whose readable parts agree, such as
    // "a.b" and "a b", still get different keys.
    return "wishlist_local_" + QString(readable) + "_" + Crypto::sha256Hex(user.toUtf8()).left(32);
  };
  // The empty name alone maps to "anonymous"; a single space is a name and gets a hash. An "é"
  // becomes one "_", although it takes two bytes in UTF-8.
  const Case cases[] = {
      {"", "wishlist_local_anonymous"},
      {"player.one 7", hashed("player_one_7", "player.one 7")},
      {"club-fan_2", "wishlist_local_club-fan_2"},
      {QString::fromUtf8("jos\u00e9"), hashed("jos_", QString::fromUtf8("jos\u00e9"))},
      {" ", hashed("_", " ")},
  };
  for (const Case& c : cases) EXPECT_EQ(wishlistStorageKey(c.user), c.key);

  const QString key = wishlistStorageKey("ana");
  // Stored unsorted and with a duplicate, to show that a merge which adds something also tidies
  // what was there.
  settings_.setValue(key, QStringList({"z", "b", "b"}));
  // "b" is in the list already, and "c" is reported once although it is offered twice.
  EXPECT_EQ(mergeIntoWishlist(settings_, "ana", {"c", "b", "c"}), QStringList({"c"}));
  EXPECT_EQ(settings_.stringListValue(key), QStringList({"b", "c", "z"}));
  EXPECT_TRUE(mergeIntoWishlist(settings_, "ana", {"c"}).isEmpty());
  EXPECT_EQ(settings_.stringListValue(key), QStringList({"b", "c", "z"}));
  EXPECT_FALSE(settings_.contains(wishlistStorageKey("bob"))) << "another user's list";

  // A swap may name any number of cards; the list in the settings file stays bounded, and what
  // the merge reports is what it added.
  QStringList many;
  for (int i = 0; i < 150'000; ++i) many.append(QStringLiteral("card%1").arg(i));
  const QStringList added = mergeIntoWishlist(settings_, "ana", many);
  // "b", "c" and "z" already hold three places, and none of the new names equals them. The figure
  // can be reached only while the limit is at most 150'003.
  EXPECT_EQ(added.size(), kWishlistLimit - 3);
  EXPECT_EQ(settings_.stringListValue(key)->size(), kWishlistLimit);
  EXPECT_TRUE(mergeIntoWishlist(settings_, "ana", {"more"}).isEmpty());
}

TEST_F(SwapSettingsTest, AWishlistThatIsNotAListOfTextsIsMovedAside) {
  const QString key = wishlistStorageKey("ana");
  settings_.setValue(key, QStringLiteral("not a list"));
  EXPECT_EQ(mergeIntoWishlist(settings_, "ana", {"a"}), QStringList({"a"}));
  EXPECT_EQ(settings_.stringListValue(key), QStringList({"a"}));
  // The merge starts from an empty list here, but the old value survives under a second key
  // instead of being overwritten.
  EXPECT_EQ(settings_.stringValue(key + "::unreadable"), QStringLiteral("not a list"));
}

// Holds values that a careless encoding would change: a name beyond ASCII, negative coins, an end
// that needs more than 32 bits and one card required twice. The decoding test searches the encoded
// form for some of these values, so a change to the subtitle, the counts or the completions must
// be made there too.
game::SwapDefinition fullSwap() {
  game::SwapDefinition swap = swapOf({{"c1", 2}, {"c1", 1}}, 3);
  swap.set_id("s1");
  swap.set_name(QString::fromUtf8("Échange d\u2019or").toStdString());
  swap.set_subtitle("sub");
  swap.set_theme_color("#123456");
  swap.set_banner_image_url("https://cdn.example/a/b.png");
  swap.set_expires_at(4102444800000LL);
  swap.set_max_completions_per_user(2);
  swap.set_user_completions(1);
  game::SwapRewards* rewards = swap.mutable_rewards();
  rewards->set_coins(-5);
  rewards->set_xp(250);
  game::SwapPackReward* pack = rewards->add_packs();
  pack->set_pack_id("gold");
  pack->set_count(2);
  game::SwapPlayerReward* player = rewards->add_players();
  player->set_card_id("p9");
  player->set_count(1);
  return swap;
}

TEST_F(SwapSettingsTest, CacheRoundTripsEveryFieldInThePerUserFile) {
  // Has no rewards and an end of -1, to show how an absent part comes back and that a negative end
  // is stored unchanged.
  game::SwapDefinition bare;
  bare.set_id("s2");
  bare.set_expires_at(-1);
  const QString legacyKey = "cached_swaps_v1_" + perUserNamePart(QStringLiteral("ana.b"));
  // Both older places are filled before the save, so that the later checks prove a removal and not
  // just that nothing was ever there.
  settings_.setValue(QString(SwapsKeys::deviceCachedSwaps), QByteArray("[]"));
  settings_.setValue(legacyKey, QByteArray("[]"));
  SwapsCache cache({&settings_, dir_.filePath("Caches")});
  cache.save({fullSwap(), bare}, QStringLiteral("ana.b"));
  const std::vector<CachedSwap> back = cache.loadNow(QStringLiteral("ana.b"));
  EXPECT_FALSE(settings_.contains(QString(SwapsKeys::deviceCachedSwaps)))
      << "the device-wide value goes at the first save";
  EXPECT_FALSE(settings_.contains(legacyKey)) << "the settings no longer hold the list";
  EXPECT_EQ(cache.fileURL(QStringLiteral("ana.b")),
            dir_.filePath("Caches/cached_swaps_v1_" + perUserNamePart(QStringLiteral("ana.b")) +
                          ".json"));
  EXPECT_TRUE(QFile::exists(cache.fileURL(QStringLiteral("ana.b"))));
  EXPECT_TRUE(cache.loadNow(QStringLiteral("bob")).empty()) << "the next user does not see it";

  // Fatal on a wrong size, because the lines below index `back`.
  ASSERT_EQ(back.size(), 2u);
  game::SwapDefinition expected = fullSwap();
  // Comparing the serialised bytes also covers the nested cards, packs and players.
  EXPECT_EQ(back[0].toDefinition().SerializeAsString(), expected.SerializeAsString());
  const game::SwapDefinition second = back[1].toDefinition();
  EXPECT_TRUE(second.has_rewards()) << "absent rewards come back present and empty";
  EXPECT_EQ(second.expires_at(), -1);
  // Saving an empty list has to replace the stored one; skipping it would bring the old swaps
  // back.
  cache.save({}, QStringLiteral("ana.b"));
  EXPECT_TRUE(cache.loadNow(QStringLiteral("ana.b")).empty());
}

TEST_F(SwapSettingsTest, AListAnEarlierVersionKeptInTheSettingsMovesToTheFileOnce) {
  SwapsCache cache({&settings_, dir_.filePath("Caches")});
  const QString legacyKey = SwapsCache::storageKey(QStringLiteral("ana"));
  settings_.setValue(legacyKey, encodeSwapsCache({CachedSwap::fromDefinition(fullSwap())}));
  // Created after the old value is stored, so that it counts the cache's own changes to the
  // settings and not the one above.
  QSignalSpy settingsWrites(&settings_, &Settings::valueChanged);
  const std::vector<CachedSwap> first = cache.loadNow(QStringLiteral("ana"));
  ASSERT_EQ(first.size(), 1u) << "nothing is lost";
  EXPECT_FALSE(settings_.contains(legacyKey));
  EXPECT_EQ(settingsWrites.count(), 1) << "one removal";
  ASSERT_EQ(cache.loadNow(QStringLiteral("ana")).size(), 1u) << "now from the file";
  EXPECT_EQ(settingsWrites.count(), 1);
  // A later save writes the file only; the settings file no longer carries the list.
  cache.save({fullSwap(), fullSwap()}, QStringLiteral("ana"));
  // The same swap saved twice comes back twice: records with equal ids are not merged.
  EXPECT_EQ(cache.loadNow(QStringLiteral("ana")).size(), 2u);
  EXPECT_EQ(settingsWrites.count(), 1);
}

TEST(SwapsCacheDecodingTest, EveryRuleBreakReadsEmpty) {
  const QByteArray good = encodeSwapsCache({CachedSwap::fromDefinition(fullSwap())});
  // If the unchanged text were unreadable, the cases that expect a failure would pass for the
  // wrong reason.
  ASSERT_EQ(decodeSwapsCache(good).size(), 1u);
  const auto with = [&](const char* from, const char* to) {
    QByteArray text = good;
    const qsizetype at = text.indexOf(from);
    // Catches a search text that the encoding no longer contains, which would leave the case
    // testing something else.
    EXPECT_GE(at, 0) << from;
    return text.replace(at, qstrlen(from), to);
  };
  struct Case {
    const char* name;
    QByteArray text;
    bool readable;
  };
  // Unknown keys are passed over and 1.0 counts as a whole number, but a known key must be
  // present, spelled exactly and of the right type. 2147483648 is one more than a signed 32-bit
  // count can hold.
  const Case cases[] = {
      {"an extra key", with("\"id\":", "\"extra\":[1],\"id\":"), true},
      {"a whole float", with("\"userCompletions\":1", "\"userCompletions\":1.0"), true},
      {"no userCompletions", with(",\"userCompletions\":1", ""), false},
      {"a count as text", with("\"count\":2", "\"count\":\"2\""), false},
      {"a null", with("\"subtitle\":\"sub\"", "\"subtitle\":null"), false},
      {"beyond 32 bits", with("\"userCompletions\":1", "\"userCompletions\":2147483648"), false},
      {"a fraction", with("\"userCompletions\":1", "\"userCompletions\":1.5"), false},
      {"snake case", with("\"themeColor\"", "\"theme_color\""), false},
      {"rewards as a list", with("\"rewards\":{", "\"rewards\":[{"), false},
      {"an object at the top", "{}", false},
      {"not JSON", "[{", false},
      {"empty", "", false},
      {"an empty list", "[]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An unreadable text and a stored empty list both decode to nothing, so "[]" has to be
    // recognised by its text.
    EXPECT_EQ(!decodeSwapsCache(c.text).empty() || c.text == "[]", c.readable);
  }
  // One bad record spoils the list.
  QByteArray two = good;
  // Removes the closing bracket to make room for a second record, which has an id and none of the
  // other keys. The first record is still good, yet it must not be returned alone.
  two.chop(1);
  two += ",{\"id\":\"x\"}]";
  EXPECT_TRUE(decodeSwapsCache(two).empty());
}

}  // namespace
}  // namespace ostrel
