/*
 * Feeds out-of-range prices, counts, ratings and balances to the rules of several pack screens and
 * compares the text each one gives. Small helpers build the server messages or card lists, call
 * the rule and turn its answer into a string, so that a single table can cover them all. Each row
 * holds a function that runs in the loop at the end, under the default locale the test sets first.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cstdint>
#include <functional>
#include <limits>

#include "cards/CardFaceRules.h"
#include "packs/LightningRoundRules.h"
#include "packs/OwnedPackGrouping.h"
#include "packs/PackCardDisplay.h"
#include "packs/PackFlowContext.h"
#include "packs/PackOddsSheetModel.h"
#include "packs/StoreRules.h"
#include "packs/opener/PackOpenerViewRules.h"
#include "packs/results/PackResultsRules.h"
#include "packs/reveal/NinetyPlusVideoRules.h"
#include "players/PlayerLookup.h"

namespace ostrel {
namespace {

// The ends of the 32-bit range that the message fields can carry; they catch arithmetic that
// overflows as well as a missing range check.
constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();

// A round that is open in every other respect: server time 1000 lies between 0 and 10000, and 5 of
// 10 are in stock. The price is then the only part of the status that differs between rows.
game::GetLightningRoundStatusResponse liveRoundOffering(std::int32_t price) {
  game::GetLightningRoundStatusResponse status;
  status.set_active(true);
  status.set_server_time_ms(1000);
  status.set_round_start_time_ms(0);
  status.set_round_end_time_ms(10000);
  status.set_remaining_stock(5);
  status.set_total_stock(10);
  status.add_packs()->mutable_pack()->set_price(price);
  return status;
}

game::OwnedPack saved(const char* packId, std::int32_t quantity) {
  game::OwnedPack pack;
  // The owned id joins pack id and quantity, such as "gold-2" and "gold-1", while both packs share
  // the pack id that the grouping goes by.
  pack.set_owned_id(std::string(packId) + "-" + std::to_string(quantity));
  pack.mutable_pack()->set_pack_id(packId);
  pack.set_quantity(quantity);
  return pack;
}

// The id doubles as the name, so an expected text such as "rated80 80" names the record it came
// from. The rating isn't checked here, which lets the lookup hold 150 and -4.
PlayerRecord rated(const char* id, std::optional<std::int64_t> rating) {
  PlayerRecord record;
  record.id = id;
  record.name = id;
  record.rating = rating;
  return record;
}

const PlayerLookup& ratedLookup() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid for every row.
  static const PlayerLookup lookup = buildPlayerLookup(
      PlayerList({rated("rated70", 70), rated("rated80", 80), rated("rated60", 60),
                  rated("rated150", 150), rated("ratedMinus", -4)}));
  return lookup;
}

// The best pull of an opening as the reveal and the walkout choice read it.
QString bestPullOf(const QStringList& ids, std::vector<std::int32_t> replied) {
  google::protobuf::RepeatedField<std::int32_t> field(replied.begin(), replied.end());
  // Takes the same path as a reply: packCardRatings cleans the ratings first, and pickBestPull
  // then falls back to the records for those that are missing or out of range.
  const std::optional<BestPull> best = pickBestPull(ids, packCardRatings(field), ratedLookup());
  if (!best) return QStringLiteral("no best pull");
  // The video starts at 90, and a pull without a rating never has one: a reply of 95 for rated60
  // gives "rated60 95 video", while 80 gives "no video".
  const bool video = best->rating && *best->rating > 89;
  return best->item.cardId + ' ' +
         (best->rating ? QString::number(*best->rating) : QStringLiteral("none")) +
         (video ? QStringLiteral(" video") : QStringLiteral(" no video"));
}

// The results screen's best pull, then every card, as their rating texts.
QString resultsHeroOf(std::vector<std::int32_t> replied) {
  google::protobuf::RepeatedField<std::int32_t> field(replied.begin(), replied.end());
  QStringList ids;
  // Ids are made from the position, c0, c1 and so on, so the text shows which reply value won.
  for (std::size_t i = 0; i < replied.size(); ++i) ids.append(QStringLiteral("c%1").arg(i));
  // The lookup is empty, so no record can supply a rating and the reply alone decides.
  const std::vector<PackCardDisplay> cards =
      buildRevealedCards(ids, packCardRatings(field), {}, PlayerLookup());
  const std::optional<std::size_t> best = bestPullPosition(cards);
  QStringList shown{best ? cards[*best].id + ' ' + cardRatingText(cards[*best].rating) : "none"};
  for (const PackCardDisplay& card : cards) shown.append(cardRatingText(card.rating));
  return shown.join(", ");
}

// Reads the note through the property after setPack(), with only the card count varying between
// rows.
QString chancesNote(std::int64_t count) {
  PackOddsSheetModel odds;
  PackDefinition pack;
  pack.id = QStringLiteral("gold");
  pack.count = count;
  pack.rarityWeights = PackRarityWeights{1, 1, 0, 0};
  odds.setPack(pack);
  return odds.property("chancesNote").toString();
}

// Prices, counts and ratings as a hostile server sends them, through every pack screen's rule:
// a price below 0 is no price, so nothing is offered for it and it never reads as free; a saved
// pack of no quantity is nothing to open; a rating out of its range is none.
TEST(OutOfRangeNumbersTest, EveryPackScreenReadsThemOneWay) {
  // Expected texts such as "1,250 COINS" need the group separator of US English, whatever the
  // machine's own locale is.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Case {
    const char* what;
    // A function instead of a finished string, so the rule runs inside the loop and after the
    // locale has been set.
    std::function<QString()> shown;
    const char* expected;
  };
  // Pays from the highest balance, so a refusal can only come from the price.
  const auto openable = [](std::int32_t price) {
    return QString(canOpenLightningOffer(liveRoundOffering(price), 1000, 0, false, kHighest)
                       ? "offered"
                       : "not offered");
  };
  // One balance rule on every screen that spends coins: a balance below 0 pays nothing.
  const auto pays = [](bool paid) { return QString(paid ? "paid" : "not paid"); };
  // Here the price is valid and the balance varies: 100 coins are refused at 99 and accepted at
  // 100, and a free offer passes even at -5.
  const auto lightningPays = [=](std::int32_t price, std::int64_t coins) {
    return pays(canOpenLightningOffer(liveRoundOffering(price), 1000, 0, false, coins));
  };
  const auto groups = [](std::vector<game::OwnedPack> packs) {
    QStringList shown;
    for (const OwnedPackGroup& group : collectOwnedPackGroups(packs, 10)) {
      shown.append(group.id + " x" + QString::number(group.quantity));
    }
    return shown.join(", ");
  };
  const auto ratings = [](std::vector<std::int32_t> values) {
    google::protobuf::RepeatedField<std::int32_t> field(values.begin(), values.end());
    QStringList shown;
    for (const std::int32_t rating : packCardRatings(field)) shown.append(QString::number(rating));
    return shown.join(", ");
  };
  // In the rows for cards a pack yields, value_or(-1) prints a missing count as -1: 150 is held to
  // 100, and 0 counts as missing.
  const Case cases[] = {
      // Prices.
      {"store, 0", [] { return storePriceText(0); }, "FREE"},
      {"store, -1", [] { return storePriceText(-1); }, "-"},
      {"store, lowest", [] { return storePriceText(kLowest); }, "-"},
      {"opener, 1250", [] { return packPriceLabel(1250); }, "1,250 COINS"},
      {"opener, 0", [] { return packPriceLabel(0); }, "FREE"},
      {"opener, -1", [] { return packPriceLabel(-1); }, "-"},
      {"lightning title, 0",
       [] { return lightningOpenTitle(liveRoundOffering(0).packs(0).pack(), false); }, "OPEN FREE"},
      {"lightning title, -1",
       [] { return lightningOpenTitle(liveRoundOffering(-1).packs(0).pack(), false); }, "OPEN -"},
      {"lightning offer, 0", [=] { return openable(0); }, "offered"},
      {"lightning offer, -1", [=] { return openable(-1); }, "not offered"},
      {"lightning offer, lowest", [=] { return openable(kLowest); }, "not offered"},
      // Counts.
      {"saved packs",
       [=] {
         return groups({saved("gold", 2), saved("gold", 1)});
       },
       "gold x3"},
      {"saved packs adding to 0",
       [=] {
         // The entry of -3 is left out before the sum, so 3 stays 3 instead of becoming 0, and the
         // silver entry of 0 forms no group.
         return groups({saved("gold", 3), saved("gold", -3), saved("silver", 0)});
       },
       "gold x3"},
      {"saved packs of no quantity",
       [=] {
         // No entry is left to open, so there are no groups and the joined text is empty.
         return groups({saved("gold", -1), saved("silver", kLowest)});
       },
       ""},
      // Ratings.
      {"card ratings",
       [=] {
         // Both ends of 0 to 99 are kept; anything outside becomes -1 in its place, not removed,
         // so each rating still lines up with its card.
         return ratings({0, 75, 99, 100, -1, kLowest, kHighest});
       },
       "0, 75, 99, -1, -1, -1, -1"},
      {"walkout, 150", [] { return ninetyPlusRatingText(150); }, "--"},
      {"walkout, -1", [] { return ninetyPlusRatingText(-1); }, "--"},
      {"walkout, none", [] { return ninetyPlusRatingText(std::nullopt); }, "90"},
      {"walkout, 93", [] { return ninetyPlusRatingText(93); }, "93"},
      // The best pull: a reply's rating out of range is none, and the player list's record then
      // decides only within 0-99; a card without a rating never beats one with.
      {"best pull, reply 150 on a record of 70, then 80",
       [=] {
         // The reply's 150 is dropped and the record's 70 stands in, which then loses to the
         // second card's 80.
         return bestPullOf({"rated70", "rated80"}, {150, 80});
       },
       "rated80 80 no video"},
      {"best pull, a record of 150 before one of 60",
       [=] {
         // The reply has no ratings, so the records count: 150 is out of range and leaves the
         // first card unrated, and the later 60 wins.
         return bestPullOf({"rated150", "rated60"}, {});
       },
       "rated60 60 no video"},
      {"best pull, records out of range only",
       [=] {
         // Neither record has a usable rating, so the first known card is chosen and carries none.
         return bestPullOf({"rated150", "ratedMinus"}, {});
       },
       "rated150 none no video"},
      {"best pull, reply 95", [=] { return bestPullOf({"rated60"}, {95}); }, "rated60 95 video"},
      {"results, replies past 99 beside 40",
       [=] {
         // The first and third cards lose their ratings and show "--", which leaves 40 at c1 as
         // the best.
         return resultsHeroOf({kHighest, 40, 150});
       },
       "c1 40, --, 40, --"},
      {"results, a reply below 0 beside 0",
       [=] {
         // On the results screen 0 is a rating, so it beats the card whose -1 became none.
         return resultsHeroOf({-1, 0});
       },
       "c1 0, --, 0"},
      // Balances.
      {"store buy, 100 of -5", [=] { return pays(canAffordSelection(100, 1, -5)); }, "not paid"},
      {"store buy, free of -5", [=] { return pays(canAffordSelection(0, 3, -5)); }, "paid"},
      {"store buy, 3 x 100 of 300", [=] { return pays(canAffordSelection(100, 3, 300)); }, "paid"},
      {"store save, 100 of -5", [=] { return pays(canAffordSave(100, -5)); }, "not paid"},
      {"lightning, 100 of -5", [=] { return lightningPays(100, -5); }, "not paid"},
      {"lightning, 100 of the lowest", [=] { return lightningPays(100, kLowest); }, "not paid"},
      {"lightning, 100 of 99", [=] { return lightningPays(100, 99); }, "not paid"},
      {"lightning, 100 of 100", [=] { return lightningPays(100, 100); }, "paid"},
      {"lightning, free of -5", [=] { return lightningPays(0, -5); }, "paid"},
      // Counts.
      {"cards a pack yields, 150", [] { return QString::number(packCardCount(150).value_or(-1)); },
       "100"},
      {"cards a pack yields, 0", [] { return QString::number(packCardCount(0).value_or(-1)); },
       "-1"},
      {"odds note, 5", [] { return chancesNote(5); },
       "Based on 5 draws (assumes independent pulls)."},
      {"odds note, -3", [] { return chancesNote(-3); },
       "Based on - draws (assumes independent pulls)."},
      {"store quantity, lowest", [] { return storeQuantityText(kLowest); }, "-"},
      {"saved packs past the largest count",
       [=] {
         // The sum stops at the largest 32-bit value instead of wrapping to a negative quantity.
         return groups({saved("gold", kHighest), saved("gold", kHighest), saved("gold", 5)});
       },
       "gold x2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.shown(), c.expected);
  }
  // The default locale is global to the process, so the C locale is put in place for whatever test
  // runs next.
  QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace ostrel
