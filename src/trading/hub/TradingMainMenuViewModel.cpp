/*
 * Runs the trading hub: it keeps the trading session alive, counts invites, sends invites by
 * username, searches for a random partner and owns the models of the screens opened from the hub.
 * `appear` and `disappear` start and stop three loops (invite count, wait for acceptance, random
 * search), while one-off requests belong to `life_` and outlive a disappearance. Both ways of
 * finding a partner end in a room id, which `announceRoom` turns into a room model before the hub
 * leaves the screen. After an await the code checks the life flag before it touches members, and
 * account scopes taken before a request keep replies from reaching another account.
 */
#include "trading/hub/TradingMainMenuViewModel.h"

#include <QPointer>
#include <algorithm>

#include "net/KeychainService.h"
#include "net/SignedInAccount.h"
#include "net/TradingGRPCService.h"
#include "platform/CallOutcome.h"
#include "platform/Clock.h"
#include "platform/ScenePhase.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/NetworkMonitor.h"
#include "players/ProfanityFilter.h"
#include "players/TextHelpers.h"
#include "trading/common/PresentedModels.h"
#include "trading/common/ReactionLines.h"
#include "trading/common/TradingErrors.h"
#include "trading/common/TradingHelpers.h"
#include "trading/common/TradingKeys.h"
#include "trading/hub/TradingHubRules.h"
#include "trading/hub/TradingHubTexts.h"
#include "trading/invites/AcceptedInviteRooms.h"
#include "trading/invites/InviteRules.h"
#include "trading/invites/TradingInvitesViewModel.h"
#include "trading/profile/TradingBadgePickerViewModel.h"
#include "trading/profile/TradingMessageEditorViewModel.h"
#include "trading/room/TradingRoomViewModel.h"
#include "trading/wishlist/TradingWishlistViewModel.h"

