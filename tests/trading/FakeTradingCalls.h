/*
 * Plays the trading server for models under test: a call first records that it was made, then
 * waits out the latency where it has one, and answers from the fields the test has set. Since the
 * record comes before the wait, a test can see a call whose answer is still pending. A failure
 * that is set stays in force until the test clears it. The object and its clock must outlive the
 * coroutines that use them.
 */
#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "messages/trading.pb.h"
#include "platform/AppError.h"
#include "platform/Clock.h"

namespace ostrel::testing {

// A trading server for the list screens' models: the calls answer after `latency` on the
// virtual clock, from the state the test sets, and record what was asked.
struct FakeTradingCalls {
  explicit FakeTradingCalls(Clock& clock) : clock(clock) {}

  Clock& clock;
  std::chrono::milliseconds latency{0};

  trading::ListInvitesResponse invites;
  std::optional<AppError> listFailure;
  int listCalls = 0;

  std::vector<QString> sentTo;
  std::optional<AppError> sendFailure;

  std::vector<std::pair<QString, QString>> answers;  // invite id, response
  std::optional<AppError> respondFailure;
  std::string roomOnAccept = "room-1";

  std::vector<std::pair<QString, QString>> profiles;  // display name, status

  std::vector<QString> roomReads;

  std::vector<QString> wishlistReads;
  trading::GetWishlistResponse wishlist;
  std::optional<AppError> wishlistFailure;

  QCoro::Task<void> wait() {
    // With zero latency nothing is awaited, so the answer comes without the clock being moved.
    if (latency.count() > 0) co_await clock.sleep(latency);
  }

  QCoro::Task<trading::ListInvitesResponse> listInvites() {
    ++listCalls;
    co_await wait();
    // Looked at after the wait, so a test can still set or clear the failure while the call is
    // pending.
    if (listFailure) throw *listFailure;
    trading::ListInvitesResponse reply = invites;  // co_return of a member would move it
    co_return reply;
  }

  QCoro::Task<trading::Invite> sendInvite(QString to) {
    sentTo.push_back(to);
    co_await wait();
    if (sendFailure) throw *sendFailure;
    trading::Invite invite;
    // Failed sends count too: if the first send fails, the invite of the next one is "sent-2".
    invite.set_invite_id("sent-" + std::to_string(sentTo.size()));
    invite.set_to_user_id(to.toStdString());
    invite.set_status("pending");
    *invites.add_outgoing() = invite;  // listed at once, as a server does
    co_return invite;
  }

  QCoro::Task<trading::Invite> respondInvite(QString id, QString response) {
    answers.emplace_back(id, response);
    co_await wait();
    if (respondFailure) throw *respondFailure;
    trading::Invite invite;
    invite.set_invite_id(id.toStdString());
    invite.set_status(response.toStdString());
    // Other answers leave the room id empty. `invites` is not touched here, so a later list still
    // shows what it held before.
    if (response == QLatin1String("accepted")) invite.set_room_id(roomOnAccept);
    co_return invite;
  }

  // Answers at once, whatever the latency, and has no failure to set.
  QCoro::Task<void> ensureProfile(QString name, QString status) {
    profiles.emplace_back(name, status);
    co_return;
  }

  // Every room reads as open.
  QCoro::Task<trading::TradeRoom> getRoom(QString id) {
    roomReads.push_back(id);
    co_await wait();
    trading::TradeRoom room;
    room.set_room_id(id.toStdString());
    room.set_status("open");
    co_return room;
  }

  QCoro::Task<trading::GetWishlistResponse> getWishlist(QString userId) {
    wishlistReads.push_back(userId);
    co_await wait();
    if (wishlistFailure) throw *wishlistFailure;
    trading::GetWishlistResponse reply = wishlist;
    co_return reply;
  }
};

// The user ids are made from the invite's id: "in-1" goes from "from-in-1" to "to-in-1".
inline trading::Invite makeInvite(const std::string& id, const std::string& status,
                                  const std::string& roomId = {}) {
  trading::Invite invite;
  invite.set_invite_id(id);
  invite.set_status(status);
  invite.set_room_id(roomId);
  invite.set_from_user_id("from-" + id);
  invite.set_to_user_id("to-" + id);
  return invite;
}

}  // namespace ostrel::testing
