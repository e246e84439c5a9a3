/*
 * Keeps the invites screen's two lists fresh by polling, turns them into rows for QML, and carries
 * out sending, answering, cancelling and joining. User actions go through `runTask` into
 * coroutines that call the server and then `loadInvites`, which replaces the lists. An accepted
 * invite ends in `setActiveRoomId`, which builds the room's model and pauses polling while the
 * room covers the screen. The coroutines share `alive_`, set to false by the destructor: code that
 * resumes after a wait checks its own copy before it touches a member.
 */
#include "trading/invites/TradingInvitesViewModel.h"

#include <QColor>
#include <QPointer>
#include <QVariantMap>
#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "net/SignedInAccount.h"
#include "net/TradingGRPCService.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/EmailAddresses.h"
#include "platform/NotificationCenter.h"
#include "platform/ReleasedModel.h"
#include "platform/Settings.h"
#include "players/ProfanityFilter.h"
#include "players/TextHelpers.h"
#include "trading/common/ReactionLines.h"
#include "trading/common/TradingErrors.h"
#include "trading/common/TradingHelpers.h"
#include "trading/common/TradingKeys.h"
#include "trading/invites/AcceptedInviteRooms.h"
#include "trading/invites/InviteRules.h"
#include "trading/invites/InvitesKeys.h"
#include "trading/room/TradingRoomViewModel.h"
#include "trading/wishlist/WishlistCalls.h"
#include "ui/ShownListLimit.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;

// No value becomes an invalid QVariant, which QML sees as undefined, while an empty string stays a
// string.
QVariant optionalText(const std::optional<QString>& text) {
  return text ? QVariant(*text) : QVariant();
}

// The pointer leads into `invites` and dies when that list is replaced, as `loadInvites` does. Use
// it before the next `co_await`, or copy what is needed.
const trading::Invite* findInvite(const std::vector<trading::Invite>& invites, const QString& id) {
  const std::string wanted = id.toStdString();
  for (const trading::Invite& invite : invites) {
    if (invite.invite_id() == wanted) return &invite;
  }
  return nullptr;
}

// The switch has no default, so a compiler can warn when a new enumerator is not handled;
// `answers` leaves by the final return.
QString controlsName(InviteRowControls controls) {
  switch (controls) {
    case InviteRowControls::join:
      return QStringLiteral("join");
    case InviteRowControls::sentBadge:
      return QStringLiteral("sentBadge");
    case InviteRowControls::statusBadge:
      return QStringLiteral("statusBadge");
    case InviteRowControls::answers:
      break;
  }
  return QStringLiteral("answers");
}

}  // namespace

