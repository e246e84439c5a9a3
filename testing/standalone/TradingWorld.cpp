/*
 * Answers the trading service from memory, with one State object behind one mutex. Apart from
 * Login, which opens a trading session, calls pass through serveSignedIn: it locks the state,
 * finds the trader of the session, runs the method's rule and then lets the demo trader act.
 * Traders meet through an invite or the random queue, and both ways end in openRoom. In a room
 * each stores an offer, both confirm and both complete; the second completion hands both offers to
 * the game world as one transfer. A rule refuses by an exception, so nothing after the refusal
 * runs, and changes made before it stay.
 */
#include "testing/standalone/TradingWorld.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "messages/trading.pb.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Random.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/Ledger.h"
#include "testing/standalone/WorldCalls.h"
#include "testing/standalone/WorldState.h"

namespace ostrel::testing {
namespace {

using world::refuse;
using ReceivedCall = ScriptedGrpcServer::ReceivedCall;

const QString kTypeName = QStringLiteral("TestTradingServer");
const std::string kService = "/trading.TradingService/";

// The states of an invite. The last three are also the answers that RespondInvite takes:
// respondInvite compares the received word with them and stores it unchanged as the status.
const std::string kPending = "pending";
const std::string kAccepted = "accepted";
const std::string kDeclined = "declined";
const std::string kCanceled = "canceled";

// The states of a room. It goes from open to confirmed when both traders have confirmed, and to
// completed when both have completed and the transfer went through. A changed offer, a withdrawn
// confirmation or a failed transfer takes it back to open. Leaving before completion makes it
// closed, and roomOf then refuses both traders.
const std::string kOpen = "open";
const std::string kConfirmed = "confirmed";
const std::string kCompleted = "completed";
const std::string kClosed = "closed";

// The refusals of a login. They speak of the game sign-in, not of a session, so that the app
// does not take them for an expired trading session and log in again at once.
const std::string kNoGameSignIn = "Sign in to the game before trading.";
const std::string kUnknownGameSignIn = "Your game sign-in is not valid. Sign in again.";
const std::string kOtherUsersSignIn = "This game sign-in belongs to another user.";
const std::string kUsernameRequired = "Choose a trading username first.";
const std::string kNameUsed = "Display name already used.";
const std::string kNameLocked = "Display name locked.";

// Who is behind a trading session or in a room: the user and the game account of the session.
struct Trader {
  QString userId;
  QString accountKey;
};

// The inviter's account key is kept beside the record, because a room needs it when the invite is
// accepted, and the inviter may have no trading session to look it up in by then. The record
// itself goes out in replies and does not carry the key.
struct Invite {
  trading::Invite record;
  QString fromAccount;
};

// The two traders stay fixed in `traders`, while `present` shrinks as they leave. `confirmed` and
// `completed` hold user ids without duplicates, so a size of 2 means both traders.
struct Room {
  std::string id;
  qint64 createdAt = 0;
  Trader traders[2];
  std::vector<QString> present;  // traders still in the room
  std::map<QString, trading::TradeOffer> offers;
  std::vector<QString> confirmed;
  std::vector<QString> completed;
  std::string status = kOpen;
  // The first trader to leave before completion. It stays empty when someone leaves a completed
  // room.
  QString leftBy;

  // Gives -1 for a user who is not one of the two traders, which callers use as the membership
  // test.
  int indexOf(const QString& userId) const {
    for (int i = 0; i < 2; ++i) {
      if (traders[i].userId == userId) return i;
    }
    return -1;
  }
};

bool contains(const std::vector<QString>& users, const QString& user) {
  return std::find(users.begin(), users.end(), user) != users.end();
}

// Without the check, one trader who sends a confirmation twice would count as both.
void addOnce(std::vector<QString>& users, const QString& user) {
  if (!contains(users, user)) users.push_back(user);
}

std::string text(const QString& value) {
  return value.toStdString();
}

// The bearer token of the "authorization" entry, if there is one.
std::optional<std::string> bearerToken(const ReceivedCall& call) {
  // gRPC metadata keys are lower case, so one spelling is enough here. The scheme is compared
  // ignoring case and includes its space: "Bearer abc" gives "abc", while "Bearer " with nothing
  // after it gives no token.
  const auto entry = call.metadata.find("authorization");
  if (entry == call.metadata.end()) return std::nullopt;
  const std::string& value = entry->second;
  constexpr std::string_view scheme = "bearer ";
  if (value.size() <= scheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    // The cast is needed because std::tolower is undefined for a negative char.
    if (std::tolower(static_cast<unsigned char>(value[i])) != scheme[i]) return std::nullopt;
  }
  return value.substr(scheme.size());
}

// The moves of everything in `offer`, from the account that offers it to `to`.
void appendOfferMoves(const trading::TradeOffer& offer, const QString& from, const QString& to,
                      std::vector<Ledger::Move>& moves) {
  using Asset = Ledger::Asset;
  // No coins make no move, and an empty offer adds nothing at all, so one trader can give without
  // getting. Counts are not checked here; updateOffer has refused those below 1 before an offer is
  // stored.
  if (offer.coins() > 0) moves.push_back({Asset::coins, {}, offer.coins(), from, to});
  for (const trading::TradeOfferItem& item : offer.items()) {
    moves.push_back({Asset::card, item.card_id(), item.count(), from, to});
  }
  for (const trading::TradeOfferPack& pack : offer.packs()) {
    moves.push_back({Asset::pack, pack.pack_id(), pack.count(), from, to});
  }
}

// What an offer hands over: card and pack counts per id, and the coins; the order of its
// entries does not matter.
struct OfferContents {
  std::map<std::string, qint64> cards;
  std::map<std::string, qint64> packs;
  qint64 coins = 0;
  bool operator==(const OfferContents&) const = default;
};

// Entries with the same id are added up: counts 1 and 2 of one card equal a single entry of 3. The
// offer's user id is left out, since the stored offer has it filled in by the server and the one
// just received may not.
OfferContents contentsOf(const trading::TradeOffer& offer) {
  OfferContents contents;
  contents.coins = offer.coins();
  for (const trading::TradeOfferItem& item : offer.items())
    contents.cards[item.card_id()] += item.count();
  for (const trading::TradeOfferPack& pack : offer.packs())
    contents.packs[pack.pack_id()] += pack.count();
  return contents;
}

}  // namespace

// Its methods do not lock; the caller holds the mutex for the whole call. Settled invites and
// finished rooms are kept, so that listInvites can still show an answer and getRoom a completed
// trade.
struct TradingWorld::State : world::WorldState {
  using WorldState::WorldState;

