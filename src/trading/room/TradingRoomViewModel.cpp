/*
 * Runs one trade room from opening to leaving: a session task loads what the player owns and then
 * reads the room about once a second, while edits, confirmations and the completion go out as
 * tasks of their own. Room replies pass through applyRoom, which drops those older than the newest
 * one applied, and setRoom, which reacts to a new status. Edits change the local lists first and
 * are pushed after a short delay; a standing offer and a generation counter keep older reads from
 * undoing them. Coroutines hold a shared alive flag, because the object can go while they are
 * suspended.
 */
#include "trading/room/TradingRoomViewModel.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "cards/CardImageLoader.h"
#include "net/CallFailureText.h"
#include "net/GRPCLoginService.h"
#include "net/SignedInAccount.h"
#include "net/TradingGRPCService.h"
#include "packs/OwnedPackGrouping.h"
#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationTimeout.h"
#include "platform/ServerLimits.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/CardKeys.h"
#include "players/PlayerDatabase.h"
#include "players/ProfanityFilter.h"
#include "players/TextHelpers.h"
#include "trading/common/PresentedModels.h"
#include "trading/common/ReactionLines.h"
#include "trading/common/TradingErrors.h"
#include "trading/common/TradingKeys.h"
#include "trading/room/TradeRoomEmojiPickerViewModel.h"
#include "trading/room/TradeRoomKeys.h"
#include "trading/room/TradingOfferPickerViewModel.h"
#include "trading/room/TradingRoomTexts.h"
#include "trading/wishlist/TradingWishlistPickerViewModel.h"
#include "trading/wishlist/WishlistCalls.h"
#include "trading/wishlist/WishlistRules.h"

namespace ostrel {

namespace {

using Lifetime = std::shared_ptr<bool>;

// The destructor sets the shared flag to false. A coroutine copies the pointer before its first
// await, so it can still ask this after the view model has been destroyed; a member could not be
// read then.
bool gone(const Lifetime& life) {
  return !*life;
}

// The rooms open at once (the hub's and one joined from an invite prompt) share the thumbnails'
// services: the first keeps what was there before, the last gives it back. Main thread.
struct RoomThumbnailServices {
  int rooms = 0;
  CardThumbnailServices before;
};

RoomThumbnailServices& roomThumbnailServices() {
  static RoomThumbnailServices shared;
  return shared;
}

// The rooms that exist now, so that a sign-out reaches the hub's, the invites screen's and the
// prompt's alike. Main thread.
std::vector<TradingRoomViewModel*>& openRooms() {
  static std::vector<TradingRoomViewModel*> rooms;
  return rooms;
}

// The empty status that roomStatusValue gives before the first room counts as not ended.
bool isEndedStatus(const QString& status) {
  return status == TradingRoomText::statusCompleted || status == TradingRoomText::statusClosed;
}

bool isTimeout(const std::exception& error) {
  const auto* appError = dynamic_cast<const AppError*>(&error);
  return appError && appError->domain() == kTimeoutErrorDomain;
}

// Compares serialized bytes position by position, so the same entries in another order count as
// different. This is stricter than sameShownOffer, which sorts and merges before it compares.
template <typename Message>
bool sameMessages(const std::vector<Message>& a, const std::vector<Message>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].SerializeAsString() != b[i].SerializeAsString()) return false;
  }
  return true;
}

// The room as the server holds it now, or none when the read fails.
QCoro::Task<std::optional<trading::TradeRoom>> readRoomQuietly(TradingEnvironment env,
                                                               QString roomId) {
  // Takes the environment and id by value and touches no view model, so completeTrade can use it
  // once its screen has gone.
  if (!env.tradingClient) co_return std::nullopt;
  auto read = [client = env.tradingClient, roomId](std::stop_token stop) {
    return client->getRoom(roomId, std::move(stop));
  };
  try {
    QCoro::Task<trading::TradeRoom> call =
        withTimeout(*env.clock, TradingRoomTiming::callTimeoutSeconds, std::move(read));
    co_return co_await std::move(call);
  } catch (const std::exception&) {
  }
  co_return std::nullopt;
}

// What a trade that went through changes on the device, once its screen has gone: the owned
// cards and the collection's caches, the coins shown, the partner among the recent ones and the
// room among the finished ones, for the account that made it.
QCoro::Task<void> applyTradeWithoutScreen(TradingEnvironment env,
                                          TradingRoomViewModel::Inputs inputs, AccountScope account,
                                          trading::TradeRoom room) {
  if (!env.settings || !account.isCurrent()) co_return;
  const QString own = account.username();
  recordFinishedTradeRoom(*env.settings, inputs.roomId, own);
  for (const std::string& id : room.user_ids()) {
    // The first user other than the own one is taken as the partner, and the loop stops there.
    if (id == own.toStdString()) continue;
    const auto name = room.display_names().find(id);
    recordRecentTradePartner(
        *env.settings, QString::fromStdString(id), own, TradingRoomTiming::recentPartnersLimit,
        name == room.display_names().end() ? QString() : QString::fromStdString(name->second));
    break;
  }
  if (env.refreshOwnedCards) {
    auto refresh = [refreshOwnedCards =
                        env.refreshOwnedCards](std::stop_token stop) -> QCoro::Task<bool> {
      co_await refreshOwnedCards(std::move(stop));
      co_return true;
    };
    // A failed or timed out refresh is swallowed: the trade has gone through, so the cached count
    // and the callbacks below still have to be handled.
    try {
      QCoro::Task<bool> call =
          withTimeout(*env.clock, TradingRoomTiming::callTimeoutSeconds, std::move(refresh));
      co_await std::move(call);
    } catch (const std::exception&) {
    }
  }
  // The refresh may take seconds, in which another account can sign in. That account must not get
  // the callbacks of this trade.
  if (!account.isCurrent()) co_return;
  if (env.forgetTotalPlayerCount) env.forgetTotalPlayerCount();
  if (inputs.onCollectionNeedsRefresh) inputs.onCollectionNeedsRefresh();
  if (inputs.onStatsNeedsRefresh) inputs.onStatsNeedsRefresh();
}

}  // namespace