// Hooks the caller left empty are filled with the real services, so a caller can replace any of
// them one by one. The default calls hold `tradingClient` as a plain pointer, so the client must
// outlive them.
TradingInvitesViewModel::TradingInvitesViewModel(Environment environment, Callbacks callbacks,
                                                 QObject* parent)
    : QObject(parent), environment_(std::move(environment)), callbacks_(std::move(callbacks)) {
  // Every change the screen hears of reaches the list's rows, which keep the delegates of rows
  // that stay.
  connect(this, &TradingInvitesViewModel::invitesChanged, this,
          [this] { shownInviteRows_.setRows(shownInvitesVariant()); });
  if (!environment_.clock) environment_.clock = &Clock::shared();
  // Must come before the connection below, which needs a settings object to listen to.
  if (!environment_.settings) environment_.settings = &Settings::standard();
  // A trade that ends in a room of this screen takes its invite's "Join" away at once.
  connect(environment_.settings, &Settings::valueChanged, this, [this](const QString& key) {
    if (key.startsWith(TradingKeys::finishedTradeRoomsPrefix)) Q_EMIT invitesChanged();
  });
  TradingGRPCService* client = environment_.tradingClient;
  if (!environment_.listInvites) {
    environment_.listInvites = [client]() -> QCoro::Task<trading::ListInvitesResponse> {
      co_return co_await client->listInvites();
    };
  }
  if (!environment_.sendInvite) {
    // The parameter is taken by value because the coroutine outlives the call expression; a
    // reference could dangle while it is suspended.
    environment_.sendInvite = [client](QString to) -> QCoro::Task<trading::Invite> {
      co_return co_await client->sendInvite(std::move(to));
    };
  }
  if (!environment_.respondInvite) {
    environment_.respondInvite = [client](QString id,
                                          QString response) -> QCoro::Task<trading::Invite> {
      co_return co_await client->respondInvite(std::move(id), std::move(response));
    };
  }
  if (!environment_.getRoom) {
    environment_.getRoom = [client](QString id) -> QCoro::Task<trading::TradeRoom> {
      co_return co_await client->getRoom(std::move(id));
    };
  }
  // Filled in before the connection that follows, and used by `openInviteRooms` without a null
  // check.
  if (!environment_.acceptedRooms) environment_.acceptedRooms = &AcceptedInviteRooms::shared();
  connect(environment_.acceptedRooms, &AcceptedInviteRooms::changed, this,
          [this] { Q_EMIT invitesChanged(); });
  if (!environment_.ensureProfile) {
    environment_.ensureProfile = [client](QString name, QString status) -> QCoro::Task<void> {
      co_await client->ensureProfile(std::move(name), std::move(status));
    };
  }
  if (!environment_.wishlistDetail.tradingClient)
    environment_.wishlistDetail.tradingClient = client;
  if (!environment_.notifications)
    environment_.notifications = &NotificationCenter::defaultCenter();
  {
    // A finished trade is heard of through the notification centre, not through the room's
    // `onClose`, which only closes the room.
    environment_.notifications->addObserver(QString(TradingKeys::tradingRoomDidComplete), this,
                                            [this](const QVariantMap&) { roomDidComplete(); });
  }
}

TradingInvitesViewModel::~TradingInvitesViewModel() {
  *alive_ = false;
  // Destroyed here, in the body, while the other members still exist.
  roomViewModel_.reset();
}

// State for QML.

QString TradingInvitesViewModel::selectedTab() const {
  return outgoingTab_ ? QStringLiteral("outgoing") : QStringLiteral("incoming");
}

void TradingInvitesViewModel::setSelectedTab(const QString& tab) {
  const bool outgoing = tab == QLatin1String("outgoing");
  // Besides a repeated choice, an unknown tab name is ignored and leaves the selection as it was.
  if (outgoing == outgoingTab_ || (!outgoing && tab != QLatin1String("incoming"))) return;
  outgoingTab_ = outgoing;
  Q_EMIT selectedTabChanged();
  // The shown rows depend on the tab, so the list model has to be refilled although neither list
  // changed.
  Q_EMIT invitesChanged();
}

QString TradingInvitesViewModel::emptyText() const {
  return outgoingTab_ ? invites_texts::noSentInvites : invites_texts::noIncomingInvites;
}

QString TradingInvitesViewModel::emptySymbol() const {
  return outgoingTab_ ? QStringLiteral("paperplane") : QStringLiteral("tray");
}

void TradingInvitesViewModel::setInviteUserId(const QString& text) {
  if (text == inviteUserId_) return;
  inviteUserId_ = text;
  Q_EMIT inviteUserIdChanged();
}

bool TradingInvitesViewModel::showsSendButton() const {
  // Trims as `inviteUser` does, so the button is hidden for text that would send nothing.
  return !trimmedText(inviteUserId_).isEmpty();
}

void TradingInvitesViewModel::setSearchFocused(bool focused) {
  if (focused == searchFocused_) return;
  searchFocused_ = focused;
  Q_EMIT searchFocusedChanged();
}