  std::map<std::string, Trader> sessions;  // trading token -> trader
  std::map<QString, trading::Profile> profiles;
  std::map<QString, std::vector<trading::WishlistItem>> wishlists;
  std::vector<Invite> invites;  // oldest first
  std::map<std::string, Room> rooms;
  std::vector<Trader> randomQueue;
  // Keyed by the user who was waiting. The entry is handed out and erased by that user's next
  // RandomTrade.
  std::map<QString, trading::RandomTradeResponse> pairings;  // not yet handed to the waiting user

  // Display names that a login or a profile change may no longer change (by user id).
  std::set<QString> lockedNames;
  // The stand-in trader of the local servers, once added, and the traders it has invited.
  std::optional<Trader> demo;
  std::set<QString> invitedByDemo;

  // Refuses a display name that another trader has (ignoring case), or any new name of a
  // trader whose name is locked.
  void checkDisplayName(const Trader& trader, const QString& name) {
    if (name.isEmpty()) return;
    // This comparison is exact, so a locked trader may send the current name again, but not the
    // same name in other letter case.
    if (lockedNames.count(trader.userId) > 0 && name != displayName(trader.userId)) {
      refuse(grpc::StatusCode::FAILED_PRECONDITION, kNameLocked);
    }
    for (const auto& [userId, profile] : profiles) {
      // Skipping the trader's own profile lets an unlocked name change only its letter case.
      if (userId == trader.userId) continue;
      if (QString::fromStdString(profile.display_name()).compare(name, Qt::CaseInsensitive) == 0) {
        refuse(grpc::StatusCode::ALREADY_EXISTS, kNameUsed);
      }
    }
  }

  // What the stand-in trader does after every call: accepts the invites sent to it and pairs
  // with whoever waits for a random trade.
  void demoTraderActs() {
    if (!demo) return;
    const std::string demoId = text(demo->userId);
    for (Invite& invite : invites) {
      if (invite.record.status() != kPending || invite.record.to_user_id() != demoId) continue;
      // The inviter's account comes from the invite, so the inviter need not be signed in at this
      // moment.
      const Trader inviter{QString::fromStdString(invite.record.from_user_id()),
                           invite.fromAccount};
      invite.record.set_room_id(openRoom(inviter, *demo).id);
      invite.record.set_status(kAccepted);
      consoleLine(kTypeName,
                  QStringLiteral("The demo trader accepted an invite of ") + inviter.userId);
    }
    // erase() gives the next position, so the loop goes on without an increment after a removal.
    // The trader is copied first because erasing ends the life of the queue entry. An entry of the
    // demo trader itself is passed over, or it would be paired with itself.
    for (auto waiting = randomQueue.begin(); waiting != randomQueue.end();) {
      if (waiting->userId == demo->userId) {
        ++waiting;
        continue;
      }
      const Trader partner = *waiting;
      waiting = randomQueue.erase(waiting);
      const Room& room = openRoom(partner, *demo);
      trading::RandomTradeResponse reply;
      reply.set_match_id(world::newUuid(random));
      reply.set_partner_user_id(demoId);
      reply.set_partner_display_name(text(displayName(demo->userId)));
      reply.set_room_id(room.id);
      // The waiting user's own call has already been answered with `queued`, so the match is left
      // here for their next RandomTrade to collect.
      pairings[partner.userId] = reply;
    }
  }

