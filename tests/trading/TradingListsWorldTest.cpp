/*
 * Puts the view models of two signed-in traders in front of one local trading server and checks
 * that what one trader does reaches the other. Each screen gets an environment of small coroutines
 * that send real requests over tradingChannel_ with that trader's token, so a trader must sign in
 * before the screen is built. Actions such as sendInviteFromField() or close() return before their
 * result is checked, so the tests run the posted events first and, where a sender waits for an
 * answer, also move the shared clock_. The last suite repeats the invite path while the server
 * sends hostile replies.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "net/GRPCLoginService.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "testing/WorldsFixture.h"
#include "testing/standalone/HostileReplies.h"
#include "trading/common/TradingHelpers.h"
#include "trading/invites/TradingInvitesViewModel.h"
#include "trading/wishlist/TradingWishlistDetailViewModel.h"
#include "trading/wishlist/TradingWishlistViewModel.h"
#include "ui/ShownListLimit.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// These are the user ids the server knows the two traders by. They hold an '@', which is what the
// masking checks further down depend on.
const std::string kAna = "ana@example.com";
const std::string kBob = "bob@example.com";

// The invites screen and the wishlists of two traders against the local trading server.
class TradingListsWorldTest : public WorldsFixture {
protected:
  // The body has no co_await, so the request is sent and answered in one go and the task never
  // waits on the event loop. Request and token are taken by value, so the coroutine frame owns
  // them whatever the caller does with its own copies. Any request type used here needs a session
  // field.
  template <class Reply, class Request>
  QCoro::Task<Reply> call(std::string method, Request request, std::string token) {
    // The token is added in this one place, so the environment's coroutines fill in only the
    // fields of their own request.
    request.mutable_session()->set_session_token(token);
    const CallOutcome<Reply> outcome =
        callMethod<Reply>(tradingChannel_, "/trading.TradingService/" + method, request);
    // A missing reply becomes an exception with the server's status and message. The test of the
    // unknown trader depends on this path: the text thrown here is what the screen turns into its
    // error message.
    if (!outcome.reply) {
      throw AppError(QStringLiteral("FAILURE"), outcome.status, outcome.statusMessage);
    }
    co_return *outcome.reply;
  }

  // The invites screen of the trader of `token`, signed in as `user`.
  std::unique_ptr<TradingInvitesViewModel> invitesScreen(const std::string& token,
                                                         Settings& settings) {
    // The environment keeps pointers to the settings, the clock and the notification centre, and
    // its coroutines capture the fixture, so a screen must not outlive the test. The token is
    // captured by value, which lets two screens with different tokens exist side by side.
    TradingInvitesViewModel::Environment environment;
    environment.settings = &settings;
    environment.clock = &clock_;
    environment.notifications = &notifications_;
    environment.listInvites = [this, token] {
      return call<trading::ListInvitesResponse>("ListInvites", trading::ListInvitesRequest(),
                                                token);
    };
    environment.sendInvite = [this, token](QString to) -> QCoro::Task<trading::Invite> {
      trading::SendInviteRequest request;
      request.set_to_user_id(to.toStdString());
      const auto reply = co_await call<trading::SendInviteResponse>("SendInvite", request, token);
      co_return reply.invite();
    };
    environment.respondInvite = [this, token](QString id,
                                              QString response) -> QCoro::Task<trading::Invite> {
      trading::RespondInviteRequest request;
      request.set_invite_id(id.toStdString());
      request.set_response(response.toStdString());
      const auto reply =
          co_await call<trading::RespondInviteResponse>("RespondInvite", request, token);
      co_return reply.invite();
    };
    // The profile step finishes at once and does nothing, because signInToTrading() has already
    // given the traders their display names.
    environment.ensureProfile = [](QString, QString) -> QCoro::Task<void> { co_return; };
    environment.getRoom = [this, token](QString id) -> QCoro::Task<trading::TradeRoom> {
      trading::GetRoomRequest request;
      request.set_room_id(id.toStdString());
      const auto reply = co_await call<trading::GetRoomResponse>("GetRoom", request, token);
      co_return reply.room();
    };
    environment.wishlistDetail.getWishlist =
        [this, token](QString userId) -> QCoro::Task<trading::GetWishlistResponse> {
      trading::GetWishlistRequest request;
      request.set_user_id(userId.toStdString());
      co_return co_await call<trading::GetWishlistResponse>("GetWishlist", request, token);
    };
    // With an empty lookup the wishlist detail knows no player records, so what it shows comes
    // from the server's reply alone.
    environment.wishlistDetail.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
      co_return PlayerLookup();
    };
    return std::make_unique<TradingInvitesViewModel>(std::move(environment),
                                                     TradingInvitesViewModel::Callbacks{});
  }

  // Asks the server directly, past the view models, with the session of `reader` and the id of
  // `owner`. Reading Ana's list as Bob shows what other traders get and not what Ana's own model
  // holds.
  trading::GetWishlistResponse wishlistOf(const std::string& reader, const std::string& owner) {
    auto request = withSession<trading::GetWishlistRequest>(reader);
    request.set_user_id(owner);
    return replyOfMethod<trading::GetWishlistResponse>(
        tradingChannel_, "/trading.TradingService/GetWishlist", request);
  }

  // Must stay above the two settings: members are built in declaration order and both paths come
  // from dir_. They are destroyed in reverse, so the settings are gone before the directory is
  // removed.
  QTemporaryDir dir_;
  // Each trader has a separate file, so the current_username of one never overwrites that of the
  // other.
  Settings anaSettings_{dir_.filePath("ana.ini")};
  Settings bobSettings_{dir_.filePath("bob.ini")};
  NotificationCenter notifications_;
};

// Follows one invite through both screens: Ana sends and waits, Bob loads and accepts, and after
// the clock moves Ana's wait ends in the room that Bob entered.
TEST_F(TradingListsWorldTest, AnInviteByDisplayNameIsAcceptedAndBothReachTheSameRoom) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  const std::string bob = signInToTrading(kBob, "BobTrades");
  // The names are stored before the screens are built, so both screens start with a known current
  // user.
  anaSettings_.setValue(QStringLiteral("current_username"), QString::fromStdString(kAna));
  bobSettings_.setValue(QStringLiteral("current_username"), QString::fromStdString(kBob));
  auto anas = invitesScreen(ana, anaSettings_);
  auto bobs = invitesScreen(bob, bobSettings_);

  // The name is typed in lower case with spaces around it, while the account is "BobTrades". The
  // invite still has to find him, and the outgoing row must show the name as he registered it.
  anas->setInviteUserId(" bobtrades ");
  anas->sendInviteFromField();
  processPostedEvents();
  // The wait proves that the server took the invite. ASSERT stops here with the screen's own error
  // text, since the steps below mean nothing without a sent invite.
  ASSERT_TRUE(anas->waitingInviteId()) << anas->errorMessage().value_or("").toStdString();
  ASSERT_EQ(anas->outgoing().size(), 1u);
  EXPECT_EQ(anas->property("outgoing").toList()[0].toMap()["name"].toString(), "BobTrades");

  // A load that yields no value counts as false, so a failed load cannot pass as a successful one.
  EXPECT_TRUE(awaitTask(bobs->loadInvites()).value.value_or(false));
  ASSERT_EQ(bobs->incoming().size(), 1u);
  const QVariantMap row = bobs->property("incoming").toList()[0].toMap();
  EXPECT_EQ(row["name"].toString(), "AnaTrades");
  // "answers" marks the row as one that Bob can accept or decline.
  EXPECT_EQ(row["controls"].toString(), "answers");
  bobs->respond(row["inviteId"].toString(), "accepted");
  processPostedEvents();
  ASSERT_TRUE(bobs->activeRoomId()) << bobs->errorMessage().value_or("").toStdString();

  // Bob's answer does not reach Ana's screen by itself. The clock has to move on before her screen
  // asks again, and the posted events then carry the reply into the model.
  clock_.advance(2s);
  processPostedEvents();
  EXPECT_FALSE(anas->waitingInviteId());
  EXPECT_EQ(anas->activeRoomId(), bobs->activeRoomId()) << "both traders are in one room";
}

// The same path with a refusal: the wait must end with a message, and no room may be opened.
TEST_F(TradingListsWorldTest, ADeclinedInviteEndsTheSendersWait) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  const std::string bob = signInToTrading(kBob, "BobTrades");
  // No current_username is stored in this test, so the invite is sent and answered with settings
  // that name no user.
  auto anas = invitesScreen(ana, anaSettings_);
  auto bobs = invitesScreen(bob, bobSettings_);
  anas->setInviteUserId(QString::fromStdString(kBob));
  anas->sendInviteFromField();
  processPostedEvents();
  ASSERT_TRUE(anas->waitingInviteId());
  awaitTask(bobs->loadInvites());
  ASSERT_EQ(bobs->incoming().size(), 1u);
  // The id comes from the invite message itself here, not from the row map that QML gets, so this
  // test does not depend on the row's keys.
  bobs->respond(QString::fromStdString(bobs->incoming()[0].invite_id()), "declined");
  processPostedEvents();
  clock_.advance(2s);
  processPostedEvents();
  EXPECT_FALSE(anas->waitingInviteId());
  EXPECT_EQ(anas->errorMessage(), "Invite declined.");
  EXPECT_FALSE(anas->activeRoomId());
}

// A failed send must leave a message and no wait, or the sender would be stuck behind the waiting
// overlay for an invite that does not exist.
TEST_F(TradingListsWorldTest, AnUnknownTraderIsTheServersMessageWithAddressesMasked) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  auto anas = invitesScreen(ana, anaSettings_);
  anas->setInviteUserId("nobody@example.com");
  anas->sendInviteFromField();
  processPostedEvents();
  // The optional is checked with ASSERT because the next line dereferences it.
  ASSERT_TRUE(anas->errorMessage());
  // The typed id holds an '@', so a server message that repeats it unmasked would fail here.
  EXPECT_FALSE(anas->errorMessage()->contains("@")) << anas->errorMessage()->toStdString();
  EXPECT_FALSE(anas->waitingInviteId());
}

// Stores two cards, then removes both, and checks the server's copy after each close. The second
// half matters most: an empty list has to be sent like any other, or other traders would go on
// seeing the two removed cards.
TEST_F(TradingListsWorldTest, ClosingAnEmptiedWishlistClearsTheCopyOtherTradersRead) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  const std::string bob = signInToTrading(kBob, "BobTrades");
  anaSettings_.setValue(QStringLiteral("current_username"), QString::fromStdString(kAna));
  TradingWishlistViewModel::Environment environment;
  environment.settings = &anaSettings_;
  // No players, owned cards or images are given, so the list holds just what addCard() puts there,
  // and the card ids need no player record.
  environment.loadPlayers = []() -> QCoro::Task<PlayerList> { co_return PlayerList(); };
  environment.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> { co_return {}; };
  environment.warmCardImage = [](QString) -> QCoro::Task<void> { co_return; };
  environment.updateWishlist =
      [this, ana](std::vector<trading::WishlistItem> items) -> QCoro::Task<void> {
    trading::UpdateWishlistRequest request;
    // Each item is appended to the repeated field. An empty vector leaves the request without
    // items, and that is the request which clears the server's copy.
    for (auto& item : items) *request.add_items() = item;
    co_await call<trading::UpdateWishlistResponse>("UpdateWishlist", request, ana);
  };

  // Each call builds a new model over the same settings and waits for its load. The environment is
  // given no call that fetches a wishlist, so the second model can find the first one's cards only
  // through anaSettings_.
  auto open = [&] {
    auto model = std::make_unique<TradingWishlistViewModel>(environment,
                                                            TradingWishlistViewModel::Callbacks{});
    awaitTask(model->loadWishlist());
    return model;
  };
  auto first = open();
  first->addCard("100001");
  first->addCard("100003");
  // Closing is what uploads the list. The posted events must run before the server is asked, or
  // the read could come before the update.
  first->close();
  processPostedEvents();
  EXPECT_EQ(wishlistOf(bob, kAna).items_size(), 2);

  auto second = open();
  second->removeCard("100001");
  second->removeCard("100003");
  second->close();
  processPostedEvents();
  EXPECT_EQ(wishlistOf(bob, kAna).items_size(), 0) << "the emptied list reached the server";

  // Bob reads it from an invite's row, under the row's name.
  auto bobs = invitesScreen(bob, bobSettings_);
  auto anas = invitesScreen(ana, anaSettings_);
  anas->setInviteUserId("BobTrades");
  anas->sendInviteFromField();
  processPostedEvents();
  awaitTask(bobs->loadInvites());
  ASSERT_EQ(bobs->incoming().size(), 1u);
  bobs->openWishlist(QString::fromStdString(bobs->incoming()[0].invite_id()));
  // The cast gives null when no detail is open or the object has another type, so the ASSERT below
  // guards the uses that follow.
  auto* detail = qobject_cast<TradingWishlistDetailViewModel*>(bobs->wishlistDetailViewModel());
  ASSERT_TRUE(detail);
  awaitTask(detail->loadWishlist());
  EXPECT_EQ(detail->shownName(), "AnaTrades");
  // Ana's user id is an address, so a neutral word stands in its place while the display name is
  // shown as it is.
  EXPECT_EQ(detail->shownUserId(), "User") << "an address never shows";
  EXPECT_TRUE(detail->items().empty());
  EXPECT_FALSE(detail->errorMessage());
}

// The invites screen against a trading server whose replies carry hostile data: it loads, draws at
// most 1,000 rows and answers an invite whatever its id, without a crash.
class HostileInvitesWorldTest : public TradingListsWorldTest,
                                public ::testing::WithParamInterface<HostileFamily> {};

// One invite is made with ordinary replies, then the server turns hostile before Bob's screen
// exists, so everything that screen reads is hostile.
TEST_P(HostileInvitesWorldTest, TheInvitesScreenLoadsBoundedAndAnswers) {
  const std::string ana = signInToTrading(kAna, "AnaTrades");
  const std::string bob = signInToTrading(kBob, "BobTrades");
  auto anas = invitesScreen(ana, anaSettings_);
  anas->setInviteUserId(QString::fromStdString(kBob));
  anas->sendInviteFromField();
  processPostedEvents();
  ASSERT_TRUE(anas->waitingInviteId());
  // This has to come after the wait is confirmed: sending the invite needs a normal reply.
  serveHostile(tradingServer_, {.family = GetParam()});
  auto bobs = invitesScreen(bob, bobSettings_);
  EXPECT_TRUE(awaitTask(bobs->loadInvites()).value.value_or(false));
  const QVariantList rows = bobs->property("incoming").toList();
  // The ASSERT protects rows.front() below, which must not be called on an empty list.
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_LE(rows.size(), kShownListLimit);
  // For the long lists the count must equal the limit. The check above would also pass if the
  // screen dropped nearly all rows.
  if (GetParam() == HostileFamily::hugeLists) {
    EXPECT_EQ(rows.size(), kShownListLimit);
  }
  // The id is sent back just as it was received, odd or malformed as it may be. No result is
  // checked afterwards: the test passes when the answer and the clock step run to their end.
  bobs->respond(rows.front().toMap().value("inviteId").toString(), "declined");
  processPostedEvents();
  clock_.advance(2s);
  processPostedEvents();
}

// Each family becomes a test of its own, so one that fails does not hide the others.
INSTANTIATE_TEST_SUITE_P(Families, HostileInvitesWorldTest,
                         ::testing::Values(HostileFamily::hugeNumbers, HostileFamily::hugeLists,
                                           HostileFamily::markup, HostileFamily::malformedIds));

}  // namespace
}  // namespace ostrel::testing