// Builds one QML map per invite. The clock, the finished rooms and the open rooms are read once
// before the loop, so all rows of one pass are judged by the same moment and the same knowledge.
QVariantList TradingInvitesViewModel::rows(const std::vector<trading::Invite>& invites,
                                           bool outgoing) const {
  const qint64 nowSeconds = environment_.clock->now().toSecsSinceEpoch();
  const QSet<QString> finished = loadFinishedTradeRooms(*environment_.settings, authUsername());
  const QSet<QString> open = openInviteRooms();
  QVariantList rows;
  rows.reserve(static_cast<qsizetype>(std::min(invites.size(), std::size_t(kShownListLimit))));
  for (const trading::Invite& invite : invites) {
    if (rows.size() >= kShownListLimit) break;
    const QString name = inviteCounterpartName(invite, outgoing);
    const QString id = QString::fromStdString(invite.invite_id());
    const QString status = QString::fromStdString(invite.status());
    rows.append(QVariantMap{
        {QStringLiteral("inviteId"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("initials"), inviteInitials(name)},
        {QStringLiteral("avatarColor"), inviteAvatarColor(name)},
        {QStringLiteral("age"), inviteRelativeTime(invite.created_at(), nowSeconds)},
        {QStringLiteral("status"), status},
        {QStringLiteral("statusText"), inviteStatusText(status)},
        {QStringLiteral("statusIsPending"), inviteStatusIsPending(status)},
        {QStringLiteral("controls"),
         controlsName(inviteRowControls(invite, outgoing, finished, &open))},
        {QStringLiteral("roomId"), QString::fromStdString(invite.room_id())},
        {QStringLiteral("fromUserId"), QString::fromStdString(invite.from_user_id())},
        {QStringLiteral("responding"), responding_.contains(id)},
    });
  }
  return rows;
}

QVariantList TradingInvitesViewModel::incomingVariant() const {
  return rows(incoming_, false);
}

QVariantList TradingInvitesViewModel::outgoingVariant() const {
  return rows(outgoing_, true);
}

QVariantList TradingInvitesViewModel::shownInvitesVariant() const {
  return outgoingTab_ ? outgoingVariant() : incomingVariant();
}

QVariantList TradingInvitesViewModel::tabsVariant() const {
  // The tab's name is also what `setSelectedTab` accepts and `selectedTab` returns, so the three
  // must keep the same spelling.
  const auto tab = [this](const char* name, const QString& label, int count) {
    return QVariantMap{{QStringLiteral("tab"), QString::fromLatin1(name)},
                       {QStringLiteral("label"), label},
                       {QStringLiteral("badge"), inviteCountBadgeText(qsizetype(count))},
                       {QStringLiteral("selected"), selectedTab() == QLatin1String(name)}};
  };
  // Only what can still be acted on is counted.
  const QSet<QString> finished = loadFinishedTradeRooms(*environment_.settings, authUsername());
  // The same two sets that `rows` uses, so a tab's badge agrees with the controls in its list.
  // Both tabs are counted, whichever is selected.
  const QSet<QString> open = openInviteRooms();
  return {tab("incoming", invites_texts::incomingTab,
              actionableInviteCount(incoming_, false, finished, &open)),
          tab("outgoing", invites_texts::sentTab,
              actionableInviteCount(outgoing_, true, finished, &open))};
}

QVariantList TradingInvitesViewModel::recentPartnersVariant() const {
  QVariantList chips;
  for (const QString& userId : recentUserIds_) {
    // A partner without a stored name gives an empty text here; the id is passed along as well.
    const QString name = shownTraderName(recentNames_.value(userId), userId);
    chips.append(QVariantMap{{QStringLiteral("userId"), userId},
                             {QStringLiteral("name"), name},
                             {QStringLiteral("initials"), inviteInitials(name)},
                             {QStringLiteral("avatarColor"), inviteAvatarColor(name)}});
  }
  return chips;
}

QVariant TradingInvitesViewModel::errorMessageVariant() const {
  return optionalText(errorMessage_);
}

QVariant TradingInvitesViewModel::waitingInviteIdVariant() const {
  return optionalText(waitingInviteId_);
}

QVariant TradingInvitesViewModel::activeRoomIdVariant() const {
  return optionalText(activeRoomId_);
}

QVariant TradingInvitesViewModel::inviteToastMessageVariant() const {
  return optionalText(inviteToastMessage_);
}

void TradingInvitesViewModel::setErrorMessage(std::optional<QString> message) {
  // `loadInvites` clears the error on every poll; without this check each poll would signal a
  // change.
  if (message == errorMessage_) return;
  errorMessage_ = std::move(message);
  Q_EMIT errorMessageChanged();
}

// The callers filter out cancellations first, since a call that was merely stopped is no failure
// to show.
void TradingInvitesViewModel::setErrorFrom(const std::exception_ptr& error) {
  setErrorMessage(maskedFailureText(error));
}

void TradingInvitesViewModel::setWaitingInviteId(std::optional<QString> id) {
  if (id == waitingInviteId_) return;
  waitingInviteId_ = std::move(id);
  Q_EMIT waitingInviteIdChanged();
}

// The one place where a room opens or closes. The same id again does nothing, so a second "Join"
// keeps the running room, and closing when no room is open does not restart polling.
void TradingInvitesViewModel::setActiveRoomId(std::optional<QString> id) {
  if (id == activeRoomId_) return;
  activeRoomId_ = std::move(id);
  // The model is exchanged before the signal, so a view that reacts to the new id already finds
  // the matching model.
  syncRoomViewModel();
  Q_EMIT activeRoomIdChanged();
  // The room's cover hides the screen; its closing shows the screen again.
  if (!onScreen_) return;
  if (activeRoomId_) {
    // This leaves `waitTask_` alone; the loop that waits for an acceptance ends by itself once it
    // has opened the room.
    stopAppearance();
  } else {
    startAppearance();
  }
}

QObject* TradingInvitesViewModel::roomViewModelObject() const {
  return roomViewModel_.get();
}

void TradingInvitesViewModel::syncRoomViewModel() {
  if (roomViewModel_) {
    // Its view may be gone already, so the room is left from here (a no-op after a trade).
    roomViewModel_->disappear();
    // The call may come from the old model's own `onClose`, through `closeRoom`. Deleting it at
    // once would destroy an object whose code is still running, so it is left to the event loop.
    roomViewModel_.release()->deleteLater();
  }
  // Without a trading client the room id is still set, but there is no model for it.
  if (!activeRoomId_ || !environment_.room.tradingClient) return;
  // The replaced room model lives on until its deferred deletion and could call back after this
  // screen is gone; the guarded pointer then reads null.
  const QPointer<TradingInvitesViewModel> self(this);
  TradingRoomViewModel::Inputs inputs;
  inputs.roomId = *activeRoomId_;
  inputs.onCollectionNeedsRefresh = callbacks_.onCollectionNeedsRefresh;
  inputs.onStatsNeedsRefresh = callbacks_.onStatsNeedsRefresh;
  inputs.onClose = [self] {
    if (self) self->closeRoom();
  };
  roomViewModel_ = std::make_unique<TradingRoomViewModel>(environment_.room, std::move(inputs));
}

void TradingInvitesViewModel::setInviteToastMessage(std::optional<QString> message) {
  if (message == inviteToastMessage_) return;
  inviteToastMessage_ = std::move(message);
  Q_EMIT inviteToastChanged();
}

QString TradingInvitesViewModel::authUsername() const {
  // Signed out, the name is empty, and the per-account lookups run with that empty name.
  return SignedInAccount::name(*environment_.settings).value_or(QString());
}

QSet<QString> TradingInvitesViewModel::openInviteRooms() const {
  return environment_.acceptedRooms->openRooms(*environment_.settings, authUsername());
}

void TradingInvitesViewModel::readUnknownInviteRooms(const AccountScope& listedFor) {
  // A copy of both lists, because the reading goes on across waits while a later load may replace
  // `incoming_` and `outgoing_`.
  std::vector<trading::Invite> invites = incoming_;
  invites.insert(invites.end(), outgoing_.begin(), outgoing_.end());
  // `mutable` lets the body move the captured list out instead of copying it again.
  runTask([this, invites = std::move(invites), listedFor]() mutable -> QCoro::Task<void> {
    co_await environment_.acceptedRooms->readUnknownRooms(std::move(invites), environment_.getRoom,
                                                          *environment_.settings, listedFor);
  });
}

// Actions.

void TradingInvitesViewModel::runTask(std::function<QCoro::Task<void>()> task) {
  // Finished tasks are dropped here, at the next start, and not when they end.
  std::erase_if(shortTasks_, [](const CancellableTask& t) { return t.isFinished(); });
  // The task starts at once and may start another: made outside the list, so that no nested
  // insert runs while the list is growing.
  CancellableTask started(
      [task = std::move(task)](std::stop_token) -> TaskBody { co_await task(); });
  shortTasks_.push_back(std::move(started));
}

void TradingInvitesViewModel::appear() {
  onScreen_ = true;
  // With a room open the screen is covered, so nothing is started; `setActiveRoomId` starts it
  // when the room closes.
  if (!activeRoomId_) startAppearance();
}

void TradingInvitesViewModel::disappear() {
  // Cleared so that a room closing later does not start polling for a hidden screen.
  onScreen_ = false;
  stopAppearance();
}

void TradingInvitesViewModel::startAppearance() {
  // The appearance task: a load, the recent partners, then the loop (whose first pass loads too).
  appearTask_ = CancellableTask([this, alive = alive_](std::stop_token stop) -> TaskBody {
    co_await loadInvites();
    // Either the screen is gone or it was hidden during the load; starting the loop then would
    // poll for nobody.
    if (!*alive || stop.stop_requested()) co_return;
    loadRecentPartners();
    startRefreshLoop();
  });
}

void TradingInvitesViewModel::stopAppearance() {
  // Overwriting the handles ends the first load and the loop. `waitTask_` is not among them, so
  // waiting for an acceptance goes on while the screen is hidden.
  appearTask_ = CancellableTask();
  refreshTask_ = CancellableTask();
}

void TradingInvitesViewModel::refresh() {
  runTask([this]() -> QCoro::Task<void> { co_await loadInvites(); });
}

void TradingInvitesViewModel::sendInviteFromField() {
  // The text is captured at the tap, so typing on while the call runs does not change who is
  // invited.
  runTask([this, raw = inviteUserId_]() -> QCoro::Task<void> { co_await inviteUser(raw); });
}

void TradingInvitesViewModel::inviteRecentPartner(const QString& userId) {
  runTask([this, userId]() -> QCoro::Task<void> { co_await inviteUser(userId); });
}

void TradingInvitesViewModel::clearInviteField() {
  setInviteUserId(QString());
}

void TradingInvitesViewModel::respond(const QString& inviteId, const QString& action) {
  // An id in `responding_` has an answer under way; a second tap on its row is dropped instead of
  // sending another.
  if (inviteId.isEmpty() || responding_.contains(inviteId)) return;
  // Marked before `runTask`, because the task starts at once.
  responding_.insert(inviteId);
  Q_EMIT invitesChanged();
  runTask([this, alive = alive_, inviteId, action]() -> QCoro::Task<void> {
    co_await respondToInvite(inviteId, action);
    if (!*alive) co_return;
    // Reached after a failed answer too, since `respondToInvite` catches the server's error; the
    // row can then be tried again.
    responding_.remove(inviteId);
    Q_EMIT invitesChanged();
  });
}

void TradingInvitesViewModel::cancelWaitingFromOverlay() {
  runTask([this]() -> QCoro::Task<void> { co_await cancelWaiting(); });
}

void TradingInvitesViewModel::dismissError() {
  setErrorMessage(std::nullopt);
}

void TradingInvitesViewModel::closeRoom() {
  setActiveRoomId(std::nullopt);
}

void TradingInvitesViewModel::joinRoom(const QString& roomId) {
  if (!roomId.isEmpty()) setActiveRoomId(roomId);
}

void TradingInvitesViewModel::openWishlist(const QString& inviteId) {
  // The incoming list alone is searched, because the wishlist link belongs to incoming rows. An
  // invite that a poll has removed meanwhile opens nothing.
  const trading::Invite* invite = findInvite(incoming_, inviteId);
  if (!invite) return;
  // Deferred deletion keeps the old model alive until the signal below has moved the view to the
  // new one.
  if (wishlistDetail_) wishlistDetail_.release()->deleteLater();
  wishlistDetail_ = std::make_unique<TradingWishlistDetailViewModel>(
      environment_.wishlistDetail, QString::fromStdString(invite->from_user_id()),
      inviteCounterpartName(*invite, false));
  Q_EMIT wishlistDetailViewModelChanged();
}

void TradingInvitesViewModel::closeWishlist() {
  if (!wishlistDetail_) return;
  // A named local, so its destructor runs after the signal has been sent.
  const ReleasedModel leaving(wishlistDetail_);
  Q_EMIT wishlistDetailViewModelChanged();
}

void TradingInvitesViewModel::close() {
  refreshTask_ = CancellableTask();
  waitTask_ = CancellableTask();
  // Called last: no member is touched after the owner has been told.
  if (callbacks_.onClose) callbacks_.onClose();
}

void TradingInvitesViewModel::collectionNeedsRefresh() {
  if (callbacks_.onCollectionNeedsRefresh) callbacks_.onCollectionNeedsRefresh();
}

void TradingInvitesViewModel::statsNeedsRefresh() {
  if (callbacks_.onStatsNeedsRefresh) callbacks_.onStatsNeedsRefresh();
}

void TradingInvitesViewModel::roomDidComplete() {
  setActiveRoomId(std::nullopt);
  // The finished trade may have changed the stored partners, so they are read again.
  loadRecentPartners();
  close();
}

// The operations.

QCoro::Task<bool> TradingInvitesViewModel::loadInvites() {
  // A local copy of the shared flag: after a wait `this` may be gone, and reading `alive_` itself
  // would then be invalid.
  const std::shared_ptr<bool> alive = alive_;
  // Numbers the loads, since polling, the wait loop and actions can overlap. If load 5 is still
  // out when load 6 is shown, `loadShown_` is 6 and the late answer of 5 is dropped; if 5 answers
  // first, both are shown in turn.
  const quint64 load = ++loadsStarted_;
  setErrorMessage(std::nullopt);
  // Taken before the wait, so that it records the sign-in the list is asked for.
  const AccountScope listedFor(*environment_.settings, environment_.room.gameClient);
  std::optional<trading::ListInvitesResponse> reply;
  std::exception_ptr failure;
  try {
    reply = co_await environment_.listInvites();
  } catch (...) {
    // Kept for later, so that the checks for a gone screen, a changed sign-in and an outdated load
    // come before the failure is shown.
    failure = std::current_exception();
  }
  if (!*alive) co_return false;
  // A list answered after a sign-out is neither that account's nor the next one's.
  if (!listedFor.isUnchanged()) co_return false;
  // A load started later that has already been shown wins: this one writes nothing.
  if (load < loadShown_) co_return false;
  // Set for a failed load too, so an older load that answers afterwards cannot replace the newer
  // outcome.
  loadShown_ = load;
  if (!reply) {
    // After a failure the lists stay as they were, and the screen keeps its last rows.
    if (!isCancellationError(failure)) setErrorFrom(failure);
    co_return false;
  }
  // The lists are polled every few seconds: the screen hears only of a change it would show.
  const QVariantList shownBefore = incomingVariant() + outgoingVariant();
  incoming_ = keptInvites(reply->incoming());
  outgoing_ = keptInvites(reply->outgoing());
  // Both tabs are compared, because the hidden one still has a badge.
  if (incomingVariant() + outgoingVariant() != shownBefore) Q_EMIT invitesChanged();
  readUnknownInviteRooms(listedFor);
  // True only when the lists were replaced by this call; the wait loop relies on that.
  co_return true;
}

void TradingInvitesViewModel::loadRecentPartners() {
  QStringList stored = loadRecentTradePartners(*environment_.settings, authUsername());
  QHash<QString, QString> names =
      loadRecentTradePartnerNames(*environment_.settings, authUsername());
  // Ids and names are compared together, so a partner's new name alone also refreshes the chips.
  if (stored == recentUserIds_ && names == recentNames_) return;
  recentUserIds_ = std::move(stored);
  recentNames_ = std::move(names);
  Q_EMIT recentPartnersChanged();
}

void TradingInvitesViewModel::startRefreshLoop() {
  refreshTask_ = CancellableTask([this, alive = alive_](std::stop_token stop) -> TaskBody {
    while (!stop.stop_requested()) {
      // The result is ignored: a failed load is simply followed by the next pass.
      co_await loadInvites();
      if (!*alive || stop.stop_requested()) co_return;
      // The pause begins after the answer, so a load that takes 1 second makes the passes start 5
      // seconds apart.
      co_await environment_.clock->sleep(4s, stop);
    }
  });
}

// Returns true when a status was removed, and `inviteUser` then sends nothing. The stored status
// is empty by the next try, so that one gets past this check.
bool TradingInvitesViewModel::removeProfaneStatusIfNeeded() {
  Settings& settings = *environment_.settings;
  const QString status = settings.stringValue(TradingKeys::statusMessage).value_or(QString());
  // The reaction lines are taken out first, so they do not count in the judgement.
  if (!isProfaneText(stripReactionLines(status))) return false;
  settings.setValue(TradingKeys::statusMessage, QString());
  setErrorMessage(std::nullopt);
  showInviteToast(TradingKeys::profanityRemoved);
  // `ensureProfile` takes name and status together, so the stored name goes along with the empty
  // status.
  const QString displayName = settings.stringValue(TradingKeys::displayName).value_or(QString());
  runTask([this, displayName]() -> QCoro::Task<void> {
    try {
      // A failure is swallowed: the local status is already cleared, and the invite line has no
      // use for this error.
      co_await environment_.ensureProfile(displayName, QString());
    } catch (...) {
    }
  });
  return true;
}

void TradingInvitesViewModel::showInviteToast(const QString& message) {
  // The previous toast's timer is ended first; otherwise it could clear the new message before its
  // 2.5 seconds are over.
  inviteToastTask_ = CancellableTask();
  setInviteToastMessage(message);
  inviteToastTask_ = CancellableTask([this, alive = alive_](std::stop_token stop) -> TaskBody {
    co_await environment_.clock->sleep(2500ms, stop);
    if (!*alive || stop.stop_requested()) co_return;
    setInviteToastMessage(std::nullopt);
  });
}

QCoro::Task<void> TradingInvitesViewModel::inviteUser(QString rawUserId) {
  const std::shared_ptr<bool> alive = alive_;
  if (removeProfaneStatusIfNeeded()) co_return;
  const QString userId = trimmedText(rawUserId);
  if (userId.isEmpty()) co_return;
  const QString me = authUsername();
  // An exact comparison, skipped when nobody is signed in.
  if (!me.isEmpty() && userId == me) {
    setErrorMessage(invites_texts::cannotInviteYourself);
    co_return;
  }
  setErrorMessage(std::nullopt);
  std::optional<trading::Invite> sent;
  std::exception_ptr failure;
  try {
    sent = co_await environment_.sendInvite(userId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!*alive) co_return;
  if (!sent) {
    // The field keeps its text after a failure, so the user can send again without typing.
    if (!isCancellationError(failure)) setErrorFrom(failure);
    co_return;
  }
  setInviteUserId(QString());
  setSearchFocused(false);
  // Set before the reload, so the waiting state shows without a second round trip.
  setWaitingInviteId(QString::fromStdString(sent->invite_id()));
  co_await loadInvites();
  if (!*alive) co_return;
  // If the user cancelled during the reload, the loop finds no waiting id and ends after its first
  // load.
  startWaitingForAcceptance();
}

QCoro::Task<void> TradingInvitesViewModel::respondToInvite(QString inviteId, QString action) {
  const std::shared_ptr<bool> alive = alive_;
  setErrorMessage(std::nullopt);
  std::optional<trading::Invite> answered;
  std::exception_ptr failure;
  try {
    answered = co_await environment_.respondInvite(inviteId, action);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!*alive) co_return;
  if (!answered) {
    if (!isCancellationError(failure)) setErrorFrom(failure);
    co_return;
  }
  // Reloaded first, so the row shows its new status before a room may cover the screen.
  co_await loadInvites();
  if (!*alive) co_return;
  // The room id comes from the answer, not from the list, so the room opens even when the reload
  // failed.
  if (action == QLatin1String("accepted") && !answered->room_id().empty()) {
    setActiveRoomId(QString::fromStdString(answered->room_id()));
  }
}

void TradingInvitesViewModel::startWaitingForAcceptance() {
  // Replaces an earlier wait, so one invite is waited for at a time, the one in
  // `waitingInviteId_`.
  waitTask_ = CancellableTask([this, alive = alive_](std::stop_token stop) -> TaskBody {
    while (!stop.stop_requested()) {
      const bool loaded = co_await loadInvites();
      if (!*alive || stop.stop_requested() || !waitingInviteId_) co_return;
      // False means that this load wrote nothing: it failed, was outdated or belonged to an ended
      // sign-in. A missing invite proves nothing then, so the loop tries again in 2 seconds.
      if (loaded) {
        // Valid through this block, which has no wait that would let a load replace `outgoing_`.
        const trading::Invite* invite = findInvite(outgoing_, *waitingInviteId_);
        // Gone from a list that loaded, or declined: it will never be accepted.
        if (!invite || invite->status() == "declined") {
          setErrorMessage(QString(TradingKeys::inviteDeclined));
          setWaitingInviteId(std::nullopt);
          co_return;
        }
        // An acceptance that has no room yet keeps the loop waiting, as there is nothing to open.
        if (invite->status() == "accepted" && !invite->room_id().empty()) {
          setActiveRoomId(QString::fromStdString(invite->room_id()));
          setWaitingInviteId(std::nullopt);
          co_return;
        }
      }
      co_await environment_.clock->sleep(2s, stop);
    }
  });
}

QCoro::Task<void> TradingInvitesViewModel::cancelWaiting() {
  const std::shared_ptr<bool> alive = alive_;
  if (!waitingInviteId_) co_return;
  // Stopped before the withdrawal, so the loop does not report the invite as declined or open its
  // room.
  waitTask_.cancel();
  // Copied, because the member is cleared before the call that needs the id.
  const QString inviteId = *waitingInviteId_;
  // The overlay goes with the tap (a second tap finds nothing to cancel); the withdrawal still
  // goes to the server, and its failure shows in the error line.
  setWaitingInviteId(std::nullopt);
  std::exception_ptr failure;
  try {
    co_await environment_.respondInvite(inviteId, QStringLiteral("canceled"));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!*alive) co_return;
  // Runs after a failed withdrawal as well, to show what the server now holds.
  co_await loadInvites();
  if (!*alive) co_return;
  // Shown last, because `loadInvites` clears the error line when it starts.
  if (failure && !isCancellationError(failure)) setErrorFrom(failure);
}

}  // namespace ostrel
