/*
 * Drives the root model's overlays against a scripted server and a clock moved by hand: level-up
 * toast, invite prompt, trade room, daily reward sheet, warning toast and banner ad. The first
 * tests check plain functions with tables of cases; the rest use OverlayTest, whose signInRestored
 * must run before finishBootstrap. Server answers are scripted first, then the model is called or
 * a notification posted, and the test waits for the result before reading the model. Time-outs are
 * reached by advancing clock_, so a test has to let the client start waiting before it moves the
 * time.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <atomic>
#include <memory>

#include "RootViewFixture.h"
#include "ads/AdsConfiguration.h"
#include "ads/AdsKeys.h"
#include "app/AppOverlayRules.h"
#include "app/OverlayKeys.h"
#include "app/RootViewKeys.h"
#include "market/MarketSaleToastCenter.h"
#include "menu/DailyLoginRewardSheetModel.h"
#include "menu/MenuKeys.h"
#include "net/AppNotifications.h"
#include "net/CallDeadline.h"
#include "net/GameClientKeys.h"
#include "platform/AppConfiguration.h"
#include "support/ScriptedAdsProvider.h"
#include "trading/common/TradingHelpers.h"
#include "trading/room/TradingRoomViewModel.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The defaults make a grant without a pack, so cases that name only level and coins also cover the
// empty pack fields.
game::LevelRewardGrant grant(int level, int coins, const std::string& packID = {}, int qty = 0) {
  game::LevelRewardGrant value;
  value.set_level(level);
  value.set_coins(coins);
  value.set_pack_id(packID);
  value.set_pack_qty(qty);
  return value;
}

// The XP defaults 120 and 800 come back unchanged in the expected payloads below, which shows that
// the toast takes its XP from the user's stats and not from the grants.
UserProgressStats statsAt(qint64 level, qint64 levelXp = 120, qint64 nextLevelXp = 800) {
  UserProgressStats stats = UserProgressStats::defaultStats;
  stats.level = level;
  stats.levelXp = levelXp;
  stats.nextLevelXp = nextLevelXp;
  return stats;
}

TEST(LevelUpToastPayload, FromGrants) {
  struct Case {
    const char* name;
    std::vector<game::LevelRewardGrant> grants;
    qint64 statsLevel;
    // The values stand in the order level, level XP, next level XP, coins, pack id, pack quantity.
    // In the first case grants for levels 5 and 6 give level 6; coins 100 and -20 give 100, since
    // a negative amount counts as 0; the quantity 3 without a pack id is left out, so one p1
    // remains.
    LevelUpToastPayload payload;
  };
  const Case cases[] = {
      {"highest level, negative coins as 0, only real packs",
       {grant(5, 100, "p1", 1), grant(6, -20, "", 3)},
       4,
       {6, 120, 800, 100, "p1", 1}},
      {"all of level 0: the user's level, nothing granted",
       {grant(0, 500, "p1", 2), grant(0, 10)},
       3,
       {3, 120, 800, 0, "", 0}},
      {"no grants", {}, 2, {2, 120, 800, 0, "", 0}},
      {"levels 3 and 5, coins -20 and 50",
       {grant(3, -20), grant(5, 50)},
       1,
       {5, 120, 800, 50, "", 0}},
      {"blank id or no quantity is no pack",
       {grant(2, 0, "   ", 4), grant(2, 0, "gold", 0)},
       1,
       {2, 120, 800, 0, "", 0}},
      {"first pack id as sent, quantities summed",
       {grant(2, 0, " gold ", 1), grant(2, 0, "silver", 2)},
       1,
       {2, 120, 800, 0, " gold ", 3}},
      {"grants below level 1 are ignored entirely",
       {grant(-1, 70, "junk", 9), grant(7, 5)},
       1,
       {7, 120, 800, 5, "", 0}},
      {"a level no player can have is ignored entirely",
       {grant(2147483647, 70, "junk", 9), grant(7, 5)},
       1,
       {7, 120, 800, 5, "", 0}},
      {"coins and packs summed up to the largest count a reply carries",
       {grant(2, 2147483647, "gold", 2147483647), grant(3, 2147483647, "gold", 5)},
       1,
       {3, 120, 800, 2147483647, "gold", 2147483647}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(makeLevelUpToastPayload(c.grants, statsAt(c.statsLevel)), c.payload) << c.name;
  }
  // Changing the pack id alone must make two payloads unequal; otherwise the comparisons in the
  // table above could pass with the wrong pack.
  const LevelUpToastPayload base{5, 1, 2, 3, "gold", 1};
  LevelUpToastPayload other = base;
  other.packId = "silver";
  EXPECT_NE(base, other);
}

TEST(LevelUpToastPayload, PackLabelAndXpLine) {
  struct Case {
    QString packId;
    qint64 packQty;
    QString label;
  };
  // Underscores and hyphens separate words, each word gets one capital, and the quantity is added
  // only above 1: rare-players_pack with 1 becomes Rare Players Pack, gold_pack with 3 becomes
  // Gold Pack x3. An id without any word falls back to Pack, and a quantity of 0 gives no label at
  // all.
  const Case cases[] = {
      {"gold_pack", 3, "Gold Pack x3"}, {"rare-players_pack", 1, "Rare Players Pack"},
      {"  _- ", 2, "Pack x2"},          {"gold", 0, ""},
      {"GOLD_pAcK", 1, "Gold Pack"},    {"", 1, "Pack"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(levelUpPackLabel({1, 0, 0, 0, c.packId, c.packQty}), c.label) << qPrintable(c.packId);
  }
  // A negative XP target is shown as 0, so -5 reads 120/0.
  EXPECT_EQ(levelUpXpText({4, 120, -5, 0, "", 0}), "120/0 XP");
  EXPECT_EQ(levelUpXpText({4, 120, 800, 0, "", 0}), "120/800 XP");
  EXPECT_EQ(levelUpCoinsText(100), "+100 coins");
  // Shortened whole where the chip has no room for the digits.
  EXPECT_EQ(levelUpCoinsText(2147483647), "+2.1B coins");
  EXPECT_EQ(levelUpPackLabel({1, 0, 0, 0, "gold", 2147483647}), "Gold x2.1B");
  EXPECT_EQ(levelUpXpText({4, 2147483647, 2147483647, 0, "", 0}), "2.1B/2.1B XP");
}

TEST(InviterDisplayName, NeverAnEmailAddress) {
  struct Case {
    std::string displayName;
    std::string userID;
    QString shown;
  };
  const Case cases[] = {
      {"a.b@mail.example.com", "   ", "User"},
      {"  ", "  striker9  ", "striker9"},
      {" Keeper ", "striker9", "Keeper"},
      {"Keeper@Club.ORG", "striker9", "striker9"},
      {"x@y.z", "", "x@y.z"},  // a one-letter domain ending is not an address
      {"name@host", "", "name@host"},
      {"", "First.Last+tag@Example.co.uk", "User"},
      {"", "", "User"},
  };
  for (const Case& c : cases) {
    trading::Invite invite;
    invite.set_from_display_name(c.displayName);
    invite.set_from_user_id(c.userID);
    EXPECT_EQ(inviteCounterpartName(invite, false), c.shown) << c.displayName << " / " << c.userID;
  }
}

// Starts from the one combination that shows the sheet and changes a single condition in each
// other case, so a failing case points at the condition that was lost.
TEST(DailyLoginRewardSheet, Visibility) {
  game::GetDailyLoginStatusResponse claimable;
  claimable.set_enabled(true);
  claimable.set_claimable(true);
  game::GetDailyLoginStatusResponse claimed = claimable;
  claimed.set_claimed_today(true);
  game::GetDailyLoginStatusResponse disabled = claimable;
  disabled.set_enabled(false);
  game::GetDailyLoginStatusResponse notClaimable = claimable;
  notClaimable.set_claimable(false);
  struct Case {
    const char* name;
    bool loggedIn, ready, preparing;
    std::optional<game::GetDailyLoginStatusResponse> status;
    bool shows;
  };
  const Case cases[] = {
      {"claimable", true, true, false, claimable, true},
      {"signed out", false, true, false, claimable, false},
      {"splash", true, false, false, claimable, false},
      {"loading overlay", true, true, true, claimable, false},
      {"no status", true, true, false, std::nullopt, false},
      {"claimed today", true, true, false, claimed, false},
      {"disabled", true, true, false, disabled, false},
      {"not claimable", true, true, false, notClaimable, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shouldShowDailyLoginRewardSheet(c.loggedIn, c.ready, c.preparing, c.status), c.shows)
        << c.name;
  }
}

TEST(AdsConfiguration, TheShippedConfigurationHasNoAds) {
  const AppConfiguration shipped = AppConfiguration::fromFile(AppConfiguration::builtInPath);
  for (QLatin1StringView key :
       {AdsConfigKey::applicationID, AdsConfigKey::bannerUnitID, AdsConfigKey::rewardedUnitID}) {
    // An empty id stands for no ad here, so an id added to the built-in configuration makes this
    // test fail.
    EXPECT_EQ(readAdID(shipped, key), "") << key.data();
  }
}

// The root model signed in from a restored session, with the trading session in place.
class OverlayTest : public RootViewFixture {
protected:
  static constexpr const char* respondInvite = "/trading.TradingService/RespondInvite";

  // By default a player who chose a trading name long ago, so no username cover comes first.
  void signInRestored(const std::string& displayName = "Keeper") {
    // The token and the scripted answers must be in place before launch, because the launch
    // restores the session from them.
    storeToken("tok-1");
    answerCheck(true, false, {}, displayName);
    answerVerification(true);
    game::GetUserStatsResponse stats;
    stats.set_coins(900);
    stats.set_level(4);
    stats.set_level_xp(120);
    stats.set_next_level_xp(800);
    replyTo("GetUserStats", stats);
    launch();
    ASSERT_TRUE(model().isLoggedIn());
    // The stats arrive after the sign-in itself. Waiting for 900 coins means that level 4 and 120
    // of 800 XP are in the model too, which the toast tests rely on.
    ASSERT_TRUE(eventually([&] { return model().coins() == 900; }));
    // Room calls carry this token; the sign-out test looks for it in the request that leaves the
    // room.
    trading_->setSessionToken(QString("trade-tok"));
  }

  // Lets the bootstrap run past its overlay floor to its last step, the daily status.
  void finishBootstrap() {
    clock_.advance(600ms);
    // This proves only that the request reached the server, not that the client has taken the
    // answer, hence the further call below.
    ASSERT_TRUE(eventually([&] { return wasCalled("GetDailyLoginStatus"); }));
    // A later call on the same connection comes back after the status.
    valueOf(service().getAppConfig());
    settle();
  }

  static game::GetDailyLoginStatusResponse claimableStatus() {
    game::GetDailyLoginStatusResponse status;
    status.set_enabled(true);
    status.set_claimable(true);
    // The status day matches the day of the single reward, so the sheet has a reward for today and
    // its headline reads 200 coins.
    status.set_day(1);
    auto* reward = status.add_rewards();
    reward->set_day(1);
    reward->set_coins(200);
    return status;
  }

  static trading::Invite invite(const std::string& id) {
    trading::Invite value;
    value.set_invite_id(id);
    value.set_from_display_name("Keeper");
    value.set_status("pending");
    return value;
  }

  // An empty roomID scripts an accepted call that opens no room.
  void answerInvite(const std::string& roomID) {
    trading::RespondInviteResponse reply;
    reply.mutable_invite()->set_room_id(roomID);
    answer(respondInvite, reply);
  }

  // Sends the grants the way the app receives them, as a typed list inside a notification, and
  // settles before returning so that callers can check the model straight away.
  void postGrants(const LevelRewardGrants& grants) {
    center_.post(QString(NotificationName::levelRewardEventsDidGrant),
                 {{QString(NotificationKey::grants), QVariant::fromValue(grants)}});
    settle();
  }
};

// The prompt closes whatever the server says; only an accepted invite with a room opens it.
TEST_F(OverlayTest, RespondingToAnInvite) {
  struct Case {
    const char* name;
    bool accept;
    grpc::StatusCode failure;  // OK: the server answers with `room`
    std::string room;
    std::optional<QString> opened;
  };
  // The case that opens a room stands last: the loop closes no room between cases, so an earlier
  // one could leave its room id behind for the cases that expect none.
  const Case cases[] = {
      {"accepted, no room", true, grpc::StatusCode::OK, "", std::nullopt},
      {"accept fails", true, grpc::StatusCode::UNAVAILABLE, "", std::nullopt},
      {"decline fails", false, grpc::StatusCode::INTERNAL, "", std::nullopt},
      {"accepted with a room", true, grpc::StatusCode::OK, "room-7", QString("room-7")},
  };
  signInRestored();
  for (const Case& c : cases) {
    if (c.failure == grpc::StatusCode::OK) {
      answerInvite(c.room);
    } else {
      fail(respondInvite, c.failure, "down");
    }
    // Each case has its own invite id, so the request check below cannot pass on the request left
    // by the case before.
    const trading::Invite offered = invite(std::string("inv-") + c.name);
    if (c.accept) {
      valueOf(model().acceptInvite(offered));
    } else {
      valueOf(model().declineInvite(offered));
    }
    EXPECT_FALSE(model().showsInvitePrompt()) << c.name;
    EXPECT_EQ(model().activeTradeRoomId(), c.opened) << c.name;
    EXPECT_EQ(model().showsTradeRoom(), c.opened.has_value()) << c.name;
    const auto request = lastRequestOf<trading::RespondInviteRequest>(respondInvite);
    EXPECT_EQ(request.invite_id(), offered.invite_id()) << c.name;
    EXPECT_EQ(request.response(), c.accept ? "accepted" : "declined") << c.name;
  }
  model().closeTradeRoom();
  EXPECT_FALSE(model().showsTradeRoom());
}

// The inviter waits for an answer: a failed accept says why, masked, in the warning toast.
TEST_F(OverlayTest, AFailedAcceptShowsItsTextInTheWarningToast) {
  signInRestored();
  fail(respondInvite, grpc::StatusCode::FAILED_PRECONDITION, "Invite of kim@mail.example.org gone");
  QSignalSpy changes(&model(), &ContentViewModel::stateChanged);
  valueOf(model().acceptInvite(invite("inv-9")));
  // The text starts with the name of the status and keeps the server's message, with the address
  // in it replaced by User.
  EXPECT_EQ(model().tradingWarningToast(),
            QString("FAILURE failedPrecondition: Invite of User gone"));
  EXPECT_GE(changes.count(), 2);
  // The warning lasts 2.5 s: it is still there after 2400 ms and gone after another 100 ms. The
  // settle after each step lets the model act on the new time before it is read.
  clock_.advance(2400ms);
  settle();
  EXPECT_TRUE(model().tradingWarningToast());
  clock_.advance(100ms);
  settle();
  EXPECT_FALSE(model().tradingWarningToast());
  answerInvite("");
  valueOf(model().declineInvite(invite("inv-10")));
  EXPECT_FALSE(model().tradingWarningToast()) << "a decline says nothing";
}

// A trade room left open would stay over the sign-in screen of the next account.
// A sale pays the seller on the server: the coins shown follow without a restart.
TEST_F(OverlayTest, ASaleTheToastCentreReportsRefreshesTheStats) {
  MarketSaleToastCenter toasts({.clock = &clock_});
  // Has to be set before signInRestored, which launches the model that listens to the toast
  // centre.
  saleToastCenter_ = &toasts;
  signInRestored();
  settle();
  game::GetUserStatsResponse paid;
  // The 900 coins from sign-in plus the seller's net 950. Scripting this answer changes nothing by
  // itself; the model shows 1850 only once it reads the stats again.
  paid.set_coins(1850);
  paid.set_level(4);
  paid.set_level_xp(120);
  paid.set_next_level_xp(800);
  replyTo("GetUserStats", paid);
  market::MarketListing sold;
  sold.set_listing_id("sold-1");
  sold.set_card_id("id20801");
  sold.set_status("sold");
  sold.set_sold_at(5);
  sold.set_seller_net(950);
  toasts.handleHistorySnapshot({});  // the baseline tells nothing
  settle();
  EXPECT_EQ(model().coins(), 900);
  // The listing was not in the empty baseline, so it counts as a new sale, and that is what sets
  // off the read of the stats.
  toasts.handleHistorySnapshot({sold});
  EXPECT_TRUE(eventually([&] { return model().coins() == 1850; }));
}

// A sign-out in a trade room closes it and leaves it first, with the trading session that was in
// it: the partner's room does not stay live. Nothing is sent into it afterwards.
TEST_F(OverlayTest, SignOutInATradeRoomLeavesItAndClosesIt) {
  const std::string leaveRoom = "/trading.TradingService/LeaveRoom";
  signInRestored();
  answerInvite("room-7");
  valueOf(model().acceptInvite(invite("inv-1")));
  ASSERT_TRUE(model().showsTradeRoom());
  model().signOut();
  EXPECT_FALSE(model().showsTradeRoom());
  ASSERT_TRUE(eventually([&] { return tls_.server.received(leaveRoom).size() == 1; }));
  // The request must name the room and still carry the trading token that was valid before the
  // sign-out; a token cleared first would leave the server unable to tell who left.
  const auto left = lastRequestOf<trading::LeaveRoomRequest>(leaveRoom);
  EXPECT_EQ(left.room_id(), "room-7");
  EXPECT_EQ(left.session().session_token(), "trade-tok");
  // Settles and counts again, so that a second leave request sent late, for instance by the room's
  // own teardown, would be noticed.
  settle();
  EXPECT_EQ(tls_.server.received(leaveRoom).size(), 1u);
}

// The cover shows the open room's own model; closing the cover or another room leaves the room
// and lets that model go, and a sign-out lets it go too, so the next account never sees it.
TEST_F(OverlayTest, TheTradeRoomCoverHoldsTheRoomsModelUntilTheRoomCloses) {
  signInRestored();
  QSignalSpy changes(&model(), &ContentViewModel::tradeRoomViewModelChanged);
  // Reads the model through its property, as the interface does, and gives null when no room is
  // shown or the object is of another type.
  const auto shownRoom = [&] {
    return qobject_cast<TradingRoomViewModel*>(
        model().property("tradeRoomViewModel").value<QObject*>());
  };
  const auto leaves = [&] {
    return tls_.server.received("/trading.TradingService/LeaveRoom").size();
  };
  EXPECT_FALSE(shownRoom());

  answerInvite("room-7");
  valueOf(model().acceptInvite(invite("inv-1")));
  ASSERT_TRUE(shownRoom());
  EXPECT_EQ(shownRoom()->roomId(), QString("room-7"));
  EXPECT_EQ(changes.count(), 1);
  // A QPointer turns null when its object is destroyed, so it can tell that the model is really
  // gone and not merely no longer shown. The deletion may come a little after the room closes,
  // hence the wait further down.
  const QPointer<TradingRoomViewModel> first = shownRoom();
  model().closeTradeRoom();
  EXPECT_FALSE(shownRoom());
  EXPECT_EQ(changes.count(), 2);
  EXPECT_TRUE(eventually([&] { return leaves() == 1 && !first; }));

  answerInvite("room-8");
  valueOf(model().acceptInvite(invite("inv-2")));
  const QPointer<TradingRoomViewModel> second = shownRoom();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->roomId(), QString("room-8"));
  // An invite accepted while a room shows replaces it with a model of its own.
  answerInvite("room-9");
  valueOf(model().acceptInvite(invite("inv-3")));
  ASSERT_TRUE(shownRoom());
  EXPECT_EQ(shownRoom()->roomId(), QString("room-9"));
  // Two leave requests by now: room-7 when the cover closed and room-8 when room-9 took its place.
  // The replaced model must be destroyed as well.
  EXPECT_TRUE(eventually([&] { return leaves() == 2 && !second; }));

  const QPointer<TradingRoomViewModel> third = shownRoom();
  model().signOut();
  EXPECT_FALSE(shownRoom());
  EXPECT_TRUE(eventually([&] { return !third; }));
}

TEST_F(OverlayTest, LevelRewardsAreIgnoredWhileSignedOut) {
  // Launched without a stored token, so nobody is signed in. Neither the toast nor the stored
  // level may change, or the next account would start with a level that is not its own.
  launch();
  postGrants({grant(5, 100)});
  EXPECT_FALSE(model().levelUpToast());
  EXPECT_FALSE(settings_.contains(QString(RootSettingsKey::lastSeenLevel)));
}

TEST_F(OverlayTest, LevelRewardsWithoutAGrantListAreIgnored) {
  signInRestored();
  // Two malformed notifications: one has a string where the grant list belongs, the other has no
  // grants at all. Both must be dropped without a toast.
  center_.post(QString(NotificationName::levelRewardEventsDidGrant),
               {{QString(NotificationKey::grants), QString("5")}});
  center_.post(QString(NotificationName::levelRewardEventsDidGrant), {});
  settle();
  EXPECT_FALSE(model().levelUpToast());
}

TEST_F(OverlayTest, LevelRewardsShowTheToastRaiseTheSeenLevelAndRefreshQuietly) {
  signInRestored();
  game::GetUserStatsResponse caughtUp;
  caughtUp.set_level(6);
  caughtUp.set_level_xp(10);
  caughtUp.set_next_level_xp(900);
  replyTo("GetUserStats", caughtUp);
  // Counted after sign-in and before the grants, so the wait for one more call below sees the
  // refresh that the grants caused.
  const auto statsCalls = received("GetUserStats").size();
  postGrants({grant(6, 300, "gold_pack", 2)});
  ASSERT_TRUE(model().levelUpToast());
  // Level and rewards come from the grant, but the XP is what the model held at that moment, 120
  // of 800, and not the 10 of 900 that the refresh brings. The same payload is expected after the
  // refresh, since the toast is not rebuilt.
  EXPECT_EQ(*model().levelUpToast(), (LevelUpToastPayload{6, 120, 800, 300, "gold_pack", 2}));
  EXPECT_EQ(model().levelUpToastMap().value("packLabel"), "Gold Pack x2");
  EXPECT_EQ(settings_.integerValue(QString(RootSettingsKey::lastSeenLevel)), 6);
  ASSERT_TRUE(eventually([&] { return received("GetUserStats").size() == statsCalls + 1; }));
  // The refresh catches up with level 6 without a second toast.
  ASSERT_TRUE(eventually([&] { return model().level() == 6; }));
  EXPECT_EQ(*model().levelUpToast(), (LevelUpToastPayload{6, 120, 800, 300, "gold_pack", 2}));
  EXPECT_EQ(settings_.integerValue(QString(RootSettingsKey::lastSeenLevel)), 6);
}

TEST_F(OverlayTest, LevelZeroGrantsShowTheCurrentLevel) {
  signInRestored();
  settings_.setValue(QString(RootSettingsKey::lastSeenLevel), 2);
  // A grant of level 0 names no level, so the toast falls back to level 4 from the stats and its
  // 50 coins are left out. The stored level rises from 2 to 4 with it.
  postGrants({grant(0, 50)});
  ASSERT_TRUE(model().levelUpToast());
  EXPECT_EQ(model().levelUpToast()->level, 4);
  EXPECT_EQ(model().levelUpToast()->coins, 0);
  EXPECT_EQ(settings_.integerValue(QString(RootSettingsKey::lastSeenLevel)), 4);
}

TEST_F(OverlayTest, ASecondToastReplacesTheFirstAndKeepsItsOwnTime) {
  const LevelUpToastPayload first{5, 0, 100, 0, "", 0};
  const LevelUpToastPayload second{6, 0, 100, 0, "", 0};
  model().showLevelUpToast(first);
  clock_.advance(2s);
  settle();
  model().showLevelUpToast(second);
  EXPECT_EQ(model().levelUpToast(), second);
  // Together with the 2 s above this makes 4.2 s since the first toast but only 2.2 s since the
  // second. A timer left over from the first would take the second away here.
  clock_.advance(2200ms);  // the first one's time is up
  settle();
  EXPECT_EQ(model().levelUpToast(), second);
  // 2200 ms and 1999 ms make 4199 ms for the second toast, one millisecond short of its end.
  clock_.advance(1999ms);
  settle();
  EXPECT_EQ(model().levelUpToast(), second);
  clock_.advance(1ms);  // 4.2 s after the second was shown
  settle();
  EXPECT_FALSE(model().levelUpToast());
}

TEST_F(OverlayTest, DailyCoverShowsAfterTheBootstrapWithItsModel) {
  // Scripted before sign-in because the bootstrap started there reads the status as its last step;
  // until then the sheet stays hidden.
  replyTo("GetDailyLoginStatus", claimableStatus());
  signInRestored();
  EXPECT_FALSE(model().showsDailyLoginRewardSheet());
  finishBootstrap();
  ASSERT_TRUE(model().showsDailyLoginRewardSheet());
  ASSERT_TRUE(model().dailyLoginRewardSheet());
  EXPECT_EQ(model().dailyLoginRewardSheet()->rewardHeadline(), "200 coins");
  // Completing the reward hides the sheet and also drops its model, so a later sheet starts with a
  // new one.
  model().completeDailyLoginReward();
  EXPECT_FALSE(model().showsDailyLoginRewardSheet());
  EXPECT_FALSE(model().dailyLoginRewardSheet());
}

TEST_F(OverlayTest, TheDailySheetWaitsUntilTheUsernameSetupHasClosed) {
  // The flag, an address as the stored username and the empty display name passed to
  // signInRestored together bring up the username setup.
  settings_.setValue(QString(GameSettingsKey::needsUsernameSetup), true);
  settings_.setValue(QString(GameSettingsKey::authUsername), QStringLiteral("ana@example.com"));
  replyTo("GetDailyLoginStatus", claimableStatus());
  signInRestored("");
  finishBootstrap();
  ASSERT_TRUE(model().showsUsernameSetup());
  EXPECT_FALSE(model().showsDailyLoginRewardSheet());
  EXPECT_FALSE(model().dailyLoginRewardSheet());
  QSignalSpy state(&model(), &ContentViewModel::stateChanged);
  // No new status is requested here: the one from the bootstrap is already held, and the sheet
  // appears as soon as the setup no longer covers it. The state signal matters because the
  // interface reads the property again only when told.
  model().completeUsernameSetup();
  EXPECT_FALSE(model().showsUsernameSetup());
  EXPECT_GE(state.count(), 1);
  EXPECT_TRUE(model().property("showsDailyLoginRewardSheet").toBool());
  ASSERT_TRUE(model().dailyLoginRewardSheet());
}

TEST_F(OverlayTest, StatusArrivingDuringTheLoadingOverlayShowsOnlyWhenItEnds) {
  signInRestored();
  // The bootstrap's own status read finishes before the claimable answer is scripted, so the
  // status under test can come only from the refresh made while the overlay is up.
  finishBootstrap();
  replyTo("GetDailyLoginStatus", claimableStatus());
  model().setPreparingPostLoginUI(true);
  valueOf(model().refreshDailyLoginStatus());
  EXPECT_TRUE(model().dailyLoginStatus());
  EXPECT_FALSE(model().showsDailyLoginRewardSheet());
  model().setPreparingPostLoginUI(false);
  EXPECT_TRUE(model().showsDailyLoginRewardSheet());
}

TEST_F(OverlayTest, FailedStatusKeepsTheCoverAndSignOutClosesIt) {
  replyTo("GetDailyLoginStatus", claimableStatus());
  signInRestored();
  finishBootstrap();
  ASSERT_TRUE(model().showsDailyLoginRewardSheet());
  // A failed refresh must not wipe the status already held; otherwise a short network fault would
  // close the sheet while the player looks at it.
  failWith("GetDailyLoginStatus", grpc::StatusCode::UNAVAILABLE, "down");
  valueOf(model().refreshDailyLoginStatus());
  EXPECT_TRUE(model().showsDailyLoginRewardSheet());
  model().signOut();
  EXPECT_FALSE(model().showsDailyLoginRewardSheet());
  EXPECT_FALSE(model().dailyLoginRewardSheet());
  valueOf(model().refreshDailyLoginStatus());  // signed out: nothing is asked
  EXPECT_FALSE(model().showDailyLoginRewardSheet());
}

TEST_F(OverlayTest, StatusThatNeverComesTimesOutAfterFourSeconds) {
  signInRestored();
  finishBootstrap();
  // A handler that returns no reply makes the server hold the call, open and unanswered, until the
  // test releases it or the client gives up.
  tls_.server.onUnary(gameMethod("GetDailyLoginStatus"),
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  TaskWatcher<void> refresh(model().refreshDailyLoginStatus());
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  // The client must be waiting on the clock before the 4 s pass; time advanced too early would not
  // count towards its time-out.
  settle();
  clock_.advance(4s);
  ASSERT_TRUE(eventually([&] { return refresh.isFinished(); }));
  EXPECT_FALSE(model().dailyLoginStatus());
}

TEST_F(OverlayTest, StatusThatArrivesAfterSignOutIsDropped) {
  signInRestored();
  finishBootstrap();
  tls_.server.onUnary(gameMethod("GetDailyLoginStatus"),
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  TaskWatcher<void> refresh(model().refreshDailyLoginStatus());
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  // The order is the point: the call is held, the user signs out, and only then does a claimable
  // status arrive. Keeping it would carry one account's reward over to the next.
  model().signOut();
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(claimableStatus().SerializeAsString()));
  ASSERT_TRUE(eventually([&] { return refresh.isFinished(); }));
  EXPECT_FALSE(model().dailyLoginStatus());
}

TEST_F(OverlayTest, ClaimOutcomes) {
  // Puts the deadlines of the calls on the test clock too, so advancing clock_ ends a held call
  // without real waiting.
  const ScopedCallDeadlineClock deadlines(clock_);
  signInRestored();
  finishBootstrap();
  struct Case {
    const char* name;
    std::optional<game::ClaimDailyLoginRewardResponse> reply;  // none: the call fails
    std::optional<QString> message;
    bool unanswered = false;  // the server never answers the claim
    // The status read again after a claim without an answer: it may have gone through.
    std::optional<game::GetDailyLoginStatusResponse> statusAfter = std::nullopt;
    bool statsUnanswered = false;  // nor the coins read again after it
  };
  game::ClaimDailyLoginRewardResponse ok;
  ok.set_ok(true);
  game::ClaimDailyLoginRewardResponse already;
  already.set_already_claimed(true);
  game::ClaimDailyLoginRewardResponse blank;
  blank.set_error("   ");
  game::ClaimDailyLoginRewardResponse refused;
  refused.set_error("  Come back tomorrow\n");
  game::GetUserStatsResponse stats;
  stats.set_coins(900);
  stats.set_level(4);
  // A dropped connection or no answer reads as the app's own text, never the status line.
  const QString unavailable(GameText::unavailable);
  failWith("ClaimDailyLoginReward", grpc::StatusCode::UNAVAILABLE, "claims are down");
  // Asks the service directly first, to make sure that the failure is turned into the app's text
  // and the server's own words, claims are down, do not come through.
  ASSERT_EQ(errorOf(service().claimDailyLoginReward(false, "x")).message(), unavailable);
  game::GetDailyLoginStatusResponse claimedNow = claimableStatus();
  claimedNow.set_claimed_today(true);
  const auto claimTimeOut = std::chrono::seconds(static_cast<int>(RootTiming::claimTimeoutSeconds));
  // An empty message means that the claim counts as done. An unanswered claim with a status that
  // says claimed today therefore gives no message, while the same claim with a status still
  // claimable gives the unavailable text.
  const Case cases[] = {
      {"call fails", std::nullopt, unavailable},
      {"no answer", std::nullopt, unavailable, true},
      {"no answer, but the claim went through", std::nullopt, std::nullopt, true, claimedNow},
      {"no answer, nor to the coins", std::nullopt, unavailable, true, std::nullopt, true},
      {"ok", ok, std::nullopt},
      // The sheet says so and offers its close button.
      {"ok, but the coins are never read", ok, unavailable, false, std::nullopt, true},
      {"already claimed", already, std::nullopt},
      {"blank error", blank, QString(OverlayText::claimFailed)},
      {"server error", refused, "Come back tomorrow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply) {
      replyTo("ClaimDailyLoginReward", *c.reply);
    } else if (c.unanswered) {
      tls_.server.onUnary(gameMethod("ClaimDailyLoginReward"),
                          [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
    } else {
      failWith("ClaimDailyLoginReward", grpc::StatusCode::UNAVAILABLE,
               "recvmsg:Connection reset by peer");
    }
    if (c.statsUnanswered) {
      tls_.server.onUnary(gameMethod("GetUserStats"),
                          [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
    } else {
      replyTo("GetUserStats", stats);
    }
    // Without a statusAfter the status still reads claimable, which tells the model that the claim
    // did not go through.
    replyTo("GetDailyLoginStatus", c.statusAfter.value_or(claimableStatus()));
    const auto statsReads = received("GetUserStats").size();
    const auto statuses = received("GetDailyLoginStatus").size();
    // Each call without an answer ends at its own bound: the claim's time-out, then the
    // deadline of the coins' read.
    std::vector<std::chrono::nanoseconds> bounds;
    // The order follows the calls: the coins are read only once the claim has ended, so when both
    // go unanswered the claim's bound runs out first.
    if (c.unanswered) bounds.push_back(claimTimeOut);
    if (c.statsUnanswered) bounds.push_back(kUnaryCallDeadline);
    TaskWatcher<std::optional<QString>> claim(model().claimDailyLoginReward(false));
    for (const std::chrono::nanoseconds bound : bounds) {
      // Exactly one held call means that the previous one has ended and the next has reached the
      // server, so the bound about to be measured belongs to this call.
      ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
      settle();
      // Stops one second short of the bound to show that the claim does not give up early, then
      // passes the last second.
      clock_.advance(bound - 1s);
      EXPECT_FALSE(claim.settle()) << "still waiting before its bound";
      clock_.advance(1s);
      EXPECT_TRUE(tls_.server.waitUntilNoneHeld()) << "the call itself is stopped";
    }
    ASSERT_TRUE(eventually([&] { return claim.isFinished(); }));
    // There are two layers: the outer value is there when the task ended without an exception, and
    // the inner optional is the message, empty on success.
    ASSERT_TRUE(claim.outcome().value);
    EXPECT_EQ(*claim.outcome().value, c.message);
    // Coins and the claim's status are read again after a claim that went, or may have gone,
    // through; a refusal leaves them.
    const bool readAgain = !c.message || c.message == unavailable;
    EXPECT_EQ(received("GetUserStats").size(), statsReads + (readAgain ? 1 : 0));
    EXPECT_EQ(received("GetDailyLoginStatus").size(), statuses + (readAgain ? 1 : 0));
  }
  // This is the request of the last case in the table; the placement is filled in by the model, as
  // the test passes only the triple flag.
  const auto request = lastRequest<game::ClaimDailyLoginRewardRequest>("ClaimDailyLoginReward");
  EXPECT_EQ(request.placement(), "daily_login");
}

// A server that goes quiet once the sheet shows: the claim ends at its time-out, the coins read
// again at their call's deadline and the claim's status at its own time-out; then the sheet
// shows the failure with its close button, which closes it.
TEST_F(OverlayTest, AClaimTheServerNeverAnswersEndsWithItsFailureAndTheSheetCloses) {
  const ScopedCallDeadlineClock deadlines(clock_);
  replyTo("GetDailyLoginStatus", claimableStatus());
  signInRestored();
  finishBootstrap();
  DailyLoginRewardSheetModel* sheet = model().dailyLoginRewardSheet();
  ASSERT_TRUE(sheet);
  // The answers are held back only after the bootstrap, which needs the stats and the claimable
  // status to bring the sheet up.
  for (const char* method : {"ClaimDailyLoginReward", "GetUserStats", "GetDailyLoginStatus"}) {
    tls_.server.onUnary(gameMethod(method),
                        [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  }
  QSignalSpy state(sheet, &DailyLoginRewardSheetModel::stateChanged);
  sheet->claim();
  const std::chrono::nanoseconds bounds[] = {
      std::chrono::seconds(static_cast<int>(RootTiming::claimTimeoutSeconds)), kUnaryCallDeadline,
      std::chrono::seconds(static_cast<int>(RootTiming::statusTimeoutSeconds))};
  for (const std::chrono::nanoseconds bound : bounds) {
    SCOPED_TRACE(bound.count());
    // The next call goes out once the client has taken the last one's end.
    ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
    settle();
    // The sheet stays busy and cannot be closed through all three waits, so the player cannot
    // leave while the outcome of the claim is still open.
    EXPECT_TRUE(sheet->property("isClaiming").toBool());
    EXPECT_FALSE(sheet->property("canClose").toBool());
    clock_.advance(bound);
    EXPECT_TRUE(tls_.server.waitUntilNoneHeld()) << "the call itself is stopped";
  }
  ASSERT_TRUE(eventually([&] { return !sheet->property("isClaiming").toBool(); }));
  EXPECT_EQ(sheet->property("errorMessage").toString(), QString(GameText::unavailable));
  EXPECT_TRUE(sheet->property("canClose").toBool());
  EXPECT_GE(state.count(), 2);
  sheet->close();
  EXPECT_FALSE(model().property("showsDailyLoginRewardSheet").toBool());
}

// Two reads of the stats answered out of order: the header keeps the newer, and the older one
// writes nothing, so the level shown never goes back and a level-up is never announced twice.
TEST_F(OverlayTest, AnOlderStatsReadAnsweredLaterWritesNothing) {
  signInRestored();
  finishBootstrap();
  game::GetUserStatsResponse older;
  older.set_coins(1000);
  older.set_level(4);
  game::GetUserStatsResponse newer;
  newer.set_coins(2000);
  newer.set_level(5);
  // The counter is atomic because the handler may run on another thread than the test, and shared
  // so that it lives as long as the handler that captured it.
  auto reads = std::make_shared<std::atomic<int>>(0);
  tls_.server.onUnary(gameMethod("GetUserStats"), [reads, newer](const auto&) {
    // The first read waits; the second is answered at once.
    if (reads->fetch_add(1) == 0) return std::optional<ScriptedGrpcServer::Reply>();
    return std::optional(ScriptedGrpcServer::Reply::ok(newer.SerializeAsString()));
  });
  QSignalSpy state(&model(), &ContentViewModel::stateChanged);
  model().statsNeedsRefresh();
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  model().statsNeedsRefresh();
  // The second read is answered while the first is still held, so the newer stats are applied
  // first. They raise the level from 4 to 5 and bring the toast.
  ASSERT_TRUE(eventually([&] { return model().property("coins").toLongLong() == 2000; }));
  EXPECT_GE(state.count(), 1);
  EXPECT_EQ(model().property("level").toLongLong(), 5);
  ASSERT_TRUE(model().levelUpToast());
  EXPECT_EQ(model().levelUpToast()->level, 5);

  // Now the first read gets its answer, with 1000 coins and level 4. Were it applied, the header
  // would fall back from 2000 coins and level 5.
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(older.SerializeAsString()));
  ASSERT_TRUE(tls_.server.waitUntilNoneHeld());
  valueOf(service().getAppConfig());  // comes back after the older answer
  settle();
  EXPECT_EQ(model().property("coins").toLongLong(), 2000);
  EXPECT_EQ(model().property("level").toLongLong(), 5);

  clock_.advance(5s);  // the toast's time is up
  settle();
  ASSERT_FALSE(model().levelUpToast());
  // The third read brings level 5 once more. Had the older answer set the seen level back to 4,
  // this would look like a new level-up and show the toast again.
  model().statsNeedsRefresh();
  ASSERT_TRUE(eventually([&] { return reads->load() == 3; }));
  valueOf(service().getAppConfig());
  settle();
  EXPECT_FALSE(model().levelUpToast()) << "level 5 was announced already";
  EXPECT_EQ(model().property("coins").toLongLong(), 2000);
}

TEST_F(OverlayTest, TripledClaimSendsTheFlagAndAnAdClosedEarlyClaimsNothing) {
  ScriptedAdsProvider ads;
  // The provider and the ad unit id are handed over before sign-in, so the model launched there
  // has a rewarded ad to offer.
  ads_ = &ads;
  rewardedAdUnitID_ = "unit";
  replyTo("GetDailyLoginStatus", claimableStatus());
  game::ClaimDailyLoginRewardResponse ok;
  ok.set_ok(true);
  replyTo("ClaimDailyLoginReward", ok);
  signInRestored();
  finishBootstrap();
  DailyLoginRewardSheetModel* sheet = model().dailyLoginRewardSheet();
  ASSERT_TRUE(sheet);
  sheet->appear();
  settle();
  // An ad closed early gives no reward: the sheet stops claiming, shows its text and sends no
  // request. The check that nothing was called has to come before the second attempt, which does
  // send one.
  ads.outcome = RewardedAdOutcome::ClosedEarly;
  sheet->claimTripleWithAd();
  settle();
  EXPECT_FALSE(sheet->isClaiming());
  EXPECT_EQ(sheet->errorMessage(), QString(DailyRewardText::adClosedEarly));
  EXPECT_FALSE(wasCalled("ClaimDailyLoginReward"));
  ads.outcome = RewardedAdOutcome::Rewarded;
  sheet->claimTripleWithAd();
  ASSERT_TRUE(eventually([&] { return wasCalled("ClaimDailyLoginReward"); }));
  EXPECT_TRUE(
      lastRequest<game::ClaimDailyLoginRewardRequest>("ClaimDailyLoginReward").triple_with_ad());
}

TEST_F(OverlayTest, BannerAdOnlyWhileSignedInWithAnId) {
  // With the id set, only the sign-in decides here: the banner shows after it and goes with the
  // sign-out.
  bannerAdUnitID_ = "banner-1";
  signInRestored();
  EXPECT_TRUE(model().showsBannerAd());
  model().signOut();
  EXPECT_FALSE(model().showsBannerAd());
}

}  // namespace
}  // namespace ostrel::testing
