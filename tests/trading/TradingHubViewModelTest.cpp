/*
 * Drives the trading hub's view model against a scripted gRPC server, with further players acting
 * through clients of their own. Time is a test clock: a test waits until the hub sleeps, advances
 * the clock, then waits for the effect, so the long polling delays cost no real time. Replies can
 * be failed or held back to place an account change or a cancel in the middle of a call. Most
 * tests sign in first and call appear(), which starts the invite polling; the pure rules for
 * delays, layout and labels are checked without a hub.
 */
#include <QSignalSpy>

#include "TradingFixture.h"
#include "net/GrpcCall.h"
#include "trading/common/TradingHelpers.h"
#include "trading/hub/TradingHubRules.h"
#include "trading/hub/TradingMainMenuViewModel.h"
#include "trading/invites/TradingInvitesViewModel.h"
#include "trading/profile/TradingBadgePickerViewModel.h"
#include "trading/profile/TradingMessageEditorViewModel.h"
#include "trading/room/TradeRoomEmojiPickerViewModel.h"
#include "trading/room/TradingRoomViewModel.h"
#include "trading/wishlist/TradingWishlistViewModel.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;
using Reply = ScriptedGrpcServer::Reply;

// Owns the hub under test and adds ways to sign in, break the invite list and read the stored
// status. The settings start with a display name, which saving a status requires.
class TradingHubTest : public TradingFixture {
protected:
  TradingHubTest() { me().settings.setValue(QString(TradingKeys::displayName), "Ana"); }
  ~TradingHubTest() override {
    // The hub has to go before the events are processed, so that whatever its destruction posts
    // still runs while the base fixture's server, clock and settings exist. Leaving it to the
    // member's own destruction would come after that step.
    hub_.reset();
    processPostedEvents();
  }

  // A second call invalidates the reference returned by the first. The new hub is constructed
  // before the old one is released, so a test that needs them strictly one after the other resets
  // hub_ itself.
  TradingMainMenuViewModel& makeHub(bool debugMode = false) {
    TradingMainMenuViewModel::Inputs inputs;
    inputs.coins = 1200;
    inputs.debugMode = debugMode;
    inputs.onClose = [this] { ++closes_; };
    hub_ = std::make_unique<TradingMainMenuViewModel>(environment(), std::move(inputs));
    return *hub_;
  }

  // The hub's client signs in to trading first, so that no loop needs a sign-in of its own.
  void signIn() { valueOf(me().tradingClient->login(kMe, "Ana", QString())); }

  // Passing true answers the call with UNAVAILABLE; passing false registers the handlers of
  // trading_ again. Both take effect from the next request on, so a test can switch them while the
  // hub sleeps.
  void failListInvites(bool fail) {
    const std::string method = "/trading.TradingService/ListInvites";
    if (fail) {
      tradingServer_.onUnary(method, [](const ScriptedGrpcServer::ReceivedCall&) {
        return std::optional(Reply::failure(grpc::StatusCode::UNAVAILABLE, "down"));
      });
    } else {
      trading_.serveOn(tradingServer_);
    }
  }

  // Reads the stored message, not what the hub shows. A missing value and an empty one look the
  // same here.
  QString status() const {
    return me_->settings.stringValue(QString(TradingKeys::statusMessage)).value_or(QString());
  }

  std::unique_ptr<TradingMainMenuViewModel> hub_;
  int closes_ = 0;
};

TEST(TradingHubRules, BackOffTables) {
  // The count n starts at 1, hence the index n - 1. Being offline adds 10 s a round up to 30 s,
  // and errors stop at 20 s. The random trade delay doubles: 6, 12, 24, and then 30 where doubling
  // would give 48.
  const std::vector<int> offline = {10, 20, 30, 30, 30};
  const std::vector<int> errors = {10, 20, 20, 20, 20};
  const std::vector<int> random = {6, 12, 24, 30, 30, 30};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(inviteCountOfflineDelay(n), std::chrono::seconds(offline[n - 1])) << n;
    EXPECT_EQ(inviteCountErrorDelay(n), std::chrono::seconds(errors[n - 1])) << n;
  }
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(randomTradeOfflineDelay(n), std::chrono::seconds(random[n - 1])) << n;
  }
  // The phrases are found anywhere in the text and in any case, as "an Invalid Session here"
  // shows. Another gRPC failure such as UNAVAILABLE must not count, or a server that is down would
  // cause new sign-ins.
  for (const char* text : {"FAILURE UNAUTHENTICATED: x", "Missing trading session",
                           "an Invalid Session here", "Session expired."}) {
    EXPECT_TRUE(isTradingSessionFailure(text)) << text;
  }
  EXPECT_FALSE(isTradingSessionFailure("FAILURE UNAVAILABLE: down"));
}