  // The stand-in trader invites every other trader once, at their first login.
  void demoTraderInvites(const Trader& trader) {
    // The user is remembered before the invite is answered, so declining it does not bring another
    // one at the next login.
    if (!demo || trader.userId == demo->userId || invitedByDemo.count(trader.userId) > 0) return;
    invitedByDemo.insert(trader.userId);
    Invite invite;
    invite.fromAccount = demo->accountKey;
    invite.record.set_invite_id(world::newUuid(random));
    invite.record.set_from_user_id(text(demo->userId));
    invite.record.set_from_display_name(text(displayName(demo->userId)));
    invite.record.set_to_user_id(text(trader.userId));
    invite.record.set_to_display_name(text(displayName(trader.userId)));
    invite.record.set_created_at(nowMs());
    invite.record.set_status(kPending);
    invites.push_back(std::move(invite));
  }

  Trader signedIn(const trading::SessionMetadata* session) {
    // The refusal leaves by an exception; the lines below rely on that when they use the pointer
    // and the iterator.
    if (!session) world::refuseMissingSession();
    const auto found = sessions.find(session->session_token());
    if (found == sessions.end()) world::refuseInvalidSession();
    // A session can outlast its game account. It is dropped when it is next used, and its caller
    // gets the same refusal as for an unknown token.
    if (!game.hasAccount(found->second.accountKey)) {
      sessions.erase(found);
      world::refuseInvalidSession();
    }
    // Returned as a copy, so the rule does not depend on the entry staying in `sessions`.
    return found->second;
  }

  // Empty both for a user without a profile and for one without a name; login and ensureProfile
  // treat the two alike and ask for a name.
  QString displayName(const QString& userId) const {
    const auto found = profiles.find(userId);
    return found == profiles.end() ? QString()
                                   : QString::fromStdString(found->second.display_name());
  }

  // Creates the profile on first use. The reference stays valid while other profiles are added,
  // because a std::map does not move its entries.
  trading::Profile& profile(const QString& userId) {
    trading::Profile& profile = profiles[userId];
    profile.set_user_id(text(userId));
    return profile;
  }

  // Checks nothing itself, so checkDisplayName has to come first. The name is written in two
  // places: the profile, which the replies here use, and the game world, which keeps it over a
  // restart.
  void setDisplayName(const Trader& trader, const QString& name) {
    trading::Profile& record = profile(trader.userId);
    record.set_display_name(text(name));
    record.set_updated_at(nowMs());
    game.setTradingDisplayName(trader.accountKey, name);
  }

  Room& openRoom(const Trader& first, const Trader& second) {
    Room room;
    room.id = world::newUuid(random);
    room.createdAt = nowMs();
    room.traders[0] = first;
    room.traders[1] = second;
    room.present = {first.userId, second.userId};
    consoleLine(kTypeName, QStringLiteral("Opened a trade room for ") + first.userId +
                               QStringLiteral(" and ") + second.userId);
    // std::move by itself moves nothing, so the map still copies `room.id` as its key before the
    // assignment takes the room's contents. The returned reference stays valid when more rooms are
    // opened.
    return rooms[room.id] = std::move(room);
  }

  // The caller's room, while it is still open to it.
  Room& roomOf(const Trader& trader, const std::string& roomId) {
    const auto found = rooms.find(roomId);
    // An unknown room, a room of two other traders and a room the caller has left give the same
    // answer. leaveRoom sets `leftBy` only before completion, so a trader who left a completed
    // room can still read it.
    if (found == rooms.end() || found->second.indexOf(trader.userId) < 0 ||
        found->second.leftBy == trader.userId) {
      refuse(grpc::StatusCode::NOT_FOUND, "No such trade room.");
    }
    Room& room = found->second;
    if (!room.leftBy.isEmpty() && room.status != kCompleted) {
      refuse(grpc::StatusCode::FAILED_PRECONDITION, "The other user left the room.");
    }
    return room;
  }

  trading::TradeRoom render(const Room& room) const {
    trading::TradeRoom record;
    record.set_room_id(room.id);
    record.set_created_at(room.createdAt);
    record.set_status(room.status);
    // A completed trade keeps both traders, so that whoever sees it after the other left still
    // finds both offers by their owners.
    if (room.status == kCompleted) {
      for (const Trader& trader : room.traders) record.add_user_ids(text(trader.userId));
    } else {
      for (const QString& user : room.present) record.add_user_ids(text(user));
    }
    // Offers come in the order of `traders`, and a trader without a stored offer is skipped, so
    // readers have to tell offers apart by user id and not by position.
    for (const Trader& trader : room.traders) {
      const auto offer = room.offers.find(trader.userId);
      if (offer != room.offers.end()) *record.add_offers() = offer->second;
      const auto profile = profiles.find(trader.userId);
      if (profile != profiles.end()) {
        (*record.mutable_status_messages())[text(trader.userId)] = profile->second.status_message();
        (*record.mutable_display_names())[text(trader.userId)] = profile->second.display_name();
      }
    }
    for (const QString& user : room.confirmed) record.add_confirmed_user_ids(text(user));
    for (const QString& user : room.completed) record.add_completed_user_ids(text(user));
    return record;
  }

