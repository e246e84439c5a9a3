/*
 * Drives a TradingInvitesViewModel with no screen: fake calls answer for the server, a virtual
 * clock replaces waiting, and settings in a temporary directory hold the signed-in name. A test
 * prepares the fake's lists, failures or latency, acts on the model, then moves the clock and
 * calls settle() before it checks, because replies and timers take effect in posted work. Time
 * passes only through clock_.advance(), so the number of list calls shows exactly which loops were
 * running. The tests cover the screen's polling, the wait for an invite that was sent, answers to
 * received ones, the rows as QML reads them, recent partners and the ways out of the screen.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "FakeTradingCalls.h"
#include "net/GameClientKeys.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationTimeout.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "trading/common/TradingHelpers.h"
#include "trading/invites/TradingInvitesViewModel.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The text carries an address on purpose: tests that expect "User is offline" from it prove that
// the model masks addresses before it shows an error.
const AppError kServerDown(
    QStringLiteral("FAILURE"), 9,
    QStringLiteral("FAILURE FAILED_PRECONDITION: ana@example.com is offline"));

// Holds what the model borrows. Each test creates its model as a local, so the model goes before
// the fixture members that its environment points to.
class TradingInvitesViewModelTest : public ::testing::Test {
protected:
  // The stored name is the account under test: the self-invite check and the recent partners both
  // depend on it. Tests that remove or replace it stand for a sign-out or a change of account.
  TradingInvitesViewModelTest() {
    settings_.setValue(QStringLiteral("current_username"), "ana@example.com");
  }

  // Builds a model on the fixture's own settings, clock and fake, so a test can change the fake
  // after this call and the model's next request meets the change. Creating the model lists
  // nothing; loads begin with appear(), a send or a direct loadInvites().
  std::unique_ptr<TradingInvitesViewModel> makeModel() {
    TradingInvitesViewModel::Environment environment;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.notifications = &notifications_;
    environment.listInvites = [this] { return fake_.listInvites(); };
    environment.getRoom = [this](QString id) { return fake_.getRoom(std::move(id)); };
    environment.sendInvite = [this](QString to) { return fake_.sendInvite(std::move(to)); };
    environment.respondInvite = [this](QString id, QString response) {
      return fake_.respondInvite(std::move(id), std::move(response));
    };
    environment.ensureProfile = [this](QString name, QString status) {
      return fake_.ensureProfile(std::move(name), std::move(status));
    };
    environment.wishlistDetail.getWishlist = [this](QString id) {
      return fake_.getWishlist(std::move(id));
    };
    // This lambda is itself a coroutine and captures nothing, so resuming it reads nothing from
    // the closure. The ones above only return the fake's task, so their captured pointer is used
    // during the call alone.
    environment.wishlistDetail.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
      co_return PlayerLookup();
    };
    TradingInvitesViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { ++closed_; };
    return std::make_unique<TradingInvitesViewModel>(std::move(environment), std::move(callbacks));
  }

  // Runs posted work but leaves the clock where it is: a reply held back by fake_.latency, or a
  // loop asleep between passes, still needs clock_.advance().
  void settle() { processPostedEvents(); }

  // Sends an invite from the field and lets the send and its reload run.
  void sendFromField(TradingInvitesViewModel& model, const QString& text) {
    // The send takes its recipient from the field, so the text must be set first.
    model.setInviteUserId(text);
    model.sendInviteFromField();
    settle();
  }

  // The order of the members matters: settings_ takes its path from dir_, and fake_ is built on
  // clock_, so each must follow the one it uses.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  VirtualClock clock_;
  NotificationCenter notifications_;
  FakeTradingCalls fake_{clock_};
  // Counts the model's requests to close the screen, so a test can tell one from two.
  int closed_ = 0;
};

TEST_F(TradingInvitesViewModelTest, AppearingLoadsTwiceThenEveryFourSecondsUntilItDisappears) {
  *fake_.invites.add_incoming() = makeInvite("a", "pending");
  auto model = makeModel();
  QSignalSpy invitesChanged(model.get(), &TradingInvitesViewModel::invitesChanged);
  model->appear();
  settle();
  // Both loads happen without any movement of the clock; the first timed pass comes only with the
  // 4 s below.
  EXPECT_EQ(fake_.listCalls, 2) << "the appearance load and the loop's first pass";
  EXPECT_GE(invitesChanged.count(), 1);
  ASSERT_EQ(model->incoming().size(), 1u);
  clock_.advance(4s);
  settle();
  EXPECT_EQ(fake_.listCalls, 3);
  model->disappear();
  // Twenty seconds would hold five passes of the loop, so an unchanged count means that it has
  // stopped and is not merely late.
  clock_.advance(20s);
  settle();
  EXPECT_EQ(fake_.listCalls, 3) << "no pass while the screen is away";
}

// The loops poll every 4 s (2 s while an invite is awaited): the rows hear only of a change.
TEST_F(TradingInvitesViewModelTest, APollThatBringsTheSameInvitesTellsTheScreenNothing) {
  *fake_.invites.add_incoming() = makeInvite("a", "pending");
  auto model = makeModel();
  model->appear();
  settle();
  // Created after the first load, so the signal for the rows' first arrival is not counted.
  QSignalSpy invitesChanged(model.get(), &TradingInvitesViewModel::invitesChanged);
  const int calls = fake_.listCalls;
  // Two steps of 4 s, each settled, let the loop finish one pass and go back to sleep before the
  // next is due.
  clock_.advance(4s);
  settle();
  clock_.advance(4s);
  settle();
  EXPECT_EQ(fake_.listCalls, calls + 2);
  EXPECT_EQ(invitesChanged.count(), 0);
  // The invite keeps its id and the list its length, so the model has to compare the contents to
  // notice this change.
  fake_.invites.mutable_incoming(0)->set_status("declined");
  clock_.advance(4s);
  settle();
  EXPECT_EQ(invitesChanged.count(), 1);
  EXPECT_EQ(model->property("incoming").toList().at(0).toMap().value("status"), "declined");
}

// The room's cover hides the screen: its loop rests, and the return loads again, the recent
// partners included.
TEST_F(TradingInvitesViewModelTest, TheRoomsCoverStopsTheLoopAndTheReturnReloads) {
  auto model = makeModel();
  model->appear();
  settle();
  ASSERT_EQ(fake_.listCalls, 2);
  // A room can be opened by its id alone, with no invite listed. The 12 s that follow would
  // otherwise bring three passes.
  model->joinRoom("room-1");
  clock_.advance(12s);
  settle();
  EXPECT_EQ(fake_.listCalls, 2) << "no pass under the room";
  // Recorded while the room covers the screen, so only a reread on the return can bring it in.
  recordRecentTradePartner(settings_, "bob@example.com", "ana@example.com");
  QSignalSpy recents(model.get(), &TradingInvitesViewModel::recentPartnersChanged);
  model->closeRoom();
  settle();
  // The return repeats the two loads of an appearance: 2 + 2 = 4. The single extra call 4 s later
  // shows that one loop runs again, as two would give 6.
  EXPECT_EQ(fake_.listCalls, 4);
  EXPECT_GE(recents.count(), 1);
  EXPECT_EQ(model->property("recentPartners").toList().size(), 1);
  clock_.advance(4s);
  settle();
  EXPECT_EQ(fake_.listCalls, 5);
}

// A server's refusal reads as its own text with addresses masked; a call that never reached the
// server, or got no answer in time, as the app's own unavailable text.
TEST_F(TradingInvitesViewModelTest,
       AFailedLoadShowsTheMaskedErrorKeepsTheListsAndTheNextPassClearsIt) {
  struct Case {
    const char* name;
    AppError failure;
    QString shown;
  };
  const Case cases[] = {
      {"refused", kServerDown, "FAILURE FAILED_PRECONDITION: User is offline"},
      {"connection reset",
       AppError("FAILURE", 14, "FAILURE UNAVAILABLE: recvmsg:Connection reset by peer"),
       QString(GameText::unavailable)},
      {"timed out", timeoutError(), QString(GameText::unavailable)},
  };
  *fake_.invites.add_outgoing() = makeInvite("a", "pending");
  auto model = makeModel();
  model->appear();
  settle();
  // The cases share one model and its running loop: one 4 s pass fails and the next succeeds, so
  // each case ends with the error cleared, ready for the following one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.listFailure = c.failure;
    QSignalSpy errorChanged(model.get(), &TradingInvitesViewModel::errorMessageChanged);
    clock_.advance(4s);
    settle();
    ASSERT_TRUE(model->errorMessage());
    EXPECT_EQ(*model->errorMessage(), c.shown);
    EXPECT_EQ(model->property("errorMessage").toString(), c.shown);
    EXPECT_GE(errorChanged.count(), 1);
    // A failed load leaves the earlier rows in place; only the error line changes.
    EXPECT_EQ(model->outgoing().size(), 1u);
    fake_.listFailure.reset();
    clock_.advance(4s);
    settle();
    EXPECT_FALSE(model->errorMessage());
    // No error reaches QML as an invalid value, not as an empty text.
    EXPECT_FALSE(model->property("errorMessage").isValid());
  }
}

// The older load is asked at 0 s with 3 s of latency and is due at 3 s; the newer is asked at 1 s
// with 1 s of latency and is due at 2 s. The replies so arrive in the reverse order of the
// requests, and the later request must win.
TEST_F(TradingInvitesViewModelTest, AnOlderLoadThatAnswersAfterANewerOneWritesNothing) {
  auto model = makeModel();
  fake_.latency = 3s;
  *fake_.invites.add_incoming() = makeInvite("old", "pending");
  TaskWatcher<bool> older(model->loadInvites());
  clock_.advance(1s);
  fake_.latency = 1s;
  fake_.invites.clear_incoming();
  *fake_.invites.add_incoming() = makeInvite("new", "pending");
  TaskWatcher<bool> newer(model->loadInvites());
  clock_.advance(1s);
  settle();
  ASSERT_TRUE(newer.isFinished());
  EXPECT_TRUE(*newer.outcome().value);
  clock_.advance(2s);
  settle();
  ASSERT_TRUE(older.isFinished());
  // False means that the load did not apply its lists, although the call itself did not fail. A
  // caller must not take it for an error.
  EXPECT_FALSE(*older.outcome().value);
  ASSERT_EQ(model->incoming().size(), 1u);
  EXPECT_EQ(model->incoming()[0].invite_id(), "new");
}

TEST_F(TradingInvitesViewModelTest, InviteFieldTrimsChecksTheOwnNameAndSendsAsTyped) {
  struct Case {
    const char* what;
    QString typed;
    // Without a value nothing may be sent. The blank case has neither a recipient nor an error: it
    // is dropped silently, while the own name gets a message.
    std::optional<QString> sentTo;
    std::optional<QString> error;
  };
  // Surrounding spaces go before the name is compared and sent, but its case stays: the own name
  // in capitals differs from the stored one and is therefore sent.
  const Case cases[] = {
      {"blank", "   ", std::nullopt, std::nullopt},
      {"the own name as stored", " ana@example.com ", std::nullopt,
       "You can\u2019t invite yourself."},
      {"the own name in capitals", "ANA@example.com", "ANA@example.com", std::nullopt},
      {"another trader", "  BobTrades ", "BobTrades", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.sentTo.clear();
    // A fresh model for each case, so that no wait or error from the case before is still there.
    auto model = makeModel();
    sendFromField(*model, c.typed);
    if (c.sentTo) {
      ASSERT_EQ(fake_.sentTo.size(), 1u);
      EXPECT_EQ(fake_.sentTo[0], *c.sentTo);
      EXPECT_EQ(model->inviteUserId(), "") << "a sent invite clears the field";
      EXPECT_TRUE(model->waitingInviteId());
    } else {
      EXPECT_TRUE(fake_.sentTo.empty());
      EXPECT_EQ(model->inviteUserId(), c.typed) << "the field keeps its text";
      EXPECT_FALSE(model->waitingInviteId());
    }
    // Compares two optionals, so it also fails when an error shows where none is expected.
    EXPECT_EQ(model->errorMessage(), c.error);
  }
}

TEST_F(TradingInvitesViewModelTest, WithoutAStoredNameThereIsNoSelfCheck) {
  settings_.remove(QStringLiteral("current_username"));
  auto model = makeModel();
  // The same text that is refused while it is the stored name goes out once nothing is stored to
  // compare it with.
  sendFromField(*model, "ana@example.com");
  EXPECT_EQ(fake_.sentTo.size(), 1u);
}

TEST_F(TradingInvitesViewModelTest, ButtonsFollowTheFieldThroughTheirChangeSignal) {
  auto model = makeModel();
  QSignalSpy changed(model.get(), &TradingInvitesViewModel::inviteUserIdChanged);
  // Two spaces tell the buttons apart: the clear button follows the raw text, the send button the
  // trimmed text. The property is set by name, as QML does it.
  model->setProperty("inviteUserId", "  ");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(model->property("showsClearButton").toBool());
  EXPECT_FALSE(model->property("showsSendButton").toBool());
  model->setProperty("inviteUserId", " b");
  EXPECT_TRUE(model->property("showsSendButton").toBool());
  model->clearInviteField();
  EXPECT_FALSE(model->property("showsClearButton").toBool());
}

TEST_F(TradingInvitesViewModelTest, AFailedSendShowsTheMaskedErrorAndKeepsTheField) {
  fake_.sendFailure = kServerDown;
  auto model = makeModel();
  sendFromField(*model, "bob");
  EXPECT_EQ(model->errorMessage(), "FAILURE FAILED_PRECONDITION: User is offline");
  EXPECT_EQ(model->inviteUserId(), "bob");
  // A send that failed starts no wait, and the kept text lets the user try again without typing.
  EXPECT_FALSE(model->waitingInviteId());
}

TEST_F(TradingInvitesViewModelTest, AProfaneOwnStatusBlocksTheInviteOnceAndIsClearedEverywhere) {
  // It is the user's own stored status that blocks the send, not the name in the field.
  settings_.setValue(QStringLiteral("trading_status_message"), "fuck this");
  settings_.setValue(QStringLiteral("trading_display_name"), "AnaTrades");
  auto model = makeModel();
  sendFromField(*model, "bob");
  EXPECT_TRUE(fake_.sentTo.empty());
  EXPECT_EQ(model->inviteUserId(), "bob");
  EXPECT_EQ(settings_.stringValue(QStringLiteral("trading_status_message")), QString());
  EXPECT_EQ(model->inviteToastMessage(), "Message removed. Profanity is not allowed in trading.");
  ASSERT_EQ(fake_.profiles.size(), 1u);
  // The profile is sent again with the stored display name and an empty status, so the server's
  // copy is cleared along with the local setting.
  EXPECT_EQ(fake_.profiles[0], std::make_pair(QString("AnaTrades"), QString()));
  // The field still holds its text and the status is now empty, so the same tap needs no further
  // preparation.
  model->sendInviteFromField();
  settle();
  EXPECT_EQ(fake_.sentTo.size(), 1u) << "the next tap goes through";
}

// The first toast would end at 2.5 s. The second, shown at 2 s, lasts until 4.5 s: it must still
// show at 3 s and be gone at 4.5 s. The earlier timer must therefore not clear the later text.
TEST_F(TradingInvitesViewModelTest, ASecondToastKeepsItsFullTwoAndAHalfSeconds) {
  auto model = makeModel();
  QSignalSpy toast(model.get(), &TradingInvitesViewModel::inviteToastChanged);
  model->showInviteToast("one");
  clock_.advance(2s);
  model->showInviteToast("two");
  clock_.advance(1s);
  settle();
  EXPECT_EQ(model->inviteToastMessage(), "two");
  clock_.advance(1500ms);
  settle();
  EXPECT_FALSE(model->inviteToastMessage());
  EXPECT_FALSE(model->property("inviteToastMessage").isValid());
  // One signal for each toast shown and one for the clearing; an expiry of the replaced toast
  // would add a fourth.
  EXPECT_EQ(toast.count(), 3);
}

TEST_F(TradingInvitesViewModelTest, TheWaitOpensTheRoomOnceTheInviteIsAcceptedWithARoom) {
  auto model = makeModel();
  // The screen never appears in this test, so its 4 s loop is not running and the later loads come
  // from the wait, every 2 s.
  sendFromField(*model, "bob");
  ASSERT_EQ(model->waitingInviteId(), "sent-1");
  clock_.advance(2s);
  settle();
  EXPECT_TRUE(model->waitingInviteId()) << "still pending";
  fake_.invites.mutable_outgoing(0)->set_status("accepted");
  clock_.advance(2s);
  settle();
  EXPECT_TRUE(model->waitingInviteId()) << "accepted without a room: still waiting";
  // Acceptance and the room may arrive in different polls. The room opens only when one loaded
  // list has both the accepted status and a room id.
  fake_.invites.mutable_outgoing(0)->set_room_id("room-9");
  QSignalSpy room(model.get(), &TradingInvitesViewModel::activeRoomIdChanged);
  clock_.advance(2s);
  settle();
  EXPECT_EQ(model->activeRoomId(), "room-9");
  EXPECT_EQ(model->property("activeRoomId").toString(), "room-9");
  EXPECT_EQ(room.count(), 1);
  EXPECT_FALSE(model->waitingInviteId());
  const int calls = fake_.listCalls;
  // Ten seconds would hold five more polls if the wait were still running.
  clock_.advance(10s);
  settle();
  EXPECT_EQ(fake_.listCalls, calls) << "the wait has ended";
  model->closeRoom();
  EXPECT_FALSE(model->activeRoomId());
}

TEST_F(TradingInvitesViewModelTest,
       TheWaitEndsWithInviteDeclinedWhenDeclinedOrGoneFromALoadedList) {
  struct Case {
    const char* what;
    const char* status;  // nullptr: not listed
  };
  const Case cases[] = {{"declined", "declined"}, {"gone from the list", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fake, so the invites and sends of the case before are removed first.
    fake_.invites.Clear();
    fake_.sentTo.clear();
    auto model = makeModel();
    sendFromField(*model, "bob");
    ASSERT_TRUE(model->waitingInviteId());
    // Replaces the pending invite by a declined one or by nothing. A list that loaded without the
    // invite counts as a refusal, with the same message.
    fake_.invites.clear_outgoing();
    if (c.status) *fake_.invites.add_outgoing() = makeInvite("sent-1", c.status);
    clock_.advance(2s);
    settle();
    EXPECT_FALSE(model->waitingInviteId());
    EXPECT_EQ(model->errorMessage(), "Invite declined.");
  }
}

TEST_F(TradingInvitesViewModelTest, AFailedLoadNeverEndsTheWait) {
  auto model = makeModel();
  // Set before the send, so even the reload right after it fails. The 6 s then cover three polls,
  // and none of them may read the missing invite as declined.
  fake_.listFailure = kServerDown;  // the invite is not in any list that loaded
  sendFromField(*model, "bob");
  clock_.advance(6s);
  settle();
  EXPECT_TRUE(model->waitingInviteId());
  EXPECT_EQ(model->errorMessage(), "FAILURE FAILED_PRECONDITION: User is offline");
}

TEST_F(TradingInvitesViewModelTest, TheWaitGoesOnWhileHiddenButEndsWithTheScreen) {
  auto model = makeModel();
  model->appear();
  sendFromField(*model, "bob");
  // Stops the 4 s loop but not the wait, so the one call in the next 2 s can only be the wait's.
  model->disappear();
  int calls = fake_.listCalls;
  clock_.advance(2s);
  settle();
  EXPECT_EQ(fake_.listCalls, calls + 1) << "the wait polls while the screen is hidden";
  // Destroying the model is what ends the wait. The count is taken again afterwards, so the poll
  // made while hidden is not held against it.
  model.reset();
  calls = fake_.listCalls;
  clock_.advance(10s);
  settle();
  EXPECT_EQ(fake_.listCalls, calls) << "no wait outlives its screen";
}

TEST_F(TradingInvitesViewModelTest, AReplyThatArrivesAfterTheScreenClosedTouchesNothing) {
  fake_.latency = 1s;
  auto model = makeModel();
  model->setInviteUserId("bob");
  model->sendInviteFromField();
  model->respond("x", "accepted");
  // Lets both requests go out. Their replies are due after 1 s, so the model is destroyed while
  // they are on their way, and the 5 s below let them arrive with no model left.
  settle();
  model.reset();
  clock_.advance(5s);
  settle();
  EXPECT_EQ(fake_.sentTo.size(), 1u);
}

TEST_F(TradingInvitesViewModelTest, CancellingTheWaitClosesTheOverlayAtOnceAndWithdrawsTheInvite) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failing" : "answered");
    fake_.answers.clear();
    fake_.respondFailure = fails ? std::optional<AppError>(kServerDown) : std::nullopt;
    // With the lists and the sends emptied, the invite of the second pass is "sent-1" again, as
    // the check of the answer expects.
    fake_.invites.Clear();
    fake_.sentTo.clear();
    auto model = makeModel();
    sendFromField(*model, "bob");
    const int calls = fake_.listCalls;
    // Set only after the send has finished, so the delay falls on the withdrawal and the overlay
    // can be checked before the server answers.
    fake_.latency = 1s;
    QSignalSpy overlay(model.get(), &TradingInvitesViewModel::waitingInviteIdChanged);
    model->cancelWaitingFromOverlay();
    // The second tap finds no wait to cancel: it must add neither a signal nor a second answer to
    // the server.
    model->cancelWaitingFromOverlay();
    // Checked without settle(): the overlay must close inside the call itself.
    EXPECT_FALSE(model->property("waitingInviteId").isValid()) << "the overlay goes with the tap";
    EXPECT_EQ(overlay.count(), 1);
    clock_.advance(1s);
    settle();
    fake_.latency = 0s;
    ASSERT_EQ(fake_.answers.size(), 1u);
    EXPECT_EQ(fake_.answers[0], std::make_pair(QString("sent-1"), QString("canceled")));
    EXPECT_FALSE(model->waitingInviteId());
    EXPECT_EQ(fake_.listCalls, calls + 1) << "the lists are reloaded";
    clock_.advance(10s);
    settle();
    EXPECT_EQ(fake_.listCalls, calls + 1) << "the wait has stopped";
    // The refusal stays visible even though the lists are reloaded after it, unlike an error of a
    // load, which the next good load clears.
    EXPECT_EQ(model->errorMessage().has_value(), fails) << "a failure shows in the error line";
  }
}

TEST_F(TradingInvitesViewModelTest, ANewSendReplacesTheWaitedOnInvite) {
  auto model = makeModel();
  sendFromField(*model, "bob");
  sendFromField(*model, "cleo");
  EXPECT_EQ(model->waitingInviteId(), "sent-2");
  // The first entry is the replaced invite "sent-1"; a wait still bound to it would now end as
  // declined.
  fake_.invites.mutable_outgoing(0)->set_status("declined");
  clock_.advance(2s);
  settle();
  EXPECT_EQ(model->waitingInviteId(), "sent-2") << "the old invite's answer no longer counts";
}

TEST_F(TradingInvitesViewModelTest,
       AnswersReloadOpenARoomOnlyWhenAcceptedWithOneAndIgnoreASecondTap) {
  *fake_.invites.add_incoming() = makeInvite("in-1", "pending");
  auto model = makeModel();
  awaitTask(model->loadInvites());
  struct Case {
    const char* action;
    // The room that the fake gives out on acceptance. The declined case sets one too, to show that
    // the answer decides as well as the room.
    std::string roomOnAccept;
    std::optional<QString> room;
  };
  const Case cases[] = {
      {"declined", "room-1", std::nullopt},
      {"accepted", "", std::nullopt},
      {"accepted", "room-1", "room-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    fake_.roomOnAccept = c.roomOnAccept;
    fake_.answers.clear();
    fake_.latency = 1s;
    // Removes the room of the case before, so that a room found at the end comes from this answer.
    model->closeRoom();
    const int calls = fake_.listCalls;
    model->respond("in-1", c.action);
    model->respond("in-1", c.action);
    settle();
    // The answer is still on its way: the mark must be there both by id and in the row that QML
    // draws.
    EXPECT_TRUE(model->isResponding("in-1"));
    const QVariantList rows = model->property("incoming").toList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].toMap()["responding"].toBool());
    // One second for the answer and one for the reload that follows it.
    clock_.advance(2s);
    settle();
    EXPECT_EQ(fake_.answers.size(), 1u) << "the second tap is ignored";
    EXPECT_FALSE(model->isResponding("in-1"));
    EXPECT_EQ(fake_.listCalls, calls + 1);
    EXPECT_EQ(model->activeRoomId(), c.room);
  }
}

TEST_F(TradingInvitesViewModelTest, AFailedAnswerShowsItsMaskedErrorWithoutAReload) {
  fake_.respondFailure = kServerDown;
  auto model = makeModel();
  const int calls = fake_.listCalls;
  // No list was loaded here: respond() works from the id alone and does not need the row.
  model->respond("in-1", "declined");
  settle();
  EXPECT_EQ(model->errorMessage(), "FAILURE FAILED_PRECONDITION: User is offline");
  EXPECT_EQ(fake_.listCalls, calls);
  EXPECT_FALSE(model->isResponding("in-1")) << "the row takes taps again";
}

// The lists belong to the sign-in that asked for them: answered after a sign-out, they show
// nothing and no room of theirs is read for the account signed in now.
TEST_F(TradingInvitesViewModelTest, ListsAnsweredAfterASignOutChangeNothing) {
  *fake_.invites.add_incoming() = makeInvite("in-1", "accepted", "room-1");
  *fake_.invites.add_incoming() = makeInvite("in-2", "pending");
  *fake_.invites.add_outgoing() = makeInvite("out-1", "pending");
  auto model = makeModel();
  QSignalSpy lists(model.get(), &TradingInvitesViewModel::invitesChanged);
  fake_.latency = 1s;
  TaskWatcher<bool> load(model->loadInvites());
  // The request has to leave under the first name before the stored name is replaced.
  settle();
  settings_.remove(QStringLiteral("current_username"));
  settings_.setValue(QStringLiteral("current_username"), "bob@example.com");
  clock_.advance(1s);
  ASSERT_TRUE(eventually([&] { return load.settle(); }));
  // Gives a room read that was wrongly started by the lists the time to show itself.
  clock_.advance(1s);
  settle();
  EXPECT_EQ(lists.count(), 0);
  EXPECT_TRUE(model->property("incoming").toList().isEmpty());
  EXPECT_TRUE(model->property("outgoing").toList().isEmpty());
  // The accepted invite with a room is the one that could lead to such a read, and neither account
  // may gain a finished room from it.
  EXPECT_TRUE(fake_.roomReads.empty());
  EXPECT_TRUE(loadFinishedTradeRooms(settings_, "bob@example.com").isEmpty());
  EXPECT_TRUE(loadFinishedTradeRooms(settings_, "ana@example.com").isEmpty());
}

// An answer names its invite: a pending one without an id offers none, and a tap sends nothing.
TEST_F(TradingInvitesViewModelTest, AnInviteWithoutAnIdOffersNoAnswer) {
  *fake_.invites.add_incoming() = makeInvite("", "pending");
  auto model = makeModel();
  awaitTask(model->loadInvites());
  const QVariantList rows = model->property("incoming").toList();
  ASSERT_EQ(rows.size(), 1);
  // A pending incoming invite that has an id shows "answers" here instead.
  EXPECT_EQ(rows[0].toMap()["controls"].toString(), "statusBadge");
  model->respond("", "accepted");
  settle();
  EXPECT_TRUE(fake_.answers.empty());
  EXPECT_FALSE(model->isResponding(""));
}

TEST_F(TradingInvitesViewModelTest, RowsShowNamesStatusesAndControlsAsTheTableSays) {
  trading::Invite pending = makeInvite("p", "pending");
  // The spaces around the name are dropped before the name and its initials are made: "Red Fox"
  // gives "RF".
  pending.set_to_display_name("  Red Fox ");
  // 300,000 ms before the clock's present is five minutes, shown as "5m ago". The other invites
  // set no time and show no age.
  pending.set_created_at(clock_.now().toMSecsSinceEpoch() - 300'000);
  // Statuses are compared exactly: "Pending" is displayed like "pending" but gets neither the
  // pending colour nor the badge of a sent invite.
  trading::Invite odd = makeInvite("o", "Pending");
  odd.set_to_display_name("ana@example.com");
  // With an address as the display name and another as the id, there is nothing left to show but
  // "User".
  odd.set_to_user_id("bob@example.org");
  trading::Invite joined = makeInvite("j", "accepted", "room-7");
  // A status that the app has no rule for is still shown, with a capital first letter and no
  // action.
  trading::Invite unknown = makeInvite("u", "expired");
  for (const auto& invite : {pending, odd, joined, unknown}) *fake_.invites.add_outgoing() = invite;
  // Incoming: only a pending invite can be answered; an answered one shows its status.
  for (const char* status : {"pending", "accepted", "declined", "canceled"}) {
    *fake_.invites.add_incoming() = makeInvite(std::string("in-") + status, status);
  }
  auto model = makeModel();
  awaitTask(model->loadInvites());
  // The shown rows and the empty text follow the selected tab, so it must be chosen before they
  // are read.
  model->setSelectedTab("outgoing");
  // As the list reads them: the keyed rows that follow each change.
  QObject* shown = model->property("shownInviteRows").value<QObject*>();
  ASSERT_TRUE(shown);
  const QVariantList rows = shown->property("rows").toList();
  ASSERT_EQ(rows.size(), 4);
  struct Expected {
    const char* name;
    const char* initials;
    const char* statusText;
    bool pendingColour;
    const char* controls;
    const char* age;
  };
  const Expected expected[] = {
      {"Red Fox", "RF", "Pending", true, "sentBadge", "5m ago"},
      {"User", "US", "Pending", false, "statusBadge", ""},
      {"to-j", "TO", "Accepted", false, "join", ""},
      {"to-u", "TO", "Expired", false, "statusBadge", ""},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QVariantMap row = rows[i].toMap();
    EXPECT_EQ(row["name"].toString(), expected[i].name);
    EXPECT_EQ(row["initials"].toString(), expected[i].initials);
    EXPECT_EQ(row["statusText"].toString(), expected[i].statusText);
    EXPECT_EQ(row["statusIsPending"].toBool(), expected[i].pendingColour);
    EXPECT_EQ(row["controls"].toString(), expected[i].controls);
    EXPECT_EQ(row["age"].toString(), expected[i].age);
  }
  QStringList incomingControls;
  for (const QVariant& row : model->property("incoming").toList()) {
    incomingControls.append(row.toMap()["controls"].toString());
  }
  // Incoming rows can be read whichever tab is selected.
  EXPECT_EQ(incomingControls, QStringList({"answers", "statusBadge", "statusBadge", "statusBadge"}))
      << "an accepted invite without a room included";
  EXPECT_EQ(model->property("emptyText").toString(), "No sent invites");
  EXPECT_EQ(model->property("emptySymbol").toString(), "paperplane");
}

TEST_F(TradingInvitesViewModelTest, TabBadgesHideBelowOneAndStopAtNinetyNine) {
  // 120 invites are more than the badge can show: it stops at a plain "99", and the empty Sent
  // list gives an empty text, not "0".
  for (int i = 0; i < 120; ++i)
    *fake_.invites.add_incoming() = makeInvite(std::to_string(i), "pending");
  auto model = makeModel();
  awaitTask(model->loadInvites());
  const QVariantList tabs = model->property("tabs").toList();
  ASSERT_EQ(tabs.size(), 2);
  EXPECT_EQ(tabs[0].toMap()["label"].toString(), "Incoming");
  EXPECT_EQ(tabs[0].toMap()["badge"].toString(), "99");
  EXPECT_EQ(tabs[1].toMap()["label"].toString(), "Sent");
  EXPECT_EQ(tabs[1].toMap()["badge"].toString(), "");
  EXPECT_EQ(model->property("emptyText").toString(), "No incoming invites");
}

TEST_F(TradingInvitesViewModelTest, RecentPartnersAreTheSignedInUsersAndNeverShowAnAddress) {
  // Recorded from oldest to newest, while the chips run the other way: "dave" comes first and this
  // entry last.
  recordRecentTradePartner(settings_, "erin@example.com", "ana@example.com", 20, "ErinTrades");
  recordRecentTradePartner(settings_, "carol@example.com", "ana@example.com");
  recordRecentTradePartner(settings_, "dave", "ana@example.com");
  // Kept under the name used when nobody is signed in, so it must not appear among this account's
  // chips.
  recordRecentTradePartner(settings_, "stranger", "anonymous");
  auto model = makeModel();
  QSignalSpy recents(model.get(), &TradingInvitesViewModel::recentPartnersChanged);
  model->appear();
  settle();
  EXPECT_EQ(recents.count(), 1);
  QVariantList chips = model->property("recentPartners").toList();
  ASSERT_EQ(chips.size(), 3);
  EXPECT_EQ(chips[0].toMap()["name"].toString(), "dave");
  EXPECT_EQ(chips[1].toMap()["name"].toString(), "User");
  EXPECT_EQ(chips[1].toMap()["initials"].toString(), "US");
  EXPECT_EQ(chips[2].toMap()["name"].toString(), "ErinTrades") << "the name the room showed";
  // The chip hands over its stored user id, as its name may be masked: "User" could not be
  // invited.
  model->inviteRecentPartner(chips[1].toMap()["userId"].toString());
  model->inviteRecentPartner(chips[2].toMap()["userId"].toString());
  settle();
  ASSERT_EQ(fake_.sentTo.size(), 2u);
  EXPECT_EQ(fake_.sentTo[0], "carol@example.com") << "the stored entry, not the shown name";
  EXPECT_EQ(fake_.sentTo[1], "erin@example.com");

  // A name learnt later for the same list is news to the screen.
  recordRecentTradePartner(settings_, "carol@example.com", "ana@example.com", 20, "CarolT");
  model->loadRecentPartners();
  EXPECT_EQ(recents.count(), 2);
  chips = model->property("recentPartners").toList();
  // Recording a known partner again moves it to the front with its new name and adds no second
  // entry: there are still three.
  ASSERT_EQ(chips.size(), 3);
  EXPECT_EQ(chips[0].toMap()["name"].toString(), "CarolT");
  EXPECT_EQ(chips[0].toMap()["userId"].toString(), "carol@example.com");

  // The next user after a sign-out reads their own list.
  settings_.remove(QStringLiteral("current_username"));
  // With no stored name the model reads the list kept under "anonymous", and the former account's
  // partners stay out of it.
  auto next = makeModel();
  next->loadRecentPartners();
  ASSERT_EQ(next->recentUserIds().size(), 1);
  EXPECT_EQ(next->recentUserIds()[0], "stranger");
}

TEST_F(TradingInvitesViewModelTest, AStoredListOfAnotherTypeReadsAsNoRecentPartners) {
  // A number under the very key where this account's list is kept: the read must cope with the
  // type and give an empty list.
  settings_.setValue(perUserDefaultsKey(QLatin1StringView("recent_trades_"), "ana@example.com"),
                     42);
  auto model = makeModel();
  model->loadRecentPartners();
  EXPECT_TRUE(model->recentUserIds().isEmpty());
}

TEST_F(TradingInvitesViewModelTest, ACompletedTradeClosesTheRoomRereadsRecentsAndClosesTheScreen) {
  auto model = makeModel();
  model->joinRoom("room-3");
  // Recorded after the room has opened, and the screen never appears, so only the handling of the
  // notification can pick it up.
  recordRecentTradePartner(settings_, "bob", "ana@example.com");
  notifications_.post(QStringLiteral("tradingRoomDidComplete"));
  settle();
  EXPECT_FALSE(model->activeRoomId());
  EXPECT_EQ(model->recentUserIds(), QStringList{"bob"});
  // The screen asks to be closed exactly once for a completed trade.
  EXPECT_EQ(closed_, 1);
}

TEST_F(TradingInvitesViewModelTest, TheSendersWishlistOpensUnderTheRowsName) {
  trading::Invite invite = makeInvite("in-1", "pending");
  invite.set_from_user_id("bob@example.com");
  invite.set_from_display_name(" ");
  *fake_.invites.add_incoming() = invite;
  auto model = makeModel();
  // openWishlist() is given the invite's id and finds the sender in the loaded lists, so the load
  // has to come first.
  awaitTask(model->loadInvites());
  QSignalSpy opened(model.get(), &TradingInvitesViewModel::wishlistDetailViewModelChanged);
  model->openWishlist("in-1");
  ASSERT_EQ(opened.count(), 1);
  auto* detail = qobject_cast<TradingWishlistDetailViewModel*>(
      model->property("wishlistDetailViewModel").value<QObject*>());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->userId(), "bob@example.com");
  // The blank display name falls back to the id, which is an address and is masked. The detail
  // still keeps the real id, as the line before shows.
  EXPECT_EQ(detail->shownName(), "User");
  model->closeWishlist();
  EXPECT_EQ(opened.count(), 2);
  EXPECT_FALSE(model->property("wishlistDetailViewModel").value<QObject*>());
  // Runs what is still posted while the model and the fixture exist.
  settle();
}

}  // namespace
}  // namespace ostrel::testing