TEST(TradingHubRules, CoinsCountsLayoutPreviewAndStatus) {
  struct CoinCase {
    qint64 coins;
    const char* text;
  };
  // Below 10000 one decimal is rounded and a ".0" dropped, so 1500 gives "1.5k" and 9999 gives
  // "10k". From 10000 on the thousands are cut, not rounded: 10999 stays "10k", and 999999 stays
  // "999k" and does not turn into "1000k".
  const CoinCase coins[] = {{0, "0"},        {999, "999"},      {1000, "1k"},     {1500, "1.5k"},
                            {9999, "10k"},   {10000, "10k"},    {10999, "10k"},   {999999, "999k"},
                            {1000000, "1m"}, {2500000, "2.5m"}, {10000000, "10m"}};
  for (const CoinCase& c : coins) EXPECT_EQ(tradingFormattedCoins(c.coins), c.text) << c.coins;
  for (auto [count, shown] :
       std::vector<std::pair<qint64, int>>{{-1, 0}, {0, 0}, {1, 1}, {99, 99}, {150, 99}}) {
    EXPECT_EQ(tradingBadgeCount(count), shown) << count;
  }

  // The wide layout begins at exactly 700. Below that the content is the width less 28, so 390
  // gives 362, and it stops at 520: 699 would otherwise give 671.
  EXPECT_FALSE(tradingHubLayout(699, 800, 0).isWide);
  EXPECT_TRUE(tradingHubLayout(700, 800, 0).isWide);
  EXPECT_EQ(tradingHubLayout(699, 800, 0).contentWidth, 520);
  EXPECT_EQ(tradingHubLayout(390, 800, 0).contentWidth, 362);
  struct HeroCase {
    double width, height, hero;
  };
  // The hero height follows the screen height between two bounds. In the narrow layout 1000 gives
  // 310, while 600 and 1200 hit the bounds 238 and 312. In the wide one 1100 gives 319, while 900
  // and 1400 hit 300 and 350.
  const HeroCase heroes[] = {{390, 1000, 310},  {390, 600, 238},  {390, 1200, 312},
                             {1024, 1100, 319}, {1024, 900, 300}, {1024, 1400, 350}};
  for (const HeroCase& c : heroes) {
    EXPECT_DOUBLE_EQ(tradingHubLayout(c.width, c.height, 0).heroHeight, c.hero) << c.height;
  }
  // Without a top inset the padding is 10 narrow and 20 wide. With an inset of 47 it is the inset
  // plus 4 or plus 8, which gives 51 and 55.
  EXPECT_EQ(tradingHubLayout(390, 800, 0).topPadding, 10);
  EXPECT_EQ(tradingHubLayout(1024, 800, 0).topPadding, 20);
  EXPECT_EQ(tradingHubLayout(390, 800, 47).topPadding, 51);
  EXPECT_EQ(tradingHubLayout(1024, 800, 47).topPadding, 55);

  struct PreviewCase {
    QStringList ids;
    QStringList slots;
    int overflow;
  };
  // There are three slots at all times, filled up with empty ids, and the overflow is what lies
  // beyond them: ten ids give 10 - 3 = 7. Repeated ids are not merged, so "a" may fill two slots.
  const PreviewCase previews[] = {
      {{}, {"", "", ""}, 0},
      {{"a", "b"}, {"a", "b", ""}, 0},
      {{"a", "b", "c"}, {"a", "b", "c"}, 0},
      {{"a", "b", "c", "d"}, {"a", "b", "c"}, 1},
      {{"a", "a", "c", "d", "e", "f", "g", "h", "i", "j"}, {"a", "a", "c"}, 7},
  };
  for (const PreviewCase& c : previews) {
    const TradingWishlistPreview preview = tradingWishlistPreview(c.ids);
    EXPECT_EQ(preview.slotIds, c.slots);
    EXPECT_EQ(preview.overflow, c.overflow);
  }
  EXPECT_EQ(tradingStatusPreviewText(" \n "), "Add message");
  EXPECT_TRUE(tradingStatusPreviewIsPlaceholder(""));
  EXPECT_EQ(tradingStatusPreviewText("  Open  "), "Open");
  EXPECT_TRUE(tradingHeroShowsBadgeText(QString::fromUtf8(" \xF0\x9F\x87\xAB\xF0\x9F\x87\xB7")));
  EXPECT_FALSE(tradingHeroShowsBadgeText(" "));
}

// The badge and the recent reactions are the account's own: after a sign-out the next account
// neither sees nor sends them, and the first one finds them again.
TEST_F(TradingHubTest, TheBadgeAndRecentEmojisStayWithTheirAccount) {
  Settings& settings = me().settings;
  TradingMainMenuViewModel& hub = makeHub();
  const QString flag = QStringLiteral("\U0001F1EB\U0001F1F7");
  const QString joy = QStringLiteral("\U0001F602");
  hub.setBadgeEmoji(flag);
  TradeRoomEmojiPickerViewModel picker(
      settings, [](const QString&) {}, [] {});
  picker.pick(joy);
  ASSERT_EQ(hub.property("badgeEmoji").toString(), flag);
  ASSERT_EQ(picker.sections().size(), 3) << "a recent section";
  TradingRoomViewModel::Inputs inputs;
  inputs.roomId = QStringLiteral("room-1");
  // Both the hub and this room take the badge from the same settings, so the room must follow an
  // account change although nobody tells it directly.
  TradingRoomViewModel room(environment(), inputs);
  ASSERT_EQ(room.property("ownBadge").toString(), flag);

  QSignalSpy badge(&hub, &TradingMainMenuViewModel::profileChanged);
  QSignalSpy roomBadge(&room, &TradingRoomViewModel::profileChanged);
  QSignalSpy recent(&picker, &TradeRoomEmojiPickerViewModel::sectionsChanged);
  // Removing the account and then setting another one imitates a sign-out followed by a sign-in.
  // Either step may raise a signal, so the counts below ask for at least one.
  settings.remove(QString(TradingKeys::signedInAccount));
  settings.setValue(QString(TradingKeys::signedInAccount), QStringLiteral("bob@example.com"));
  EXPECT_GE(badge.count(), 1);
  EXPECT_GE(roomBadge.count(), 1) << "an open room's badge follows the account";
  EXPECT_GE(recent.count(), 1);
  EXPECT_EQ(hub.property("badgeEmoji").toString(), QString());
  EXPECT_EQ(room.property("ownBadge").toString(), QString());
  EXPECT_EQ(picker.sections().size(), 2) << "no recent section";

  // Nothing is picked again here: the flag and the recent section come back from what was stored
  // under the first account.
  settings.setValue(QString(TradingKeys::signedInAccount), kMe);
  EXPECT_EQ(hub.property("badgeEmoji").toString(), flag);
  EXPECT_EQ(picker.sections().size(), 3);
}