namespace ostrel {

namespace {

using namespace std::chrono_literals;
using Lifetime = std::shared_ptr<bool>;

// A failed call's two texts: the raw one that the session check reads, and the shown one.
struct Failure {
  QString raw;
  QString shown;
};

// Keeps the raw text beside the masked one, because `isTradingSessionFailure` looks for markers
// that masking might alter.
Failure failureOf(const std::exception& error) {
  return {failureText(error), maskedFailureText(error)};
}

// Awaits `call`; a throw becomes the outcome's failure.
template <typename Call>
auto awaitTradingCall(const Call& call) {
  return awaitCallOutcome<std::exception>(call, failureOf);
}

// `call`, made once more when `recover` mends the session that its failure names; the outcome
// holds the last failure. Returns at once when `life` has ended, so the caller checks it first;
// a `stop` requested meanwhile sends nothing again.
template <typename Reply, typename Call, typename Recover>
QCoro::Task<CallOutcome<Reply, Failure>> callRecoveringSession(Lifetime life, Call call,
                                                               Recover recover,
                                                               std::stop_token stop = {}) {
  // Named tasks: GCC 12 mishandles temporaries inside a co_await expression.
  QCoro::Task<CallOutcome<Reply, Failure>> first = awaitTradingCall(call);
  // `call` and `recover` are by-value parameters, so the coroutine frame holds them and `call` can
  // still be made a second time after the login in between.
  CallOutcome<Reply, Failure> outcome = co_await std::move(first);
  if (gone(life) || outcome.reply) co_return outcome;
  // With a failure such as "session expired", `recover` logs in and the call is made again; with
  // an unrelated failure it returns false and the first outcome stands. There is no third attempt.
  const bool recovered = co_await recover(outcome.failure.raw);
  if (gone(life) || !recovered || stop.stop_requested()) co_return outcome;
  QCoro::Task<CallOutcome<Reply, Failure>> again = awaitTradingCall(call);
  co_return co_await std::move(again);
}

}  // namespace

TradingMainMenuViewModel::TradingMainMenuViewModel(TradingEnvironment environment, Inputs inputs,
                                                   QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      inputs_(std::move(inputs)),
      toast_(TradingHubTiming::toastDuration, [this] { Q_EMIT toastChanged(); }) {
  // `pause` and `showTradingToast` use the clock without a null check, so it must be set from here
  // on.
  if (!env_.clock) env_.clock = &Clock::shared();
  // Settings are optional: without them the stored texts read as empty and writes are dropped.
  if (env_.settings) {
    connect(env_.settings, &Settings::valueChanged, this,
            &TradingMainMenuViewModel::onSettingChanged);
  }
  // What is known about a room can change after the list arrived; the kept invites are then
  // counted again without a new request.
  connect(&AcceptedInviteRooms::shared(), &AcceptedInviteRooms::changed, this,
          &TradingMainMenuViewModel::recountInvites);
}

TradingMainMenuViewModel::~TradingMainMenuViewModel() {
  // Life ends before the screen models and tasks are torn down, since the coroutines test its flag
  // before they touch members again.
  life_.end();
  invitesViewModel_.reset();
  messageEditorViewModel_.reset();
  badgePickerViewModel_.reset();
  wishlistViewModel_.reset();
  roomViewModel_.reset();
  invitePollTask_.reset();
  waitInviteTask_.reset();
  randomTradeTask_.reset();
}

// State ----------------------------------------------------------------------------------------

void TradingMainMenuViewModel::setEntryState(std::optional<trading::Profile> profile, qint64 coins,
                                             bool isLoading, std::optional<QString> errorMessage) {
  // Compared before the move below overwrites the old profile. A profile that appears or vanishes
  // counts as a change of name, while a new coin balance alone emits just `inputsChanged`.
  const bool nameChanged =
      (profile.has_value() != inputs_.profile.has_value()) ||
      (profile && inputs_.profile && profile->display_name() != inputs_.profile->display_name());
  inputs_.profile = std::move(profile);
  inputs_.coins = coins;
  inputs_.isLoading = isLoading;
  inputs_.errorMessage = std::move(errorMessage);
  Q_EMIT inputsChanged();
  if (nameChanged) Q_EMIT profileChanged();
}

// Missing settings and a missing key both read as empty text, so callers need to test for
// emptiness alone.
QString TradingMainMenuViewModel::stored(QLatin1StringView key) const {
  if (!env_.settings) return {};
  return env_.settings->stringValue(QString(key)).value_or(QString());
}

QString TradingMainMenuViewModel::signedInAccount() const {
  return env_.settings ? SignedInAccount::name(*env_.settings).value_or(QString()) : QString();
}

// Callers take the scope before they await a reply and ask it afterwards whether the account is
// still the same. Without settings there is no account to compare, hence nullopt.
std::optional<AccountScope> TradingMainMenuViewModel::accountScope() const {
  if (!env_.settings) return std::nullopt;
  return AccountScope(*env_.settings, env_.gameClient);
}

void TradingMainMenuViewModel::store(QLatin1StringView key, const QString& value) {
  if (env_.settings) env_.settings->setValue(QString(key), value);
}

// A missing scene phase counts as active, as a missing network monitor counts as online, so the
// loops still run without them.
bool TradingMainMenuViewModel::isSceneActive() const {
  return !env_.scenePhase || env_.scenePhase->isActive();
}

bool TradingMainMenuViewModel::isOnline() const {
  return !env_.network || env_.network->isOnline();
}

// The profile's name wins over the stored one, but a blank name in the profile falls through to
// the stored name.
QString TradingMainMenuViewModel::resolvedDisplayName() const {
  if (inputs_.debugMode) return QString(TradingHubText::debugDisplayName);
  if (inputs_.profile) {
    const QString name = trimmedText(QString::fromStdString(inputs_.profile->display_name()));
    if (!name.isEmpty()) return name;
  }
  return trimmedText(stored(TradingKeys::displayName));
}

QString TradingMainMenuViewModel::badgeEmoji() const {
  return env_.settings ? loadOwnBadgeEmoji(*env_.settings) : QString();
}

void TradingMainMenuViewModel::setBadgeEmoji(const QString& emoji) {
  if (env_.settings) saveOwnBadgeEmoji(*env_.settings, emoji);
}

QString TradingMainMenuViewModel::statusMessage() const {
  return stored(TradingKeys::statusMessage);
}

void TradingMainMenuViewModel::setStatusMessage(const QString& message) {
  store(TradingKeys::statusMessage, message);
}

QString TradingMainMenuViewModel::shownStatusMessage() const {
  return inputs_.debugMode ? QString(TradingHubText::debugStatusMessage) : statusMessage();
}

// Debug mode shows at least 2 invites: a count of 0 shows 2, a count of 5 stays 5.
int TradingMainMenuViewModel::shownInvitesCount() const {
  return inputs_.debugMode ? std::max(invitesCount_, 2) : invitesCount_;
}

QString TradingMainMenuViewModel::shownRandomTradeStatus() const {
  return randomTradeStatus_.value_or(QString(TradingHubText::searchingForPartner));
}

// The room of an accepted invite takes precedence over a random match; empty means no room is
// open.
QString TradingMainMenuViewModel::roomId() const {
  if (activeRoomId_) return *activeRoomId_;
  return randomTradeRoomId_.value_or(QString());
}

// Signed-out use has its own wishlist under a fixed name, so the preview still has a key to read.
QString TradingMainMenuViewModel::wishlistUserPart() const {
  const QString user = signedInAccount();
  return user.isEmpty() ? QString(TradingKeys::anonymousUser) : user;
}

// `listedFor` must be the scope taken before the list was requested; one taken after the reply
// would match whichever account is signed in by then.
void TradingMainMenuViewModel::countInvites(const trading::ListInvitesResponse& reply,
                                            const std::optional<AccountScope>& listedFor) {
  // A list answered after a sign-out is neither that account's nor the next one's.
  if (listedFor && !listedFor->isUnchanged()) return;
  // The invites are kept as a member so that later recounts, after a finished trade or a newly
  // read room, need no fresh list.
  incomingInvites_ = keptInvites(reply.incoming());
  recountInvites();
  // An accepted invite counts once its room was read open: the server keeps finished trades'
  // invites "accepted".
  if (!env_.settings || !env_.tradingClient || !listedFor) return;
  // The count above uses the rooms known so far; the unknown ones are read here, and the `changed`
  // signal connected in the constructor brings the next recount. The body takes its own copy of
  // the invites, because a later poll can replace `incomingInvites_` while it waits.
  life_.spawn(
      [this, invites = incomingInvites_, listedFor = *listedFor](std::stop_token) -> TaskBody {
        TradingGRPCService* client = env_.tradingClient;
        co_await AcceptedInviteRooms::shared().readUnknownRooms(
            invites,
            [client](QString id) -> QCoro::Task<trading::TradeRoom> {
              co_return co_await client->getRoom(std::move(id));
            },
            *env_.settings, listedFor);
      });
}

// Both room sets are read again on each call and for the account signed in now, so the count
// follows a change in either. Without settings there are no such sets, and the invites are counted
// without them.
void TradingMainMenuViewModel::recountInvites() {
  if (!env_.settings) {
    setInvitesCount(actionableInviteCount(incomingInvites_, false, {}));
    return;
  }
  const QString account = signedInAccount();
  const QSet<QString> finished = loadFinishedTradeRooms(*env_.settings, account);
  const QSet<QString> open = AcceptedInviteRooms::shared().openRooms(*env_.settings, account);
  setInvitesCount(actionableInviteCount(incomingInvites_, false, finished, &open));
}

void TradingMainMenuViewModel::setInvitesCount(int count) {
  if (invitesCount_ == count) return;
  invitesCount_ = count;
  Q_EMIT invitesCountChanged();
}

void TradingMainMenuViewModel::setSearchInviteError(std::optional<QString> error) {
  if (searchInviteError_ == error) return;
  searchInviteError_ = std::move(error);
  Q_EMIT errorsChanged();
}

void TradingMainMenuViewModel::setMessageUpdateError(std::optional<QString> error) {
  if (messageUpdateError_ == error) return;
  messageUpdateError_ = std::move(error);
  Q_EMIT errorsChanged();
}

void TradingMainMenuViewModel::setWaitingInviteId(std::optional<QString> id) {
  if (waitingInviteId_ == id) return;
  waitingInviteId_ = std::move(id);
  Q_EMIT waitingChanged();
}

// Sets the flag and the text before the one signal, so a listener never sees the new flag with the
// old text. Unlike the setters that compare first, it emits even when nothing changed.
void TradingMainMenuViewModel::setRandomTrade(bool loading, std::optional<QString> status) {
  randomTradeLoading_ = loading;
  randomTradeStatus_ = std::move(status);
  Q_EMIT randomTradeChanged();
}

// Changes the text alone: a search that reports a problem while it goes on keeps its loading flag.
void TradingMainMenuViewModel::setRandomTradeStatus(std::optional<QString> status) {
  if (randomTradeStatus_ == status) return;
  randomTradeStatus_ = std::move(status);
  Q_EMIT randomTradeChanged();
}

// The setters for the badge and the status message emit nothing themselves; `profileChanged`
// reaches the views through this slot once the settings report the write. A new signed-in account
// also has another wishlist, and a finished trade's room no longer counts as an open invite.
void TradingMainMenuViewModel::onSettingChanged(const QString& key) {
  if (key == TradingKeys::statusMessage || key.startsWith(TradingKeys::badgeEmojiPrefix) ||
      key == TradingKeys::displayName || key == TradingKeys::signedInAccount) {
    Q_EMIT profileChanged();
  }
  if (key == TradingKeys::signedInAccount) reloadWishlistPreview();
  if (key.startsWith(TradingKeys::finishedTradeRoomsPrefix)) recountInvites();
}

// Appearance -----------------------------------------------------------------------------------

void TradingMainMenuViewModel::appear() {
  // A second call while on screen does nothing, so the loops aren't restarted and the one-off
  // requests aren't sent twice.
  if (onScreen_) return;
  onScreen_ = true;
  // Debug mode stops here with a sample count: no loop is started and no request is sent.
  if (inputs_.debugMode) {
    setInvitesCount(std::max(invitesCount_, 2));
    return;
  }
  startInvitePolling();
  // These one-off tasks belong to `life_`, so `disappear` doesn't stop them. They run side by
  // side, and none waits for the session that the first one sets up.
  life_.spawn([this](std::stop_token) -> TaskBody { co_await ensureTradingSession(); });
  life_.spawn([this](std::stop_token) -> TaskBody {
    // `pushLocalWishlist` lets the client's exceptions through; they end here, because a failed
    // push has nothing to show.
    try {
      co_await pushLocalWishlist(signedInAccount());
    } catch (const std::exception&) {
    }
  });
  life_.spawn([this](std::stop_token) -> TaskBody { co_await refreshOwnedCards(); });
  reloadWishlistPreview();
  // What the last disappearance stopped goes on; its overlay stayed.
  if (waitingInviteId_ && !waitInviteTask_) startWaitingForAcceptance();
  // A raised loading flag without a task means that `disappear` interrupted the search. The new
  // task begins again with the session check and a fresh request, not in the middle of the old
  // polling.
  if (randomTradeLoading_ && !randomTradeTask_) startRandomTradeTask(true);
}

// Stops the three loops but leaves `waitingInviteId_` and `randomTradeLoading_` as they are:
// `appear` reads them to decide what to resume. Code that is finished with a wait or a search must
// clear them itself before it calls this.
void TradingMainMenuViewModel::disappear() {
  if (!onScreen_) return;
  onScreen_ = false;
  randomTradeTask_.reset();
  invitePollTask_.reset();
  waitInviteTask_.reset();
}

// Called freely, since an unchanged list emits nothing.
void TradingMainMenuViewModel::reloadWishlistPreview() {
  const QStringList ids =
      env_.settings ? loadLocalWishlist(*env_.settings, wishlistUserPart()) : QStringList();
  if (ids == wishlistPreviewIds_) return;
  wishlistPreviewIds_ = ids;
  Q_EMIT wishlistPreviewChanged();
}

// Actions --------------------------------------------------------------------------------------

void TradingMainMenuViewModel::close() {
  if (inputs_.onClose) inputs_.onClose();
}

void TradingMainMenuViewModel::refresh() {
  if (inputs_.onRefresh) inputs_.onRefresh();
}

// Wraps `presentModel` so that its changes are announced in one place. The result tells the caller
// whether anything changed, which the wishlist and the invites screen need for their follow-up
// steps.
template <typename Model, typename Make>
bool TradingMainMenuViewModel::present(bool& flag, bool shown, std::unique_ptr<Model>& model,
                                       Make make) {
  if (!presentModel(flag, shown, model, std::move(make))) return false;
  Q_EMIT presentationChanged();
  return true;
}

QObject* TradingMainMenuViewModel::invitesViewModelObject() const {
  return invitesViewModel_.get();
}

QObject* TradingMainMenuViewModel::messageEditorViewModelObject() const {
  return messageEditorViewModel_.get();
}

QObject* TradingMainMenuViewModel::badgePickerViewModelObject() const {
  return badgePickerViewModel_.get();
}

QObject* TradingMainMenuViewModel::wishlistViewModelObject() const {
  return wishlistViewModel_.get();
}

void TradingMainMenuViewModel::setWishlistShown(bool shown) {
  const bool changed = present(showWishlistFullScreen_, shown, wishlistViewModel_, [this] {
    // The callbacks are held by another object, so they go through a guarded pointer and do
    // nothing once this view model is destroyed. The other screens below follow the same pattern.
    const QPointer<TradingMainMenuViewModel> self(this);
    TradingWishlistViewModel::Environment environment;
    environment.settings = env_.settings;
    environment.gameClient = env_.gameClient;
    environment.tradingClient = env_.tradingClient;
    environment.players = env_.players;
    environment.images = env_.images;
    TradingWishlistViewModel::Callbacks callbacks;
    callbacks.onClose = [self] {
      if (self) self->setWishlistShown(false);
    };
    return std::make_unique<TradingWishlistViewModel>(std::move(environment), std::move(callbacks));
  });
  // Closing reads the stored wishlist again, so the preview matches whatever the settings hold by
  // then.
  if (changed && !shown) reloadWishlistPreview();
}

void TradingMainMenuViewModel::setMessageEditorShown(bool shown) {
  present(showMessageEditor_, shown, messageEditorViewModel_, [this] {
    const QPointer<TradingMainMenuViewModel> self(this);
    // The editor has two ways to the status message: the binding reads and writes the settings
    // directly, while `onSave` takes the text through the server first and stores it after that.
    TextBinding message{[self] { return self ? self->statusMessage() : QString(); },
                        [self](const QString& text) {
                          if (self) self->setStatusMessage(text);
                        }};
    TradingMessageEditorViewModel::Callbacks callbacks;
    callbacks.onSave = [self](const QString& text) {
      if (self) self->saveStatusMessageAction(text);
    };
    callbacks.onBlocked = [self](const QString& text) {
      if (self) self->showTradingToast(text);
    };
    callbacks.onDismiss = [self] {
      if (self) self->setMessageEditorShown(false);
    };
    return std::make_unique<TradingMessageEditorViewModel>(std::move(message), std::move(callbacks),
                                                           TradingHubTiming::statusMessageLimit);
  });
}

void TradingMainMenuViewModel::setBadgePickerShown(bool shown) {
  present(showBadgePicker_, shown, badgePickerViewModel_, [this] {
    const QPointer<TradingMainMenuViewModel> self(this);
    TextBinding badge{[self] { return self ? self->badgeEmoji() : QString(); },
                      [self](const QString& text) {
                        if (self) self->setBadgeEmoji(text);
                      }};
    return std::make_unique<TradingBadgePickerViewModel>(std::move(badge), [self] {
      if (self) self->setBadgePickerShown(false);
    });
  });
}

// The prompt has no model of its own, so the flag is compared and set here and not through
// `present`.
void TradingMainMenuViewModel::setUsernamePromptShown(bool shown) {
  if (showUsernamePrompt_ == shown) return;
  showUsernamePrompt_ = shown;
  Q_EMIT presentationChanged();
}

// The invites screen and the trade room are pushed over the hub: the hub leaves the screen.
void TradingMainMenuViewModel::setInvitesShown(bool shown) {
  const bool changed = present(showInvites_, shown, invitesViewModel_, [this] {
    const QPointer<TradingMainMenuViewModel> self(this);
    TradingInvitesViewModel::Environment environment;
    environment.settings = env_.settings;
    environment.clock = env_.clock;
    environment.notifications = env_.notifications;
    environment.tradingClient = env_.tradingClient;
    environment.wishlistDetail.tradingClient = env_.tradingClient;
    environment.wishlistDetail.players = env_.players;
    // The whole environment is handed on, so rooms opened from the invites screen work with the
    // same services as those opened by the hub.
    environment.room = env_;
    TradingInvitesViewModel::Callbacks callbacks;
    callbacks.onClose = [self] {
      if (self) self->setInvitesShown(false);
    };
    callbacks.onCollectionNeedsRefresh = inputs_.onCollectionNeedsRefresh;
    callbacks.onStatsNeedsRefresh = inputs_.onStatsNeedsRefresh;
    return std::make_unique<TradingInvitesViewModel>(std::move(environment), std::move(callbacks));
  });
  if (!changed) return;
  // Opening stops the hub's loops and closing restarts them, unless a trade room still covers the
  // hub. In that case `closeRoom` restarts them; it makes the matching check on `showInvites_`, so
  // the hub resumes when the last of the two is gone.
  if (shown) {
    disappear();
  } else if (roomId().isEmpty()) {
    appear();
  }
}

void TradingMainMenuViewModel::closeRoom() {
  // A repeated close finds no id and returns, so it can't announce a change or restart the hub
  // again.
  if (!activeRoomId_ && !randomTradeRoomId_) return;
  activeRoomId_.reset();
  randomTradeRoomId_.reset();
  // Comes after both resets, because `syncRoomViewModel` reads the ids to decide that the room
  // model has to go.
  announceRoom();
  if (!showInvites_) appear();
}

void TradingMainMenuViewModel::submitUsernameSearch(const QString& name) {
  // The name travels through the member: `sendUsernameInvite` takes it from there and clears it.
  usernameQuery_ = name;
  setUsernamePromptShown(false);
  life_.spawn([this](std::stop_token) -> TaskBody { co_await sendUsernameInvite(); });
}

void TradingMainMenuViewModel::cancelWaitingInviteAction() {
  life_.spawn([this](std::stop_token) -> TaskBody { co_await cancelWaitingInvite(); });
}

void TradingMainMenuViewModel::saveStatusMessageAction(const QString& message) {
  life_.spawn(
      [this, message](std::stop_token) -> TaskBody { co_await saveStatusMessage(message); });
}

void TradingMainMenuViewModel::showTradingToast(const QString& message) {
  toast_.show(*env_.clock, message);
}

// Status message -------------------------------------------------------------------------------

void TradingMainMenuViewModel::sendEmptyStatus() {
  if (!env_.tradingClient) return;
  const QString name = stored(TradingKeys::displayName);
  // Captures the client and the name but not `this`, so the body touches no member after the
  // await. A failure is dropped, as the local message has already been cleared.
  life_.spawn([client = env_.tradingClient, name](std::stop_token) -> TaskBody {
    try {
      co_await client->ensureProfile(name, QString());
    } catch (const std::exception&) {
    }
  });
}

// Called before an invite or a random search starts. True means the stored status was profane and
// has been cleared, and the caller gives up this attempt; a second tap finds an empty message and
// goes on. Reaction lines are stripped first, so they don't count as the user's words.
bool TradingMainMenuViewModel::removeProfaneStatusIfNeeded() {
  if (!isProfaneText(stripReactionLines(statusMessage()))) return false;
  store(TradingKeys::statusMessage, QString());
  setMessageUpdateError(std::nullopt);
  showTradingToast(QString(TradingKeys::profanityRemoved));
  sendEmptyStatus();
  return true;
}

QCoro::Task<void> TradingMainMenuViewModel::saveStatusMessage(QString message) {
  const Lifetime life = life_.flag();
  // The server call below sends the name along with the message, so saving without a stored name
  // ends here with an error text.
  if (trimmedText(stored(TradingKeys::displayName)).isEmpty()) {
    setMessageUpdateError(QString(TradingHubText::usernameBeforeMessage));
    co_return;
  }
  const QString clean = stripReactionLines(message);
  const QString name = stored(TradingKeys::displayName);
  if (isProfaneText(stripReactionLines(clean))) {
    // A profane draft is not merely refused: the message stored earlier is cleared too, and the
    // server is sent an empty one to match.
    store(TradingKeys::statusMessage, QString());
    setMessageUpdateError(std::nullopt);
    showTradingToast(QString(TradingKeys::profanityRemoved));
    if (!env_.tradingClient) co_return;
    try {
      co_await env_.tradingClient->ensureProfile(name, QString());
    } catch (const std::exception&) {
    }
    co_return;
  }
  if (!env_.tradingClient) co_return;
  // Kept in a local so that the life check comes before the error reaches a member.
  std::optional<QString> failure;
  try {
    co_await env_.tradingClient->ensureProfile(name, clean);
  } catch (const std::exception& error) {
    failure = maskedFailureText(error);
  }
  if (gone(life)) co_return;
  if (failure) {
    setMessageUpdateError(*failure);
    co_return;
  }
  // Stored after the server has accepted it: when the call fails, the previous message stays in
  // place and the error line says why.
  store(TradingKeys::statusMessage, clean);
  setMessageUpdateError(std::nullopt);
}

// Trading session ------------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> TradingMainMenuViewModel::loadTokenForThisAccount() {
  // The scope is taken before the keychain read and asked after it. Callers must have checked that
  // `env_.keychain` is set; without settings there is no scope, and the result is nullopt even
  // when a token was found.
  const std::optional<AccountScope> account = accountScope();
  std::optional<QString> saved =
      co_await env_.keychain->load(QString(TradingKeys::sessionTokenAccount));
  // A token read for an account that has signed out meanwhile is not the next one's.
  if (!account || !account->isCurrent()) co_return std::nullopt;
  co_return saved;
}

// Tries the cheapest source first: the token the client holds, then the keychain, then a login.
// True means that a token is in place or the login succeeded, not that the server still accepts a
// saved token; a rejected one shows up in the next call, where `recoverTradingSession` deals with
// it. False without a client also lets callers use `env_.tradingClient` after a true result.
QCoro::Task<bool> TradingMainMenuViewModel::ensureTradingSession() {
  const Lifetime life = life_.flag();
  if (!env_.tradingClient) co_return false;
  if (env_.tradingClient->sessionToken()) co_return true;
  std::optional<QString> saved;
  if (env_.keychain) {
    saved = co_await loadTokenForThisAccount();
    if (gone(life)) co_return false;
  }
  if (saved) {
    env_.tradingClient->setSessionToken(*saved);
    co_return true;
  }
  const bool signedIn = co_await loginToTrading();
  co_return signedIn;
}

// A login can serve an invite or a random search and doesn't know which, so its failure goes to
// both places.
void TradingMainMenuViewModel::setLoginFailure(const QString& text) {
  setSearchInviteError(text);
  setRandomTradeStatus(text);
}

QCoro::Task<bool> TradingMainMenuViewModel::loginToTrading() {
  const Lifetime life = life_.flag();
  // Both texts are read before the first await, so the request carries the account and name that
  // were current when the login began.
  const QString user = signedInAccount();
  const QString name = trimmedText(stored(TradingKeys::displayName));
  if (user.isEmpty()) {
    setLoginFailure(QString(TradingHubText::logInAgain));
    co_return false;
  }
  if (name.isEmpty()) {
    setLoginFailure(QString(TradingHubText::usernameBeforeSearching));
    co_return false;
  }
  if (!env_.tradingClient) co_return false;
  // Taken before the request; compared after the reply so that a late answer neither stores its
  // name nor shows its failure under another account.
  const std::optional<AccountScope> account = accountScope();
  std::optional<trading::Profile> profile;
  std::optional<QString> failure;
  try {
    profile = co_await env_.tradingClient->login(user, name, stored(TradingKeys::statusMessage));
  } catch (const std::exception& error) {
    failure = maskedFailureText(error);
  }
  if (gone(life)) co_return false;
  // The name the reply brings is the account's that asked: after a sign-out, nobody's.
  if (account && !account->isUnchanged()) co_return false;
  if (!profile) {
    setLoginFailure(failure.value_or(QString()));
    co_return false;
  }
  // The server's form of the name replaces the stored one; a blank reply leaves the stored name,
  // which the check above found to be set.
  const QString shownName = trimmedText(QString::fromStdString(profile->display_name()));
  if (!shownName.isEmpty()) store(TradingKeys::displayName, shownName);
  setSearchInviteError(std::nullopt);
  // Just the two prompts that a login resolves are replaced. Another status, such as "Waiting for
  // a partner...", stays as it is.
  if (randomTradeStatus_ == TradingHubText::logInAgain ||
      randomTradeStatus_ == TradingHubText::usernameBeforeSearching) {
    setRandomTradeStatus(QString(TradingHubText::searching));
  }
  co_return true;
}

// Returns false at once for failures that don't name the session, so callers can pass in any
// failure text.
QCoro::Task<bool> TradingMainMenuViewModel::recoverTradingSession(QString errorText) {
  if (!isTradingSessionFailure(errorText) || !env_.tradingClient) co_return false;
  // The rejected token leaves both the client and the keychain before the login. If it stayed and
  // the login failed, the next `ensureTradingSession` would find it and report a usable session.
  env_.tradingClient->setSessionToken(std::nullopt);
  if (env_.keychain) env_.keychain->remove(QString(TradingKeys::sessionTokenAccount));
  const bool signedIn = co_await loginToTrading();
  co_return signedIn;
}

// Loops ----------------------------------------------------------------------------------------

TaskBody TradingMainMenuViewModel::pause(std::chrono::nanoseconds duration, std::stop_token stop) {
  // A sleep that ends with an `AppError` returns as if the time had passed, so callers must test
  // the stop token themselves after a pause.
  try {
    co_await env_.clock->sleep(duration, std::move(stop));
  } catch (const AppError&) {
  }
}

void TradingMainMenuViewModel::startInvitePolling() {
  // An earlier loop ends before the new one starts, so two polls never count side by side.
  invitePollTask_.reset();
  invitePollTask_.emplace(
      [this](std::stop_token stop) -> TaskBody { co_await runInvitePolling(stop); });
}

TaskBody TradingMainMenuViewModel::runInvitePolling(std::stop_token stop) {
  const Lifetime life = life_.flag();
  int failures = 0;
  while (true) {
    if (gone(life) || stop.stop_requested()) co_return;
    // An inactive scene waits without a request and leaves the failure count alone, so being in
    // the background doesn't lengthen later waits.
    if (!isSceneActive()) {
      co_await pause(TradingHubTiming::inviteInterval, stop);
      continue;
    }
    if (!isOnline()) {
      // The first offline round waits 10 s, the next 20 s, then 30 s; after failed requests the
      // steps are 10, 20 and 20 s. Both kinds share one counter, and a reply sets it back to 0.
      failures = std::min(failures + 1, TradingHubTiming::inviteFailureLimit);
      co_await pause(inviteCountOfflineDelay(failures), stop);
      continue;
    }
    std::optional<trading::ListInvitesResponse> reply;
    // Taken before the request, as `countInvites` needs the account the list was asked for.
    const std::optional<AccountScope> listedFor = accountScope();
    if (env_.tradingClient) {
      try {
        reply = co_await env_.tradingClient->listInvites();
      } catch (const std::exception&) {
      }
    }
    // A reply that arrives after the hub has left the screen is dropped; the next appearance polls
    // at once.
    if (gone(life) || stop.stop_requested()) co_return;
    if (reply) {
      countInvites(*reply, listedFor);
      failures = 0;
      co_await pause(TradingHubTiming::inviteInterval, stop);
    } else {
      failures = std::min(failures + 1, TradingHubTiming::inviteFailureLimit);
      co_await pause(inviteCountErrorDelay(failures), stop);
    }
  }
}

QCoro::Task<void> TradingMainMenuViewModel::pushLocalWishlist(QString user) {
  // An empty user sends nothing, so the wishlist kept for signed-out use is not pushed to a server
  // account.
  const QString u = trimmedText(user);
  if (u.isEmpty() || !env_.settings || !env_.tradingClient) co_return;
  const QString key = perUserDefaultsKey(TradingKeys::wishlistPrefix, u);
  // An emptied list is sent too, so that the server's copy empties; nothing stored sends nothing.
  if (!env_.settings->contains(key)) co_return;
  const std::optional<QStringList> stored = env_.settings->stringListValue(key);
  if (!stored) co_return;
  QStringList ids = *stored;
  // Sorted on a copy: the request has a steady order, while the stored list keeps its own.
  std::stable_sort(ids.begin(), ids.end(), tradingTextLess);
  std::vector<trading::WishlistItem> items;
  items.reserve(std::size_t(ids.size()));
  for (const QString& id : ids) {
    trading::WishlistItem item;
    item.set_card_id(id.toStdString());
    // The stored list holds ids without amounts, so each entry is sent as one wanted card.
    item.set_desired_count(1);
    items.push_back(std::move(item));
  }
  co_await env_.tradingClient->updateWishlist(std::move(items));
}

QCoro::Task<void> TradingMainMenuViewModel::refreshOwnedCards() {
  // The refresh is an optional hook; without it, or when it fails, the hub goes on with the cards
  // it has.
  if (!env_.refreshOwnedCards) co_return;
  try {
    co_await env_.refreshOwnedCards({});
  } catch (const std::exception&) {
  }
}

// Invite by username ---------------------------------------------------------------------------

QCoro::Task<void> TradingMainMenuViewModel::sendUsernameInvite() {
  const Lifetime life = life_.flag();
  // Runs before the session check, because a login sends the stored status message along.
  if (removeProfaneStatusIfNeeded()) co_return;
  const QString query = trimmedText(usernameQuery_);
  if (query.isEmpty()) co_return;
  // Cleared before the first await, so a second call during the login finds no name and doesn't
  // send the same invite again.
  usernameQuery_.clear();
  setSearchInviteError(std::nullopt);
  const bool session = co_await ensureTradingSession();
  // A missing session has already put its text in the error line through `loginToTrading`; a true
  // result also means the client used below exists.
  if (gone(life) || !session) co_return;

  // Named locals: GCC 12 mishandles temporaries inside a co_await expression.
  const auto send = [client = env_.tradingClient, query] { return client->sendInvite(query); };
  const auto recover = [this](QString text) { return recoverTradingSession(std::move(text)); };
  const CallOutcome<trading::Invite, Failure> sent =
      co_await callRecoveringSession<trading::Invite>(life, send, recover);
  if (gone(life)) co_return;
  if (!sent.reply) {
    // The masked text goes to the user; the raw one was needed for the session check alone.
    setSearchInviteError(sent.failure.shown);
    co_return;
  }
  // The id must be set before the wait starts, because the loop ends at once when it finds none.
  setWaitingInviteId(QString::fromStdString(sent.reply->invite_id()));
  startWaitingForAcceptance();
  std::optional<trading::ListInvitesResponse> list;
  // One extra list right after sending refreshes the invite count without waiting for the next
  // poll. Its failure is ignored, since the wait does its own listing.
  const std::optional<AccountScope> listedFor = accountScope();
  try {
    list = co_await env_.tradingClient->listInvites();
  } catch (const std::exception&) {
  }
  if (gone(life) || !list) co_return;
  countInvites(*list, listedFor);
}

void TradingMainMenuViewModel::startWaitingForAcceptance() {
  // An earlier wait is stopped even when the hub is off screen and no new one starts.
  waitInviteTask_.reset();
  // Off screen, the wait goes on at the next appearance.
  if (!onScreen_) return;
  waitInviteTask_.emplace(
      [this](std::stop_token stop) -> TaskBody { co_await runWaitForAcceptance(stop); });
}

// Asks for the invite list every 2 s until the invite is declined, gone or accepted with a room. A
// pending invite matches none of these and goes round again.
TaskBody TradingMainMenuViewModel::runWaitForAcceptance(std::stop_token stop) {
  const Lifetime life = life_.flag();
  while (true) {
    if (gone(life) || stop.stop_requested() || !waitingInviteId_) co_return;
    // A copy, because a cancel or a newer invite can change the member during the awaits below;
    // the comparison after the reply detects that.
    const QString id = *waitingInviteId_;
    co_await pause(TradingHubTiming::inviteWaitInterval, stop);
    if (gone(life) || stop.stop_requested()) co_return;
    std::optional<trading::ListInvitesResponse> reply;
    if (env_.tradingClient) {
      try {
        reply = co_await env_.tradingClient->listInvites();
      } catch (const std::exception&) {
      }
    }
    if (gone(life) || stop.stop_requested()) co_return;
    // A failed list says nothing; a newer invite or a cancel has moved the wait on.
    if (!reply || waitingInviteId_ != id) continue;
    const auto& outgoing = reply->outgoing();
    const auto found = std::find_if(
        outgoing.begin(), outgoing.end(),
        [&](const trading::Invite& i) { return QString::fromStdString(i.invite_id()) == id; });
    // An invite that is no longer in the outgoing list is treated like a declined one, so the
    // overlay can't wait for an answer that will not come.
    const bool declined =
        found == outgoing.end() || found->status() == TradingKeys::declined.data();
    if (declined) {
      setSearchInviteError(QString(TradingKeys::inviteDeclined));
      setWaitingInviteId(std::nullopt);
      co_return;
    }
    // Acceptance alone is not enough: with an empty room id the loop goes on until a list brings
    // the room.
    if (found->status() == TradingKeys::accepted.data() && !found->room_id().empty()) {
      // Cleared before `disappear`, or the next appearance would resume a wait that is over. The
      // room is then announced while the hub still counts as on screen, so its model exists before
      // the loops stop.
      setWaitingInviteId(std::nullopt);
      activeRoomId_ = QString::fromStdString(found->room_id());
      announceRoom();
      disappear();
      co_return;
    }
  }
}

QCoro::Task<void> TradingMainMenuViewModel::cancelWaitingInvite() {
  const Lifetime life = life_.flag();
  if (!waitingInviteId_) co_return;
  // Copied because the reset below empties the member, while the server still needs the id.
  const QString id = *waitingInviteId_;
  // The overlay goes with the tap; the withdrawal still goes to the server, and its failure
  // shows in the screen's error line.
  setWaitingInviteId(std::nullopt);
  // Ends the wait, so a list still on its way can't open a room for the withdrawn invite or report
  // it as declined.
  waitInviteTask_.reset();
  if (!env_.tradingClient) co_return;
  std::optional<QString> failure;
  try {
    co_await env_.tradingClient->respondInvite(id, QString(TradingKeys::canceled));
  } catch (const std::exception& error) {
    failure = maskedFailureText(error);
  }
  if (gone(life)) co_return;
  if (failure) setSearchInviteError(*failure);
}

// Random trade ---------------------------------------------------------------------------------

void TradingMainMenuViewModel::startRandomTrade() {
  if (removeProfaneStatusIfNeeded()) return;
  // The old search stops first, so it can't write its status over the new one. The old match's
  // room id goes before `announceRoom`, which then drops that room's model.
  randomTradeTask_.reset();
  randomTradeRoomId_.reset();
  setRandomTrade(true, QString(TradingHubText::searching));
  announceRoom();
  startRandomTradeTask(false);
}

void TradingMainMenuViewModel::startRandomTradeTask(bool resume) {
  randomTradeTask_.reset();
  // Resuming needs the hub on screen, while a search the user has just started runs regardless.
  if (!onScreen_ && resume) return;
  randomTradeTask_.emplace(
      [this](std::stop_token stop) -> TaskBody { co_await runRandomTrade(stop); });
}

void TradingMainMenuViewModel::applyMatch(const trading::RandomTradeResponse& reply) {
  // Set directly and not through the setters, so the status, the room id and the flag change under
  // a single signal.
  randomTradeStatus_ = QString(TradingHubText::matched);
  if (!reply.room_id().empty()) randomTradeRoomId_ = QString::fromStdString(reply.room_id());
  randomTradeLoading_ = false;
  Q_EMIT randomTradeChanged();
  // A match without a room id ends the search but leaves the hub where it is. With one, the room's
  // model is made first; `disappear` then drops the task this runs in, which is why both callers
  // return right after.
  if (!reply.room_id().empty()) {
    announceRoom();
    disappear();
  }
}

TaskBody TradingMainMenuViewModel::runRandomTrade(std::stop_token stop) {
  const Lifetime life = life_.flag();
  const bool session = co_await ensureTradingSession();
  // A Cancel during the session check ends the search before it is sent.
  if (gone(life) || stop.stop_requested()) co_return;
  // `loginToTrading` has already set the text that explains the failure, so just the loading flag
  // changes here.
  if (!session) {
    randomTradeLoading_ = false;
    Q_EMIT randomTradeChanged();
    co_return;
  }
  // Named locals: GCC 12 mishandles temporaries inside a co_await expression.
  const auto search = [client = env_.tradingClient] { return client->randomTrade(); };
  const auto recover = [this](QString text) { return recoverTradingSession(std::move(text)); };
  const CallOutcome<trading::RandomTradeResponse, Failure> outcome =
      co_await callRecoveringSession<trading::RandomTradeResponse>(life, search, recover, stop);
  if (gone(life)) co_return;
  if (!outcome.reply) {
    setRandomTrade(false, outcome.failure.shown);
    co_return;
  }
  const trading::RandomTradeResponse& reply = *outcome.reply;
  // "Queued" means no partner yet. The polling is awaited inside this task, so resetting
  // `randomTradeTask_` stops it as well.
  if (reply.queued()) {
    setRandomTradeStatus(QString(TradingHubText::waitingForPartner));
    co_await pollRandomTrade(stop);
    co_return;
  }
  // A match that arrives after Cancel still opens its room.
  applyMatch(reply);
}

// Repeats the search request until it brings a match, the task is stopped or the view model ends.
// Failures don't end it; they change the shown status and are counted. The count feeds the offline
// waits alone: after two failed requests, the first offline wait is 24 s (n = 3) and not 6 s.
TaskBody TradingMainMenuViewModel::pollRandomTrade(std::stop_token stop) {
  const Lifetime life = life_.flag();
  int failures = 0;
  while (true) {
    if (gone(life) || stop.stop_requested()) co_return;
    if (!isSceneActive()) {
      co_await pause(TradingHubTiming::randomTradeInterval, stop);
      continue;
    }
    if (!isOnline()) {
      const int n = failures + 1;
      // The loading flag stays up, so the search still shows as running while it waits for the
      // network.
      setRandomTradeStatus(QString(TradingHubText::noInternet));
      co_await pause(randomTradeOfflineDelay(n), stop);
      failures = std::min(n, TradingHubTiming::randomFailureLimit);
      continue;
    }
    // The pause comes before the request, because the server has just answered "queued" when the
    // polling starts. It also spaces out the retries that reach here through `continue`.
    co_await pause(TradingHubTiming::randomTradeInterval, stop);
    if (gone(life) || stop.stop_requested()) co_return;
    // The token can be gone by now, for example after a recovery that cleared it and then failed
    // to log in. The keychain is tried before a new login, in the same order as in
    // `ensureTradingSession`.
    if (!env_.tradingClient->sessionToken()) {
      std::optional<QString> saved;
      if (env_.keychain) saved = co_await loadTokenForThisAccount();
      if (gone(life) || stop.stop_requested()) co_return;
      if (saved) {
        env_.tradingClient->setSessionToken(*saved);
      } else {
        const bool signedIn = co_await loginToTrading();
        if (gone(life) || stop.stop_requested()) co_return;
        // The login has put its reason in the status; the next round tries again after the usual
        // pause.
        if (!signedIn) {
          failures = std::min(failures + 1, TradingHubTiming::randomFailureLimit);
          continue;
        }
      }
    }
    const auto search = [client = env_.tradingClient] { return client->randomTrade(); };
    QCoro::Task<CallOutcome<trading::RandomTradeResponse, Failure>> call = awaitTradingCall(search);
    const CallOutcome<trading::RandomTradeResponse, Failure> outcome = co_await std::move(call);
    const std::optional<trading::RandomTradeResponse>& reply = outcome.reply;
    // Tests life but not the stop token, so a match that crosses with a cancel is still applied.
    if (gone(life)) co_return;
    if (reply && reply->queued()) {
      failures = 0;
      continue;
    }
    if (reply) {
      applyMatch(*reply);
      co_return;
    }
    // For a failure that has nothing to do with the session this returns false without a request,
    // and the failure's own text is shown below.
    const bool recovered = co_await recoverTradingSession(outcome.failure.raw);
    if (gone(life)) co_return;
    if (recovered) {
      failures = 0;
      continue;
    }
    setRandomTradeStatus(outcome.failure.shown);
    failures = std::min(failures + 1, TradingHubTiming::randomFailureLimit);
  }
}

void TradingMainMenuViewModel::cancelRandomSearch() {
  // The task goes first, so that the search doesn't carry on polling behind the "Search canceled."
  // text.
  randomTradeTask_.reset();
  // Remembered before the reset, so that the room is announced just when there was one to take
  // away.
  const bool hadRoom = randomTradeRoomId_.has_value();
  randomTradeRoomId_.reset();
  setRandomTrade(false, QString(TradingHubText::searchCanceled));
  if (hadRoom) announceRoom();
  if (!env_.tradingClient) return;
  // The server is told through `life_` and not through the search task, so leaving the screen
  // doesn't stop the withdrawal. The user has already seen the result, and a failure is ignored.
  life_.spawn([client = env_.tradingClient](std::stop_token) -> TaskBody {
    try {
      co_await client->cancelRandomTrade();
    } catch (const std::exception&) {
    }
  });
}

QObject* TradingMainMenuViewModel::roomViewModelObject() const {
  return roomViewModel_.get();
}

// QML bindings hear `roomChanged` before any C++ slot: the room's model is made first.
void TradingMainMenuViewModel::announceRoom() {
  syncRoomViewModel();
  Q_EMIT roomChanged();
}

void TradingMainMenuViewModel::syncRoomViewModel() {
  const QString id = roomId();
  // The same id keeps the same model, so announcing a room again doesn't throw away its state.
  if (roomViewModel_ && roomViewModel_->roomId() == id) return;
  if (roomViewModel_) {
    // Its view may be gone already, so the room is left from here (a no-op after a trade).
    roomViewModel_->disappear();
    // This can run inside the old model's own `onClose`, by way of `closeRoom`, hence
    // `releaseLater` and not a direct reset.
    releaseLater(roomViewModel_);
  }
  // An empty id means the room was closed, so no new model follows the old one.
  if (id.isEmpty() || !env_.tradingClient) return;
  const QPointer<TradingMainMenuViewModel> self(this);
  TradingRoomViewModel::Inputs inputs;
  inputs.roomId = id;
  inputs.onCollectionNeedsRefresh = inputs_.onCollectionNeedsRefresh;
  inputs.onStatsNeedsRefresh = inputs_.onStatsNeedsRefresh;
  // Leads back through `closeRoom`, which clears the ids, retires this model and restarts the hub
  // unless the invites screen is open.
  inputs.onClose = [self] {
    if (self) self->closeRoom();
  };
  roomViewModel_ = std::make_unique<TradingRoomViewModel>(env_, std::move(inputs));
}

}  // namespace ostrel