TradingRoomViewModel::TradingRoomViewModel(TradingEnvironment environment, Inputs inputs,
                                           QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      inputs_(std::move(inputs)),
      tradeToast_(TradingRoomTiming::toastDuration, [this] { Q_EMIT toastChanged(); }) {
  // The rest of the class dereferences the clock without a check, so it is settled before anything
  // can start a call.
  if (!env_.clock) env_.clock = &Clock::shared();
  if (env_.settings) {
    connect(env_.settings, &Settings::valueChanged, this, &TradingRoomViewModel::onSettingChanged);
  }
  account_ = std::make_unique<AccountScope>(env_.settings ? *env_.settings : Settings::standard(),
                                            env_.gameClient);
  // A room joined from an invite prompt opens without the trading screens, which would have
  // given the card thumbnails their art.
  if (env_.images) {
    RoomThumbnailServices& shared = roomThumbnailServices();
    // The old services are read before the new ones are set. With two rooms, the first takes the
    // counter from 0 to 1 and saves them, and the second finds 1 and leaves them alone. In the
    // destructor 2 to 1 restores nothing and 1 to 0 gives them back.
    if (shared.rooms++ == 0) shared.before = cardThumbnailServices();
    setCardThumbnailServices({env_.images, env_.players, env_.settings});
    givesThumbnailServices_ = true;
  }
  openRooms().push_back(this);
}

TradingRoomViewModel::~TradingRoomViewModel() {
  *alive_ = false;
  // The alive flag is already false here, so a coroutine that resumes while the tasks below are
  // being cancelled returns instead of using members that are being torn down.
  std::erase(openRooms(), this);
  if (givesThumbnailServices_ && --roomThumbnailServices().rooms == 0) {
    setCardThumbnailServices(roomThumbnailServices().before);
  }
  partnerWishlistViewModel_.reset();
  offerPickerViewModel_.reset();
  emojiPickerViewModel_.reset();
  sessionTask_.reset();
  autoUpdateTask_.reset();
  tasks_.clear();
}

// Wraps a call in the room's time limit of ten seconds. The call must be a callable that takes a
// stop token, which lets the limit stop it.
template <typename Call>
auto TradingRoomViewModel::bounded(Call call) {
  return withTimeout(*env_.clock, TradingRoomTiming::callTimeoutSeconds, std::move(call));
}

// Runs a game service call and gives none when it fails or the view model has gone meanwhile. A
// timeout also sets the error message, while other failures stay silent, because the loads that
// use this can do without their result. Callers still check gone() themselves before they touch a
// member.
template <typename Value, typename Call>
QCoro::Task<std::optional<Value>> TradingRoomViewModel::gameCall(Call call) {
  const Lifetime life = alive_;
  std::optional<Value> value;
  std::optional<QString> timedOut;
  try {
    QCoro::Task<Value> task = bounded(std::move(call));
    value = co_await std::move(task);
  } catch (const std::exception& error) {
    if (isTimeout(error)) timedOut = callFailureText(error);
  }
  if (gone(life)) co_return std::nullopt;
  if (timedOut) setErrorMessage(timedOut);
  co_return value;
}

template <typename Body>
void TradingRoomViewModel::spawn(Body body) {
  // Finished tasks leave the list here, at the next start, so the list holds what still runs plus
  // what has ended since the last spawn.
  tasks_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  // The task starts at once and may start another: made before it joins the list.
  CancellableTask started(std::move(body));
  tasks_.push_back(std::move(started));
}

// Settings -------------------------------------------------------------------------------------

QString TradingRoomViewModel::stored(QLatin1StringView key) const {
  // Missing settings and an absent key both read as an empty text, so callers treat empty as "not
  // set".
  if (!env_.settings) return {};
  return env_.settings->stringValue(QString(key)).value_or(QString());
}

void TradingRoomViewModel::store(QLatin1StringView key, const QString& value) {
  if (env_.settings) env_.settings->setValue(QString(key), value);
}

void TradingRoomViewModel::onSettingChanged(const QString& key) {
  // The badge is the signed-in account's own: another account brings its own.
  if (key == TradingKeys::displayName || key.startsWith(TradingKeys::badgeEmojiPrefix) ||
      key == TradingKeys::signedInAccount) {
    Q_EMIT profileChanged();
  }
  // Which offer is the own one and which the partner's follows from the signed-in name, so another
  // account can swap the two sides without any new room. The shown lists are rebuilt before the
  // signals that make the screen read them.
  if (key == TradingKeys::signedInAccount) {
    refreshShownEntries();
    Q_EMIT roomChanged();
    Q_EMIT completionChanged();
  }
}

// Derived values --------------------------------------------------------------------------------

QString TradingRoomViewModel::authUsername() const {
  // Empty when nobody is signed in. Code that compares this name with ids has to allow for that,
  // as ownCompletionListed does.
  return env_.settings ? SignedInAccount::name(*env_.settings).value_or(QString()) : QString();
}

QString TradingRoomViewModel::roomStatusValue() const {
  return room_ ? QString::fromStdString(room_->status()) : QString();
}

std::optional<QString> TradingRoomViewModel::partnerUserId() const {
  if (!room_) return std::nullopt;
  const std::string own = authUsername().toStdString();
  for (const std::string& id : room_->user_ids()) {
    // With nobody signed in the own name is empty, and the first non-empty id in the room is
    // returned as the partner.
    if (id != own) return QString::fromStdString(id);
  }
  return std::nullopt;
}

std::optional<trading::TradeOffer> TradingRoomViewModel::ownOffer() const {
  if (!room_) return std::nullopt;
  return offerOfUser(*room_, authUsername());
}

std::optional<trading::TradeOffer> TradingRoomViewModel::partnerOffer() const {
  if (!room_) return std::nullopt;
  return offerOfUser(*room_, partnerUserId());
}

bool TradingRoomViewModel::isOwnConfirmed() const {
  if (!room_) return false;
  const std::string own = authUsername().toStdString();
  const auto& ids = room_->confirmed_user_ids();
  return std::find(ids.begin(), ids.end(), own) != ids.end();
}

bool TradingRoomViewModel::isPartnerConfirmed() const {
  const std::optional<QString> partner = partnerUserId();
  if (!partner) return false;
  const std::string id = partner->toStdString();
  // room_ needs no check of its own here: partnerUserId gives a value only when there is a room.
  const auto& ids = room_->confirmed_user_ids();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool TradingRoomViewModel::tradeEnded() const {
  return roomEndedBeforeOpening_ || isEndedStatus(roomStatusValue());
}

std::int64_t TradingRoomViewModel::partnerCoinsOffer() const {
  const std::optional<trading::TradeOffer> offer = partnerOffer();
  return offer ? offer->coins() : 0;
}

// Reactions travel inside the status message as lines of their own and are stripped here. A
// message made up of reactions alone therefore gives none, and the alert shows its placeholder
// text.
std::optional<QString> TradingRoomViewModel::partnerStatusMessage() const {
  const std::optional<QString> partner = partnerUserId();
  if (!partner) return std::nullopt;
  const auto& messages = room_->status_messages();
  const auto found = messages.find(partner->toStdString());
  const QString text = found == messages.end()
                           ? QString()
                           : stripReactionLines(QString::fromStdString(found->second));
  if (text.isEmpty()) return std::nullopt;
  return text;
}

QString TradingRoomViewModel::partnerMessageAlertText() const {
  return partnerStatusMessage().value_or(QString(TradeRoomKeys::noMessageYet));
}

QString TradingRoomViewModel::ownColumnTitle() const {
  const QString name = trimmedText(stored(TradingKeys::displayName));
  // Checked before shortTraderName, whose own fallback for an empty name is a different text.
  if (name.isEmpty()) return QString(TradingRoomText::ownTitleFallback);
  return shortTraderName(name);
}

QString TradingRoomViewModel::partnerColumnTitle() const {
  const std::optional<QString> partner = partnerUserId();
  if (!partner) return QString(TradeRoomKeys::partnerFallbackTitle);
  const auto& names = room_->display_names();
  const auto found = names.find(partner->toStdString());
  const QString name =
      found == names.end() ? QString() : trimmedText(QString::fromStdString(found->second));
  // Without a usable display name the user id is shortened instead, so an id such as "anna@host"
  // shows as "anna".
  return shortTraderName(name.isEmpty() ? *partner : name);
}

QString TradingRoomViewModel::ownBadge() const {
  return env_.settings ? loadOwnBadgeEmoji(*env_.settings) : QString();
}

// confirmBarTap compares this text to decide what a tap does, so a change to the order of these
// cases changes the action as well as the label. The ended state comes first because it outranks
// any confirmations the room still lists.
QString TradingRoomViewModel::confirmBarLabel() const {
  if (tradeEnded()) return QString(TradingRoomText::tradeEnded);
  if (!isOwnConfirmed()) return QString(TradeRoomKeys::confirmTrade);
  // After a failed completion both confirmations are the server's word from before it.
  if (isPartnerConfirmed() && !roomBehindCompletion_)
    return QString(TradingRoomText::completeTrade);
  return QString(TradingRoomText::waitingForPartner);
}

QString TradingRoomViewModel::confirmDialogButtonLabel() const {
  // While the dialog shows, the recorded choice fixes the label even if a refresh changes the
  // confirmation behind it. Otherwise the label follows the room: confirmed offers "unconfirm" and
  // the reverse.
  const bool confirms = showConfirmDialog_ && dialogChoice_ ? *dialogChoice_ : !isOwnConfirmed();
  return QString(confirms ? TradeRoomKeys::confirm : TradeRoomKeys::unconfirm);
}

// Built from the local lists, so edits that have not been pushed yet show at once. The completion
// overlay uses completionLeftEntries instead, which reads the own offer in the server's room.
std::vector<TradeOfferEntry> TradingRoomViewModel::ownEntries() const {
  return completionEntries(ownItems_, ownPackItems_);
}

std::vector<TradeOfferEntry> TradingRoomViewModel::partnerEntries() const {
  const std::optional<trading::TradeOffer> offer = partnerOffer();
  return offer ? completionEntries(*offer) : std::vector<TradeOfferEntry>();
}

std::vector<TradeOfferEntry> TradingRoomViewModel::completionLeftEntries() const {
  const std::optional<trading::TradeOffer> offer = ownOffer();
  return offer ? completionEntries(*offer) : std::vector<TradeOfferEntry>();
}

std::vector<TradeOfferEntry> TradingRoomViewModel::completionRightEntries() const {
  return partnerEntries();
}

std::int64_t TradingRoomViewModel::completionLeftCoins() const {
  const std::optional<trading::TradeOffer> offer = ownOffer();
  return offer ? offer->coins() : 0;
}

std::int64_t TradingRoomViewModel::completionRightCoins() const {
  return partnerCoinsOffer();
}

TradingPackInfo TradingRoomViewModel::packInfo(const QString& packId) const {
  return ostrel::packInfoForId(packId, ownedPacks_, packDefinitions_);
}

QVariantMap TradingRoomViewModel::packInfoForId(const QString& packId) const {
  const TradingPackInfo info = packInfo(packId);
  return {{QStringLiteral("id"), info.id},
          {QStringLiteral("name"), info.name},
          {QStringLiteral("imageUrl"), info.imageUrl.value_or(QString())}};
}

QString TradingRoomViewModel::completionPlayerName(const QString& cardId) const {
  // The lookup is keyed by normalized card keys, so the id has to be normalized the same way. An
  // unknown card, or one looked up before the names have loaded, shows its id.
  const PlayerRecord* record = playerLookup_.find(normalizeCardKey(cardId.toStdString()));
  if (!record || !record->name || record->name->empty()) return cardId;
  return QString::fromStdString(*record->name);
}

QString TradingRoomViewModel::pickerModeName() const {
  return pickerMode_ == PickerMode::packs ? QStringLiteral("packs") : QStringLiteral("cards");
}

QString TradingRoomViewModel::pickerPresentation() const {
  if (!showPicker_) return {};
  return regularWidth_ ? QStringLiteral("cover") : QStringLiteral("sheet");
}

// Turns entries into maps for QML, with cards named through the player lookup and packs through
// packInfo. Entries past kMaxListedEntries are left out of the list shown, but the offer itself
// keeps them.
QVariantList TradingRoomViewModel::entriesVariant(
    const std::vector<TradeOfferEntry>& entries) const {
  QVariantList list;
  list.reserve(qsizetype(std::min(entries.size(), kMaxListedEntries)));
  for (const TradeOfferEntry& entry : entries) {
    if (std::size_t(list.size()) >= kMaxListedEntries) break;
    const bool card = entry.kind == TradeOfferEntry::Kind::Card;
    QString name;
    QString imageUrl;
    if (card) {
      name = completionPlayerName(entry.id);
    } else {
      const TradingPackInfo info = packInfo(entry.id);
      name = info.name;
      imageUrl = info.imageUrl.value_or(QString());
    }
    list.append(QVariantMap{
        {QStringLiteral("entryId"), entry.identity()},
        {QStringLiteral("kind"), card ? QStringLiteral("card") : QStringLiteral("pack")},
        {QStringLiteral("id"), entry.id},
        {QStringLiteral("count"), double(entry.count)},
        {QStringLiteral("name"), name},
        {QStringLiteral("imageUrl"), imageUrl}});
  }
  return list;
}

// Rebuilds the lists QML binds to and signals just those that differ, so the regular reads of an
// unchanged room do not rebuild the screen. It has to run after a change to the room, the
// signed-in name, the owned packs, the pack catalogue or the player lookup, since the names and
// sides in the lists come from them.
void TradingRoomViewModel::refreshShownEntries() {
  const auto update = [](QVariantList& shown, QVariantList now) {
    if (shown == now) return false;
    shown = std::move(now);
    return true;
  };
  // The overlay's right side is the partner's offer: built once for both.
  const bool partner = update(shownPartnerEntries_, entriesVariant(partnerEntries()));
  if (partner) Q_EMIT partnerEntriesChanged();
  const bool left = update(shownCompletionLeft_, entriesVariant(completionLeftEntries()));
  if (left || partner) Q_EMIT completionEntriesChanged();
}

QVariantList TradingRoomViewModel::reactionEventsVariant() const {
  QVariantList list;
  for (const ReactionEvent& event : reactionEvents_) {
    list.append(QVariantMap{{QStringLiteral("key"), double(event.key)},
                            {QStringLiteral("id"), double(event.id)},
                            {QStringLiteral("side"),
                             event.fromPartner ? QStringLiteral("partner") : QStringLiteral("you")},
                            {QStringLiteral("emoji"), event.emoji},
                            {QStringLiteral("timestampMs"), double(event.timestampMs)}});
  }
  return list;
}

void TradingRoomViewModel::appendReaction(ReactionEvent event) {
  // Own and partner reactions of one millisecond stay apart: keys count within the room.
  event.key = nextReactionKey_++;
  reactionEvents_.push_back(std::move(event));
  constexpr std::size_t limit = 10;
  // The eleventh reaction drops the oldest one. Keys keep counting and are not reused, so the
  // remaining reactions keep their identity on screen.
  if (reactionEvents_.size() > limit) {
    reactionEvents_.erase(reactionEvents_.begin(), reactionEvents_.end() - std::ptrdiff_t(limit));
  }
  Q_EMIT reactionsChanged();
}

// State changes --------------------------------------------------------------------------------

void TradingRoomViewModel::setRoom(trading::TradeRoom room) {
  // Has to be read before the assignment. It tells a room that was already over when opened from
  // one that ended while it was shown.
  const bool first = !room_;
  room_ = std::move(room);
  // The lists are renewed before the signals, so that a listener reading them sees the same room
  // as the other properties.
  refreshShownEntries();
  Q_EMIT roomChanged();
  Q_EMIT completionChanged();
  Q_EMIT loadingChanged();
  const QString status = roomStatusValue();
  if (isEndedStatus(status)) recordRoomEnded();
  // What follows runs once per change of status. A room read as "confirmed" every second starts a
  // completion from here once; later attempts come from refreshRoom.
  if (status == lastStatus_) return;
  lastStatus_ = status;
  // A room that had ended before it was opened (a finished trade's invite) is only shown as such:
  // its completion played where it happened.
  if (first && isEndedStatus(status)) {
    roomEndedBeforeOpening_ = true;
    didCompleteTrade_ = true;
    isLeavingRoom_ = true;
    endEditing();
    setErrorMessage(QString(TradingRoomText::tradeEnded));
    return;
  }
  if (roomEndedBeforeOpening_) return;
  // A closed room takes nothing more; the refresh loop ends at its next turn.
  if (status == TradingRoomText::statusClosed) {
    endEditing();
    return;
  }
  handleRoomStatusChange(status);
}

// Drops an edit still waiting for its push and clears the edit flags. In refreshRoom the merge
// that follows then takes over the server's offer, so the own column ends up showing what the room
// really held.
void TradingRoomViewModel::endEditing() {
  autoUpdateTask_.reset();
  hasLocalChanges_ = false;
  pendingCoinsUpdate_ = false;
  closePresentedEditors();
  Q_EMIT roomChanged();
  Q_EMIT offerChanged();
}

void TradingRoomViewModel::recordRoomEnded() {
  // account_ is made when the room opens. If another account has signed in since, the room is not
  // written into that account's list of finished ones.
  if (!env_.settings || !account_->isCurrent()) return;
  recordFinishedTradeRoom(*env_.settings, inputs_.roomId, account_->username());
}

// Tells whether a read was handled before the latest push: it shows another own offer than the one
// that push left standing. If two cards were just pushed and the read shows one, it is stale. An
// ended room is never stale, because its offers are final and must not be covered by a local one.
bool TradingRoomViewModel::readBeforeLatestChange(const trading::TradeRoom& room) const {
  if (isEndedStatus(QString::fromStdString(room.status()))) return false;
  return standingOwnOffer_ &&
         !sameShownOffer(*standingOwnOffer_, offerOfUser(room, authUsername()));
}

// Puts the pushed offer in place of the own one the read brought, or adds it when the read has
// none. standingOwnOffer_ must hold a value, which a true readBeforeLatestChange guarantees.
void TradingRoomViewModel::holdOwnOffer(trading::TradeRoom& room) const {
  const std::string own = authUsername().toStdString();
  trading::TradeOffer held = *standingOwnOffer_;
  // An offer built in pushOffer carries no user id, and offerOfUser could not find it without one.
  held.set_user_id(own);
  for (trading::TradeOffer& offer : *room.mutable_offers()) {
    if (offer.user_id() == own) {
      offer = std::move(held);
      return;
    }
  }
  *room.add_offers() = std::move(held);
}

bool TradingRoomViewModel::ownCompletionListed(const trading::TradeRoom& room) const {
  const std::string own = authUsername().toStdString();
  // An empty name is not searched for, so nobody signed in never counts as having completed.
  if (own.empty()) return false;
  const auto& ids = room.completed_user_ids();
  return std::find(ids.begin(), ids.end(), own) != ids.end();
}

// Takes a reply into the screen unless a newer one is there already, and returns whether it did.
// Stamps are drawn from roomCallsSent_ when a call is sent: if read 7 and push 8 are under way and
// 8 answers first, read 7 is dropped when it arrives. Code that acts on the reply's content has to
// look at the result first.
bool TradingRoomViewModel::applyRoom(std::uint64_t stamp, trading::TradeRoom room,
                                     bool confirmedBeforeChange) {
  // Replies can arrive in another order than their calls were sent: an older room would bring
  // back a state the server has left.
  if (stamp <= newestRoomCall_) return false;
  newestRoomCall_ = stamp;
  // Set before setRoom, because the status handling and the bar label reached from there read it.
  roomBehindCompletion_ = confirmedBeforeChange;
  // Any status but "confirmed" shows that the server has moved on from the refused completion, so
  // the next "confirmed" counts again.
  if (room.status() != TradingRoomText::statusConfirmed.data()) completionRefused_ = false;
  setRoom(std::move(room));
  return true;
}

// toastedError_ outlives the clearing of errorMessage_ that starts each refresh. When reads fail
// with the same text second after second, errorMessage_ goes text, none, text, but the toast shows
// once. A refresh that succeeds resets toastedError_, and the same text can then show again.
void TradingRoomViewModel::setErrorMessage(std::optional<QString> text) {
  if (errorMessage_ == text) return;
  errorMessage_ = std::move(text);
  Q_EMIT errorChanged();
  // The screen's one place for an error is the warning toast; a repeated text does not restart it.
  if (errorMessage_ && errorMessage_ != toastedError_) {
    toastedError_ = errorMessage_;
    showTradeToast(*errorMessage_);
  }
}

void TradingRoomViewModel::setLoading(bool loading) {
  if (isLoading_ == loading) return;
  isLoading_ = loading;
  Q_EMIT loadingChanged();
}

void TradingRoomViewModel::setAvailableCoins(std::int64_t coins) {
  availableCoins_ = coins;
  Q_EMIT ownedChanged();
}

// The presented pickers keep showing what the room owns.
void TradingRoomViewModel::ownedListsChanged() {
  if (offerPickerViewModel_) {
    offerPickerViewModel_->setOwnedCards(ownedCards_);
    offerPickerViewModel_->setOwnedPacks(ownedPacks_);
  }
  // An owned pack group can name and picture a pack in the offers, so the shown lists depend on
  // what was just loaded.
  refreshShownEntries();
  Q_EMIT ownedChanged();
  Q_EMIT offerChanged();
}

void TradingRoomViewModel::setPhoneIdiom(bool phone) {
  if (phoneIdiom_ == phone) return;
  phoneIdiom_ = phone;
  Q_EMIT layoutChanged();
}

void TradingRoomViewModel::setRegularWidth(bool regular) {
  if (regularWidth_ == regular) return;
  regularWidth_ = regular;
  Q_EMIT layoutChanged();
  // How the picker is presented, as a cover or a sheet, derives from the width, so an open picker
  // has to be told as well.
  if (showPicker_) Q_EMIT presentationChanged();
}

namespace {

// Returns whether the value changed, so that callers signal real changes and QML bindings cannot
// set off a loop of equal updates.
bool setFlag(bool& field, bool value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

void TradingRoomViewModel::setShowPicker(bool shown) {
  // Opening needs an open trade, closing does not: endEditing closes the picker once the trade is
  // over.
  if (shown && !isTradeOpen()) return;
  const bool changed = presentModel(showPicker_, shown, offerPickerViewModel_, [this] {
    // The picker's callbacks hold a guarded pointer, which turns null when the room is destroyed.
    // A callback that comes late then does nothing.
    const QPointer<TradingRoomViewModel> self(this);
    TradingOfferPickerViewModel::Environment environment;
    // The room's lookup once it is loaded, else the shared list's.
    environment.loadPlayerLookup =
        [self, fallback = defaultPlayerLookupLoader(env_.players)]() -> QCoro::Task<PlayerLookup> {
      if (self && !self->playerLookup_.empty()) {
        const PlayerLookup lookup = self->playerLookup_;
        co_return lookup;
      }
      PlayerLookup loaded = co_await fallback();
      co_return loaded;
    };
    TradingOfferPickerViewModel::Callbacks callbacks;
    callbacks.onAddCard = [self](const QString& cardId) {
      if (self) self->addCard(cardId);
    };
    callbacks.onAddPack = [self](const QString& packId) {
      if (self) self->addPack(packId);
    };
    callbacks.onDismiss = [self] {
      if (self) self->setShowPicker(false);
    };
    return std::make_unique<TradingOfferPickerViewModel>(
        std::move(environment), ownedCards_, ownedPacks_, pickerMode_, std::move(callbacks));
  });
  if (changed) Q_EMIT presentationChanged();
}

void TradingRoomViewModel::setShowPartnerWishlist(bool shown) {
  if (shown && !isTradeOpen()) return;
  const bool changed = presentModel(showPartnerWishlist_, shown, partnerWishlistViewModel_, [this] {
    const QPointer<TradingRoomViewModel> self(this);
    TradingWishlistPickerViewModel::Environment environment;
    environment.tradingClient = env_.tradingClient;
    environment.players = env_.players;
    TradingWishlistPickerViewModel::Callbacks callbacks;
    callbacks.onAdd = [self](const QString& cardId) {
      if (self) self->addCard(cardId);
    };
    callbacks.onDismiss = [self] {
      if (self) self->setShowPartnerWishlist(false);
    };
    // Hands over the wishes the refresh loop has already fetched. Before that fetch has answered
    // the list is empty.
    std::vector<trading::WishlistItem> preloaded;
    for (const TradingWishlistItem& item : partnerWishlistItems_) {
      trading::WishlistItem& wish = preloaded.emplace_back();
      wish.set_card_id(item.cardId.toStdString());
      wish.set_desired_count(item.desiredCount);
    }
    return std::make_unique<TradingWishlistPickerViewModel>(std::move(environment), partnerUserId(),
                                                            ownedCards_, std::move(preloaded),
                                                            std::move(callbacks));
  });
  if (changed) Q_EMIT presentationChanged();
}

void TradingRoomViewModel::setShowConfirmDialog(bool shown) {
  // A dialog that already shows returns here, before dialogChoice_ is written again, so a second
  // request cannot change the choice under the player's finger.
  if (showConfirmDialog_ == shown || (shown && !isTradeOpen())) return;
  // The dialog keeps the choice it opened with, whatever the room does while it shows.
  if (shown) dialogChoice_ = !isOwnConfirmed();
  showConfirmDialog_ = shown;
  Q_EMIT presentationChanged();
}

void TradingRoomViewModel::setShowCoinsEditor(bool shown) {
  if (shown && !isTradeOpen()) return;
  if (setFlag(showCoinsEditor_, shown)) Q_EMIT presentationChanged();
}

// Not tied to an open trade, unlike the offer editors: a reaction does not change the offer.
void TradingRoomViewModel::setShowEmojiPicker(bool shown) {
  const auto make = [this]() -> std::unique_ptr<TradeRoomEmojiPickerViewModel> {
    if (!env_.settings) return nullptr;
    const QPointer<TradingRoomViewModel> self(this);
    return std::make_unique<TradeRoomEmojiPickerViewModel>(
        *env_.settings,
        [self](const QString& emoji) {
          if (self) self->pickEmoji(emoji);
        },
        [self] {
          if (self) self->setShowEmojiPicker(false);
        });
  };
  if (presentModel(showEmojiPicker_, shown, emojiPickerViewModel_, make)) {
    Q_EMIT presentationChanged();
  }
}

void TradingRoomViewModel::setShowUserLeftAlert(bool shown) {
  if (setFlag(showUserLeftAlert_, shown)) Q_EMIT presentationChanged();
}

void TradingRoomViewModel::setShowPartnerMessageAlert(bool shown) {
  if (setFlag(showPartnerMessageAlert_, shown)) Q_EMIT presentationChanged();
}

QObject* TradingRoomViewModel::offerPickerViewModelObject() const {
  return offerPickerViewModel_.get();
}

QObject* TradingRoomViewModel::emojiPickerViewModelObject() const {
  return emojiPickerViewModel_.get();
}

QObject* TradingRoomViewModel::partnerWishlistViewModelObject() const {
  return partnerWishlistViewModel_.get();
}

// Closes the offer picker, the coin editor and the confirmation dialog, and forgets the dialog's
// choice so that a late report from the view cannot use it. The wishlist and emoji pickers and the
// alerts stay as they are; addCard checks for an open trade itself.
void TradingRoomViewModel::closePresentedEditors() {
  setShowPicker(false);
  setShowCoinsEditor(false);
  dialogChoice_.reset();
  setShowConfirmDialog(false);
}

void TradingRoomViewModel::requestClose() {
  Q_EMIT closeRequested();
  if (inputs_.onClose) inputs_.onClose();
}

// Lifecycle ------------------------------------------------------------------------------------

void TradingRoomViewModel::appear() {
  // A second appear without a disappear between keeps the running session, so two refresh loops
  // never run side by side.
  if (sessionTask_) return;
  sessionTask_.emplace(
      [this](std::stop_token stop) -> TaskBody { co_await loadRoomSession(std::move(stop)); });
}

void TradingRoomViewModel::disappear() {
  // The refresh loop is stopped before the leave call goes out, so it does not go on reading a
  // room the player is leaving.
  sessionTask_.reset();
  // A completion under way leaves the room itself at the end of its sequence. Leaving here as well
  // would cut into the steps it still has to do.
  if (isCompletingTrade_) return;
  spawn([this](std::stop_token) -> TaskBody { co_await leaveRoom(); });
}

// Closes after the leave call has answered, failed or timed out, so the screen waits ten seconds
// at most. The view model may go during that wait, hence the check before requestClose.
void TradingRoomViewModel::back() {
  spawn([this](std::stop_token) -> TaskBody {
    const Lifetime life = alive_;
    co_await leaveRoom();
    if (!gone(life)) requestClose();
  });
}

// Unlike back, this closes at once and lets the leave call run beside it.
void TradingRoomViewModel::acknowledgeUserLeft() {
  setShowUserLeftAlert(false);
  spawn([this](std::stop_token) -> TaskBody { co_await leaveRoom(); });
  requestClose();
}

void TradingRoomViewModel::leaveOpenRooms(const TradingGRPCService* client) {
  // Walks a copy, because leaving can lead to rooms being closed or opened, which changes the
  // shared list. Rooms that use another client are not touched.
  const std::vector<TradingRoomViewModel*> rooms = openRooms();
  for (TradingRoomViewModel* room : rooms) {
    if (room->env_.tradingClient == client) room->leaveAtSignOut();
  }
}

void TradingRoomViewModel::leaveAtSignOut() {
  if (leftAtSignOut_) return;
  sessionTask_.reset();
  autoUpdateTask_.reset();
  // Sent now, with the session as it stands; it runs to its end whatever becomes of the room.
  spawn([this](std::stop_token) -> TaskBody { co_await leaveRoom(); });
  // Set after the spawn on purpose. The task starts at once and leaveRoom returns early when this
  // flag is set, so setting it first would keep the call from being sent. From here on it turns
  // later leaves, such as the one from disappear, into no-ops.
  leftAtSignOut_ = true;
}

// Loads what the player owns, then reads the room until it is over. The loads run one after
// another, and each await is followed by a check, since the screen can go or the session be
// stopped during any of them. Owned cards and packs come first so that the pickers and pack names
// have their data when the first room shows. A load that fails does not end the session.
TaskBody TradingRoomViewModel::loadRoomSession(std::stop_token stop) {
  const Lifetime life = alive_;
  co_await loadOwnedCards();
  if (gone(life) || stop.stop_requested()) co_return;
  co_await loadOwnedPacks();
  if (gone(life) || stop.stop_requested()) co_return;
  co_await loadPackDefinitions();
  if (gone(life) || stop.stop_requested()) co_return;
  co_await loadAvailableCoins();
  if (gone(life) || stop.stop_requested()) co_return;
  // The names load beside the room (the list cannot be stopped): until then ids stand in.
  spawn([this](std::stop_token) -> TaskBody { co_await loadPlayerLookup(); });
  co_await pushLocalWishlist();
  if (gone(life) || stop.stop_requested()) co_return;
  co_await prefetchPartnerWishlist();
  while (true) {
    // Checked at the head of each turn, so a completion or an end found by the last refresh stops
    // the loop before another read goes out.
    if (gone(life) || stop.stop_requested() || isCompletingTrade_ || tradeEnded()) co_return;
    co_await refreshRoom();
    if (gone(life)) co_return;
    try {
      // The pause starts when the refresh has finished, so reads of this loop never overlap,
      // however slow the server is. A stop during the sleep throws; the exception is dropped and
      // the loop head sees the stop.
      co_await env_.clock->sleep(TradingRoomTiming::refreshInterval, stop);
    } catch (const AppError&) {
    }
  }
}

QCoro::Task<void> TradingRoomViewModel::loadOwnedCards() {
  const Lifetime life = alive_;
  if (!env_.gameClient) co_return;
  GRPCLoginService* game = env_.gameClient;
  auto fetch = [game](std::stop_token stop) { return game->getOwnedCards(std::move(stop)); };
  QCoro::Task<std::optional<std::vector<CardCount>>> call =
      gameCall<std::vector<CardCount>>(std::move(fetch));
  const std::optional<std::vector<CardCount>> pairs = co_await std::move(call);
  // A failed load leaves the earlier list in place instead of showing the player as owning
  // nothing.
  if (gone(life) || !pairs) co_return;
  std::vector<OwnedCardCount> owned;
  owned.reserve(pairs->size());
  for (const CardCount& pair : *pairs) owned.push_back({pair.cardId, pair.count});
  ownedCards_ = mergeOwnedCards(owned);
  ownedListsChanged();
}

QCoro::Task<void> TradingRoomViewModel::loadOwnedPacks() {
  const Lifetime life = alive_;
  if (!env_.gameClient) co_return;
  GRPCLoginService* game = env_.gameClient;
  auto fetch = [game](std::stop_token stop) { return game->getOwnedPacks(std::move(stop)); };
  QCoro::Task<std::optional<std::vector<game::OwnedPack>>> call =
      gameCall<std::vector<game::OwnedPack>>(std::move(fetch));
  const std::optional<std::vector<game::OwnedPack>> packs = co_await std::move(call);
  if (gone(life) || !packs) co_return;
  std::vector<TradingOwnedPackGroup> groups;
  for (const auto& [packId, group] : groupOwnedPacksByPackID(*packs)) {
    // A group that cannot be made into a shown one is skipped, and the others still load.
    if (std::optional<TradingOwnedPackGroup> made = makeTradingOwnedPackGroup(group)) {
      groups.push_back(std::move(*made));
    }
  }
  sortOwnedPackGroupsByName(groups);
  ownedPacks_ = std::move(groups);
  ownedListsChanged();
}

QCoro::Task<void> TradingRoomViewModel::loadPackDefinitions() {
  const Lifetime life = alive_;
  if (!env_.gameClient) co_return;
  GRPCLoginService* game = env_.gameClient;
  auto fetch = [game](std::stop_token stop) { return game->getPacks(std::move(stop)); };
  QCoro::Task<std::optional<QByteArray>> call = gameCall<QByteArray>(std::move(fetch));
  const std::optional<QByteArray> payload = co_await std::move(call);
  if (gone(life) || !payload) co_return;
  // The whole catalogue, ended offers included: it only names packs that are offered.
  try {
    // The member is assigned once decoding has succeeded, so an unreadable payload keeps the
    // earlier definitions.
    packDefinitions_ = decodePacksResponse(*payload).packs;
  } catch (const std::exception&) {
    co_return;
  }
  refreshShownEntries();
  Q_EMIT ownedChanged();
  Q_EMIT offerChanged();
  Q_EMIT roomChanged();
}

QCoro::Task<void> TradingRoomViewModel::loadAvailableCoins() {
  const Lifetime life = alive_;
  if (!env_.gameClient) co_return;
  GRPCLoginService* game = env_.gameClient;
  auto fetch = [game](std::stop_token stop) { return game->getUserStats(std::move(stop)); };
  QCoro::Task<std::optional<UserProgressStats>> call =
      gameCall<UserProgressStats>(std::move(fetch));
  const std::optional<UserProgressStats> stats = co_await std::move(call);
  if (gone(life) || !stats) co_return;
  setAvailableCoins(stats->coins);
}

QCoro::Task<void> TradingRoomViewModel::loadPlayerLookup() {
  const Lifetime life = alive_;
  // The lookup is built once per room. A list that came back empty counts as not loaded and may be
  // tried again.
  if (!playerLookup_.empty() || !env_.players) co_return;
  PlayerList players;
  try {
    PlayersFullPayload payload = co_await env_.players->loadPlayers(false);
    players = std::move(payload.players);
  } catch (const std::exception&) {
    co_return;
  }
  if (gone(life)) co_return;
  auto build = [list = std::move(players)]() mutable { return buildPlayerLookup(std::move(list)); };
  // Building the lookup from the whole player list is done off the main thread. The list is moved
  // in, so no data is shared with it, and the result is stored back here after the check that the
  // view model still exists.
  PlayerLookup lookup = co_await runInBackground(std::move(build));
  if (gone(life)) co_return;
  playerLookup_ = std::move(lookup);
  refreshShownEntries();
  Q_EMIT offerChanged();
  Q_EMIT roomChanged();
}

QCoro::Task<void> TradingRoomViewModel::pushLocalWishlist() {
  if (!env_.settings || !env_.tradingClient) co_return;
  const QString user = trimmedText(authUsername());
  if (user.isEmpty()) co_return;
  std::optional<std::vector<trading::WishlistItem>> items =
      storedWishlistUpload(*env_.settings, user);
  // An empty stored wishlist sends nothing, so it cannot replace a list the server holds. The
  // upload is a side task: its failures are dropped and the room opens regardless.
  if (!items || items->empty()) co_return;
  TradingGRPCService* client = env_.tradingClient;
  auto upload = [client, wishes = std::move(*items)](std::stop_token stop) -> QCoro::Task<bool> {
    co_await client->updateWishlist(wishes, std::move(stop));
    co_return true;
  };
  try {
    QCoro::Task<bool> call = bounded(std::move(upload));
    co_await std::move(call);
  } catch (const std::exception&) {
  }
}

// Refresh --------------------------------------------------------------------------------------

QCoro::Task<void> TradingRoomViewModel::refreshRoom() {
  const Lifetime life = alive_;
  const QString id = trimmedText(inputs_.roomId);
  if (id.isEmpty()) {
    setErrorMessage(QString(TradingRoomText::roomNotAvailable));
    co_return;
  }
  // Loading shows until the first room is there. Later reads run quietly, or the screen would
  // flicker every second.
  if (!room_) setLoading(true);
  setErrorMessage(std::nullopt);
  if (!env_.tradingClient) {
    setLoading(false);
    co_return;
  }
  std::optional<trading::TradeRoom> reply;
  QString raw;
  QString shown;
  // The stamp is drawn before the call is sent, because applyRoom orders replies by when they were
  // asked for.
  const std::uint64_t stamp = ++roomCallsSent_;
  TradingGRPCService* client = env_.tradingClient;
  auto read = [client, id](std::stop_token stop) { return client->getRoom(id, std::move(stop)); };
  try {
    QCoro::Task<trading::TradeRoom> call = bounded(std::move(read));
    reply = co_await std::move(call);
  } catch (const std::exception& error) {
    // The unmasked text is kept for the marker search below, since masking may change the words.
    // The player is shown the masked one.
    raw = failureText(error);
    shown = maskedFailureText(error);
  }
  if (gone(life)) co_return;
  if (!reply) {
    setErrorMessage(shown);
    // The server reports a partner who left as a failed read whose text holds the marker. The
    // alert is held back while the own side is completing, has completed or is leaving, where an
    // emptied room is expected.
    if (raw.contains(TradingRoomText::userLeftMarker) && !isCompletingTrade_ &&
        !didCompleteTrade_ && !isLeavingRoom_) {
      setShowUserLeftAlert(true);
    }
    setLoading(false);
    co_return;
  }
  // A read handled before the latest push keeps the pushed own offer; the partner's side, the
  // confirmations, a partner who left and the room's end apply all the same. A room older than
  // one shown, or read before a completion's failure, says nothing: the next read says more.
  const bool stale = readBeforeLatestChange(*reply);
  // Its "confirmed" is from before that push or a refused carry-out: the bar waits for a newer one.
  const bool confirmedBeforeChange =
      (stale || completionRefused_) && reply->status() == TradingRoomText::statusConfirmed.data();
  // A read that shows the pushed offer, with no push under way, proves that the server has caught
  // up. From here on reads are taken as they come, so a later change made by the server itself
  // gets through.
  if (!stale && standingOwnOffer_ && pushesInFlight_ == 0) standingOwnOffer_.reset();
  // Done before the reply is applied, so the screen never shows the older own offer, not even for
  // one turn.
  if (stale) holdOwnOffer(*reply);
  // A dropped reply ends the refresh here. Merging or completing on the strength of a room that
  // was not applied would act on data unrelated to this read.
  if (!applyRoom(stamp, std::move(*reply), confirmedBeforeChange)) {
    setLoading(false);
    co_return;
  }
  toastedError_.reset();
  // While edits are unsent the local lists win. Merging now would throw away what the player has
  // just added.
  if (!hasLocalChanges_) mergeOwnOffer();
  // An edit whose push failed is sent again; one that waits or travels is left to its push.
  const bool pushWaits = autoUpdateTask_ && !autoUpdateTask_->isFinished();
  // Sends an edit again when nothing is on its way: no delayed push waiting, no call in flight and
  // no completion running. Without the first two conditions each refresh would restart the delay
  // or send the same offer twice.
  if (hasLocalChanges_ && !pushWaits && pushesInFlight_ == 0 && !isCompletingTrade_) {
    scheduleOfferPush();
  }
  // A CompleteTrade that failed is sent again while the room stays confirmed, unless the server
  // refused it (the bar sends it again) or lists it as gone through. Decided now: after the next
  // await, a completion's refusal may have come back.
  if (roomStatusValue() == TradingRoomText::statusConfirmed && !didSendCompletion_ &&
      !isCompletingTrade_ && !completionRefused_ && !roomBehindCompletion_ &&
      !ownCompletionListed(*room_)) {
    spawn([this](std::stop_token) -> TaskBody { co_await completeTrade(); });
  }
  co_await prefetchPartnerWishlist();
  if (gone(life)) co_return;
  // Placed after the await and its check. Both calls read room_, which applyRoom has filled by
  // now.
  takePartnerReaction();
  checkPartnerLeft();
  setLoading(false);
}

// Takes the server's own offer into the local lists. Called when there are no unsent edits, it
// also shows what another session of the same account put into the room. No own offer reads as
// empty lists and 0 coins.
void TradingRoomViewModel::mergeOwnOffer() {
  const std::optional<trading::TradeOffer> offer = ownOffer();
  std::vector<trading::TradeOfferItem> items;
  std::vector<trading::TradeOfferPack> packs;
  std::int64_t serverCoins = 0;
  if (offer) {
    items.assign(offer->items().begin(), offer->items().end());
    packs.assign(offer->packs().begin(), offer->packs().end());
    serverCoins = offer->coins();
  }
  // Compared before the moves below, which replace the old lists.
  const bool listsChanged = !sameMessages(items, ownItems_) || !sameMessages(packs, ownPackItems_);
  const std::int64_t coinsBefore = ownCoinsOffer_;
  const bool pendingBefore = pendingCoinsUpdate_;
  ownItems_ = std::move(items);
  ownPackItems_ = std::move(packs);
  // An amount the player has set stays until the server shows the same one. With 500 set and 0 on
  // the server, 500 is kept and pending; once the server says 500 the mark is cleared, and later
  // amounts are taken from the server again.
  if (pendingCoinsUpdate_) {
    if (ownCoinsOffer_ == serverCoins) pendingCoinsUpdate_ = false;
  } else {
    ownCoinsOffer_ = serverCoins;
  }
  // The room is read every second: the screen hears only of a change.
  if (listsChanged || coinsBefore != ownCoinsOffer_ || pendingBefore != pendingCoinsUpdate_) {
    Q_EMIT offerChanged();
  }
  // A merge that changes the lists counts as an edit of them: the same offer goes back once,
  // never into a room whose trade has ended.
  if (listsChanged && !isEndedStatus(roomStatusValue())) scheduleOfferPush();
}

void TradingRoomViewModel::takePartnerReaction() {
  const std::optional<QString> partner = partnerUserId();
  if (!partner) return;
  const auto& messages = room_->status_messages();
  const auto found = messages.find(partner->toStdString());
  if (found == messages.end()) return;
  const std::optional<ReactionLine> line = parseReactionLine(QString::fromStdString(found->second));
  // The same status message comes back with every read, so a reaction is taken only when its time
  // is newer than the last one seen. After one of time 1000, another read of 1000 is skipped and
  // 2000 is added.
  if (!line || line->time <= lastSeenPartnerReactionTs_) return;
  lastSeenPartnerReactionTs_ = line->time;
  // The leading 0 is a placeholder for the key, which appendReaction assigns.
  appendReaction({0, line->time, true, line->emoji, line->time});
}

void TradingRoomViewModel::checkPartnerLeft() {
  if (isCompletingTrade_ || didCompleteTrade_ || isLeavingRoom_) return;
  // Alone means exactly one user in the room, and that one is the signed-in player.
  if (room_->user_ids_size() != 1 || room_->user_ids(0) != authUsername().toStdString()) return;
  const std::int64_t now = env_.clock->now().toMSecsSinceEpoch();
  const std::int64_t createdAt = room_->created_at();
  // A fresh room may just be waiting for the partner to join. At exactly 60000 ms it still waits,
  // at 60001 the alert shows. A creation time of 0 gives no age to judge by, and the alert shows
  // at once.
  if (createdAt == 0 || now - createdAt > TradingRoomTiming::partnerJoinGraceMs) {
    setShowUserLeftAlert(true);
  }
}

// Fetches the partner's wishes until some are there. It runs with each refresh, so a failed or
// empty answer is asked for again, while a filled list is kept for the rest of the room.
QCoro::Task<void> TradingRoomViewModel::prefetchPartnerWishlist() {
  const Lifetime life = alive_;
  const std::optional<QString> partner = partnerUserId();
  if (isLoadingPartnerWishlist_ || !partner || !env_.tradingClient) co_return;
  if (!partnerWishlistItems_.empty()) {
    prefetchPartnerWishlistImages();
    co_return;
  }
  // Keeps a second call from starting while this one is suspended. It is cleared on success and
  // failure alike, or the wishlist could never be asked for again.
  isLoadingPartnerWishlist_ = true;
  std::optional<trading::GetWishlistResponse> reply;
  TradingGRPCService* client = env_.tradingClient;
  auto fetch = [client, partner](std::stop_token stop) {
    return client->getWishlist(partner, std::move(stop));
  };
  try {
    QCoro::Task<trading::GetWishlistResponse> call = bounded(std::move(fetch));
    reply = co_await std::move(call);
  } catch (const std::exception&) {
  }
  if (gone(life)) co_return;
  if (reply) {
    partnerWishlistItems_.clear();
    for (const trading::WishlistItem& item : reply->items()) {
      if (partnerWishlistItems_.size() >= kMaxListedEntries) break;
      // The desired count is set to 1 whatever the server sent.
      partnerWishlistItems_.push_back({QString::fromStdString(item.card_id()), 1});
    }
    prefetchPartnerWishlistImages();
  }
  isLoadingPartnerWishlist_ = false;
}

// The images load beside the refresh loop, once per screen.
void TradingRoomViewModel::prefetchPartnerWishlistImages() {
  if (partnerWishlistItems_.empty() || partnerWishlistPrefetched_) return;
  // Set before the image loader is looked at, so the images are started for one list at most.
  partnerWishlistPrefetched_ = true;
  if (!env_.images) return;
  // Each card once; the loader's own permits bound the downloads that run at once.
  QStringList ids;
  for (const TradingWishlistItem& item : partnerWishlistItems_) ids.append(item.cardId);
  ids.removeDuplicates();
  spawn([images = env_.images, ids](std::stop_token) -> TaskBody {
    std::vector<QCoro::Task<QByteArray>> loads;
    loads.reserve(std::size_t(ids.size()));
    // A QCoro task starts running when it is created, so this loop starts the loads and the next
    // one collects them. A failed image is dropped there and does not keep the others from being
    // awaited.
    for (const QString& id : ids) loads.push_back(images->loadCardImage(id));
    for (QCoro::Task<QByteArray>& load : loads) {
      try {
        co_await std::move(load);
      } catch (const std::exception&) {
      }
    }
  });
}

// Confirmation ---------------------------------------------------------------------------------

void TradingRoomViewModel::confirmBarTap() {
  if (!isTradeOpen()) return;
  // The label is the decision here: it reads "complete" when both sides have confirmed and no
  // failed completion puts that in doubt.
  if (confirmBarLabel() == TradingRoomText::completeTrade) {
    spawn([this](std::stop_token) -> TaskBody { co_await completeTrade(); });
    return;
  }
  setShowConfirmDialog(true);
}

void TradingRoomViewModel::confirmDialogChoice() {
  // The trade can end while the dialog is up. The choice is then dropped and nothing is sent.
  if (!isTradeOpen()) {
    dialogChoice_.reset();
    setShowConfirmDialog(false);
    return;
  }
  // The view hides the dialog before it reports the choice: the choice is kept until then.
  const bool confirm = dialogChoice_.value_or(!isOwnConfirmed());
  dialogChoice_.reset();
  setShowConfirmDialog(false);
  // Remembers the partner's offer as it stands at the tap, for confirmationOutdated to compare
  // with later. While another confirmation is under way setConfirmed ignores this one, so the
  // offer remembered for the first must stay.
  if (confirm && !isConfirming_) confirmedPartnerOffer_ = partnerOffer();
  spawn([this, confirm](std::stop_token) -> TaskBody { co_await setConfirmed(confirm); });
}

// Sends the player's confirmation or its withdrawal. Unsent edits go first, then the call, then a
// check that the partner's offer is still the one the player agreed to. isConfirming_ covers the
// whole run and has to be cleared on each way out where the view model still exists.
QCoro::Task<void> TradingRoomViewModel::setConfirmed(bool confirmed) {
  const Lifetime life = alive_;
  if (isConfirming_) co_return;
  if (blockIfProfaneStatus()) co_return;
  setErrorMessage(std::nullopt);
  isConfirming_ = true;
  if (hasLocalChanges_) {
    // The delayed push is dropped because the same edit is sent right below; otherwise it would go
    // out again after the confirmation, and a changed offer takes confirmations back.
    autoUpdateTask_.reset();
    co_await pushOffer();
    if (gone(life)) co_return;
    // pushOffer clears the message when it starts, so a text here means the push failed.
    // Confirming now would approve an offer that the server does not hold.
    if (errorMessage_) {
      isConfirming_ = false;
      co_return;
    }
  }
  if (!env_.tradingClient) {
    isConfirming_ = false;
    co_return;
  }
  std::optional<trading::TradeRoom> reply;
  std::optional<QString> failure;
  const std::uint64_t stamp = ++roomCallsSent_;
  TradingGRPCService* client = env_.tradingClient;
  auto confirm = [client, roomId = inputs_.roomId, confirmed](std::stop_token stop) {
    return client->confirmTrade(roomId, confirmed, std::move(stop));
  };
  try {
    QCoro::Task<trading::TradeRoom> call = bounded(std::move(confirm));
    reply = co_await std::move(call);
  } catch (const std::exception& error) {
    failure = maskedFailureText(error);
  }
  if (gone(life)) co_return;
  isConfirming_ = false;
  if (!reply) {
    setErrorMessage(failure);
    co_return;
  }
  // The server took this confirmation after the refused carry-out: its "confirmed" is new.
  if (stamp > completionCall_) completionRefused_ = false;
  // Applied before the comparison below, which needs the partner's offer as the server saw it at
  // the confirmation.
  applyRoom(stamp, std::move(*reply));
  if (!confirmed) {
    confirmedPartnerOffer_.reset();
    co_return;
  }
  if (confirmationOutdated()) co_await withdrawConfirmation();
}

// With no remembered offer, as in a room that was already confirmed when opened, nothing counts as
// outdated. The order of entries does not matter, but coins and counts do.
bool TradingRoomViewModel::confirmationOutdated() const {
  return confirmedPartnerOffer_ && !sameShownOffer(*confirmedPartnerOffer_, partnerOffer());
}

// The partner's offer changed between the tap and the server: the confirmation is taken back.
QCoro::Task<void> TradingRoomViewModel::withdrawConfirmation() {
  const Lifetime life = alive_;
  // Both setConfirmed and completeTrade can find the confirmation outdated at about the same time;
  // one withdrawal is enough.
  if (isWithdrawing_ || !env_.tradingClient) co_return;
  isWithdrawing_ = true;
  std::optional<trading::TradeRoom> reply;
  std::optional<QString> failure;
  const std::uint64_t stamp = ++roomCallsSent_;
  TradingGRPCService* client = env_.tradingClient;
  auto withdraw = [client, roomId = inputs_.roomId](std::stop_token stop) {
    return client->confirmTrade(roomId, false, std::move(stop));
  };
  try {
    QCoro::Task<trading::TradeRoom> call = bounded(std::move(withdraw));
    reply = co_await std::move(call);
  } catch (const std::exception& error) {
    failure = maskedFailureText(error);
  }
  if (gone(life)) co_return;
  isWithdrawing_ = false;
  if (!reply) {
    setErrorMessage(failure);
    co_return;
  }
  applyRoom(stamp, std::move(*reply));
}

// Completion -----------------------------------------------------------------------------------

void TradingRoomViewModel::handleRoomStatusChange(const QString& status) {
  if (status == TradingRoomText::statusConfirmed) {
    // This "confirmed" was read from a state before a push or a failed completion. Completing on
    // it could send a trade the server has already reopened.
    if (roomBehindCompletion_) return;
    spawn([this](std::stop_token) -> TaskBody { co_await completeTrade(); });
  } else if (status == TradingRoomText::statusCompleted) {
    didCompleteTrade_ = true;
    isLeavingRoom_ = true;
    // The flags above are set first, so a refresh that finds the room empty does not report the
    // partner as gone.
    startCompletion();
  } else if (newestRoomCall_ >= completionCall_) {
    // The server reopened the room at or after the last completion (a refused carry-out, a
    // changed offer): the next confirmation completes again. A room read before it says nothing.
    didSendCompletion_ = false;
  }
}

// True when the server's room shows the same own offer as the screen and nothing waits to be sent.
// completeTrade depends on it, so that the trade carried out is the one the player sees.
bool TradingRoomViewModel::ownOfferShownOnServer() const {
  trading::TradeOffer shown;
  for (const trading::TradeOfferItem& item : ownItems_) *shown.add_items() = item;
  for (const trading::TradeOfferPack& pack : ownPackItems_) *shown.add_packs() = pack;
  // The narrowing keeps the value: amounts come from the 32-bit field of the server's offer or
  // from applyCoinsOffer, which bounds them to that range.
  shown.set_coins(std::int32_t(ownCoinsOffer_));
  return !hasLocalChanges_ && !pendingCoinsUpdate_ && sameShownOffer(shown, ownOffer());
}

// Carries the trade out at most once at a time. It first brings the server's own offer in line
// with the screen, then checks the partner's offer against the one confirmed, then sends the call.
// A lost answer is settled by reading the room, and a refusal puts the room back to waiting. It is
// started by a status change, the confirm bar and the refresh loop, so the guards have to hold for
// several starts in a row.
QCoro::Task<void> TradingRoomViewModel::completeTrade() {
  const Lifetime life = alive_;
  if (didSendCompletion_ || isCompletingTrade_ || !env_.tradingClient) co_return;
  // The server's own offer is what the player sees, or the screen's goes first: a changed offer
  // takes back both confirmations, so nothing the player did not see can move.
  if (!ownOfferShownOnServer()) {
    // A screen without edits takes the server's offer at the merge after this, then completes.
    if (!hasLocalChanges_ && !pendingCoinsUpdate_) co_return;
    // A push is already carrying the edit. This attempt ends, and a later refresh starts another
    // one if the room is still confirmed.
    if (pushesInFlight_ > 0) co_return;
    autoUpdateTask_.reset();
    co_await pushOffer();
    if (gone(life) || !ownOfferShownOnServer()) co_return;
    // Another start may have sent the completion while the push was awaited, and the push itself
    // may have reopened the room. Both are checked again before going on.
    if (didSendCompletion_ || isCompletingTrade_) co_return;
    if (roomStatusValue() != TradingRoomText::statusConfirmed) co_return;
  }
  if (confirmationOutdated()) {
    co_await withdrawConfirmation();
    co_return;
  }
  // Set before the call is awaited, so that another start meanwhile returns at the guard on top.
  didSendCompletion_ = true;
  // Sent, the trade runs to its end: if the screen goes meanwhile, what it changes on the device
  // is applied without it.
  const TradingEnvironment env = env_;
  // Copied, like the environment above, because the members cannot be read once the view model has
  // gone.
  const Inputs inputs = inputs_;
  const AccountScope account(env_.settings ? *env_.settings : Settings::standard(),
                             env_.gameClient);
  // Captures the name by value and no view model, so it works on the path where the screen has
  // gone. There ownCompletionListed, a member, cannot be called.
  const auto wentThrough = [own = authUsername().toStdString()](const trading::TradeRoom& room) {
    const auto& ids = room.completed_user_ids();
    return room.status() == TradingRoomText::statusCompleted.data() ||
           (!own.empty() && std::find(ids.begin(), ids.end(), own) != ids.end());
  };
  std::optional<trading::TradeRoom> reply;
  std::optional<QString> failure;
  bool mayHaveGoneThrough = false;
  const std::uint64_t stamp = ++roomCallsSent_;
  // Remembered so that later replies can be placed before or after this call, in
  // handleRoomStatusChange and in setConfirmed.
  completionCall_ = stamp;
  TradingGRPCService* client = env_.tradingClient;
  auto complete = [client, roomId = inputs_.roomId](std::stop_token stop) {
    return client->completeTrade(roomId, true, std::move(stop));
  };
  try {
    QCoro::Task<trading::TradeRoom> call = bounded(std::move(complete));
    reply = co_await std::move(call);
  } catch (const std::exception& error) {
    failure = maskedFailureText(error);
    // A transport failure leaves open whether the server carried the trade out. Any other error is
    // its refusal.
    mayHaveGoneThrough = isTransportFailure(error);
  }
  // The screen went while the call was out. From here to the return only the local copies are
  // used, and the room is read once more if the answer was lost.
  if (gone(life)) {
    std::optional<trading::TradeRoom> outcome = std::move(reply);
    if (!outcome && mayHaveGoneThrough) {
      QCoro::Task<std::optional<trading::TradeRoom>> read = readRoomQuietly(env, inputs.roomId);
      outcome = co_await std::move(read);
    }
    if (outcome && wentThrough(*outcome)) {
      QCoro::Task<void> apply = applyTradeWithoutScreen(env, inputs, account, std::move(*outcome));
      co_await std::move(apply);
    }
    co_return;
  }
  if (!reply && mayHaveGoneThrough) {
    // No answer is no refusal: the trade may have gone through. The room says which.
    const std::uint64_t readStamp = ++roomCallsSent_;
    auto read = [client, roomId = inputs_.roomId](std::stop_token stop) {
      return client->getRoom(roomId, std::move(stop));
    };
    std::optional<trading::TradeRoom> now;
    try {
      QCoro::Task<trading::TradeRoom> call = bounded(std::move(read));
      now = co_await std::move(call);
    } catch (const std::exception&) {
    }
    // The screen can also go during this second read, so its outcome is handed over in the same
    // way.
    if (gone(life)) {
      if (now && wentThrough(*now)) {
        QCoro::Task<void> apply = applyTradeWithoutScreen(env, inputs, account, std::move(*now));
        co_await std::move(apply);
      }
      co_return;
    }
    // Gone through: the room says completed, or lists the player among those who completed.
    if (now &&
        (now->status() == TradingRoomText::statusCompleted.data() || ownCompletionListed(*now))) {
      applyRoom(readStamp, std::move(*now));
      co_return;
    }
  }
  if (!reply) {
    // Lets the refresh loop or the bar send the completion again.
    didSendCompletion_ = false;
    // A refusal reopened the room at the server: a "confirmed" read is from before it.
    if (!mayHaveGoneThrough) completionRefused_ = true;
    // Whatever the server made of it (a refused carry-out reopens the room), rooms read before
    // it are older, the one shown included: its "both confirmed" waits for the next room.
    newestRoomCall_ = std::max(newestRoomCall_, stamp);
    // With this set the bar shows "waiting" although both sides are still listed as confirmed, and
    // the refresh loop does not complete until a newer room has been applied.
    roomBehindCompletion_ = true;
    Q_EMIT roomChanged();
    setErrorMessage(failure);
    co_return;
  }
  // A room that says "completed" starts the overlay from here, through setRoom and its status
  // handling.
  applyRoom(stamp, std::move(*reply));
}

void TradingRoomViewModel::startCompletion() {
  // The overlay and its sequence run once, even if a completed status is handled again while they
  // play.
  if (animateCompletion_) return;
  animateCompletion_ = true;
  // Besides marking the overlay, this ends the refresh loop at its next turn and makes disappear
  // leave the room to the sequence below.
  isCompletingTrade_ = true;
  didCompleteTrade_ = true;
  isLeavingRoom_ = true;
  // An edit still waiting for its push is not sent into a finished trade.
  autoUpdateTask_.reset();
  closePresentedEditors();
  Q_EMIT roomChanged();
  Q_EMIT completionChanged();
  spawn([this](std::stop_token stop) -> TaskBody {
    co_await runCompletionSequence(std::move(stop));
  });
}

// Updates what the trade changed, keeps the overlay up for its pause, leaves the room and closes.
// The account is checked again after the awaits, because it can change during any of them. The
// steps for the device are skipped then, but leaving and closing still happen, or the screen would
// stay on the overlay.
QCoro::Task<void> TradingRoomViewModel::runCompletionSequence(std::stop_token stop) {
  const Lifetime life = alive_;
  // The trade, its partner record and its announcement belong to the account that made it.
  // Without it (nobody signed in, or another account since), the overlay still ends and the room
  // is left.
  const AccountScope account(env_.settings ? *env_.settings : Settings::standard(),
                             env_.gameClient);
  if (account.isCurrent()) {
    co_await refreshOwnedCollectionAfterTrade();
    if (gone(life)) co_return;
  }
  if (account.isCurrent()) {
    // Called after the owned cards were refreshed, so listeners that reload find the cards as they
    // are after the trade.
    if (inputs_.onCollectionNeedsRefresh) inputs_.onCollectionNeedsRefresh();
    if (inputs_.onStatsNeedsRefresh) inputs_.onStatsNeedsRefresh();
  }
  if (env_.gameClient && account.isCurrent()) {
    GRPCLoginService* game = env_.gameClient;
    auto fetch = [game](std::stop_token stop) { return game->getUserStats(std::move(stop)); };
    QCoro::Task<std::optional<UserProgressStats>> call =
        gameCall<UserProgressStats>(std::move(fetch));
    const std::optional<UserProgressStats> stats = co_await std::move(call);
    if (gone(life)) co_return;
    if (stats && account.isCurrent()) setAvailableCoins(stats->coins);
  }
  const std::optional<QString> partner = partnerUserId();
  const QString user = authUsername();
  if (account.isCurrent() && partner && !user.isEmpty() && env_.settings) {
    const auto& names = room_->display_names();
    const auto name = names.find(partner->toStdString());
    recordRecentTradePartner(
        *env_.settings, *partner, user, TradingRoomTiming::recentPartnersLimit,
        name == names.end() ? QString() : QString::fromStdString(name->second));
  }
  try {
    // A stop ends the pause early by throwing. The exception is dropped, so the room is still left
    // and the screen closed if the view model remains.
    co_await env_.clock->sleep(TradingRoomTiming::completionPause, stop);
  } catch (const AppError&) {
  }
  if (gone(life)) co_return;
  co_await leaveRoom();
  if (gone(life)) co_return;
  if (account.isCurrent()) {
    NotificationCenter& center =
        env_.notifications ? *env_.notifications : NotificationCenter::defaultCenter();
    center.post(QString(TradingKeys::tradingRoomDidComplete));
  }
  animateCompletion_ = false;
  // Set before the signals, so that the view closing in answer to them already sees why.
  // isCompletingTrade_ stays set, and the disappear that follows does not leave the room a second
  // time.
  closeAfterCompletion_ = true;
  Q_EMIT completionChanged();
  requestClose();
}

QCoro::Task<void> TradingRoomViewModel::refreshOwnedCollectionAfterTrade() {
  const Lifetime life = alive_;
  if (authUsername().isEmpty()) co_return;
  if (env_.refreshOwnedCards) {
    auto refresh = [refreshOwnedCards =
                        env_.refreshOwnedCards](std::stop_token stop) -> QCoro::Task<bool> {
      co_await refreshOwnedCards(std::move(stop));
      co_return true;
    };
    QCoro::Task<std::optional<bool>> call = gameCall<bool>(std::move(refresh));
    const std::optional<bool> refreshed = co_await std::move(call);
    // If the refresh failed, the cached player count is kept, since the cards it goes with have
    // not been renewed either.
    if (gone(life) || !refreshed) co_return;
  }
  if (env_.forgetTotalPlayerCount) env_.forgetTotalPlayerCount();
}

QCoro::Task<void> TradingRoomViewModel::leaveRoom() {
  if (leftAtSignOut_) co_return;
  // Keeps checkPartnerLeft and refreshRoom from raising the "user left" alert for a room the
  // player is leaving.
  isLeavingRoom_ = true;
  // Leaving closes the room at the server: its invite opens nothing more. Said before the call,
  // which may outlive the screen.
  recordRoomEnded();
  if (!env_.tradingClient) co_return;
  TradingGRPCService* client = env_.tradingClient;
  auto leave = [client, roomId = inputs_.roomId](std::stop_token stop) -> QCoro::Task<bool> {
    co_await client->leaveRoom(roomId, std::move(stop));
    co_return true;
  };
  try {
    QCoro::Task<bool> call = bounded(std::move(leave));
    // Failures are dropped because the player goes either way. No member is used after this await,
    // so the method needs no alive check of its own; callers that go on must make one.
    co_await std::move(call);
  } catch (const std::exception&) {
  }
}

// Offer editing --------------------------------------------------------------------------------

void TradingRoomViewModel::openOfferPicker(const QString& mode) {
  if (!isTradeOpen()) return;
  pickerMode_ = mode == QStringLiteral("packs") ? PickerMode::packs : PickerMode::cards;
  // A picker that exists already is switched over. A new one takes its mode from pickerMode_,
  // which therefore has to be set before setShowPicker.
  if (offerPickerViewModel_) offerPickerViewModel_->setMode(pickerMode_);
  Q_EMIT presentationChanged();
  setShowPicker(true);
}

void TradingRoomViewModel::offerEdited() {
  Q_EMIT offerChanged();
  scheduleOfferPush();
}

// Offers one copy of an owned card. The id is matched by its normalized key, so ids written
// differently find the same card. A card that is offered already keeps its count, and no push is
// scheduled for it here.
void TradingRoomViewModel::addCard(const QString& cardId) {
  if (!isTradeOpen()) return;
  const std::string key = normalizeCardKey(cardId.toStdString());
  const OwnedCardCount* owned = nullptr;
  for (const OwnedCardCount& card : ownedCards_) {
    if (normalizeCardKey(card.id.toStdString()) == key) {
      owned = &card;
      break;
    }
  }
  if (!owned) {
    setErrorMessage(QString(TradingRoomText::notOwnedCard));
    return;
  }
  // With one copy 1 - 1 is 0 and the card is refused; with two copies one may go.
  if (owned->count - 1 <= 0) {
    setErrorMessage(QString(TradingRoomText::keepOneCopy));
    return;
  }
  // The offer carries the id as the owned list spells it, not as the caller did, so the check for
  // a card already offered compares like with like.
  const std::string ownedId = owned->id.toStdString();
  const bool present = std::any_of(ownItems_.begin(), ownItems_.end(),
                                   [&](const auto& item) { return item.card_id() == ownedId; });
  // The limit counts different cards, so a fourth is refused while one of the three on offer
  // passes this check.
  if (!present && ownItems_.size() >= std::size_t(TradingRoomTiming::maxOfferedCards)) {
    setErrorMessage(QString(TradingRoomText::threeCardsOnly));
    return;
  }
  hasLocalChanges_ = true;
  if (present) {
    Q_EMIT offerChanged();
    return;
  }
  trading::TradeOfferItem item;
  item.set_card_id(ownedId);
  item.set_count(1);
  ownItems_.push_back(std::move(item));
  offerEdited();
}

// Adds one more of a pack, up to the number owned. Packs, unlike cards, can be offered several
// times over, and the last one can be given away.
void TradingRoomViewModel::addPack(const QString& packId) {
  if (!isTradeOpen()) return;
  std::int64_t owned = 0;
  for (const TradingOwnedPackGroup& group : ownedPacks_) {
    if (group.packId == packId) {
      owned = group.count;
      break;
    }
  }
  if (owned <= 0) {
    setErrorMessage(QString(TradingRoomText::notOwnedPack));
    return;
  }
  hasLocalChanges_ = true;
  const std::string id = packId.toStdString();
  const auto found = std::find_if(ownPackItems_.begin(), ownPackItems_.end(),
                                  [&](const auto& pack) { return pack.pack_id() == id; });
  if (found == ownPackItems_.end()) {
    trading::TradeOfferPack pack;
    pack.set_pack_id(id);
    pack.set_count(1);
    ownPackItems_.push_back(std::move(pack));
    offerEdited();
    return;
  }
  // Widened to 64 bits before the addition, so the largest 32-bit count cannot overflow. With 3
  // owned, 2 offered becomes 3, and 3 offered gives min(4, 3) = 3, which the comparison below
  // treats as no change.
  const std::int64_t next = std::min<std::int64_t>(std::int64_t(found->count()) + 1, owned);
  const auto bounded =
      std::int32_t(std::min<std::int64_t>(next, std::numeric_limits<std::int32_t>::max()));
  if (bounded == found->count()) {
    Q_EMIT offerChanged();
    return;
  }
  found->set_count(bounded);
  offerEdited();
}

// Takes the bare id, not the prefixed identity, and removes the whole entry whatever its count.
// Cards are searched first, so a pack with the same id is reached only when no card matches.
void TradingRoomViewModel::removeOfferEntry(const QString& id) {
  if (!isTradeOpen()) return;
  const std::string key = id.toStdString();
  const auto cards = std::remove_if(ownItems_.begin(), ownItems_.end(),
                                    [&](const auto& item) { return item.card_id() == key; });
  if (cards != ownItems_.end()) {
    hasLocalChanges_ = true;
    ownItems_.erase(cards, ownItems_.end());
    offerEdited();
    return;
  }
  const auto packs = std::remove_if(ownPackItems_.begin(), ownPackItems_.end(),
                                    [&](const auto& pack) { return pack.pack_id() == key; });
  if (packs == ownPackItems_.end()) return;
  hasLocalChanges_ = true;
  ownPackItems_.erase(packs, ownPackItems_.end());
  offerEdited();
}

void TradingRoomViewModel::openCoinsEditor() {
  setShowCoinsEditor(true);
}

void TradingRoomViewModel::applyCoinsOffer(double amount) {
  // Checked first, because converting a value that is not finite to an integer is undefined.
  if (!std::isfinite(amount) || !isTradeOpen()) return;
  // The offer travels as a 32-bit number: larger amounts are bounded here, before any push.
  constexpr double maxCoins = std::numeric_limits<std::int32_t>::max();
  std::int64_t coins = std::int64_t(std::clamp(std::trunc(amount), -maxCoins, maxCoins));
  // Applied when the known balance is above 0. With 300 available, 500.7 is cut to 500 and then to
  // 300, and -4 ends as 0 at the next line.
  if (availableCoins_ > 0) coins = std::min(coins, availableCoins_);
  ownCoinsOffer_ = std::max<std::int64_t>(coins, 0);
  pendingCoinsUpdate_ = true;
  hasLocalChanges_ = true;
  Q_EMIT offerChanged();
  scheduleOfferPush();
}

// Starts the delay over with each edit, so three quick taps go out as one push with the final
// state. The generation tells a push that returns later whether the screen has changed since it
// was sent.
void TradingRoomViewModel::scheduleOfferPush() {
  hasLocalChanges_ = true;
  ++editGeneration_;
  autoUpdateTask_.reset();
  autoUpdateTask_.emplace([this](std::stop_token stop) -> TaskBody {
    const Lifetime life = alive_;
    try {
      co_await env_.clock->sleep(TradingRoomTiming::offerPushDelay, stop);
    } catch (const AppError&) {
    }
    // A newer edit stops this wait, and the sleep then ends by throwing. Without this check the
    // replaced task would push as well.
    if (gone(life) || stop.stop_requested()) co_return;
    co_await pushOffer();
  });
  Q_EMIT offerChanged();
}

// Sends the local offer as it stands and reconciles the room that comes back. It is called by the
// delayed task, by setConfirmed and by completeTrade, and reports failure through errorMessage_,
// which it clears at the start.
QCoro::Task<void> TradingRoomViewModel::pushOffer() {
  const Lifetime life = alive_;
  if (blockIfProfaneStatus()) co_return;
  setErrorMessage(std::nullopt);
  if (!env_.tradingClient) co_return;
  // Edits made during the call raise editGeneration_. If this push holds 4 and the counter stands
  // at 5 when it returns, hasLocalChanges_ stays set and the newer edit is still sent.
  const std::uint64_t generation = editGeneration_;
  std::vector<trading::TradeOfferItem> items = ownItems_;
  std::vector<trading::TradeOfferPack> packs = ownPackItems_;
  const std::int64_t coins = ownCoinsOffer_;
  std::optional<trading::TradeRoom> reply;
  std::optional<QString> failure;
  // A counter and not a flag, since a second push can start before the first has answered. Reads
  // drop the standing offer only when it is back at 0.
  ++pushesInFlight_;
  const std::uint64_t stamp = ++roomCallsSent_;
  // Just the newest push may replace or clear the standing offer when it returns; an older one
  // would put back an offer that has been overtaken.
  latestPush_ = stamp;
  // From here on the server holds this offer, or the push fails: a read that shows the one
  // before it was handled first.
  trading::TradeOffer pushed;
  for (const trading::TradeOfferItem& item : items) *pushed.add_items() = item;
  for (const trading::TradeOfferPack& pack : packs) *pushed.add_packs() = pack;
  pushed.set_coins(std::int32_t(coins));
  standingOwnOffer_ = std::move(pushed);
  TradingGRPCService* client = env_.tradingClient;
  auto update = [client, roomId = inputs_.roomId, items = std::move(items),
                 packs = std::move(packs), coins](std::stop_token stop) {
    return client->updateOffer(roomId, items, packs, coins, std::move(stop));
  };
  try {
    QCoro::Task<trading::TradeRoom> call = bounded(std::move(update));
    reply = co_await std::move(call);
  } catch (const std::exception& error) {
    // A push that failed or timed out stays an unsent edit: the next refresh sends it again.
    failure = maskedFailureText(error);
  }
  if (gone(life)) co_return;
  --pushesInFlight_;
  if (!reply) {
    // What the server holds is unknown again: reads are taken as they come.
    if (stamp == latestPush_) standingOwnOffer_.reset();
    setErrorMessage(failure);
    co_return;
  }
  // The server holds this offer, whether or not its room is older than the one shown.
  const std::optional<trading::TradeOffer> own = offerOfUser(*reply, authUsername());
  // Taken out before the reply is moved into applyRoom.
  const std::int64_t serverCoins = own ? own->coins() : 0;
  if (stamp == latestPush_) standingOwnOffer_ = own.value_or(trading::TradeOffer());
  applyRoom(stamp, std::move(*reply));
  // The server has echoed the amount on screen, so the next merge may take coins from the room
  // again.
  if (pendingCoinsUpdate_ && ownCoinsOffer_ == serverCoins) pendingCoinsUpdate_ = false;
  // Only the push of the newest edit has sent everything on screen.
  if (generation == editGeneration_) hasLocalChanges_ = false;
  Q_EMIT offerChanged();
}

// Messages and reactions -----------------------------------------------------------------------

bool TradingRoomViewModel::blockIfProfaneStatus() {
  // Reaction lines are stripped first, so only the player's own text is judged. A true result
  // tells pushOffer and setConfirmed to stop; the stored message is cleared below, so the next
  // attempt passes this check.
  if (!isProfaneText(stripReactionLines(stored(TradingKeys::statusMessage)))) return false;
  store(TradingKeys::statusMessage, QString());
  setErrorMessage(std::nullopt);
  showTradeToast(QString(TradingKeys::profanityRemoved));
  spawn([this](std::stop_token) -> TaskBody { co_await clearStatusMessageOnServer(); });
  return true;
}

QCoro::Task<void> TradingRoomViewModel::clearStatusMessageOnServer() {
  if (!env_.tradingClient) co_return;
  TradingGRPCService* client = env_.tradingClient;
  // Sends the profile with its display name kept and an empty message, which clears the text that
  // the partner would see. The name is read when the call is made, not when it runs.
  auto clear = [client, name = stored(TradingKeys::displayName)](std::stop_token stop) {
    return client->ensureProfile(name, QString(), std::move(stop));
  };
  try {
    QCoro::Task<trading::Profile> call = bounded(std::move(clear));
    co_await std::move(call);
  } catch (const std::exception&) {
  }
}

void TradingRoomViewModel::showTradeToast(const QString& text) {
  tradeToast_.show(*env_.clock, text);
}

void TradingRoomViewModel::pickEmoji(const QString& emoji) {
  setShowEmojiPicker(false);
  spawn([this, emoji](std::stop_token) -> TaskBody { co_await sendReaction(emoji); });
}

QCoro::Task<void> TradingRoomViewModel::sendReaction(QString emoji) {
  const Lifetime life = alive_;
  const QString trimmed = trimmedText(emoji);
  // A line break would split the reaction line; such a text is no emoji.
  if (trimmed.isEmpty() || emoji.contains(QLatin1Char('\n')) || emoji.contains(QLatin1Char('\r')))
    co_return;
  const std::int64_t ms = env_.clock->now().toMSecsSinceEpoch();
  // Shown before the call is sent, so the player sees it at once. It stays on screen even if
  // sending fails, and the failure appears as an error.
  appendReaction({0, ms, false, emoji, ms});
  // The reaction is joined to the stored status text for this one message. The setting itself is
  // not written, so earlier reactions do not pile up in it.
  const QString message = statusMessageWithReaction(stored(TradingKeys::statusMessage), ms, emoji);
  if (!env_.tradingClient) co_return;
  std::optional<QString> failure;
  TradingGRPCService* client = env_.tradingClient;
  auto send = [client, name = stored(TradingKeys::displayName), message](std::stop_token stop) {
    return client->ensureProfile(name, message, std::move(stop));
  };
  try {
    QCoro::Task<trading::Profile> call = bounded(std::move(send));
    co_await std::move(call);
  } catch (const std::exception& error) {
    failure = maskedFailureText(error);
  }
  if (gone(life)) co_return;
  if (failure) setErrorMessage(failure);
}

}  // namespace ostrel
