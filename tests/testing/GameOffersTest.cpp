/*
 * Exercises the game server's packs, lightning rounds, swaps, SBC sets and daily rewards, mostly
 * as a client would: sign in for a session token, call game.GameService over the fixture's
 * channel, then compare the reply with what the ledger holds. Replies carrying JSON go through the
 * app's own decoders, so a payload the app could not read fails here too. Time comes from the
 * fixture's virtual clock, which moves when a test advances it, and steps that depend on expiry or
 * on the day rely on that order. Two tests build the offers object directly and need no server.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>

#include "WorldsFixture.h"
#include "packs/PackCatalogue.h"
#include "players/PlayersFullPayload.h"
#include "testing/standalone/GameOffers.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

constexpr qint64 kMinuteMs = 60 * 1000;

// Fixed to January 2025, the month in which the virtual clock starts, so a day and a time of day
// are enough: utcMs(2, 18, 15) is 18:15 UTC on 2 January.
qint64 utcMs(int day, int hour, int minute) {
  return QDateTime(QDate(2025, 1, day), QTime(hour, minute), Qt::UTC).toMSecsSinceEpoch();
}

// The game world's offers as the app reads them, over TLS on loopback.
class GameOffersTest : public WorldsFixture {
protected:
  // Reads the virtual clock and not the machine's, so comparisons with expiry times give the same
  // result on any date.
  qint64 nowMs() const { return clock_.now().toMSecsSinceEpoch(); }

  // Makes a new GetPacks call each time and runs the payload through the app's decoder. No session
  // is sent, so the catalogue has to be readable without signing in.
  std::vector<PackDefinition> catalogue() {
    const auto reply =
        replyOf<game::GetPacksResponse>(gameChannel_, "GetPacks", game::GetPacksRequest{});
    return decodePacksResponse(QByteArray::fromStdString(reply.payload())).packs;
  }

  // The result points into the vector passed in, so that vector has to outlive it and stay
  // unmodified. An unknown id records a test failure and gives null.
  const PackDefinition* packOf(const std::vector<PackDefinition>& packs, const QString& id) {
    for (const PackDefinition& pack : packs) {
      if (pack.id == id) return &pack;
    }
    ADD_FAILURE() << "no pack " << id.toStdString();
    return nullptr;
  }

  static PlayerList builtInPlayers() {
    return decodePlayersFullPayload(GameWorld::builtInPlayersDocument()).players;
  }
};

// Covers the variants the pack decoder has to cope with: free, ended, ending, pick packs, packs
// with and without artwork, weights and filters.
TEST_F(GameOffersTest, TheCatalogueHoldsAPackOfEveryKindTheAppReads) {
  const std::vector<PackDefinition> packs = catalogue();
  ASSERT_EQ(packs.size(), GameOffers::packIds().size());

  const PackDefinition* starter = packOf(packs, "starter_pack");
  ASSERT_TRUE(starter);
  EXPECT_EQ(starter->price, 0) << "a free pack";

  const PackDefinition* ended = packOf(packs, "winter_pack");
  const PackDefinition* ending = packOf(packs, "weekend_pack");
  ASSERT_TRUE(ended && ending);
  // Both sides use the same virtual clock, so one pack stays in the past and the other in the
  // future for as long as the test does not advance it.
  EXPECT_LT(*ended->expiresAt, nowMs());
  EXPECT_GT(*ending->expiresAt, nowMs());

  const PackDefinition* pick = packOf(packs, "icon_player_pick");
  ASSERT_TRUE(pick);
  // An absent pick count reads as 0 and fails the check, so the pack has to state one.
  EXPECT_GE(pick->pickCount.value_or(0), 1);
  // The raw colour is absent yet the resolved one is "icon", which shows that the resolved colour
  // is worked out from the pack's other data and not copied from this field.
  EXPECT_FALSE(pick->displayColor);
  EXPECT_EQ(pick->resolvedDisplayColor(), QStringLiteral("icon"));
  EXPECT_FALSE(pick->imageUrl) << "a pack without artwork";

  const PackDefinition* totw = packOf(packs, "totw_pack");
  ASSERT_TRUE(totw);
  EXPECT_EQ(totw->resolvedDisplayColor(), QStringLiteral("totw_gold"));

  // Artwork by server path, by https and http address, and none.
  std::map<QString, int> artwork;
  for (const PackDefinition& pack : packs) {
    const QString url = pack.imageUrl.value_or(QString());
    // An absent address and an empty one both count as "none". Whatever has neither scheme is
    // taken as a server path, the kind that GetPackImage is asked for.
    artwork[url.isEmpty()                ? "none"
            : url.startsWith("https://") ? "https"
            : url.startsWith("http://")  ? "http"
                                         : "path"]++;
    // Weights are optional, but a pack that has them must give a common or a rare weight.
    EXPECT_TRUE(!pack.rarityWeights || pack.rarityWeights->common || pack.rarityWeights->rare);
  }
  EXPECT_GE(artwork["path"], 2);
  EXPECT_EQ(artwork["https"], 1);
  EXPECT_EQ(artwork["http"], 1);
  EXPECT_GE(artwork["none"], 1);
  EXPECT_TRUE(packOf(packs, "gold_pack")->rarityWeights);
  EXPECT_TRUE(packOf(packs, "rare_players_pack")->colorWeights);

  // The gold filters let golds of the served list in and keep the silver out.
  const PlayerList players = builtInPlayers();
  // The filters must be present before they are matched, so that the result below comes from real
  // filters and not from a pack without any.
  const PackDefinition* gold = packOf(packs, "gold_pack");
  ASSERT_TRUE(gold && gold->filters);
  QStringList admitted;
  for (const PlayerRecord& player : players) {
    if (packFiltersMatch(gold->filters, player)) admitted.append(QString::fromStdString(player.id));
  }
  // The comparison is ordered: the ids must come out in the order of the built-in list. That list
  // has three cards, so exactly one is kept out.
  EXPECT_EQ(admitted, (QStringList{"100001", "100002"}));
}

// Guards against a pack that can be shown but not owned: the ledger has to accept a transfer of
// each catalogue id.
TEST_F(GameOffersTest, EveryCataloguePackIsOneTheLedgerCanMove) {
  const std::string token = signIn("ana@example.com");
  const auto user = game_.userForSession(token);
  ASSERT_TRUE(user);
  for (const PackDefinition& pack : catalogue()) {
    SCOPED_TRACE(pack.id.toStdString());
    // The first list of a transfer is what it takes and the second what it gives. Nothing is taken
    // here, so the account's balance cannot be the cause of a refusal.
    const Ledger::Outcome given = game_.ledger().transfer(
        {{}, {{Ledger::Asset::pack, pack.id.toStdString(), 1, {}, user->accountKey}}});
    EXPECT_TRUE(given.ok()) << given.message;
  }
}

// Counts up through every value, so that each draw differs and the test repeats exactly.
class CountingRandom final : public RandomSource {
public:
  void fill(char* out, std::size_t size) override {
    // The step is odd, so adding it modulo 2^64 passes through all 2^64 values before one repeats.
    // Unsigned overflow wraps and is well defined.
    next_ += 0x9E3779B97F4A7C15ULL;
    // Writes the counter lowest byte first, so the first call begins 0x15, 0x7C, 0x4A. Past 8
    // bytes the same 8 repeat, since the counter moves once per call and not once per byte.
    for (std::size_t i = 0; i < size; ++i) out[i] = char((next_ >> (8 * (i % 8))) & 0xFF);
  }

private:
  quint64 next_ = 0;
};

// Uses a hand-made card list without a server, so which cards each pack may draw can be worked out
// by hand.
TEST(GameOffersDraws, APackDrawsItsCountFromTheCardsItsFiltersAdmit) {
  const std::vector<GameOffers::Card> cards = {{"1", 90, "icon"},      {"2", 80, "gold"},
                                               {"3", 76, "rare_gold"}, {"4", 60, "bronze"},
                                               {"5", 85, "toty"},      {"6", 93, "timewarp_icon"}};
  const GameOffers offers(cards, {});
  // Gives the whole card, not just its rating, because the rules below also look at colour and id.
  // An id outside the list gives a default card.
  const auto ratingOf = [&](const std::string& id) {
    for (const auto& card : cards) {
      if (card.id == id) return card;
    }
    return GameOffers::Card{};
  };
  struct Case {
    const char* pack;
    std::size_t count;
    std::function<bool(const GameOffers::Card&)> admitted;
  };
  // Counts exceed the number of admitted cards on purpose. The gold pack admits cards 2 (80, gold)
  // and 3 (76, rare_gold), so its nine draws must repeat cards. The rare players pack admits 1, 5
  // and 6, and the icon pick draws card 1 three times, since "timewarp_icon" is not "icon".
  const Case cases[] = {
      {"gold_pack", 9,
       [](const auto& card) {
         return card.rating >= 75 && (card.color == "gold" || card.color == "rare_gold");
       }},
      // Its colour weights name only gold and rare gold, which its filters leave out: any admitted.
      {"rare_players_pack", 5,
       [](const auto& card) {
         return card.rating >= 84 || card.color == "toty" || card.color == "icon";
       }},
      {"icon_player_pick", 3, [](const auto& card) { return card.color == "icon"; }},
      // Always the one card rated 90 or more of a colour with a walkout clip.
      {"walkout_pack", 1, [](const auto& card) { return card.id == "6"; }},
      {"starter_pack", 3, [](const auto&) { return true; }},
      // No served card is a team-of-the-week card: the golds rated 75 or more are drawn.
      {"totw_pack", 9,
       [](const auto& card) {
         return card.rating >= 75 && (card.color == "gold" || card.color == "rare_gold");
       }},
  };
  // One generator serves all packs and rounds, so the 20 rounds of a pack continue the sequence
  // and do not replay the same draw.
  CountingRandom random;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pack);
    for (int round = 0; round < 20; ++round) {
      const std::vector<std::string> drawn = offers.drawPack(c.pack, random, 0);
      ASSERT_EQ(drawn.size(), c.count);
      for (const std::string& id : drawn) EXPECT_TRUE(c.admitted(ratingOf(id))) << id;
    }
  }
  // An unknown pack and an empty card list both give an empty result and no exception, so a caller
  // has to check for emptiness.
  EXPECT_TRUE(offers.drawPack("no_such_pack", random, 0).empty());
  EXPECT_TRUE(GameOffers({}, {}).drawPack("gold_pack", random, 0).empty());
}

TEST_F(GameOffersTest, ServerPathsOfTheCatalogueArePictures) {
  for (const PackDefinition& pack : catalogue()) {
    const std::string path = pack.imageUrl.value_or(QString()).toStdString();
    // Packs without artwork and those with a full http or https address are skipped, because
    // GetPackImage is for server paths. Searching backwards from position 0 makes rfind a plain
    // starts-with test.
    if (path.empty() || path.rfind("http", 0) == 0) continue;
    SCOPED_TRACE(path);
    game::GetPackImageRequest request;
    request.set_path(path);
    const auto reply = replyOf<game::GetPackImageResponse>(gameChannel_, "GetPackImage", request);
    EXPECT_EQ(reply.mime_type(), "image/png");
    EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(reply.image())).isNull());
  }
  // An unknown name, an empty path and one that climbs out of the directory all get the same
  // answer, gRPC status 5 (NOT_FOUND), so the reply does not tell them apart.
  for (const std::string path : {"packs/unknown.png", "", "../ca.pem"}) {
    game::GetPackImageRequest request;
    request.set_path(path);
    EXPECT_EQ(callGame<game::GetPackImageResponse>(gameChannel_, "GetPackImage", request).status,
              5);
  }
}

TEST_F(GameOffersTest, ADailyLightningRoundAt1815UtcWithSharedStock) {
  // The virtual clock starts at noon on 1 January 2025.
  const std::string token = signIn("ana@example.com");
  const std::string other = signIn("bob@example.com");
  // Takes the session as a parameter so that two accounts can be compared at the same moment of
  // the virtual clock.
  const auto status = [&](const std::string& session) {
    return replyOf<game::GetLightningRoundStatusResponse>(
        gameChannel_, "GetLightningRoundStatus",
        withSession<game::GetLightningRoundStatusRequest>(session));
  };

  // At noon the reply already describes the coming round: its start and end are known, and the
  // next round time equals its start because it has not begun.
  auto before = status(token);
  EXPECT_TRUE(before.enabled());
  EXPECT_FALSE(before.active());
  EXPECT_EQ(before.server_time_ms(), nowMs());
  EXPECT_EQ(before.round_start_time_ms(), utcMs(1, 18, 15));
  EXPECT_EQ(before.round_end_time_ms(), utcMs(1, 18, 30));
  EXPECT_EQ(before.next_round_time_ms(), utcMs(1, 18, 15));
  ASSERT_EQ(before.packs_size(), 2);
  for (const auto& offer : before.packs()) {
    EXPECT_TRUE(GameOffers::packIds().count(offer.pack().pack_id()));
    EXPECT_GT(offer.pack().price(), 0);
    // The filters travel as JSON text inside the reply, so they are decoded here as the app would
    // decode them. The decoder reports bad text by throwing.
    EXPECT_NO_THROW(decodePackFilters(QByteArray::fromStdString(offer.pack().filters_json())));
  }

  // 12:00 plus 6 h 20 min is 18:20, five minutes into the round. The round keeps the id it was
  // announced under, while the next round time moves on to the following day.
  clock_.advance(6h + 20min);
  const auto during = status(token);
  EXPECT_TRUE(during.active());
  EXPECT_FALSE(during.sold_out());
  EXPECT_EQ(during.round_id(), before.round_id());
  EXPECT_EQ(during.next_round_time_ms(), utcMs(2, 18, 15));
  EXPECT_EQ(during.total_stock(), GameOffers::kLightningStock);
  EXPECT_EQ(during.remaining_stock(), GameOffers::kLightningStock);
  EXPECT_FALSE(during.active_label().empty());
  // The round and its stock belong to the server and not to the account, so a second session must
  // see the same id and the same number left.
  const auto seenByOther = status(other);
  EXPECT_EQ(seenByOther.round_id(), during.round_id());
  EXPECT_EQ(seenByOther.remaining_stock(), during.remaining_stock());

  clock_.advance(10min);  // 18:30: the round has ended
  // The end is exclusive: at exactly 18:30 the round is over, and the reply switches to the next
  // day's round under a new id.
  const auto after = status(token);
  EXPECT_FALSE(after.active());
  EXPECT_EQ(after.round_start_time_ms(), utcMs(2, 18, 15));
  EXPECT_NE(after.round_id(), during.round_id());

  // A request without a session fails as a gRPC call with status 16 (UNAUTHENTICATED), not with a
  // reply that carries an error.
  EXPECT_EQ(callGame<game::GetLightningRoundStatusResponse>(gameChannel_, "GetLightningRoundStatus",
                                                            game::GetLightningRoundStatusRequest{})
                .status,
            16);
}

// Covers the mode in which rounds repeat at a set gap in place of the daily time. Rounds line up
// with multiples of the gap since 1970, which is why the base time has to be such a multiple.
TEST(GameOffersRoundsTest, RoundsEveryFewMinutesLastHalfTheGap) {
  const GameOffers offers({}, {.lightningEvery = 4min});
  struct Case {
    qint64 nowMs;
    bool running;
    qint64 startMs;
  };
  const qint64 base = utcMs(1, 12, 0);  // a multiple of 4 minutes since 1970
  const std::vector<Case> cases = {
      {base, true, base},
      {base + 2 * kMinuteMs - 1, true, base},
      {base + 2 * kMinuteMs, false, base + 4 * kMinuteMs},
      {base + 4 * kMinuteMs, true, base + 4 * kMinuteMs},
  };
  // With a 4-minute gap a round runs 2 minutes. At base + 2 min - 1 ms it still runs; one
  // millisecond later the result is the coming round, starting at base + 4 min.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nowMs - base);
    const GameOffers::Round round = offers.lightningRound(c.nowMs);
    EXPECT_EQ(round.running, c.running);
    EXPECT_EQ(round.startMs, c.startMs);
    EXPECT_EQ(round.endMs, c.startMs + 2 * kMinuteMs);
    // The next start is one gap after the start of the round reported, even while that round is
    // still to come: at base + 2 min the start is base + 4 min and the next start base + 8 min.
    EXPECT_EQ(round.nextStartMs, c.startMs + 4 * kMinuteMs);
  }
  const GameOffers everyMinute({}, {.lightningEvery = 1min});
  // Half of a one-minute gap would end the round at exactly this instant, 30 seconds in. That it
  // still runs shows the shortest gap is filled completely.
  const GameOffers::Round short_ = everyMinute.lightningRound(base + 30 * 1000);
  EXPECT_TRUE(short_.running) << "a one-minute gap is one running round after another";
  EXPECT_EQ(short_.endMs, base + kMinuteMs);
}

// Checks that the offers refer to cards and packs that exist, and that a new account sees the
// intended mix of ready, blocked, finished and ended entries. The entries are addressed by
// position, so their order matters here.
TEST_F(GameOffersTest, SwapsAndSbcSetsTakeAndGiveCardsOfTheServedList) {
  const std::string token = signIn("ana@example.com");
  const std::map<std::string, int> owned = ownedCards(token);
  QSet<QString> served;
  for (const PlayerRecord& player : builtInPlayers())
    served.insert(QString::fromStdString(player.id));
  const auto knownCard = [&](const std::string& id) {
    return served.contains(QString::fromStdString(id));
  };
  const auto knownPack = [](const std::string& id) { return GameOffers::packIds().count(id) > 0; };
  // Shared by swaps, sets and squads: a reward naming an unknown pack or card could not be paid
  // out.
  const auto checkRewards = [&](const game::SwapRewards& rewards) {
    for (const auto& pack : rewards.packs()) EXPECT_TRUE(knownPack(pack.pack_id()));
    for (const auto& player : rewards.players()) EXPECT_TRUE(knownCard(player.card_id()));
  };

  const auto swaps = replyOf<game::GetSwapsResponse>(gameChannel_, "GetSwaps",
                                                     withSession<game::GetSwapsRequest>(token));
  // The size is asserted, not just expected, because positions 5 and 6 are read further down.
  ASSERT_EQ(swaps.swaps_size(), 8);
  std::vector<bool> ready;
  int playerRewards = 0;
  for (const auto& swap : swaps.swaps()) {
    SCOPED_TRACE(swap.id());
    EXPECT_FALSE(swap.name().empty());
    // Each card against the sum of the copies its requirements take.
    std::map<std::string, int> taken;
    for (const auto& required : swap.required_cards()) {
      EXPECT_TRUE(knownCard(required.card_id()));
      // Adds up repeated requirements for one card. Two lines asking for one copy each need two
      // extras, which checking line by line would miss.
      taken[required.card_id()] += required.count();
    }
    // A swap that asks for no cards counts as not ready, although the loop below would find
    // nothing lacking.
    bool allHeld = !taken.empty();
    for (const auto& [cardId, count] : taken) {
      const auto held = owned.find(cardId);
      // One copy always stays with the owner, so two held copies give one extra. A card that is
      // not owned gives 0, not -1.
      const int extras = held == owned.end() ? 0 : held->second - 1;
      allHeld = allHeld && extras >= count;
    }
    // Readiness here means cards alone. The swap at its limit and the ended one therefore come out
    // true, even though applying them is refused.
    ready.push_back(allHeld);
    checkRewards(swap.rewards());
    playerRewards += swap.rewards().players_size();
  }
  // Ready, ready, missing, no cards, one card twice, at its limit, ended, no cards (the built-in
  // list has three cards).
  EXPECT_EQ(ready, (std::vector<bool>{true, true, false, false, false, true, true, false}))
      << "the starter duplicates";
  EXPECT_GE(playerRewards, 1);
  const auto& completed = swaps.swaps(5);
  EXPECT_EQ(completed.id(), GameOffers::kCompletedSwapId);
  EXPECT_EQ(completed.user_completions(), completed.max_completions_per_user());
  EXPECT_LT(swaps.swaps(6).expires_at(), nowMs());

  const auto sets = replyOf<game::GetSbcSetsResponse>(gameChannel_, "GetSbcSets",
                                                      withSession<game::GetSbcSetsRequest>(token));
  ASSERT_EQ(sets.sets_size(), 6);
  // Done, half done or ended for a new account: their packs show names the app knows or not.
  const std::set<std::string> showcase{GameOffers::kCompletedSbcSetId, GameOffers::kHalfwaySbcSetId,
                                       "sbc_last_season"};
  for (const auto& set : sets.sets()) {
    SCOPED_TRACE(set.id());
    EXPECT_FALSE(set.squads().empty());
    if (!set.tile_card_id().empty()) {
      EXPECT_TRUE(knownCard(set.tile_card_id()));
    }
    if (!showcase.contains(set.id())) checkRewards(set.set_reward());
    for (const auto& squad : set.squads()) {
      if (!showcase.contains(set.id())) checkRewards(squad.rewards());
      // Text that is not valid JSON parses to a null document, which is not an object, so this
      // catches broken text as well as an array.
      EXPECT_TRUE(
          QJsonDocument::fromJson(QByteArray::fromStdString(squad.constraints_json())).isObject());
    }
  }
  EXPECT_GT(sets.sets(1).expires_at(), nowMs());
  // A new account sees a set done, one half done, one ended, and banners of every kind.
  const auto completedOf = [](const game::SbcSetDefinition& set) {
    return std::count_if(set.squads().begin(), set.squads().end(),
                         [](const auto& squad) { return squad.user_completed(); });
  };
  // Positions 2 to 5 are, in order: untouched, fully done, one squad done, and ended.
  EXPECT_EQ(sets.sets(3).id(), GameOffers::kCompletedSbcSetId);
  EXPECT_EQ(completedOf(sets.sets(3)), sets.sets(3).squads_size());
  EXPECT_EQ(sets.sets(4).id(), GameOffers::kHalfwaySbcSetId);
  EXPECT_EQ(completedOf(sets.sets(4)), 1);
  EXPECT_EQ(completedOf(sets.sets(2)), 0);
  EXPECT_LT(sets.sets(5).expires_at(), nowMs());
  std::set<std::string> banners;
  for (const auto& set : sets.sets()) {
    const std::string& url = set.banner_image_url();
    // Reduces an address to its scheme: the part before the colon, an empty string for a server
    // path without a colon, and "none" for no banner. The expected set therefore holds both "" and
    // "none".
    banners.insert(url.empty()
                       ? "none"
                       : url.substr(0, url.find(':') == std::string::npos ? 0 : url.find(':')));
  }
  EXPECT_EQ(banners, (std::set<std::string>{"", "http", "https", "none"}));

  EXPECT_EQ(
      callGame<game::GetSwapsResponse>(gameChannel_, "GetSwaps", game::GetSwapsRequest{}).status,
      16);
  EXPECT_EQ(
      callGame<game::GetSbcSetsResponse>(gameChannel_, "GetSbcSets", game::GetSbcSetsRequest{})
          .status,
      16);
}

TEST_F(GameOffersTest, ATripledDailyClaimGivesThreeTimesTheCoinsThroughTheLedger) {
  const std::string token = signIn("ana@example.com");
  const auto status = replyOf<game::GetDailyLoginStatusResponse>(
      gameChannel_, "GetDailyLoginStatus", withSession<game::GetDailyLoginStatusRequest>(token));
  EXPECT_TRUE(status.ad_triple_enabled());

  // The same request is sent twice on the same virtual day, so the second call tests the repeat
  // claim and nothing else.
  auto claim = withSession<game::ClaimDailyLoginRewardRequest>(token);
  claim.set_triple_with_ad(true);
  claim.set_placement("daily_login");
  const auto tripled =
      replyOf<game::ClaimDailyLoginRewardResponse>(gameChannel_, "ClaimDailyLoginReward", claim);
  EXPECT_TRUE(tripled.ok());
  EXPECT_EQ(tripled.multiplier(), 3);
  // Index 0 is the first day of the cycle, the one a new account claims.
  EXPECT_EQ(tripled.coins_awarded(), 3 * GameWorld::kDailyRewardCoins[0]);
  EXPECT_EQ(tripled.coins_balance(),
            GameWorld::kStartingCoins + 3 * GameWorld::kDailyRewardCoins[0]);
  // The reply's balance has to match the ledger, so the coins were really moved and not just
  // reported.
  EXPECT_EQ(holdings(token).coins, tripled.coins_balance());

  const auto again =
      replyOf<game::ClaimDailyLoginRewardResponse>(gameChannel_, "ClaimDailyLoginReward", claim);
  // A repeat claim is a normal reply with a flag and no coins, not a failed call. The balance
  // below confirms that nothing was paid a second time.
  EXPECT_TRUE(again.already_claimed());
  EXPECT_EQ(again.coins_awarded(), 0);
  EXPECT_EQ(coins(token), tripled.coins_balance());
}

// Applies swaps and compares the account's complete holdings before and after, so a partly
// executed swap shows up.
class ApplySwapTest : public GameOffersTest {
protected:
  // A refusal arrives as a normal reply with ok unset and an error text. A failed gRPC call is
  // recorded as a test failure by replyOf.
  game::ApplySwapResponse apply(const std::string& token, const std::string& swapId) {
    game::ApplySwapRequest request = withSession<game::ApplySwapRequest>(token);
    request.set_swap_id(swapId);
    return replyOf<game::ApplySwapResponse>(gameChannel_, "ApplySwap", request);
  }

  // Fetches the swaps anew, so completion counts reflect swaps applied just before. The result is
  // a copy, because the reply it comes from ends with this method.
  game::SwapDefinition swapOf(const std::string& token, const std::string& swapId) {
    const auto swaps = replyOf<game::GetSwapsResponse>(gameChannel_, "GetSwaps",
                                                       withSession<game::GetSwapsRequest>(token));
    for (const auto& swap : swaps.swaps()) {
      if (swap.id() == swapId) return swap;
    }
    ADD_FAILURE() << "no swap " << swapId;
    return {};
  }

  // The index is not range-checked, and the built-in list has three cards, so 0 to 2 are valid.
  static std::string card(int index) {
    return decodePlayersFullPayload(GameWorld::builtInPlayersDocument()).players[index].id;
  }
};

TEST_F(ApplySwapTest, ASuccessTakesTheCopiesPaysTheRewardsAndCountsTheCompletion) {
  const std::string token = signIn("ana@example.com");
  const Ledger::Holdings before = holdings(token);

  const game::ApplySwapResponse coins = apply(token, "swap_duplicate_coins");
  ASSERT_TRUE(coins.ok()) << coins.error();
  EXPECT_EQ(coins.coins_delta(), 500);
  EXPECT_EQ(coins.xp_delta(), 50);
  EXPECT_TRUE(coins.new_card_ids().empty());
  const Ledger::Holdings afterCoins = holdings(token);
  EXPECT_EQ(afterCoins.coins, before.coins + 500);
  EXPECT_EQ(afterCoins.xp, before.xp + 50);
  EXPECT_EQ(afterCoins.cards.at(card(0)), 1) << "the extra copy went, the first one stays";
  // The completion is read back through GetSwaps and not from the ApplySwap reply, which shows
  // that the server kept it.
  EXPECT_EQ(swapOf(token, "swap_duplicate_coins").user_completions(), 1);

  // The last extra of the first card is gone: the pair swap is missing it now.
  const game::ApplySwapResponse pair = apply(token, "swap_pair_for_pack");
  EXPECT_FALSE(pair.ok());
  EXPECT_FALSE(pair.error().empty());
  // Compares all holdings at once, so a swap that took its cards and then failed would be noticed.
  EXPECT_EQ(holdings(token), afterCoins) << "a refusal changes nothing";
}

TEST_F(ApplySwapTest, RewardPacksOpenIntoTheClubAndPlayersAreAdded) {
  const std::string token = signIn("ana@example.com");
  giveCards(token, card(1), 3);  // the star swap takes three extras of the second card
  const Ledger::Holdings before = holdings(token);

  const game::ApplySwapResponse star = apply(token, "swap_for_a_star");
  ASSERT_TRUE(star.ok()) << star.error();
  const game::SwapDefinition definition = swapOf(token, "swap_for_a_star");
  const std::string best = definition.rewards().players(0).card_id();
  const Ledger::Holdings afterStar = holdings(token);
  EXPECT_EQ(afterStar.cards.at(card(1)), 1);
  // The reward card may already be owned. Then its count rises by one; otherwise it appears with a
  // count of 1.
  EXPECT_EQ(afterStar.cards.at(best), before.cards.count(best) ? before.cards.at(best) + 1 : 1);

  const game::ApplySwapResponse pack = apply(token, "swap_pair_for_pack");
  ASSERT_TRUE(pack.ok()) << pack.error();
  ASSERT_EQ(pack.reward_packs_size(), 1);
  const auto& opened = pack.reward_packs(0);
  EXPECT_EQ(opened.pack_id(), "gold_pack");
  EXPECT_FALSE(opened.card_ids().empty());
  // Ids and ratings are parallel lists, so they need the same length to be matched by position.
  EXPECT_EQ(opened.card_ids_size(), opened.card_ratings_size());
  const Ledger::Holdings afterPack = holdings(token);
  qint64 cardsBefore = 0;
  qint64 cardsAfter = 0;
  for (const auto& [id, count] : afterStar.cards) cardsBefore += count;
  for (const auto& [id, count] : afterPack.cards) cardsAfter += count;
  // Counts copies and not distinct cards, since a pack may contain cards the account already has.
  // A nine-card pack changes the total by -2 + 9 = 7.
  EXPECT_EQ(cardsAfter, cardsBefore - 2 + opened.card_ids_size()) << "two handed in, the pack in";
  EXPECT_EQ(afterPack.xp, afterStar.xp + 100);
}

TEST_F(ApplySwapTest, RefusalsAreInBandAndChangeNothing) {
  const std::string token = signIn("ana@example.com");
  const Ledger::Holdings before = holdings(token);
  const std::string cases[] = {
      "no_such_swap",        // unknown
      "swap_nothing_asked",  // takes no cards
      "swap_double_take",    // the first card twice: one extra is not enough
      "swap_season_opener",  // at its completion limit
      "swap_last_season",    // ended
      "swap_for_a_star",     // missing cards
  };
  for (const std::string& swapId : cases) {
    SCOPED_TRACE(swapId);
    const game::ApplySwapResponse reply = apply(token, swapId);
    EXPECT_FALSE(reply.ok());
    EXPECT_FALSE(reply.error().empty());
  }
  // Compared once after all six refusals, so a change made by any one of them would show here.
  EXPECT_EQ(holdings(token), before);

  // The account starts with two copies of the first card. A third makes two extras, the swap takes
  // both, and one copy remains.
  giveCards(token, card(0), 1);  // two extras now cover both requirements of the first card
  EXPECT_TRUE(apply(token, "swap_double_take").ok());
  EXPECT_EQ(holdings(token).cards.at(card(0)), 1);
}

// Packs bought, saved and opened move coins, packs and cards as one transfer each.
class GameOffersPacksTest : public GameOffersTest {
protected:
  // The flags are passed straight through, including a quantity of 0, so the limits and defaults
  // tested are the server's own.
  game::PurchasePackResponse purchase(const std::string& token, const std::string& packId,
                                      int quantity, bool save) {
    auto request = withSession<game::PurchasePackRequest>(token);
    request.set_pack_id(packId);
    request.set_quantity(quantity);
    request.set_save_for_later(save);
    return replyOf<game::PurchasePackResponse>(gameChannel_, "PurchasePack", request);
  }
  game::OpenOwnedPackResponse open(const std::string& token, const std::string& ownedId) {
    auto request = withSession<game::OpenOwnedPackRequest>(token);
    request.set_owned_pack_id(ownedId);
    return replyOf<game::OpenOwnedPackResponse>(gameChannel_, "OpenOwnedPack", request);
  }
  // Sums copies, so drawing a card that is already owned still raises the total.
  static qint64 cardCount(const Ledger::Holdings& holdings) {
    qint64 total = 0;
    for (const auto& [id, count] : holdings.cards) total += count;
    return total;
  }
};

TEST_F(GameOffersPacksTest, APurchaseTakesTheCoinsAndGivesEveryDrawnCard) {
  const std::string token = signIn("ana@example.com");
  const Ledger::Holdings before = holdings(token);
  // The gold pack: 750 coins, nine cards; a quantity of 0 buys one.
  const auto one = purchase(token, "gold_pack", 0, false);
  ASSERT_TRUE(one.ok()) << one.error();
  EXPECT_EQ(one.opened_cards_size(), 9);
  EXPECT_EQ(one.opened_card_ratings_size(), 9);
  EXPECT_EQ(one.coins(), before.coins - 750);
  const Ledger::Holdings after = holdings(token);
  // Checked against the ledger as well as the reply, so the charge was booked and not merely
  // announced.
  EXPECT_EQ(after.coins, before.coins - 750);
  EXPECT_EQ(cardCount(after), cardCount(before) + 9);
  EXPECT_TRUE(one.opened_new_card_ids().empty());

  // Two more would cost 1500 of the 250 left: refused in the reply, nothing moves.
  const auto refused = purchase(token, "gold_pack", 2, false);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Not enough coins.");
  EXPECT_EQ(holdings(token), after);

  // A free pack costs nothing.
  const auto free = purchase(token, "starter_pack", 1, false);
  ASSERT_TRUE(free.ok());
  EXPECT_EQ(free.opened_cards_size(), 3);
  EXPECT_EQ(holdings(token).coins, after.coins);
}

TEST_F(GameOffersPacksTest, OnlyPacksOnSaleAreSoldAndSavingNeedsTwiceThePrice) {
  const std::string token = signIn("ana@example.com");
  struct Case {
    const char* packId;
    int quantity;
    bool save;
    std::string error;
  };
  // The last case also fixes the order of the checks: 51 packs at 750 would cost 38250 coins, far
  // above the balance, yet the error names the quantity limit and not the coins.
  const Case cases[] = {
      {"winter_pack", 1, false, "This pack is not on sale."},  // ended
      {"icon_player_pick", 1, false, "This pack is not on sale."},
      {"no_such_pack", 1, false, "This pack is not on sale."},
      {"starter_pack", 1, true, "Free packs can't be saved. Open them directly."},
      // 1000 coins hold 750 once, not twice.
      {"gold_pack", 1, true, "Saving a pack needs twice its price in coins."},
      {"gold_pack", int(GameWorld::kMaxPacksPerPurchase) + 1, false,
       "At most 50 packs can be bought at once."},
  };
  const Ledger::Holdings before = holdings(token);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packId);
    const auto reply = purchase(token, c.packId, c.quantity, c.save);
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.error(), c.error);
  }
  EXPECT_EQ(holdings(token), before);
}

TEST_F(GameOffersPacksTest, ASavedPackIsKeptThenOpenedOnce) {
  const std::string token = signIn("ana@example.com");
  // 2000 coins hold the gold pack's 750 twice; saving takes it once.
  const QString account = game_.userForSession(token)->accountKey;
  // The extra 1000 coins are needed because saving asks for twice the price, 1500, and a new
  // account has 1000.
  ASSERT_TRUE(game_.ledger().transfer({{}, {{Ledger::Asset::coins, {}, 1000, {}, account}}}).ok());
  const auto saved = purchase(token, "gold_pack", 1, true);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_TRUE(saved.opened_cards().empty());
  // A saved pack is owned under its catalogue id, which is why the same string is passed when
  // opening it.
  EXPECT_EQ(saved.pack().owned_id(), "gold_pack");
  EXPECT_EQ(saved.pack().quantity(), 1);
  EXPECT_EQ(saved.pack().pack().name(), "Gold Pack");
  EXPECT_EQ(saved.pack().pack().price(), 750);
  const Ledger::Holdings held = holdings(token);
  EXPECT_EQ(held.packs.at("gold_pack"), 1);
  EXPECT_EQ(held.coins, 2000 - 750);

  const auto opened = open(token, "gold_pack");
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(opened.cards_size(), 9);
  EXPECT_EQ(opened.card_ratings_size(), 9);
  EXPECT_FALSE(opened.has_remaining_pack());
  const Ledger::Holdings after = holdings(token);
  // The entry disappears when its count reaches zero, so an account without the pack has no key
  // for it.
  EXPECT_EQ(after.packs.count("gold_pack"), 0u);
  EXPECT_EQ(cardCount(after), cardCount(held) + 9);
  EXPECT_EQ(after.coins, held.coins);

  // The pack left with the first opening, so a second one finds nothing to take and must not deal
  // cards again.
  const auto again = open(token, "gold_pack");
  EXPECT_FALSE(again.ok());
  EXPECT_EQ(again.error(), "You have no such pack.");
  EXPECT_EQ(holdings(token), after);

  // The starter pack every account holds opens the same way.
  const auto starter = open(token, GameWorld::kStarterPackId);
  ASSERT_TRUE(starter.ok());
  EXPECT_EQ(starter.cards_size(), 3);
}

TEST_F(GameOffersPacksTest, TheCyclesLastDayGivesAPack) {
  const std::string token = signIn("ana@example.com");
  const auto status = replyOf<game::GetDailyLoginStatusResponse>(
      gameChannel_, "GetDailyLoginStatus", withSession<game::GetDailyLoginStatusRequest>(token));
  ASSERT_EQ(status.rewards_size(), 7);
  for (const auto& reward : status.rewards()) {
    SCOPED_TRACE(reward.day());
    // One day of the seven carries a pack. On the other days the pack fields must be empty or
    // zero, so the app has nothing to show.
    const bool packDay = reward.day() == GameWorld::kDailyPackDay;
    EXPECT_EQ(reward.pack_id(), packDay ? GameOffers::kDailyRewardPackId : "");
    EXPECT_EQ(reward.pack_qty(), packDay ? 1 : 0);
    EXPECT_EQ(reward.pack_name(), packDay ? "Gold Pack" : "");
  }
  auto claim = withSession<game::ClaimDailyLoginRewardRequest>(token);
  // The tripling flag stays set for the whole cycle, so day 7 shows that a pack is still given
  // once and not three times.
  claim.set_triple_with_ad(true);
  for (int day = 1; day <= 7; ++day) {
    SCOPED_TRACE(day);
    const auto claimed =
        replyOf<game::ClaimDailyLoginRewardResponse>(gameChannel_, "ClaimDailyLoginReward", claim);
    EXPECT_EQ(claimed.day(), day);
    EXPECT_EQ(claimed.pack_qty_awarded(), day == 7 ? 1 : 0) << "the ad triples only coins";
    EXPECT_EQ(holdings(token).packs.count(GameOffers::kDailyRewardPackId), day == 7 ? 1u : 0u);
    // Advancing a full day after each claim opens the next day without skipping one. Without it
    // the second claim would be answered as already claimed.
    clock_.advance(24h);
  }
}

}  // namespace
}  // namespace ostrel::testing
