/*
 * Runs readUnknownRooms with a fake room read and checks where the answer ends up: in the finished
 * trades kept in the settings, among the open rooms, or nowhere. One test goes through a table of
 * replies and failures; the other changes the signed-in account while the read is under way. Both
 * put an account into the settings before an AccountScope is taken from them.
 */
#include "trading/invites/AcceptedInviteRooms.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <variant>

#include "FakeTradingCalls.h"
#include "net/CallFailureText.h"
#include "net/GameClientKeys.h"
#include "net/GrpcCall.h"
#include "net/TradingClientKeys.h"
#include "platform/AppError.h"
#include "platform/OperationTimeout.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "trading/common/TradingHelpers.h"
#include "trading/common/TradingKeys.h"

namespace ostrel::testing {
namespace {

const QString kAccount = QStringLiteral("ana@example.com");
const QString kAcceptedRoom = QStringLiteral("room-1");

// The room's id matches the one named by the tests' invite, so the cases of a reply differ in
// their status alone.
trading::TradeRoom acceptedRoomWithStatus(const char* status) {
  trading::TradeRoom room;
  room.set_room_id(kAcceptedRoom.toStdString());
  room.set_status(status);
  return room;
}

// A call failure as the trading client hands it on.
AppError mapped(int status, const char* message) {
  return callFailureError(GameErrorDomain::failure, GrpcCallFailure(status, message),
                          FailureCause::shown, GameText::unavailable);
}

// The read of an accepted invite's room: only a room read open offers "Join", only one read
// ended or refused by the server joins the finished trades, and a read that says nothing of the
// room is made again by the next list.
TEST(AcceptedInviteRooms, OnlyTheServersWordOnTheRoomIsKept) {
  using Outcome = std::variant<trading::TradeRoom, AppError>;
  // `finished` and `open` are not both true in any case. With both false the read told nothing of
  // the room, and it has to be made again.
  struct Case {
    const char* name;
    Outcome outcome;
    bool finished;
    bool open;
  };
  // The numbers are gRPC status codes, and the code alone does not settle a case. Code 5 with "No
  // such trade room." finishes the room, while 5 with "Session expired." speaks of the session and
  // leaves the room unknown. Recording a passing failure as finished would put a trade that may
  // still be open among the ended ones.
  const Case cases[] = {
      {"open", acceptedRoomWithStatus("open"), false, true},
      {"completed", acceptedRoomWithStatus("completed"), true, false},
      {"closed", acceptedRoomWithStatus("closed"), true, false},
      {"no such room", mapped(5, "No such trade room."), true, false},
      {"the partner left", mapped(9, "The other user left the room."), true, false},
      {"unknown", mapped(2, "Stream removed"), false, false},
      {"internal", mapped(13, "Internal error"), false, false},
      {"cancelled", mapped(1, "Cancelled"), false, false},
      {"aborted", mapped(10, "Aborted"), false, false},
      {"resource exhausted", mapped(8, "Server busy"), false, false},
      {"reply too large", mapped(8, "Received message larger than max (9000000 vs. 4194304)"),
       false, false},
      {"reply that does not decode", mapped(13, detail::kUndecodableReplyText), false, false},
      {"unavailable", mapped(14, "Connection refused"), false, false},
      {"deadline", mapped(4, "Deadline Exceeded"), false, false},
      {"time-out", timeoutError(), false, false},
      {"the session refused", mapped(16, "Invalid session."), false, false},
      {"the session expired as not found", mapped(5, "Session expired."), false, false},
      {"no trading session",
       AppError(QString(TradingErrorDomain::trading), TradingErrorCode::missingSessionOrUsername,
                QString(TradingText::missingTradingSession)),
       false, false},
      {"no channel",
       AppError(QString(TradingErrorDomain::unavailable), -1, QString(TradingText::unavailable)),
       false, false},
      {"the read was stopped", AppError::cancellation(), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, settings and rooms object, so a room recorded by one case is
    // not already known to the next.
    QTemporaryDir dir;
    Settings settings(dir.filePath("settings.ini"));
    settings.setValue(QString(TradingKeys::signedInAccount), kAccount);
    AcceptedInviteRooms rooms;
    QSignalSpy changes(&rooms, &AcceptedInviteRooms::changed);
    int reads = 0;
    // The coroutine reaches `reads` and `c` through the lambda's captures, so `read` must live
    // until its task is done.
    const AcceptedInviteRooms::ReadRoom read = [&](QString) -> QCoro::Task<trading::TradeRoom> {
      ++reads;
      // Thrown inside the coroutine, the error comes out where the task is awaited, as that of a
      // failed call does.
      if (const auto* failure = std::get_if<AppError>(&c.outcome)) throw *failure;
      co_return std::get<trading::TradeRoom>(c.outcome);
    };
    const std::vector<trading::Invite> invites{makeInvite("in-1", "accepted", "room-1")};
    valueOf(rooms.readUnknownRooms(invites, read, settings, AccountScope(settings)));
    EXPECT_EQ(loadFinishedTradeRooms(settings, kAccount).contains(kAcceptedRoom), c.finished);
    EXPECT_EQ(rooms.openRooms(settings, kAccount).contains(kAcceptedRoom), c.open);
    // Learning something about the room gives one signal; a read that told nothing gives none.
    EXPECT_EQ(changes.count(), c.finished || c.open ? 1 : 0);
    // The second pass uses the same invites and shows what was remembered. After "completed" the
    // room is known and `reads` stays 1; after "unavailable" it is read again and `reads` becomes
    // 2.
    valueOf(rooms.readUnknownRooms(invites, read, settings, AccountScope(settings)));
    EXPECT_EQ(reads, c.finished || c.open ? 1 : 2) << "read again only when it said nothing";
  }
}

// A reply that lands after a sign-out is neither the account's that signed out nor the next one's.
TEST(AcceptedInviteRooms, AReadAnsweredAfterASignOutRecordsNothing) {
  QTemporaryDir dir;
  Settings settings(dir.filePath("settings.ini"));
  settings.setValue(QString(TradingKeys::signedInAccount), kAccount);
  const QString bob = QStringLiteral("bob@example.com");
  AcceptedInviteRooms rooms;
  const AcceptedInviteRooms::ReadRoom read = [&](QString) -> QCoro::Task<trading::TradeRoom> {
    // The switch happens inside the read: the scope was taken for ana, but the settings name bob
    // when the reply arrives.
    settings.remove(QString(TradingKeys::signedInAccount));
    settings.setValue(QString(TradingKeys::signedInAccount), bob);
    // The first test shows that a completed room is recorded when the account stays the same, so
    // the empty lists below come from the switch.
    co_return acceptedRoomWithStatus("completed");
  };
  valueOf(rooms.readUnknownRooms({makeInvite("in-1", "accepted", "room-1")}, read, settings,
                                 AccountScope(settings)));
  for (const QString& account : {kAccount, bob}) {
    EXPECT_TRUE(loadFinishedTradeRooms(settings, account).isEmpty());
    EXPECT_TRUE(rooms.openRooms(settings, account).isEmpty());
  }
}

}  // namespace
}  // namespace ostrel::testing