  // Both offers changing hands, as one transfer.
  static Ledger::Transfer tradeOf(Room& room) {
    // The transfer id is made from the room id, so every attempt for one room carries the same id.
    Ledger::Transfer transfer{"trade:" + room.id, {}};
    for (int i = 0; i < 2; ++i) {
      const QString& from = room.traders[i].accountKey;
      // 1 - i is the other trader: 0 gives 1, and 1 gives 0.
      const QString& to = room.traders[1 - i].accountKey;
      // Looking up with [] adds an empty offer for a trader who sent none, which is why the room
      // is not const; such an offer adds no moves.
      appendOfferMoves(room.offers[room.traders[i].userId], from, to, transfer.moves);
    }
    return transfer;
  }

  // Keeps the ledger's status code and reason. confirmTrade and carryOut share it, so a trade that
  // cannot go through is explained the same way at both steps.
  static void refuseTrade(const Ledger::Outcome& outcome) {
    refuse(outcome.code, "The trade cannot be carried out: " + outcome.message);
  }

  // Carries out both offers as one transfer; the room is completed, or back open when a trader
  // does not hold what they offered.
  void carryOut(Room& room) {
    const Ledger::Outcome outcome = game.applyTrade(tradeOf(room));
    if (!outcome.ok()) {
      // The room has to be reset before refuseTrade, which throws. The reset outlives the failed
      // call: both traders then find an open room with their offers still in it, and have to
      // confirm and complete again.
      room.confirmed.clear();
      room.completed.clear();
      room.status = kOpen;
      refuseTrade(outcome);
    }
    room.status = kCompleted;
    consoleLine(kTypeName, QStringLiteral("Completed the trade between ") + room.traders[0].userId +
                               QStringLiteral(" and ") + room.traders[1].userId);
  }
};

namespace {

using State = TradingWorld::State;

// A refused login is an ordinary reply with `ok` unset, not a failed call. `error` goes to the
// app, `why` only to the console.
trading::LoginResponse refusedLogin(const trading::LoginRequest& request, const std::string& error,
                                    const QString& why) {
  consoleLine(kTypeName, QStringLiteral("Refused trading login of ") +
                             QString::fromStdString(request.user_id()) + QStringLiteral(": ") +
                             why);
  trading::LoginResponse reply;
  reply.set_error(error);
  return reply;
}

// Works from the game session to a trading session: the bearer token gives the user, the request
// has to name that same user, and the name is checked before it is stored. The session is made
// last, so a refused login leaves none behind.
trading::LoginResponse login(State& state, const ReceivedCall& call,
                             const trading::LoginRequest& request) {
  const std::optional<std::string> token = bearerToken(call);
  if (!token) return refusedLogin(request, kNoGameSignIn, QStringLiteral("no game session sent"));
  const std::optional<GameWorld::User> user = state.game.userForSession(*token);
  if (!user) {
    return refusedLogin(request, kUnknownGameSignIn, QStringLiteral("unknown game session"));
  }
  // Only the request's id is trimmed and lowered, so the game world's id has to be in that form
  // already: " USER1 " matches "user1".
  if (QString::fromStdString(request.user_id()).trimmed().toLower() != user->userId) {
    return refusedLogin(request, kOtherUsersSignIn,
                        QStringLiteral("the game session belongs to another user"));
  }
  const Trader trader{user->userId, user->accountKey};
  const QString name = QString::fromStdString(request.display_name()).trimmed();
  // The game world keeps the name over a restart; the profiles here do not.
  if (state.displayName(trader.userId).isEmpty() && !user->tradingDisplayName.isEmpty()) {
    // This has to come before the checks below. With the stored name back in the profile, a login
    // without a name is not asked for one, and a locked trader who sends the stored name is not
    // refused.
    state.profile(trader.userId).set_display_name(text(user->tradingDisplayName));
  }
  if (name.isEmpty() && state.displayName(trader.userId).isEmpty()) {
    trading::LoginResponse reply;
    reply.set_username_required(true);
    reply.set_error(kUsernameRequired);
    return reply;
  }
  // The refusal is caught here so that the app gets it as a login reply instead of a failed call.
  try {
    state.checkDisplayName(trader, name);
  } catch (const world::Refusal& refusal) {
    return refusedLogin(request, refusal.message, QStringLiteral("display name"));
  }
  if (!name.isEmpty()) state.setDisplayName(trader, name);
  trading::Profile& profile = state.profile(trader.userId);
  // An empty status message keeps the present one, unlike in ensureProfile, where it clears it.
  if (!request.status_message().empty()) profile.set_status_message(request.status_message());
  // The game world reports the name from now on, also when this login kept the stored one.
  state.game.setTradingDisplayName(trader.accountKey,
                                   QString::fromStdString(profile.display_name()));

  std::string sessionToken = world::newToken(state.random);
  // Sessions of earlier logins stay valid, so one trader can be signed in on several clients.
  state.sessions[sessionToken] = trader;
  consoleLine(kTypeName, QStringLiteral("Trading login of ") + trader.userId);
  // Comes after the name is stored, because the invite copies the trader's display name.
  state.demoTraderInvites(trader);
  trading::LoginResponse reply;
  reply.set_ok(true);
  reply.set_session_token(std::move(sessionToken));
  *reply.mutable_profile() = profile;
  return reply;
}

// An empty name keeps the present one and is refused only when there is none yet. Here a refusal
// fails the call with a status, where login puts it into its reply.
trading::EnsureProfileResponse ensureProfile(State& state, const Trader& trader,
                                             const trading::EnsureProfileRequest& request) {
  const QString name = QString::fromStdString(request.display_name()).trimmed();
  if (name.isEmpty() && state.displayName(trader.userId).isEmpty()) {
    refuse(grpc::StatusCode::INVALID_ARGUMENT, kUsernameRequired);
  }
  state.checkDisplayName(trader, name);
  if (!name.isEmpty()) state.setDisplayName(trader, name);
  trading::Profile& profile = state.profile(trader.userId);
  profile.set_status_message(request.status_message());
  profile.set_updated_at(state.nowMs());
  trading::EnsureProfileResponse reply;
  *reply.mutable_profile() = profile;
  return reply;
}

trading::GetWishlistResponse getWishlist(State& state, const Trader& trader,
                                         const trading::GetWishlistRequest& request) {
  // No user id means the caller's own list. Another user's list may be read too, and a user
  // without one gives an empty reply, not an error.
  const QString userId =
      request.user_id().empty() ? trader.userId : QString::fromStdString(request.user_id());
  trading::GetWishlistResponse reply;
  reply.set_user_id(text(userId));
  const auto found = state.wishlists.find(userId);
  if (found != state.wishlists.end()) {
    for (const trading::WishlistItem& item : found->second) *reply.add_items() = item;
  }
  return reply;
}

trading::UpdateWishlistResponse updateWishlist(State& state, const Trader& trader,
                                               const trading::UpdateWishlistRequest& request) {
  trading::UpdateWishlistResponse reply;
  // Every entry is checked before the list is replaced, so one bad entry leaves the old wishlist
  // whole and `ok` false. A request without entries passes and empties the list.
  for (const trading::WishlistItem& item : request.items()) {
    if (item.card_id().empty() || item.desired_count() < 1) return reply;
  }
  state.wishlists[trader.userId].assign(request.items().begin(), request.items().end());
  reply.set_ok(true);
  return reply;
}

// The user a SendInvite names: a user id, or else a trader's display name (ignoring case), since
// players invite each other by the name they see.
std::optional<QString> inviteeOf(const State& state, const QString& named) {
  // The id is tried first, so when a text is one user's id and another's display name, the invite
  // goes to the user with that id.
  if (state.game.knowsUser(named)) return named;
  const QString wanted = named.trimmed();
  if (wanted.isEmpty()) return std::nullopt;
  for (const auto& [userId, profile] : state.profiles) {
    if (QString::fromStdString(profile.display_name()).compare(wanted, Qt::CaseInsensitive) == 0 &&
        state.game.knowsUser(userId)) {
      return userId;
    }
  }
  return std::nullopt;
}

trading::SendInviteResponse sendInvite(State& state, const Trader& trader,
                                       const trading::SendInviteRequest& request) {
  const std::optional<QString> invitee =
      inviteeOf(state, QString::fromStdString(request.to_user_id()));
  if (!invitee) refuse(grpc::StatusCode::NOT_FOUND, "No trader has that user id or name.");
  const QString to = *invitee;
  if (to == trader.userId)
    refuse(grpc::StatusCode::INVALID_ARGUMENT, "You cannot invite yourself.");
  trading::SendInviteResponse reply;
  // An invite that is still pending is returned instead of a second one being made, so a repeated
  // call changes nothing. Only this direction is looked at: two traders can each have an invite
  // open to the other. Once answered, an invite no longer stands in the way of a new one.
  for (const Invite& invite : state.invites) {
    if (invite.record.status() == kPending && invite.record.to_user_id() == text(to) &&
        invite.record.from_user_id() == text(trader.userId)) {
      *reply.mutable_invite() = invite.record;
      return reply;
    }
  }
  Invite invite;
  invite.fromAccount = trader.accountKey;
  trading::Invite& record = invite.record;
  record.set_invite_id(world::newUuid(state.random));
  record.set_from_user_id(text(trader.userId));
  record.set_from_display_name(text(state.displayName(trader.userId)));
  record.set_to_user_id(text(to));
  record.set_created_at(state.nowMs());
  record.set_status(kPending);
  record.set_to_display_name(text(state.displayName(to)));
  // Stored as a copy, because `record` still refers to the local invite that fills the reply.
  state.invites.push_back(invite);
  *reply.mutable_invite() = record;
  return reply;
}

trading::ListInvitesResponse listInvites(State& state, const Trader& trader,
                                         const trading::ListInvitesRequest&) {
  trading::ListInvitesResponse reply;
  const std::string me = text(trader.userId);
  // Walks backwards to list the newest first. Answered invites are included: the record of an
  // accepted one carries the room id, which is how the inviter learns where to go.
  for (auto invite = state.invites.rbegin(); invite != state.invites.rend(); ++invite) {
    if (invite->record.to_user_id() == me) *reply.add_incoming() = invite->record;
    if (invite->record.from_user_id() == me) *reply.add_outgoing() = invite->record;
  }
  return reply;
}

trading::RespondInviteResponse respondInvite(State& state, const Trader& trader,
                                             const trading::RespondInviteRequest& request) {
  const std::string me = text(trader.userId);
  // Matches only invites that the caller sent or received, so someone else's invite id gets the
  // same answer as an unknown one.
  const auto found = std::find_if(state.invites.begin(), state.invites.end(), [&](const Invite& i) {
    return i.record.invite_id() == request.invite_id() &&
           (i.record.to_user_id() == me || i.record.from_user_id() == me);
  });
  if (found == state.invites.end()) refuse(grpc::StatusCode::NOT_FOUND, "No such invite.");
  Invite& invite = *found;
  // An invite is answered once. A second acceptance would open a second room for it.
  if (invite.record.status() != kPending) {
    refuse(grpc::StatusCode::FAILED_PRECONDITION, "This invite was already answered.");
  }
  const std::string& response = request.response();
  const bool invited = invite.record.to_user_id() == me;
  if (response == kCanceled) {
    if (invited) {
      refuse(grpc::StatusCode::INVALID_ARGUMENT, "Only the inviting user can cancel an invite.");
    }
  } else if (response == kAccepted || response == kDeclined) {
    if (!invited) {
      refuse(grpc::StatusCode::INVALID_ARGUMENT, "Only the invited user can answer an invite.");
    }
  } else {
    refuse(grpc::StatusCode::INVALID_ARGUMENT,
           "Answer \"accepted\", \"declined\" or \"canceled\".");
  }
  // The inviter takes the first place in the room and the caller the second. The inviter's account
  // is the one stored when the invite was sent.
  if (response == kAccepted) {
    const Trader inviter{QString::fromStdString(invite.record.from_user_id()), invite.fromAccount};
    invite.record.set_room_id(state.openRoom(inviter, trader).id);
  }
  invite.record.set_status(response);
  trading::RespondInviteResponse reply;
  *reply.mutable_invite() = invite.record;
  return reply;
}

trading::GetRoomResponse getRoom(State& state, const Trader& trader,
                                 const trading::GetRoomRequest& request) {
  trading::GetRoomResponse reply;
  *reply.mutable_room() = state.render(state.roomOf(trader, request.room_id()));
  return reply;
}

// Stops only completed rooms, since roomOf, which has to be called first, has already refused the
// closed ones. A confirmed room passes, so an offer can still change after both traders agreed.
void refuseUnlessOpen(const Room& room) {
  if (room.status == kCompleted)
    refuse(grpc::StatusCode::FAILED_PRECONDITION, "This trade is over.");
}

trading::UpdateOfferResponse updateOffer(State& state, const Trader& trader,
                                         const trading::UpdateOfferRequest& request) {
  Room& room = state.roomOf(trader, request.room_id());
  refuseUnlessOpen(room);
  const trading::TradeOffer& offer = request.offer();
  // All checks come before the offer is stored, so a refused update leaves the earlier offer and
  // the confirmations as they were.
  if (offer.coins() < 0) refuse(grpc::StatusCode::INVALID_ARGUMENT, "Coins cannot be negative.");
  for (const trading::TradeOfferItem& item : offer.items()) {
    if (item.card_id().empty() || item.count() < 1) {
      refuse(grpc::StatusCode::INVALID_ARGUMENT, "Each offered card needs an id and a count.");
    }
  }
  for (const trading::TradeOfferPack& pack : offer.packs()) {
    if (pack.pack_id().empty() || pack.count() < 1) {
      refuse(grpc::StatusCode::INVALID_ARGUMENT, "Each offered pack needs an id and a count.");
    }
  }
  // Nothing is held while the trade is open; the offer only has to be within the holdings now.
  Ledger::Transfer offered;
  // These moves name no receiver; they are only checked against the holdings and are not applied.
  appendOfferMoves(offer, trader.accountKey, {}, offered.moves);
  const Ledger::Outcome covered = state.game.ledger().check(offered);
  if (!covered.ok()) refuse(covered.code, covered.message);
  // A trader's first offer is compared with a new, empty one, so sending an empty offer first
  // counts as no change.
  trading::TradeOffer& stored = room.offers[trader.userId];
  // The same offer sent again (an echo, a retry) keeps what both traders agreed to.
  const bool changed = contentsOf(stored) != contentsOf(offer);
  stored = offer;
  // Set from the session after the copy, so a user id inside the request has no effect.
  stored.set_user_id(text(trader.userId));
  // A change withdraws the other trader's confirmation as well, so nobody stays bound to an offer
  // they did not agree to.
  if (changed) {
    room.confirmed.clear();
    room.completed.clear();
    room.status = kOpen;
  }
  trading::UpdateOfferResponse reply;
  *reply.mutable_room() = state.render(room);
  return reply;
}

trading::LeaveRoomResponse leaveRoom(State& state, const Trader& trader,
                                     const trading::LeaveRoomRequest& request) {
  trading::LeaveRoomResponse reply;
  // Looks the room up directly, because roomOf would refuse the second trader once the first has
  // left. An unknown room or a stranger gets `ok` false. Leaving again is harmless and answers
  // `ok` true.
  const auto found = state.rooms.find(request.room_id());
  if (found == state.rooms.end() || found->second.indexOf(trader.userId) < 0) return reply;
  Room& room = found->second;
  std::erase(room.present, trader.userId);
  // `leftBy` keeps the first trader to leave. A completed room keeps its status, so the trade can
  // still be read.
  if (room.status != kCompleted && room.leftBy.isEmpty()) {
    room.leftBy = trader.userId;
    room.status = kClosed;
  }
  reply.set_ok(true);
  return reply;
}

trading::ConfirmTradeResponse confirmTrade(State& state, const Trader& trader,
                                           const trading::ConfirmTradeRequest& request) {
  Room& room = state.roomOf(trader, request.room_id());
  // A confirmation that arrives again after the trade went through changes nothing.
  if (room.status == kCompleted && request.confirmed() && contains(room.confirmed, trader.userId)) {
    trading::ConfirmTradeResponse reply;
    *reply.mutable_room() = state.render(room);
    return reply;
  }
  refuseUnlessOpen(room);
  if (request.confirmed()) {
    // The confirmation that would close the deal is refused while it cannot be carried out, so
    // that its sender learns why instead of both traders waiting at "Complete Trade".
    const bool closesDeal = room.confirmed.size() == 1 && !contains(room.confirmed, trader.userId);
    if (closesDeal) {
      // Runs only for the second trader's confirmation: with A in the list, B's confirmation is
      // checked, while A's repeated one is not. It applies nothing, and a refusal leaves A's
      // confirmation standing.
      const Ledger::Outcome outcome = state.game.ledger().check(State::tradeOf(room));
      if (!outcome.ok()) State::refuseTrade(outcome);
    }
    addOnce(room.confirmed, trader.userId);
  } else {
    std::erase(room.confirmed, trader.userId);
    // Taking back a confirmation also drops both completions, which counted only for a confirmed
    // trade.
    room.completed.clear();
  }
  // Worked out from the list on each call, so one confirmation leaves the room open, two make it
  // confirmed, and taking one back opens it again.
  room.status = room.confirmed.size() == 2 ? kConfirmed : kOpen;
  trading::ConfirmTradeResponse reply;
  *reply.mutable_room() = state.render(room);
  return reply;
}

trading::CompleteTradeResponse completeTrade(State& state, const Trader& trader,
                                             const trading::CompleteTradeRequest& request) {
  Room& room = state.roomOf(trader, request.room_id());
  trading::CompleteTradeResponse reply;
  // A completion sent again after the trade went through skips all of this and just gets the room,
  // so nothing moves twice.
  if (room.status != kCompleted) {
    if (!request.completed()) {
      // Takes back only the completion; the trader's confirmation stays.
      std::erase(room.completed, trader.userId);
    } else {
      if (room.status != kConfirmed) {
        refuse(grpc::StatusCode::FAILED_PRECONDITION, "Both traders must confirm the trade first.");
      }
      addOnce(room.completed, trader.userId);
      // The first completion is only recorded, the second carries out the trade. If that fails,
      // carryOut throws and the caller gets the refusal instead of the room.
      if (room.completed.size() == 2) state.carryOut(room);
    }
  }
  *reply.mutable_room() = state.render(room);
  return reply;
}

trading::RandomTradeResponse randomTrade(State& state, const Trader& trader,
                                         const trading::RandomTradeRequest&) {
  // Has to come before the queue is looked at: a trader who was matched is no longer in it, and
  // would be queued again without learning of the room.
  const auto paired = state.pairings.find(trader.userId);
  if (paired != state.pairings.end()) {
    trading::RandomTradeResponse reply = paired->second;
    state.pairings.erase(paired);
    return reply;
  }
  trading::RandomTradeResponse reply;
  auto& queue = state.randomQueue;
  const auto waiting = std::find_if(queue.begin(), queue.end(),
                                    [&](const Trader& t) { return t.userId == trader.userId; });
  // A trader who asks again while waiting keeps the place. A new entry is added only when the
  // queue is empty, so at most one trader waits at a time.
  if (waiting != queue.end() || queue.empty()) {
    if (waiting == queue.end()) queue.push_back(trader);
    reply.set_queued(true);
    return reply;
  }
  // Copied before the erase, which would leave a reference to the front dangling.
  const Trader partner = queue.front();
  queue.erase(queue.begin());
  const Room& room = state.openRoom(partner, trader);
  const std::string matchId = world::newUuid(state.random);
  // Builds the reply that describes `with` to the other trader. Both replies share the match id
  // and the room, and differ in the partner's name, id and wishlist.
  auto pairing = [&](const Trader& with) {
    trading::RandomTradeResponse result;
    result.set_match_id(matchId);
    result.set_partner_user_id(text(with.userId));
    result.set_partner_display_name(text(state.displayName(with.userId)));
    const auto wishlist = state.wishlists.find(with.userId);
    if (wishlist != state.wishlists.end()) {
      for (const trading::WishlistItem& item : wishlist->second) {
        *result.add_partner_wishlist() = item;
      }
    }
    result.set_room_id(room.id);
    return result;
  };
  // The caller gets its match at once; the waiting partner's is stored for their next call.
  state.pairings[partner.userId] = pairing(trader);
  return pairing(partner);
}

trading::CancelRandomTradeResponse cancelRandomTrade(State& state, const Trader& trader,
                                                     const trading::CancelRandomTradeRequest&) {
  trading::CancelRandomTradeResponse reply;
  // True only if the trader was still waiting. A match already made is not undone and is handed
  // out by the next RandomTrade.
  reply.set_ok(std::erase_if(state.randomQueue,
                             [&](const Trader& t) { return t.userId == trader.userId; }) > 0);
  return reply;
}

std::string methodPath(const char* method) {
  return kService + method;
}

// Registers one method whose rule needs a signed-in trader. The handler shares ownership of the
// state, so the state lives as long as the handler does. Session check, rule and demo trader run
// under one lock, so no other call sees a step in between. A refusal skips the demo trader and the
// change note.
template <class Request, class Response>
void serveSignedIn(ScriptedGrpcServer& server, const char* method,
                   const std::shared_ptr<State>& state,
                   Response (*rule)(State&, const Trader&, const Request&)) {
  world::serveUnary<Request, Response>(
      server, methodPath(method), [state, rule](const ReceivedCall&, const Request& request) {
        Response reply;
        {
          std::lock_guard lock(state->mutex);
          // A request without a session is passed on as null, so that it is refused as missing and
          // not as invalid.
          const Trader trader =
              state->signedIn(request.has_session() ? &request.session() : nullptr);
          reply = rule(*state, trader, request);
          // Runs after the reply is built: an invite to the demo trader is answered as pending,
          // and shows as accepted in the next ListInvites.
          state->demoTraderActs();
        }
        // Called once the mutex is free, so other trading calls do not wait for it. It follows
        // reading methods such as GetRoom too.
        state->game.noteChange();
        return reply;
      });
}

}  // namespace

TradingWorld::TradingWorld(Clock& clock, RandomSource& random, GameWorld& game)
    : state_(std::make_shared<State>(clock, random, game)) {}

TradingWorld::~TradingWorld() = default;

// Takes the mutex, so a name can be locked while calls are being served. The user needs no profile
// yet.
void TradingWorld::lockDisplayName(const QString& userId) {
  std::lock_guard lock(state_->mutex);
  state_->lockedNames.insert(userId);
}

// The demo trader gets an account and a profile but no trading session; it acts only from within
// the calls of others. Traders who logged in before it was added are invited at their next login.
void TradingWorld::addDemoTrader() {
  const GameWorld::User user = state_->game.addLocalAccount(QString::fromLatin1(kDemoTraderId),
                                                            QString::fromLatin1(kDemoTraderName));
  std::lock_guard lock(state_->mutex);
  state_->demo = Trader{user.userId, user.accountKey};
  trading::Profile& profile = state_->profile(user.userId);
  profile.set_display_name(kDemoTraderName);
  profile.set_status_message("Always up for a trade");
}

void TradingWorld::serveOn(ScriptedGrpcServer& server) const {
  // Registered apart from the rest, because it reads the game session from the call's metadata and
  // its caller has no trading session yet. The demo trader does not act after it, but may leave an
  // invite.
  world::serveUnary<trading::LoginRequest, trading::LoginResponse>(
      server, methodPath("Login"),
      [state = state_](const ReceivedCall& call, const trading::LoginRequest& request) {
        trading::LoginResponse reply;
        {
          std::lock_guard lock(state->mutex);
          reply = login(*state, call, request);
        }
        state->game.noteChange();
        return reply;
      });
  serveSignedIn(server, "EnsureProfile", state_, &ensureProfile);
  serveSignedIn(server, "GetWishlist", state_, &getWishlist);
  serveSignedIn(server, "UpdateWishlist", state_, &updateWishlist);
  serveSignedIn(server, "SendInvite", state_, &sendInvite);
  serveSignedIn(server, "ListInvites", state_, &listInvites);
  serveSignedIn(server, "RespondInvite", state_, &respondInvite);
  serveSignedIn(server, "GetRoom", state_, &getRoom);
  serveSignedIn(server, "UpdateOffer", state_, &updateOffer);
  serveSignedIn(server, "LeaveRoom", state_, &leaveRoom);
  serveSignedIn(server, "ConfirmTrade", state_, &confirmTrade);
  serveSignedIn(server, "CompleteTrade", state_, &completeTrade);
  serveSignedIn(server, "RandomTrade", state_, &randomTrade);
  serveSignedIn(server, "CancelRandomTrade", state_, &cancelRandomTrade);
}

}  // namespace ostrel::testing
