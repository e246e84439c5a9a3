#include "trading/invites/AcceptedInviteRooms.h"

#include <QPointer>
#include <algorithm>
#include <exception>

#include "net/GameClientKeys.h"
#include "net/SessionExpiry.h"
#include "platform/AppError.h"
#include "platform/Settings.h"
#include "trading/common/TradingHelpers.h"
#include "trading/common/TradingKeys.h"
#include "trading/room/TradingRoomTexts.h"
#include "trading/wishlist/WishlistCalls.h"

namespace ostrel {

namespace {

bool roomHasEnded(const trading::TradeRoom& room) {
  return room.status() == TradingRoomText::statusCompleted.data() ||
         room.status() == TradingRoomText::statusClosed.data();
}

// Only the server's refusal of the room says it is gone: it knows no such room for the caller
// (NOT_FOUND), or the room was closed (FAILED_PRECONDITION, the partner left). Anything else (a
// failure on the way, a reply that did not decode or was too large, a call that never left, a
// refused session) says nothing of it.
bool serverRefusedTheRoom(const std::exception_ptr& failure) {
  constexpr int notFound = 5;
  constexpr int failedPrecondition = 9;
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const AppError& error) {
    return error.domain() == GameErrorDomain::failure &&
           (error.code() == notFound || error.code() == failedPrecondition) &&
           !isSessionExpiredError(error.code(), error.message());
  } catch (...) {
    return false;
  }
}

}  // namespace

AcceptedInviteRooms& AcceptedInviteRooms::shared() {
  static AcceptedInviteRooms rooms;
  return rooms;
}

AcceptedInviteRooms::Known& AcceptedInviteRooms::knownFor(const Settings& settings,
                                                          const QString& account) {
  if (!watched_.contains(&settings)) {
    watched_.insert(&settings);
    // A store that goes takes its launch's reads with it; a sign-in or sign-out reads anew.
    connect(&settings, &QObject::destroyed, this, [this, store = &settings] {
      known_.remove(store);
      watched_.remove(store);
    });
    connect(&settings, &Settings::valueChanged, this,
            [this, store = &settings](const QString& key) {
              if (key == TradingKeys::signedInAccount) known_.remove(store);
            });
  }
  return known_[&settings][account];
}

QSet<QString> AcceptedInviteRooms::openRooms(const Settings& settings,
                                             const QString& account) const {
  const auto store = known_.constFind(&settings);
  if (store == known_.cend()) return {};
  return store->value(account).open;
}

QCoro::Task<void> AcceptedInviteRooms::readUnknownRooms(std::vector<trading::Invite> invites,
                                                        ReadRoom read, Settings& settings,
                                                        AccountScope listedFor) {
  if (!listedFor.isCurrent() || !read) co_return;
  const QString account = listedFor.username();
  std::erase_if(invites, [](const trading::Invite& invite) {
    return invite.status() != TradingKeys::accepted.data() || invite.room_id().empty();
  });
  std::stable_sort(invites.begin(), invites.end(),
                   [](const auto& a, const auto& b) { return a.created_at() > b.created_at(); });
  QStringList wanted;
  for (const trading::Invite& invite : invites) {
    const QString room = QString::fromStdString(invite.room_id());
    if (!wanted.contains(room)) wanted.append(room);
    if (wanted.size() >= kReadLimit) break;
  }
  const QSet<QString> finished = loadFinishedTradeRooms(settings, account);
  const QPointer<Settings> store(&settings);
  for (const QString& room : wanted) {
    if (!store || !listedFor.isCurrent()) co_return;
    Known& known = knownFor(settings, account);
    if (finished.contains(room) || known.read.contains(room)) continue;
    known.read.insert(room);
    // A read whose answer never comes (its caller went) is tried again by a later call.
    struct Unmark {
      std::function<void()> undo;
      ~Unmark() {
        if (undo) undo();
      }
    } unmark{[this, store, account, room] {
      if (store) knownFor(*store, account).read.remove(room);
    }};
    std::optional<trading::TradeRoom> reply;
    std::exception_ptr failure;
    try {
      reply = co_await read(room);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!store) co_return;
    // A reply for an account that has signed out meanwhile is not the next one's.
    if (!listedFor.isCurrent()) co_return;
    if (!reply && !serverRefusedTheRoom(failure)) continue;
    unmark.undo = nullptr;
    Known& after = knownFor(settings, account);
    if (reply && !roomHasEnded(*reply)) {
      after.open.insert(room);
    } else {
      recordFinishedTradeRoom(settings, room, account);
    }
    Q_EMIT changed();
  }
}

}  // namespace ostrel
