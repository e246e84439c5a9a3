/*
 * Runs the daily login sheet model through its claim, ad, catalogue and text paths with no view
 * attached. The fixture builds a model around callbacks that record calls in fixture members and
 * answer from them, so a test sets the answers first and reads the records afterwards. Actions
 * finish through posted events: a test starts one, calls processPostedEvents() and then asserts,
 * and a delayed reply also needs clock_.advance() in between. Some values are read as properties
 * by name, the way a view reads them. The last tests check the size metrics and the compact coin
 * text without a model.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <deque>

#include "ads/RewardedAdManager.h"
#include "menu/DailyLoginRewardSheetModel.h"
#include "menu/DailyRewardMetrics.h"
#include "menu/MenuKeys.h"
#include "platform/Clock.h"
#include "support/AwaitTask.h"
#include "support/ScriptedAdsProvider.h"

namespace ostrel::testing {
namespace {

// The reward carries the same day as the status because the card looks its reward up by day; with
// different days the sheet would say there is no reward.
game::GetDailyLoginStatusResponse claimableStatus() {
  game::GetDailyLoginStatusResponse status;
  status.set_enabled(true);
  status.set_claimable(true);
  status.set_day(2);
  status.set_streak_day(2);
  status.set_ad_triple_enabled(true);
  auto* reward = status.add_rewards();
  reward->set_day(2);
  reward->set_coins(250);
  return status;
}

// A status whose current day (2) gives a pack.
game::GetDailyLoginStatusResponse packStatus(const std::string& packID, int packQty = 1,
                                             const std::string& packName = "") {
  // Coins go to zero so that the pack supplies the headline. With the 250 coins left in, the
  // headline would read "250 coins" and the pack would move to the subline.
  game::GetDailyLoginStatusResponse status = claimableStatus();
  status.mutable_rewards(0)->set_coins(0);
  status.mutable_rewards(0)->set_pack_id(packID);
  status.mutable_rewards(0)->set_pack_qty(packQty);
  status.mutable_rewards(0)->set_pack_name(packName);
  return status;
}

// Two plain names to switch between, one entry whose name is empty, and one id with capitals that
// must not match "rare_pack".
const char* const kCatalogue = R"({"packs": [
    {"id": "gold_pack", "name": "Golden Haul"},
    {"id": "nameless", "name": ""},
    {"id": "Rare_Pack", "name": "Capital Rare"},
    {"id": "silver_pack", "name": "Silver Stash"}]})";

// The sheet with a claim that answers what the test sets and records its calls, and a catalogue
// call that answers each request from a script, after its delay on the virtual clock.
class SheetTest : public ::testing::Test {
protected:
  struct CatalogueReply {
    std::optional<QByteArray> payload;  // none: the call fails
    // At zero the call never touches the clock, so processPostedEvents() alone brings the answer.
    std::chrono::milliseconds delay{0};
  };

  ScriptedAdsProvider ads_;
  std::vector<bool> claims_;  // tripleWithAd of each claim
  // No value or an empty text means success; other text is the message the sheet shows. It is read
  // when the claim answers, after the delay if there is one.
  std::optional<QString> claimResult_;
  int completions_ = 0;
  VirtualClock clock_;
  bool slowClaim_ = false;  // the claim answers a second later
  // Used from the front, one reply for each call. Once it is empty the calls fail, since a default
  // reply has no payload.
  std::deque<CatalogueReply> catalogue_;
  int catalogueCalls_ = 0;

  // The sheet holds the address of ads_ and callbacks that point back into the fixture, so tests
  // keep it as a local that is gone before the fixture is.
  std::unique_ptr<DailyLoginRewardSheetModel> makeSheet(
      game::GetDailyLoginStatusResponse status = claimableStatus()) {
    auto claim = [this](bool triple) -> QCoro::Task<std::optional<QString>> {
      claims_.push_back(triple);
      if (slowClaim_) co_await clock_.sleep(std::chrono::seconds(1));
      co_return claimResult_;
    };
    auto getPacks = [this]() -> QCoro::Task<QByteArray> {
      // Counted before the wait, so a call that has not answered yet is already in the count.
      ++catalogueCalls_;
      CatalogueReply reply;
      if (!catalogue_.empty()) {
        // The reply is copied and removed before the sleep. Overlapping calls therefore get
        // different replies, and nothing after the sleep reads the fixture, which matters when the
        // sheet is destroyed while the call waits.
        reply = catalogue_.front();
        catalogue_.pop_front();
      }
      if (reply.delay.count() > 0) co_await clock_.sleep(reply.delay);
      // Thrown inside the coroutine, so it surfaces where the task is awaited, as a failed request
      // would.
      if (!reply.payload) throw AppError("GRPC", 14, "FAILURE UNAVAILABLE: down");
      co_return *reply.payload;
    };
    return std::make_unique<DailyLoginRewardSheetModel>(
        std::move(status), claim, [this] { ++completions_; }, &ads_, "unit", getPacks);
  }
};

// The slow claim stays pending for one virtual second, which gives the second tap something to
// collide with and the busy state time to be observed.
TEST_F(SheetTest, SuccessfulClaimCompletesOnce) {
  slowClaim_ = true;
  auto sheet = makeSheet();
  QSignalSpy busy(sheet.get(), &DailyLoginRewardSheetModel::stateChanged);
  sheet->claim();
  sheet->claim();  // the second tap finds the claim under way
  processPostedEvents();
  EXPECT_TRUE(sheet->isClaiming());
  // As the view sees it: the change was signalled and the property reads busy.
  EXPECT_GE(busy.count(), 1);
  EXPECT_TRUE(sheet->property("isClaiming").toBool());
  clock_.advance(std::chrono::seconds(1));
  processPostedEvents();
  // A single entry shows that the second tap was ignored and not queued for later. False marks the
  // plain claim without the ad.
  EXPECT_EQ(claims_, std::vector<bool>{false});
  EXPECT_EQ(completions_, 1);
  EXPECT_FALSE(sheet->isClaiming());
  EXPECT_FALSE(sheet->property("isClaiming").toBool());
  EXPECT_FALSE(sheet->errorMessage());
}

// A failure leaves the sheet open with its message and runs no completion. The same sheet can then
// retry, and success clears the message as well as completing.
TEST_F(SheetTest, FailedClaimShowsTheMessageAndStaysOpen) {
  claimResult_ = "Claim failed.";
  auto sheet = makeSheet();
  sheet->claim();
  processPostedEvents();
  EXPECT_EQ(sheet->errorMessage(), QString("Claim failed."));
  EXPECT_FALSE(sheet->isClaiming());
  EXPECT_EQ(completions_, 0);
  claimResult_ = QString();  // an empty text counts as success
  sheet->claim();
  processPostedEvents();
  EXPECT_FALSE(sheet->errorMessage());
  EXPECT_EQ(completions_, 1);
}

// close() only has an effect while canClose is true. It is ignored before a failure and during a
// retry, and completes the sheet once a failure has been answered. A refused claim and an ad
// without its reward both have to open this way out.
TEST_F(SheetTest, AFailedClaimOffersTheWayOut) {
  struct Case {
    const char* name;
    std::function<void(DailyLoginRewardSheetModel&)> fail;
  };
  const Case cases[] = {
      {"the server refuses every claim",
       [this](DailyLoginRewardSheetModel& sheet) {
         claimResult_ = "Claim failed.";
         sheet.claim();
       }},
      {"the ad closes before its reward",
       [this](DailyLoginRewardSheetModel& sheet) {
         ads_.outcome = RewardedAdOutcome::ClosedEarly;
         // The ad is loaded on appearance and the load must finish before the tap, or the claim
         // would stop at the "not ready" message and never present the ad.
         sheet.appear();
         processPostedEvents();
         sheet.claimTripleWithAd();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share the fixture, and the first one ends with completions_ at 1 and slowClaim_
    // on, so these are put back before the next sheet is made.
    completions_ = 0;
    slowClaim_ = false;
    auto sheet = makeSheet();
    QSignalSpy state(sheet.get(), &DailyLoginRewardSheetModel::stateChanged);
    EXPECT_FALSE(sheet->property("canClose").toBool()) << "no close button before a failure";
    sheet->close();
    EXPECT_EQ(completions_, 0);

    c.fail(*sheet);
    processPostedEvents();
    EXPECT_GE(state.count(), 1);
    EXPECT_TRUE(sheet->property("canClose").toBool());
    EXPECT_EQ(completions_, 0);

    // A retry under way hides it again until that claim has answered.
    slowClaim_ = true;
    claimResult_ = "Claim failed.";
    sheet->claim();
    processPostedEvents();
    EXPECT_FALSE(sheet->property("canClose").toBool());
    sheet->close();
    EXPECT_EQ(completions_, 0);
    clock_.advance(std::chrono::seconds(1));
    processPostedEvents();
    ASSERT_TRUE(sheet->property("canClose").toBool());
    sheet->close();
    EXPECT_EQ(completions_, 1);
  }
}

// Claimable stays true in this status, so the test shows that claimed_today alone blocks both the
// plain and the tripled claim.
TEST_F(SheetTest, NothingIsClaimedWhenTheStatusDoesNotAllowIt) {
  game::GetDailyLoginStatusResponse status = claimableStatus();
  status.set_claimed_today(true);
  auto sheet = makeSheet(status);
  sheet->claim();
  sheet->claimTripleWithAd();
  processPostedEvents();
  EXPECT_TRUE(claims_.empty());
  EXPECT_EQ(sheet->claimButtonText(), "Claimed");
}

// One tap leads to one presentation and then one claim, which carries true. The ASSERT on
// readiness keeps a failed load from looking like a fault in the claim.
TEST_F(SheetTest, TripledClaimRunsAfterTheWatchedAd) {
  auto sheet = makeSheet();
  sheet->appear();
  processPostedEvents();
  ASSERT_TRUE(sheet->isAdReady());
  sheet->claimTripleWithAd();
  processPostedEvents();
  EXPECT_EQ(ads_.presents, 1);
  EXPECT_EQ(claims_, std::vector<bool>{true});
  EXPECT_EQ(completions_, 1);
}

// No claim is sent after these outcomes, so no claim answer will come to end the busy state; the
// ad path has to end it by itself.
TEST_F(SheetTest, AdThatEndsWithoutRewardEndsTheBusyStateWithAMessage) {
  struct Case {
    RewardedAdOutcome outcome;
    QLatin1StringView message;
  };
  for (const Case& c : {Case{RewardedAdOutcome::ClosedEarly, DailyRewardText::adClosedEarly},
                        Case{RewardedAdOutcome::Failed, DailyRewardText::adFailed}}) {
    ads_.outcome = c.outcome;
    auto sheet = makeSheet();
    sheet->appear();
    processPostedEvents();
    sheet->claimTripleWithAd();
    processPostedEvents();
    EXPECT_FALSE(sheet->isClaiming());
    EXPECT_EQ(sheet->errorMessage(), QString(c.message));
    EXPECT_TRUE(claims_.empty());
    EXPECT_EQ(completions_, 0);
  }
}

TEST_F(SheetTest, AdNotReadyAsksForOneAndClaimsNothing) {
  // The load is made to fail, and appear() is never called here, so the one load counted below was
  // asked for by the tap itself.
  ads_.loadError = AppError("Ads", 1, "No fill");
  auto sheet = makeSheet();
  sheet->claimTripleWithAd();
  processPostedEvents();
  EXPECT_EQ(sheet->errorMessage(), QString(DailyRewardText::adNotReady));
  EXPECT_EQ(ads_.loadedUnitIDs.size(), 1);
  EXPECT_FALSE(sheet->isClaiming());
  EXPECT_TRUE(claims_.empty());
}

// These sheets never appear, so no catalogue name is known and pack labels come from the reward
// alone: its trimmed name, or else its id with separators turned into spaces and words
// capitalised. Coins take the headline when there are some, and the pack then moves to the subline
// in place of "Today".
TEST_F(SheetTest, RewardTexts) {
  struct Case {
    const char* name;
    int day;
    int coins;
    std::string packID;
    int packQty;
    std::string packName;
    bool claimedToday;
    QString headline, subline;
  };
  const Case cases[] = {
      {"coins and pack", 2, 250, "gold_pack", 1, "", false, "250 coins", "Gold Pack"},
      {"coins only", 2, 250, "", 0, "", false, "250 coins", "Today"},
      {"pack with name, several", 2, 0, "p1", 3, " Mega ", false, "Mega x3", "Today"},
      {"pack id of blanks", 2, 0, "  ", 2, "", false, "No reward", "Check again later"},
      {"no reward for today, claimed", 5, 250, "", 0, "", true, "Claimed", "Come back tomorrow"},
      {"day 0 means day 1", 0, 0, "rare-players_pack", 1, "", false, "Rare Players Pack", "Today"},
  };
  for (const Case& c : cases) {
    game::GetDailyLoginStatusResponse status;
    status.set_enabled(true);
    status.set_claimable(!c.claimedToday);
    status.set_claimed_today(c.claimedToday);
    status.set_day(c.day);
    auto* reward = status.add_rewards();
    // With the reward on day 2, the case on day 5 finds none. Day 0 is read as day 1, so its
    // reward is put there.
    reward->set_day(c.day == 0 ? 1 : 2);
    reward->set_coins(c.coins);
    reward->set_pack_id(c.packID);
    reward->set_pack_qty(c.packQty);
    reward->set_pack_name(c.packName);
    auto sheet = makeSheet(status);
    EXPECT_EQ(sheet->rewardHeadline(), c.headline) << c.name;
    EXPECT_EQ(sheet->rewardSubline(), c.subline) << c.name;
  }
}

// The label is chosen in this order: the name of the catalogue entry, the raw id if that entry has
// an empty name, the reward's own name, then the prettified id. An entry that is found ends the
// search even without a name, which is why "nameless" does not become "Reward Name".
TEST_F(SheetTest, PackNamesFromTheCatalogueAndTheirFallbacks) {
  struct Case {
    const char* name;
    std::string packID;
    // 1 adds no suffix, a larger number adds it in compact form, and 0 hides the label altogether.
    int packQty;
    std::string packName;
    std::optional<QByteArray> catalogue;  // none: the call fails
    QString label;
  };
  const Case cases[] = {
      {"catalogue name", "gold_pack", 1, "Reward Name", kCatalogue, "Golden Haul"},
      {"catalogue name, id in blanks", "  gold_pack\n", 3, "", kCatalogue, "Golden Haul x3"},
      {"empty catalogue name: the raw id", "nameless", 3, "Reward Name", kCatalogue, "nameless x3"},
      {"absent: the reward's name", "bronze_pack", 1, " Bronze Box ", kCatalogue, "Bronze Box"},
      {"absent, no name: the id prettified", "  gold-PACK_deluxe ", 3, "", kCatalogue,
       "Gold Pack Deluxe x3"},
      {"ids compare case by case", "rare_pack", 1, "", kCatalogue, "Rare Pack"},
      {"call fails", "gold_pack", 1, "", std::nullopt, "Gold Pack"},
      {"undecodable catalogue", "gold_pack", 1, "", QByteArray("{\"packs\": 7}"), "Gold Pack"},
      {"no pack quantity: no label", "gold_pack", 0, "", kCatalogue, ""},
      {"a quantity no reply carries", "gold_pack", 2147483647, "", kCatalogue, "Golden Haul x2.1B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned and not appended, so that a reply one case leaves unused cannot answer the next
    // case.
    catalogue_ = {{c.catalogue}};
    auto sheet = makeSheet(packStatus(c.packID, c.packQty, c.packName));
    sheet->appear();
    processPostedEvents();
    EXPECT_EQ(sheet->packRewardLabel(), c.label);
    EXPECT_EQ(sheet->property("packRewardLabel").toString(), c.label);
    // Without a label the headline does not speak of the pack, so there is nothing to compare
    // here.
    if (!c.label.isEmpty()) {
      EXPECT_EQ(sheet->rewardHeadline(), c.label);
      EXPECT_EQ(sheet->rewardSubline(), "Today");
    }
  }
}

// A request depends on two things: the sheet is shown, and the trimmed pack id differs from the
// one before. Three replies are scripted for the three calls expected in total.
TEST_F(SheetTest, CatalogueIsAskedOnEachAppearanceAndWhenThePackIdChanges) {
  catalogue_ = {{kCatalogue}, {kCatalogue}, {kCatalogue}};
  auto sheet = makeSheet(packStatus("gold_pack"));
  // Building the sheet asks for nothing; the first appearance does.
  EXPECT_EQ(catalogueCalls_, 0);
  sheet->appear();
  processPostedEvents();
  EXPECT_EQ(catalogueCalls_, 1);
  EXPECT_EQ(sheet->packRewardLabel(), "Golden Haul");
  sheet->setStatus(packStatus(" gold_pack ", 1, "Other"));  // the same id, trimmed
  processPostedEvents();
  EXPECT_EQ(catalogueCalls_, 1);
  sheet->setStatus(packStatus("silver_pack"));
  processPostedEvents();
  EXPECT_EQ(catalogueCalls_, 2);
  EXPECT_EQ(sheet->packRewardLabel(), "Silver Stash");
  // No pack any more: nothing is asked and the entry is dropped.
  sheet->setStatus(claimableStatus());
  processPostedEvents();
  EXPECT_EQ(catalogueCalls_, 2);
  EXPECT_FALSE(sheet->resolvedPack());
  sheet->disappear();
  sheet->setStatus(packStatus("gold_pack"));
  processPostedEvents();
  EXPECT_EQ(catalogueCalls_, 2);  // not shown: asked at the next appearance
  sheet->appear();
  processPostedEvents();
  EXPECT_EQ(catalogueCalls_, 3);
  EXPECT_EQ(sheet->packRewardLabel(), "Golden Haul");
}

// Two loads overlap. Gold is asked first and answers at 2 s, silver is asked second and answers at
// 1 s. The gold answer then belongs to an id that is no longer shown, so it must neither replace
// the entry nor send a signal.
TEST_F(SheetTest, PackLoadThatArrivesAfterTheIdChangedWritesNothing) {
  using namespace std::chrono_literals;
  catalogue_ = {{kCatalogue, 2s}, {kCatalogue, 1s}};
  auto sheet = makeSheet(packStatus("gold_pack"));
  QSignalSpy resolved(sheet.get(), &DailyLoginRewardSheetModel::resolvedPackChanged);
  QSignalSpy texts(sheet.get(), &DailyLoginRewardSheetModel::rewardChanged);
  sheet->appear();
  processPostedEvents();
  // The silver load has to begin its sleep inside this call, because the clock moves before events
  // are processed again.
  sheet->setStatus(packStatus("silver_pack"));
  // Drops what setStatus() may have signalled itself, so the counts below come from the catalogue
  // answers alone.
  texts.clear();
  clock_.advance(1s);  // the newer load answers first
  processPostedEvents();
  EXPECT_EQ(resolved.count(), 1);
  EXPECT_EQ(texts.count(), 1);
  EXPECT_EQ(sheet->property("packRewardLabel").toString(), "Silver Stash");
  clock_.advance(1s);  // then the older one
  processPostedEvents();
  EXPECT_EQ(resolved.count(), 1);
  EXPECT_EQ(texts.count(), 1);
  EXPECT_EQ(sheet->property("packRewardLabel").toString(), "Silver Stash");
  EXPECT_EQ(catalogueCalls_, 2);
}

// When the second lookup fails, the label has to fall back to the new id and not keep "Golden
// Haul" from the entry found before.
TEST_F(SheetTest, NameFoundForAnEarlierPackIsNotShownForTheNextOne) {
  catalogue_ = {{kCatalogue}, {std::nullopt}};
  auto sheet = makeSheet(packStatus("gold_pack"));
  sheet->appear();
  processPostedEvents();
  ASSERT_EQ(sheet->packRewardLabel(), "Golden Haul");
  sheet->setStatus(packStatus("bronze_pack"));  // its lookup fails
  processPostedEvents();
  EXPECT_EQ(sheet->property("packRewardLabel").toString(), "Bronze Pack");
  EXPECT_EQ(sheet->property("rewardHeadline").toString(), "Bronze Pack");
}

TEST_F(SheetTest, PackLoadThatArrivesAfterTheSheetWentAwayIsDropped) {
  using namespace std::chrono_literals;
  catalogue_ = {{kCatalogue, 1s}};
  auto sheet = makeSheet(packStatus("gold_pack"));
  sheet->appear();
  processPostedEvents();
  // Destroys the model while its catalogue call is asleep. The answer comes a second later and has
  // to end without reaching the model; the count only confirms that the call had been made.
  sheet.reset();
  clock_.advance(1s);
  processPostedEvents();
  EXPECT_EQ(catalogueCalls_, 1);
}

// The flag is set within the first appear(), with no events processed, and stays set. Neither a
// new status nor a second appear() signals it again, so the entry animation cannot restart.
TEST_F(SheetTest, EntryAnimationRunsOnceAndSurvivesANewStatus) {
  auto sheet = makeSheet();
  QSignalSpy appeared(sheet.get(), &DailyLoginRewardSheetModel::appearedChanged);
  EXPECT_FALSE(sheet->property("appeared").toBool());
  sheet->appear();
  sheet->setStatus(claimableStatus());
  sheet->appear();
  EXPECT_TRUE(sheet->property("appeared").toBool());
  EXPECT_EQ(appeared.count(), 1);
}

// The strip's tiles as the view reads them: day, current, past, pack and amount.
struct Tile {
  bool isCurrent;
  bool isPast;
  bool hasPack;
  QString amount;
};

// Tiles come back in strip order, so index 0 is day 1. The keys are looked up by name: a misspelt
// key would give false or an empty text here and not a build error.
std::vector<Tile> tilesOf(const DailyLoginRewardSheetModel& sheet) {
  std::vector<Tile> tiles;
  for (const QVariant& value : sheet.property("dayTiles").toList()) {
    const QVariantMap tile = value.toMap();
    tiles.push_back({tile.value("isCurrent").toBool(), tile.value("isPast").toBool(),
                     tile.value("hasPack").toBool(), tile.value("amountText").toString()});
  }
  return tiles;
}

game::GetDailyLoginStatusResponse weekStatus(int day) {
  game::GetDailyLoginStatusResponse status;
  status.set_enabled(true);
  status.set_claimable(true);
  status.set_day(day);
  // The amounts sit around the point where the short form starts: 999 is written in full, 1000 is
  // the first to shorten.
  const int coins[] = {100, 150, 200, 999, 1000, 1999, 25000};
  for (int d = 1; d <= 7; ++d) {
    auto* reward = status.add_rewards();
    reward->set_day(d);
    reward->set_coins(coins[d - 1]);
  }
  return status;
}

// Tests both ends of the range. Day 0 counts as day 1 and makes the first tile current; day 9 lies
// beyond the seven tiles, so they are past, none is current and no reward is found.
TEST_F(SheetTest, StripOnTheFirstDayAndPastTheWeek) {
  auto first = makeSheet(weekStatus(0));
  EXPECT_EQ(first->dayText(), "Day 1");
  EXPECT_EQ(first->rewardHeadline(), "100 coins");
  std::vector<Tile> tiles = tilesOf(*first);
  ASSERT_EQ(tiles.size(), 7u);
  // Thousands are cut and not rounded, so 1999 reads "1k" just as 1000 does.
  const QString amounts[] = {"100", "150", "200", "999", "1k", "1k", "25k"};
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_EQ(tiles[i].isCurrent, i == 0) << i;
    EXPECT_FALSE(tiles[i].isPast) << i;
    EXPECT_EQ(tiles[i].amount, amounts[i]) << i;
  }

  game::GetDailyLoginStatusResponse ninth = weekStatus(9);
  // A streak of 0 is shown as one day.
  ninth.set_streak_day(0);
  auto late = makeSheet(ninth);
  EXPECT_EQ(late->dayText(), "Day 9");
  EXPECT_EQ(late->streakText(), "1-day streak");
  // The sheet called late was built from a copy, so this change does not reach it until
  // setStatus() below.
  ninth.set_streak_day(2147483647);
  EXPECT_EQ(makeSheet(ninth)->streakText(), "2.1B-day streak");
  EXPECT_EQ(late->rewardHeadline(), "No reward");
  EXPECT_EQ(late->rewardSubline(), "Check again later");
  EXPECT_TRUE(late->coinsText().isEmpty());
  for (const Tile& tile : tilesOf(*late)) {
    EXPECT_FALSE(tile.isCurrent);
    EXPECT_TRUE(tile.isPast);
  }
  // Day 9 still has no reward, but the claimed texts take precedence over "No reward".
  ninth.set_claimed_today(true);
  late->setStatus(ninth);
  EXPECT_EQ(late->rewardHeadline(), "Claimed");
  EXPECT_EQ(late->rewardSubline(), "Come back tomorrow");
}

// A pack counts when its trimmed id is not empty and its quantity is above zero. The tile and the
// card must apply the same test, or the strip would announce a pack the card does not show. With
// neither coins nor a pack the tile shows a dash.
TEST_F(SheetTest, DayTilePackTestTrimsTheIdLikeTheCard) {
  struct Case {
    const char* name;
    std::string packID;
    int packQty;
    bool hasPack;
    QString amount;
  };
  const Case cases[] = {
      {"an id", "gold_pack", 1, true, "Pack"},
      {"an id in blanks", " gold_pack\t", 2, true, "Pack"},
      {"blanks only", "   ", 1, false, "-"},
      {"a line break only", "\n", 1, false, "-"},
      {"no id", "", 1, false, "-"},
      {"no quantity", "gold_pack", 0, false, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::GetDailyLoginStatusResponse status;
    status.set_enabled(true);
    status.set_day(4);
    for (const int day : {2, 4, 6}) {  // past, current, upcoming
      auto* reward = status.add_rewards();
      reward->set_day(day);
      reward->set_pack_id(c.packID);
      reward->set_pack_qty(c.packQty);
    }
    auto sheet = makeSheet(status);
    const std::vector<Tile> tiles = tilesOf(*sheet);
    for (const int day : {2, 4, 6}) {
      // Only days 2, 4 and 6 have rewards, yet the index is still day - 1: days without a reward
      // keep their place in the strip.
      EXPECT_EQ(tiles[day - 1].hasPack, c.hasPack) << day;
      EXPECT_EQ(tiles[day - 1].amount, c.amount) << day;
    }
    EXPECT_TRUE(tiles[1].isPast);
    EXPECT_TRUE(tiles[3].isCurrent);
    // The card agrees with its tile.
    EXPECT_EQ(!sheet->packRewardLabel().isEmpty(), c.hasPack);
  }
}

// Two rewards share day 2. The later one is ignored as a whole: its 1500 coins are not added and
// its pack does not show beside the first one's 250 coins.
TEST_F(SheetTest, FirstRewardOfADayWinsOnTheCardAndTheTile) {
  game::GetDailyLoginStatusResponse status = claimableStatus();
  auto* second = status.add_rewards();
  second->set_day(2);
  second->set_coins(1500);
  second->set_pack_id("gold_pack");
  second->set_pack_qty(1);
  auto sheet = makeSheet(status);
  EXPECT_EQ(sheet->rewardHeadline(), "250 coins");
  EXPECT_EQ(tilesOf(*sheet)[1].amount, "250");
  EXPECT_FALSE(tilesOf(*sheet)[1].hasPack);
}

// The class changes at a width of 700, whatever the height. On phones the column is the width less
// 36, from 0 up to 390, and a tile is (column - 30) / 7 held between 38 and 46: width 375 gives
// 339 and about 44.1, width 320 gives 284 and 36.3, raised to 38. The phone picture is 0.245 of
// the height held between 188 and 220, so 844 gives 206.78. The tablet cases all have the same
// sizes.
TEST(DailyRewardMetrics, LayoutClassAndSizes) {
  struct Case {
    double width, height;
    bool isPad;
    double column, tileWidth, tileHeight, picture;
  };
  const Case cases[] = {
      {699, 900, false, 390, 46, 64, 220},
      {700, 900, true, 560, 66, 82, 260},
      {1024, 1366, true, 560, 66, 82, 260},
      {650, 1000, false, 390, 46, 64, 220},
      {390, 844, false, 354, 46, 64, 844 * 0.245},
      {375, 600, false, 339, (339.0 - 30) / 7, 64, 188},
      {320, 700, false, 284, 38, 64, 188},
      {30, 700, false, 0, 38, 64, 188},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const DailyRewardMetrics metrics = DailyRewardMetrics::forSize(QSizeF(c.width, c.height));
    EXPECT_EQ(metrics.isPad, c.isPad);
    EXPECT_DOUBLE_EQ(metrics.columnWidth(), c.column);
    EXPECT_DOUBLE_EQ(metrics.tileWidth(), c.tileWidth);
    EXPECT_DOUBLE_EQ(metrics.tileHeight(), c.tileHeight);
    EXPECT_DOUBLE_EQ(metrics.pictureHeight(), c.picture);
  }
}

// Zero and negative amounts give a dash. Thousands are cut, so 999999 stays "999k" and does not
// turn into "1000k", while billions keep one decimal.
TEST(DailyRewardMetrics, CompactCoinText) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {-5, "-"},    {0, "-"},       {1, "1"},         {999, "999"},        {1000, "1k"},
      {1999, "1k"}, {25000, "25k"}, {999999, "999k"}, {2147483647, "2.1B"}};
  for (const auto& [coins, text] : cases) EXPECT_EQ(dailyRewardCompactCoinText(coins), text);
}

}  // namespace
}  // namespace ostrel::testing