TEST_F(TradingHubTest, InvitePollingBacksOffOfflineAndOnFailuresWithOneCounter) {
  // The login needs the server, so it has to come before the connection is switched off.
  signIn();
  setOnline(false);
  TradingMainMenuViewModel& hub = makeHub();
  hub.appear();
  std::size_t seen = 0;
  // Each round's wait as asked; what the test changes in a wait applies to the next round.
  auto round = [&](std::chrono::seconds expected, const char* why) {
    const std::chrono::nanoseconds asked = sleepAt(seen++);
    EXPECT_EQ(asked, expected) << why;
    return asked;
  };
  for (auto expected : {10s, 20s, 30s}) pass(round(expected, "offline"));
  EXPECT_EQ(calls("ListInvites"), 0u) << "offline rounds send nothing";
  // This wait is kept open while the connection returns. The next round then succeeds and asks for
  // the regular 5 s.
  const auto fourth = round(30s, "offline, at most 30 s");
  setOnline(true);
  pass(fourth);
  const auto listed = round(5s, "a successful list resets the counter");
  EXPECT_EQ(calls("ListInvites"), 1u);
  failListInvites(true);
  pass(listed);
  // The failures start again at 10 s although four offline rounds came before, because the
  // successful list in between cleared the count.
  pass(round(10s, "failed"));
  pass(round(20s, "failed"));
  const auto third = round(20s, "failed, at most 20 s");
  failListInvites(false);
  pass(third);
  const auto reset = round(5s, "one success resets");
  // The last part mixes the two causes: a failure makes the count 1 and asks for 10 s, then an
  // offline round makes it 2 and asks for 20 s. With a count per cause the offline round would ask
  // for 10 s again.
  failListInvites(true);
  pass(reset);
  const auto failed = round(10s, "failed");
  setOnline(false);
  pass(failed);
  round(20s, "a failure, then an offline round: one counter");
}

TEST_F(TradingHubTest, InactiveRoundsSendNothingAndIncomingInvitesAreCounted) {
  signIn();
  TradingPlayer& bob = other("bob@example.com", "Bob");
  TradingPlayer& cid = other("cid@example.com", "Cid");
  valueOf(bob.tradingClient->sendInvite(kMe));
  valueOf(cid.tradingClient->sendInvite(kMe));
  scene_.setPhase(ScenePhase::Inactive);
  TradingMainMenuViewModel& hub = makeHub();
  QSignalSpy counts(&hub, &TradingMainMenuViewModel::invitesCountChanged);
  hub.appear();
  for (std::size_t round = 0; round < 3; ++round) {
    const auto asked = sleepAt(round);
    // An inactive round waits the regular 5 s. It is not a failure, so it must not lengthen the
    // delay.
    EXPECT_EQ(asked, 5s);
    // The phase changes during the third wait, so the round that follows it is the first one
    // allowed to ask the server.
    if (round == 2) scene_.setPhase(ScenePhase::Active);
    pass(asked);
  }
  EXPECT_EQ(sleepAt(3), 5s);
  EXPECT_EQ(calls("ListInvites"), 1u) << "only the active round asked";
  EXPECT_EQ(hub.shownInvitesCount(), 2);
  // The count goes from 0 to 2 in one step, so one signal is expected for both invites.
  EXPECT_EQ(counts.count(), 1);
}

// The count after an invite by name follows the poll's rule: an answered invite is not counted.
TEST_F(TradingHubTest, TheCountAfterAnInviteByNameCountsOnlyWhatCanBeAnswered) {
  signIn();
  TradingPlayer& bob = other("bob@example.com", "Bob");
  TradingPlayer& cid = other("cid@example.com", "Cid");
  valueOf(bob.tradingClient->sendInvite(kMe));
  const trading::Invite fromCid = valueOf(cid.tradingClient->sendInvite(kMe));
  // Cid's invite is already declined when the hub first asks, so just Bob's can still be answered.
  valueOf(
      me().tradingClient->respondInvite(QString::fromStdString(fromCid.invite_id()), "declined"));
  TradingMainMenuViewModel& hub = makeHub();
  QSignalSpy counts(&hub, &TradingMainMenuViewModel::invitesCountChanged);
  QList<int> shown;
  // Records the count at every signal. A wrong 2 that is corrected later would show up here,
  // though the final value alone would look right.
  QObject::connect(&hub, &TradingMainMenuViewModel::invitesCountChanged, &hub,
                   [&] { shown << hub.shownInvitesCount(); });
  hub.appear();
  ASSERT_TRUE(eventually([&] { return calls("ListInvites") == 1; }));
  hub.submitUsernameSearch("bob@example.com");
  ASSERT_TRUE(eventually([&] { return hub.isWaitingForInvite(); }));
  // The first list belongs to the appearance, the second follows the invite by name. Both must
  // have been sent before the count is judged.
  ASSERT_TRUE(eventually([&] { return calls("ListInvites") == 2; }));
  valueOf(me().tradingClient->listInvites());  // a round trip: the hub's answer has come back
  processPostedEvents();
  EXPECT_EQ(hub.shownInvitesCount(), 1);
  EXPECT_EQ(shown, QList<int>({1})) << "the declined invite was never counted";
}

// A list or a trading login answered after a sign-out is neither that account's nor the next
// one's: the next user's count, error line and trading name stay as they were.
TEST_F(TradingHubTest, RepliesAnsweredAfterASignOutChangeNothingOfTheNextUsers) {
  // Both prepared replies would leave a visible trace if they were applied: the pending invite
  // would raise the count to 1, and the login would store the name "AnaOfOld".
  trading::ListInvitesResponse listed;
  trading::Invite* invite = listed.add_incoming();
  invite->set_invite_id("in-1");
  invite->set_from_user_id("cid@example.com");
  invite->set_status("pending");
  trading::LoginResponse login;
  login.set_ok(true);
  login.set_session_token("ana-trading");
  login.mutable_profile()->set_display_name("AnaOfOld");
  struct Case {
    const char* name;
    const char* method;
    std::string reply;
    std::function<void(TradingMainMenuViewModel&)> start;
  };
  const Case cases[] = {
      {"invite list", "ListInvites", listed.SerializeAsString(),
       [&](TradingMainMenuViewModel& hub) {
         signIn();
         hub.appear();
       }},
      {"trading login", "Login", login.SerializeAsString(),
       [&](TradingMainMenuViewModel& hub) {
         // The token has to go from the client and from the keychain, since either one would let
         // the search skip the login this case is about.
         me().tradingClient->setSessionToken(std::nullopt);
         me().keychain.remove(QString(TradingKeys::sessionTokenAccount));
         hub.submitUsernameSearch("cid@example.com");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me().settings.setValue(QString(TradingKeys::signedInAccount), kMe);
    me().settings.setValue(QString(TradingKeys::displayName), "Ana");
    const std::string method = std::string("/trading.TradingService/") + c.method;
    // An empty optional keeps the call open on the server until releaseHeld answers it, which
    // leaves room to change the account in between.
    tradingServer_.onUnary(method, [](const ScriptedGrpcServer::ReceivedCall&) {
      return std::optional<Reply>();  // held
    });
    TradingMainMenuViewModel& hub = makeHub();
    QSignalSpy counts(&hub, &TradingMainMenuViewModel::invitesCountChanged);
    QSignalSpy errors(&hub, &TradingMainMenuViewModel::errorsChanged);
    c.start(hub);
    ASSERT_TRUE(eventually([&] { return tradingServer_.heldCount() == 1; }));
    // The account changes while the request is under way. The reply released below was asked for
    // by Ana and arrives when Bob is signed in.
    me().settings.remove(QString(TradingKeys::signedInAccount));
    me().settings.setValue(QString(TradingKeys::signedInAccount), "bob@example.com");
    me().settings.setValue(QString(TradingKeys::displayName), "Bob");
    // Read after the account change, because that change may itself raise the signal. Anything
    // beyond this number comes from the late reply.
    const int errorsBefore = int(errors.count());
    tradingServer_.releaseHeld(method, Reply::ok(c.reply));
    trading_.serveOn(tradingServer_);
    // These waits make the checks for "nothing happened" meaningful: the reply has left the
    // server, the client's call has ended, and the posted events have run. Checking earlier would
    // pass before the hub could react.
    ASSERT_TRUE(eventually([&] { return tradingServer_.heldCount() == 0; }));
    ASSERT_TRUE(eventually([] { return unaryCallsInFlight() == 0; }));
    processPostedEvents();
    EXPECT_EQ(counts.count(), 0);
    EXPECT_EQ(hub.property("shownInvitesCount").toInt(), 0);
    EXPECT_EQ(errors.count(), errorsBefore);
    EXPECT_EQ(hub.property("searchInviteError").toString(), QString());
    EXPECT_EQ(me().settings.stringValue(QString(TradingKeys::displayName)), QString("Bob"));
    // Drops this hub before the next case changes the account and the handlers, so it cannot react
    // to them.
    hub_.reset();
    processPostedEvents();
  }
}

TEST_F(TradingHubTest, ARandomTradeMatchedAtOnceOpensTheRoom) {
  TradingPlayer& bob = other("bob@example.com", "Bob");
  // Bob is queued first, so the hub's very first request finds a partner and no polling is needed.
  ASSERT_TRUE(valueOf(bob.tradingClient->randomTrade()).queued());
  TradingMainMenuViewModel& hub = makeHub();
  hub.appear();
  QSignalSpy rooms(&hub, &TradingMainMenuViewModel::roomChanged);
  hub.startRandomTrade();
  // The loading state and its text are set inside the call itself, before any reply can arrive.
  EXPECT_TRUE(hub.randomTradeLoading());
  EXPECT_EQ(hub.shownRandomTradeStatus(), "Searching...");
  ASSERT_TRUE(eventually([&] { return !hub.roomId().isEmpty(); }));
  EXPECT_FALSE(hub.randomTradeLoading());
  EXPECT_EQ(hub.shownRandomTradeStatus(), "Matched! Joining...");
  EXPECT_GE(rooms.count(), 1);
  EXPECT_FALSE(hub.isOnScreen()) << "the room is pushed over the hub";
  // Bob was only queued before, so he asks again to learn his room. It must be the one the hub
  // opened.
  const trading::RandomTradeResponse partner = valueOf(bob.tradingClient->randomTrade());
  EXPECT_EQ(QString::fromStdString(partner.room_id()), hub.roomId());
  // The pushed room comes with its own model, which leaves the room when the room closes.
  auto* room = qobject_cast<TradingRoomViewModel*>(hub.property("roomViewModel").value<QObject*>());
  ASSERT_TRUE(room);
  EXPECT_EQ(room->roomId(), hub.roomId());
  hub.closeRoom();
  EXPECT_TRUE(hub.roomId().isEmpty());
  EXPECT_EQ(hub.property("roomViewModel").value<QObject*>(), nullptr);
  EXPECT_TRUE(hub.isOnScreen());
  const QString roomId = QString::fromStdString(partner.room_id());
  // Reading the room as Bob shows that closing it told the server as well: the read fails with
  // "user left". The leave call runs on its own, so the check repeats until it has arrived.
  EXPECT_TRUE(eventually([&] {
    const auto read = awaitTask(bob.tradingClient->getRoom(roomId));
    return read.error && read.error->message().contains("user left");
  }));
}

TEST_F(TradingHubTest, ARoomJoinedFromTheInvitesScreenHasItsModelUntilItCloses) {
  signIn();
  TradingPlayer& bob = other("bob@example.com", "Bob");
  const trading::Invite sent = valueOf(bob.tradingClient->sendInvite(kMe));
  // The invite is accepted through the client, not through the screen, so the room exists before
  // the invites model is asked to join it.
  const trading::Invite accepted = valueOf(
      me().tradingClient->respondInvite(QString::fromStdString(sent.invite_id()), "accepted"));
  const QString roomId = QString::fromStdString(accepted.room_id());
  ASSERT_FALSE(roomId.isEmpty());
  TradingMainMenuViewModel& hub = makeHub();
  // Showing the screen creates its model, so invitesViewModel() is asked for afterwards.
  hub.setInvitesShown(true);
  TradingInvitesViewModel* invites = hub.invitesViewModel();
  ASSERT_TRUE(invites);
  QSignalSpy rooms(invites, &TradingInvitesViewModel::activeRoomIdChanged);
  invites->joinRoom(roomId);
  EXPECT_EQ(rooms.count(), 1);
  auto* room =
      qobject_cast<TradingRoomViewModel*>(invites->property("roomViewModel").value<QObject*>());
  ASSERT_TRUE(room);
  EXPECT_EQ(room->roomId(), roomId);
  invites->closeRoom();
  EXPECT_EQ(invites->property("roomViewModel").value<QObject*>(), nullptr);
  EXPECT_TRUE(eventually([&] {
    const auto read = awaitTask(bob.tradingClient->getRoom(roomId));
    return read.error && read.error->message().contains("user left");
  }));
}

TEST_F(TradingHubTest, AQueuedRandomTradePollsUntilMatchedAndRecoversAnExpiredSession) {
  signIn();
  // The client now holds a token the server does not know, although the login was fine. The first
  // RandomTrade is refused, the hub logs in again and repeats it: two searches, and two logins
  // counting the one from signIn().
  me().tradingClient->setSessionToken(QStringLiteral("stale"));
  TradingMainMenuViewModel& hub = makeHub();
  hub.appear();
  hub.startRandomTrade();
  ASSERT_TRUE(
      eventually([&] { return hub.shownRandomTradeStatus() == "Waiting for a partner..."; }));
  EXPECT_EQ(calls("RandomTrade"), 2u) << "the refused call is sent again once signed in";
  EXPECT_EQ(calls("Login"), 2u);
  TradingPlayer& bob = other("bob@example.com", "Bob");
  const trading::RandomTradeResponse match = valueOf(bob.tradingClient->randomTrade());
  ASSERT_FALSE(match.queued());
  // Two sleepers are expected, the invite polling and the search. Advancing the clock before the
  // search sleeps would use up the time without waking it.
  ASSERT_TRUE(eventually([&] { return clock_.sleeperCount() >= 2; }));
  clock_.advance(3s);
  ASSERT_TRUE(eventually([&] { return !hub.roomId().isEmpty(); }));
  EXPECT_EQ(hub.roomId(), QString::fromStdString(match.room_id()));
}

TEST_F(TradingHubTest, ASearchStoppedByADisappearanceGoesOnAtTheNextAppearance) {
  signIn();
  TradingMainMenuViewModel& hub = makeHub();
  hub.appear();
  hub.startRandomTrade();
  ASSERT_TRUE(
      eventually([&] { return hub.shownRandomTradeStatus() == "Waiting for a partner..."; }));
  // A sheet leaves the search running, while the invites screen opened next stops it.
  hub.setMessageEditorShown(true);
  EXPECT_TRUE(hub.isOnScreen()) << "a sheet of the hub's own is no disappearance";
  hub.setMessageEditorShown(false);
  hub.setInvitesShown(true);
  EXPECT_FALSE(hub.isOnScreen());
  // The hub has stopped asking, but its place in the server's queue remains, so Bob is matched
  // with it at once.
  TradingPlayer& bob = other("bob@example.com", "Bob");
  ASSERT_FALSE(valueOf(bob.tradingClient->randomTrade()).queued());
  const std::size_t before = calls("RandomTrade");
  // Ten seconds cover several search rounds, so an unchanged call count means the search is really
  // stopped.
  clock_.advance(10s);
  processPostedEvents();
  EXPECT_EQ(calls("RandomTrade"), before) << "the search stopped";
  EXPECT_TRUE(hub.randomTradeLoading()) << "its overlay stays";
  // Coming back resumes the search without another tap. Its next request gets the room that was
  // matched in the meantime.
  hub.setInvitesShown(false);
  ASSERT_TRUE(eventually([&] { return !hub.roomId().isEmpty(); }));
  EXPECT_FALSE(hub.randomTradeLoading());
}

TEST_F(TradingHubTest, CancelClosesTheSearchAndLeavesTheQueue) {
  signIn();
  TradingMainMenuViewModel& hub = makeHub();
  hub.appear();
  hub.startRandomTrade();
  ASSERT_TRUE(
      eventually([&] { return hub.shownRandomTradeStatus() == "Waiting for a partner..."; }));
  hub.cancelRandomSearch();
  // The overlay closes with the tap and does not wait for the server to confirm the cancel, which
  // is sent afterwards.
  EXPECT_FALSE(hub.randomTradeLoading());
  EXPECT_EQ(hub.shownRandomTradeStatus(), "Search canceled.");
  ASSERT_TRUE(eventually([&] { return calls("CancelRandomTrade") == 1; }));
  TradingPlayer& bob = other("bob@example.com", "Bob");
  // Bob would be matched at once if the canceled search still had its place in the queue.
  EXPECT_TRUE(valueOf(bob.tradingClient->randomTrade()).queued()) << "nobody waits any more";
}

// Cancel while the search still signs in to trading: no RandomTrade is sent after it.
TEST_F(TradingHubTest, ACancelDuringTheSessionCheckSendsNoSearch) {
  const std::string method = "/trading.TradingService/Login";
  // Kept so that the held login can be given its regular answer later on. The cancel must hold
  // even though the sign-in then succeeds.
  const auto world = tradingServer_.handlerFor(method);
  tradingServer_.onUnary(
      method,
      [](const ScriptedGrpcServer::ReceivedCall&) -> std::optional<ScriptedGrpcServer::Reply> {
        return std::nullopt;
      });
  TradingMainMenuViewModel& hub = makeHub();
  hub.startRandomTrade();
  ASSERT_TRUE(tradingServer_.waitForHeld(1));
  hub.cancelRandomSearch();
  EXPECT_FALSE(hub.randomTradeLoading());
  tradingServer_.onUnary(method, world);
  // Computes the reply for the login request that was really received, so the session token in it
  // is one the server accepts.
  tradingServer_.releaseHeld(*world(tradingServer_.received(method).back()));
  ASSERT_TRUE(eventually([&] { return me().tradingClient->sessionToken().has_value(); }));
  // A complete round trip after the login gives a wrongly continued search time to reach the
  // server before its calls are counted.
  valueOf(me().tradingClient->listInvites());
  processPostedEvents();
  EXPECT_EQ(calls("RandomTrade"), 0u);
  EXPECT_FALSE(hub.randomTradeLoading());
}

TEST_F(TradingHubTest, WithoutAnAccountNameTheSearchEndsAtOnce) {
  // An empty account name cannot trade, so the search ends with a message and no request is sent.
  me().settings.setValue(QString(TradingKeys::signedInAccount), QString());
  TradingMainMenuViewModel& hub = makeHub();
  hub.startRandomTrade();
  ASSERT_TRUE(eventually([&] { return !hub.randomTradeLoading(); }));
  EXPECT_EQ(hub.searchInviteError(), QString("Log in again before trading."));
  EXPECT_EQ(calls("RandomTrade"), 0u);
}

TEST_F(TradingHubTest, AnAcceptedInviteOpensItsRoomAndTheWaitStopsOffScreen) {
  signIn();
  TradingPlayer& bob = other("bob@example.com", "Bob");
  TradingMainMenuViewModel& hub = makeHub();
  hub.appear();
  // The name is trimmed before the invite is sent; Bob is found in spite of the blanks around it.
  hub.submitUsernameSearch("  bob@example.com ");
  ASSERT_TRUE(eventually([&] { return hub.isWaitingForInvite(); }));
  const QString inviteId = *hub.waitingInviteId();
  // The appearance's count and the one after the invite.
  ASSERT_TRUE(eventually([&] { return calls("ListInvites") == 2; }));

  hub.setInvitesShown(true);
  // The two expected lists are already counted, so a further one could only come from the wait or
  // the polling.
  const std::size_t lists = calls("ListInvites");
  // Four seconds would be enough for two rounds of the 2 s wait if it were still running.
  clock_.advance(4s);
  processPostedEvents();
  EXPECT_EQ(calls("ListInvites"), lists) << "no wait runs while the hub is off screen";
  EXPECT_TRUE(hub.isWaitingForInvite()) << "the waiting overlay stays";

  // The answer arrives while nobody asks for it. The wait must find it after the return, since it
  // reads the invite's state and not a change of it.
  const trading::Invite accepted = valueOf(bob.tradingClient->respondInvite(inviteId, "accepted"));
  hub.setInvitesShown(false);
  // The invite polling and the resumed wait must both be asleep before the clock moves, or the 2 s
  // would pass unnoticed.
  ASSERT_TRUE(eventually([&] { return clock_.sleeperCount() >= 2; }));
  clock_.advance(2s);
  ASSERT_TRUE(eventually([&] { return !hub.roomId().isEmpty(); }));
  EXPECT_EQ(hub.roomId(), QString::fromStdString(accepted.room_id()));
  EXPECT_FALSE(hub.isWaitingForInvite());
}

TEST_F(TradingHubTest, ADeclinedOrMissingInviteEndsTheWait) {
  signIn();
  TradingPlayer& bob = other("bob@example.com", "Bob");
  TradingMainMenuViewModel& hub = makeHub();
  hub.appear();
  hub.submitUsernameSearch("bob@example.com");
  ASSERT_TRUE(eventually([&] { return hub.isWaitingForInvite(); }));
  valueOf(bob.tradingClient->respondInvite(*hub.waitingInviteId(), "declined"));
  ASSERT_TRUE(eventually([&] { return clock_.sleeperCount() >= 2; }));
  clock_.advance(2s);
  ASSERT_TRUE(eventually([&] { return !hub.isWaitingForInvite(); }));
  EXPECT_EQ(hub.searchInviteError(), QString("Invite declined."));

  // A list that fails says nothing; a list that loads without the invite ends the wait.
  hub.submitUsernameSearch("cid-unknown@example.com");
  // The message of the declined invite may still be there right after the submit, so the condition
  // asks for a different one.
  ASSERT_TRUE(eventually([&] {
    return hub.searchInviteError().has_value() && *hub.searchInviteError() != "Invite declined.";
  }));
  EXPECT_FALSE(hub.isWaitingForInvite());
  other("cid@example.com", "Cid");
  hub.submitUsernameSearch("cid@example.com");
  ASSERT_TRUE(eventually([&] { return hub.isWaitingForInvite(); }));
  // A new invite clears the message of the failed attempt before it.
  EXPECT_FALSE(hub.searchInviteError());
  failListInvites(true);
  ASSERT_TRUE(eventually([&] { return clock_.sleeperCount() >= 2; }));
  const std::size_t lists = calls("ListInvites");
  clock_.advance(2s);
  // Waits for the failed list to be sent and for the next sleep to begin. This proves that the
  // wait went on after the error, and it makes the next advance count.
  ASSERT_TRUE(
      eventually([&] { return calls("ListInvites") > lists && clock_.sleeperCount() >= 2; }));
  EXPECT_TRUE(hub.isWaitingForInvite());
  // A successful answer without the invite is different from a failure: the invite is gone, so the
  // wait ends as if it had been declined.
  tradingServer_.onUnary(
      "/trading.TradingService/ListInvites", [](const ScriptedGrpcServer::ReceivedCall&) {
        return std::optional(Reply::ok(trading::ListInvitesResponse().SerializeAsString()));
      });
  clock_.advance(2s);
  ASSERT_TRUE(eventually([&] { return !hub.isWaitingForInvite(); }));
  EXPECT_EQ(hub.searchInviteError(), QString("Invite declined."));
}

TEST_F(TradingHubTest, CancelInviteWithdrawsItAndAWaitNeverOutlivesTheHub) {
  signIn();
  other("bob@example.com", "Bob");
  TradingMainMenuViewModel& hub = makeHub();
  hub.appear();
  hub.submitUsernameSearch("bob@example.com");
  ASSERT_TRUE(eventually([&] { return hub.isWaitingForInvite(); }));
  hub.cancelWaitingInviteAction();
  EXPECT_FALSE(hub.property("isWaitingForInvite").toBool()) << "the overlay goes with the tap";
  // Withdrawing an invite goes through the same call as answering one. It follows in the
  // background after the overlay has closed.
  EXPECT_TRUE(eventually([&] { return calls("RespondInvite") == 1u; }));

  hub.submitUsernameSearch("bob@example.com");
  ASSERT_TRUE(eventually([&] { return hub.isWaitingForInvite(); }));
  // One list for the appearance and one after each of the two invites. With all three sent, the
  // hub is destroyed while it waits and not in the middle of that call.
  ASSERT_TRUE(eventually([&] { return calls("ListInvites") == 3; }));
  hub_.reset();
  processPostedEvents();
  const std::size_t lists = calls("ListInvites");
  // Ten seconds are longer than the 2 s wait and the 5 s polling, so a surviving loop would wake
  // up. The short real wait then gives its request time to reach the server.
  clock_.advance(10s);
  processPostedEvents();
  QTest::qWait(20);
  EXPECT_EQ(calls("ListInvites"), lists);
}

TEST_F(TradingHubTest, AProfaneStatusStopsTheSearchAndTheInvite) {
  signIn();
  // The offending word stands beside a reaction line; the whole stored status is cleared, reaction
  // included.
  me().settings.setValue(QString(TradingKeys::statusMessage), "crap trader\n:emoji:1:x");
  TradingMainMenuViewModel& hub = makeHub();
  QSignalSpy toasts(&hub, &TradingMainMenuViewModel::toastChanged);
  hub.startRandomTrade();
  // The check runs before the search starts, so the overlay does not even flash up.
  EXPECT_FALSE(hub.randomTradeLoading());
  EXPECT_EQ(status(), "");
  EXPECT_EQ(hub.toastMessage(), QString("Message removed. Profanity is not allowed in trading."));
  EXPECT_EQ(toasts.count(), 1);
  // Clearing the stored text is not enough, because others read the server's copy. The empty
  // status is therefore sent with EnsureProfile.
  ASSERT_TRUE(eventually([&] { return calls("EnsureProfile") == 1; }));
  // The second round covers the invite path and a word in capitals.
  me().settings.setValue(QString(TradingKeys::statusMessage), "CRAP");
  hub.submitUsernameSearch("bob@example.com");
  ASSERT_TRUE(eventually([&] { return calls("EnsureProfile") == 2; }));
  EXPECT_EQ(calls("RandomTrade") + calls("SendInvite"), 0u);
  // Passes no status of its own, so what comes back is the one the hub sent.
  const trading::Profile profile = valueOf(me().tradingClient->ensureProfile("Ana", std::nullopt));
  EXPECT_EQ(profile.status_message(), "");
}

TEST_F(TradingHubTest, ToastsShowFor2Point5SecondsFromTheLastOne) {
  TradingMainMenuViewModel& hub = makeHub();
  hub.showTradingToast("one");
  // The first toast would end at 2.5 s. The second starts at 1 s, so it must still show at 3 s and
  // be gone at 3.5 s; a timer left over from the first would close it too early.
  clock_.advance(1s);
  processPostedEvents();
  hub.showTradingToast("two");
  clock_.advance(2s);
  processPostedEvents();
  EXPECT_EQ(hub.toastMessage(), QString("two"));
  clock_.advance(500ms);
  processPostedEvents();
  EXPECT_FALSE(hub.toastMessage());
}

TEST_F(TradingHubTest, StatusSavesStoreWhatTheServerAccepted) {
  signIn();
  TradingMainMenuViewModel& hub = makeHub();
  // The reaction line and the outer blanks are removed before the text is sent, and the stored
  // text is the cleaned one.
  valueOf(hub.saveStatusMessage("  Swapping golds  \n:emoji:3:x"));
  EXPECT_EQ(status(), "Swapping golds");
  EXPECT_FALSE(hub.messageUpdateError());
  // A message that is nothing but a reaction leaves an empty status, which is saved as such and is
  // not an error.
  valueOf(hub.saveStatusMessage(":emoji:1:a"));
  EXPECT_EQ(status(), "");
  // With a blank display name the save stops before the server is asked. The count stays at the
  // two calls made above.
  me().settings.setValue(QString(TradingKeys::displayName), "  ");
  valueOf(hub.saveStatusMessage("Hello"));
  EXPECT_EQ(hub.messageUpdateError(),
            QString("Set a trading username before updating your message."));
  EXPECT_EQ(calls("EnsureProfile"), 2u);
}

TEST_F(TradingHubTest, TheLocalWishlistIsUploadedInTextOrderAndAnEmptiedOneToo) {
  signIn();
  TradingPlayer& bob = other("bob@example.com", "Bob");
  TradingMainMenuViewModel& hub = makeHub();
  valueOf(hub.pushLocalWishlist(kMe));
  EXPECT_EQ(calls("UpdateWishlist"), 0u) << "nothing stored: nothing sent";
  // Written directly, so the list is neither sorted nor free of duplicates as saveLocalWishlist
  // would leave it.
  me().settings.setValue(perUserDefaultsKey(TradingKeys::wishlistPrefix, kMe),
                         QStringList({"9", "10", "9"}));
  // The account name is trimmed before its key is built; with the blanks kept, another key would
  // be read and nothing found. The upload sorts as text but does not merge: "9", "10", "9" arrives
  // as "10", "9", "9", the last with a desired count of 1.
  valueOf(hub.pushLocalWishlist("  " + kMe + " "));
  trading::GetWishlistResponse wishlist = valueOf(bob.tradingClient->getWishlist(kMe));
  ASSERT_EQ(wishlist.items_size(), 3);
  EXPECT_EQ(wishlist.items(0).card_id(), "10");
  EXPECT_EQ(wishlist.items(1).card_id(), "9");
  EXPECT_EQ(wishlist.items(2).desired_count(), 1);
  // A stored empty list must be sent. Treating it like the missing key above would leave the three
  // old items on the server.
  me().settings.setValue(perUserDefaultsKey(TradingKeys::wishlistPrefix, kMe), QStringList());
  valueOf(hub.pushLocalWishlist(kMe));
  EXPECT_EQ(valueOf(bob.tradingClient->getWishlist(kMe)).items_size(), 0)
      << "an emptied list empties the server's copy";

  // The preview reads the list of the signed-in name, "anonymous" for a blank one.
  me().settings.setValue(perUserDefaultsKey(TradingKeys::wishlistPrefix, "anonymous"),
                         QStringList({"x"}));
  QSignalSpy previews(&hub, &TradingMainMenuViewModel::wishlistPreviewChanged);
  // Changing the account is enough to reload the preview, and it raises the signal once.
  me().settings.setValue(QString(TradingKeys::signedInAccount), "  ");
  EXPECT_EQ(hub.wishlistPreviewIds(), QStringList({"x"}));
  EXPECT_EQ(previews.count(), 1);
}

TEST_F(TradingHubTest, TheHubPresentsItsEditorsAndScreensByTheirModels) {
  signIn();
  TradingMainMenuViewModel& hub = makeHub();
  hub.appear();
  QSignalSpy presentations(&hub, &TradingMainMenuViewModel::presentationChanged);

  hub.setMessageEditorShown(true);
  ASSERT_NE(hub.messageEditorViewModel(), nullptr);
  EXPECT_TRUE(hub.isOnScreen()) << "a sheet of the hub's own is no disappearance";
  // Typing stores the raw text with its trailing blank; trimming it here would swallow the space
  // between two words while they are typed.
  hub.messageEditorViewModel()->edit("Two words ");
  EXPECT_EQ(status(), "Two words ") << "typing writes through to the stored status";
  hub.messageEditorViewModel()->save();
  EXPECT_FALSE(hub.showMessageEditor());
  EXPECT_EQ(hub.messageEditorViewModel(), nullptr);
  // The trimmed text is stored after the server has accepted it, so the call is awaited first and
  // the stored value second.
  ASSERT_TRUE(eventually([&] { return calls("EnsureProfile") == 1; }));
  ASSERT_TRUE(eventually([&] { return status() == "Two words"; }));

  hub.setBadgePickerShown(true);
  ASSERT_NE(hub.badgePickerViewModel(), nullptr);
  // Picking a flag stores it and closes the picker in one step.
  hub.badgePickerViewModel()->pickFlag(QString::fromUtf8("\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"));
  EXPECT_EQ(hub.badgeEmoji(), QString::fromUtf8("\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"));
  EXPECT_FALSE(hub.showBadgePicker());

  hub.setWishlistShown(true);
  ASSERT_NE(hub.wishlistViewModel(), nullptr);
  // Changes the stored list while the wishlist is open. The preview is read again when the screen
  // closes, not at this write.
  me().settings.setValue(perUserDefaultsKey(TradingKeys::wishlistPrefix, kMe), QStringList({"7"}));
  EXPECT_TRUE(hub.wishlistPreviewIds().isEmpty()) << "opening the wishlist reloads nothing";
  hub.setWishlistShown(false);
  EXPECT_EQ(hub.wishlistPreviewIds(), QStringList({"7"})) << "closing it reloads the preview";

  hub.setInvitesShown(true);
  ASSERT_NE(hub.invitesViewModel(), nullptr);
  EXPECT_FALSE(hub.isOnScreen()) << "Friends & Invites is pushed over the hub";
  hub.setInvitesShown(false);
  EXPECT_EQ(hub.invitesViewModel(), nullptr);
  EXPECT_TRUE(hub.isOnScreen());
  // Four screens were opened and closed, by a setter or by their own models, and each change must
  // be announced: 4 x 2 = 8.
  EXPECT_GE(presentations.count(), 8);
}

TEST_F(TradingHubTest, DebugModeShowsSampleContentAndStartsNothing) {
  // There is no sign-in here, because the sample content must not depend on a session or the
  // server.
  TradingMainMenuViewModel& hub = makeHub(true);
  hub.appear();
  EXPECT_EQ(hub.shownInvitesCount(), 2);
  EXPECT_EQ(hub.shownStatusMessage(), "Open to clean swaps");
  EXPECT_FALSE(hub.showsBanner());
  // With no sleeper on the clock the invite polling was not started, although the hub has
  // appeared.
  EXPECT_EQ(clock_.sleeperCount(), 0);
}

}  // namespace
}  // namespace ostrel::testing
