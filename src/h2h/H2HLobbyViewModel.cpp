/*
 * Drives the head-to-head lobby screen: it picks and checks the squad, loads stats, history and
 * invites, and runs the quick search and direct challenges up to the match they lead to. Private
 * setters compare, store and signal, and QML reads derived lists built from those fields. Server
 * work runs in coroutines that may outlive the lobby, so each one that touches it copies `alive_`
 * and tests it after a wait. Run and flow counters let a newer load, search or challenge make an
 * older one's answer void. Long loops live in replaceable tasks, which `stopAllTasks` ends.
 */
#include "h2h/H2HLobbyViewModel.h"

#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "h2h/H2HLobbyKeys.h"
#include "h2h/H2HLobbyRules.h"
#include "messages/RecordModel.h"
#include "net/CallFailureText.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/SignedInAccount.h"
#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "platform/CallOutcome.h"
#include "platform/Clock.h"
#include "platform/EmailAddresses.h"
#include "platform/FirstDistinct.h"
#include "platform/OperationTimeout.h"
#include "platform/Random.h"
#include "platform/ReleasedModel.h"
#include "platform/Settings.h"
#include "players/PlayerDatabase.h"
#include "teams/Formations.h"
#include "teams/MyTeamStore.h"
#include "teams/SquadMetrics.h"
#include "teams/SquadOwnership.h"
#include "ui/ShownListLimit.h"

namespace ostrel {

namespace {

using namespace std::chrono_literals;

const std::string& inviteIdOf(const games::H2HInvite& invite) {
  return invite.invite_id();
}

const std::string& matchIdOf(const games::H2HMatchResult& match) {
  return match.match_id();
}

QString text(QLatin1StringView value) {
  return QString(value);
}

// `awaitCall` passes its failures through here, so an e-mail address in an error text is masked
// before the text reaches a field that QML shows.
QString shownErrorText(const AppError& error) {
  return maskEmailAddresses(callFailureText(error), text(H2HLobbyText::maskedUser));
}

QString fromUtf8(const std::string& value) {
  return QString::fromStdString(value);
}

QString normalizedStatus(const std::string& status) {
  return normalizedInviteStatus(QString::fromStdString(status));
}

// 6 s after the first failure in a row, 12 s after every later one.
std::chrono::nanoseconds backoffDelay(int failures) {
  // The cap holds the shift at 2 however long the run of failures: 1 gives 3 * 2 = 6, while 2, 3
  // and above give 3 * 4 = 12. Callers count the failure before they ask, so the 3 s of a count of
  // 0 does not come up.
  return std::chrono::seconds(3 * (1 << std::min(failures, 2)));
}

// Turns fractional seconds into whole nanoseconds, cutting off what is smaller: 0.5 becomes
// 500,000,000.
std::chrono::nanoseconds nanosecondsOf(double seconds) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double>(seconds));
}

// Measured on the monotonic clock, so a change of the device's date or time neither shortens nor
// stretches a loop's time limit.
double secondsSince(const Clock& clock, std::chrono::nanoseconds start) {
  return std::chrono::duration<double>(clock.monotonicNow() - start).count();
}

// Sleeps on `clock`; false when `stop` ended the sleep.
QCoro::Task<bool> sleepUnlessStopped(Clock& clock, std::chrono::nanoseconds duration,
                                     std::stop_token stop) {
  // Only an `AppError` is taken as the end of the sleep; another exception goes on to the caller.
  try {
    co_await clock.sleep(duration, stop);
  } catch (const AppError&) {
    co_return false;
  }
  // A sleep can also return normally just as the stop arrives, so the token is asked once more
  // before the caller carries on.
  co_return !stop.stop_requested();
}

// Takes the player out of the quick queue; runs to its end whatever becomes of the lobby.
QCoro::Task<void> sendCancelQuickMatch(GamesGRPCService* client) {
  // Takes only the client, never the lobby, so it has nothing of the lobby's to outlive. Failures
  // are swallowed: no one is left to show them to, and the callers carry on either way.
  try {
    co_await client->cancelQuickH2H();
  } catch (...) {
  }
}

// Withdraws an open challenge; runs to its end whatever becomes of the lobby.
QCoro::Task<void> sendWithdrawInvite(GamesGRPCService* client, QString inviteId) {
  // Withdrawing is the same call as declining, a reply of false without a squad, sent for the
  // sender's own invite. `inviteId` is held by value because the caller may be gone before the
  // call ends.
  try {
    co_await client->respondH2HInvite(std::move(inviteId), false, std::nullopt);
  } catch (...) {
  }
}

// Awaits the call `start` makes; an app error becomes the outcome's failure.
template <typename Start>
auto awaitCall(Start start) {
  return awaitCallOutcome<AppError>(std::move(start), shownErrorText);
}

// Keeps an outcome: its value in `target` and no error, else its error text.
template <typename Value, typename Target>
void keepOutcome(CallOutcome<Value> outcome, Target& target, std::optional<QString>& error) {
  // On failure `target` is left as it was, so stats or matches loaded earlier stay on screen
  // beside the new error text.
  if (outcome.reply) {
    target = std::move(*outcome.reply);
    error.reset();
  } else {
    error = std::move(outcome.failure);
  }
}

// The reply of a polling loop's call, bounded by the time left; none when it failed, ran out or
// its loop was stopped (the call is stopped with it).
template <typename Call>
auto boundedReply(Clock& clock, double secondsLeft, Call call, std::stop_token stop) -> QCoro::Task<
    std::optional<typename std::invoke_result_t<Call&, std::stop_token>::value_type>> {
  using Reply = typename std::invoke_result_t<Call&, std::stop_token>::value_type;
  // None stands for failure, time-out and stop alike. Callers therefore test their stop token and
  // `alive_` before they count a none as a network failure.
  std::optional<Reply> reply;
  try {
    QCoro::Task<Reply> bounded = withTimeout(clock, secondsLeft, std::move(call), stop);
    Reply answered = co_await std::move(bounded);
    reply = std::move(answered);
  } catch (...) {
  }
  co_return reply;
}

// Sets `field` to `value`; false when it held that already.
template <typename Field, typename Value>
bool assignIfChanged(Field& field, Value&& value) {
  // The comparison comes before the forward, as `value` may be moved from afterwards. The setters
  // build on the result: a signal goes out only for a real change, which keeps QML from re-reading
  // equal values.
  if (value == field) return false;
  field = std::forward<Value>(value);
  return true;
}

// None becomes an invalid QVariant, which QML sees as undefined, so a missing text can be told
// from an empty one.
QVariant optionalText(const std::optional<QString>& value) {
  return value ? QVariant(*value) : QVariant();
}

int filledSlots(const MyTeam& team) {
  return team.filledSlotCount();
}

}  // namespace

// Fills each gap in the environment with the app's shared service, so later code can use the
// store, clock, random source and settings without a null check. The game client is the exception
// and is resolved in `gamesClient`.
H2HLobbyViewModel::H2HLobbyViewModel(Environment environment, Callbacks callbacks, QObject* parent)
    : QObject(parent), env_(std::move(environment)), callbacks_(std::move(callbacks)) {
  if (!env_.store) env_.store = &MyTeamStore::shared();
  if (!env_.clock) env_.clock = &Clock::shared();
  if (!env_.random) env_.random = &systemRandom();
  if (!env_.settings) env_.settings = &Settings::standard();
  // `getOwnedCards` stands for the whole group: without it all the team services are replaced, a
  // given `loadPlayerLookup` included.
  if (!env_.teams.getOwnedCards) env_.teams = appTeamsServices();
  if (!env_.cachedPlayerLookup) {
    env_.cachedPlayerLookup = [] { return PlayerDatabase::shared().cachedPlayerLookup(); };
  }
  authUsername_ = SignedInAccount::name(*env_.settings).value_or(QString());
  randomStatus_ = text(H2HLobbyText::searching);
  // The active squad is looked up in the store by id, so a change there can alter it without a
  // change of selection; hence both signals. Validation waits until the screen has appeared, as
  // `appear` runs it itself.
  connect(env_.store, &MyTeamStore::teamsChanged, this, [this] {
    Q_EMIT teamsChanged();
    Q_EMIT activeTeamChanged();
    if (appeared_) handleTeamsChange();
  });
}

// `alive_` falls before the tasks are stopped, so a coroutine that resumes during the teardown
// already sees that it must not touch the members.
H2HLobbyViewModel::~H2HLobbyViewModel() {
  *alive_ = false;
  stopAllTasks();
}

GamesGRPCService& H2HLobbyViewModel::gamesClient() const {
  // The shared client is made on first use, not with the lobby.
  return env_.gamesClient ? *env_.gamesClient : GamesGRPCService::shared();
}

// Holds a short task until it is finished; finished ones are swept out at the next call. The stop
// token is not handed on, so the work given here has to test `alive_` itself after each wait.
void H2HLobbyViewModel::runTask(std::function<QCoro::Task<void>()> task) {
  std::erase_if(shortTasks_, [](const CancellableTask& t) { return t.isFinished(); });
  // The task starts at once and may start another: made outside the list first.
  CancellableTask started(
      [task = std::move(task)](std::stop_token) -> TaskBody { co_await task(); });
  shortTasks_.push_back(std::move(started));
}

void H2HLobbyViewModel::later(std::function<void()> step) {
  // A separate main-thread turn, dropped with the lobby.
  QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

// The data signal goes out while the loading flag is still up, and the flag falls in the next turn
// with a signal of its own. `flag` must be a member of this lobby: the queued step is dropped with
// the lobby, so the reference cannot outlive it.
void H2HLobbyViewModel::clearLater(bool& flag, void (H2HLobbyViewModel::*changed)()) {
  later([this, &flag, changed] {
    flag = false;
    Q_EMIT(this->*changed)();
  });
}

// --- Derived state

bool H2HLobbyViewModel::hasSavedTeams() const {
  return !env_.store->teams().empty();
}

// Returns a copy, looked up afresh on each call, so callers can hold it across a wait and compare
// it with a later one, as `validateSelectedTeam` does. None when nothing is selected or the
// selected id is not among the saved squads. The debug squad goes before any selection.
std::optional<MyTeam> H2HLobbyViewModel::activeTeam() const {
  if (env_.debugMode && debugTeam_) return debugTeam_;
  if (!selectedTeamId_) return std::nullopt;
  for (const MyTeam& team : env_.store->teams()) {
    if (team.id == *selectedTeamId_) return team;
  }
  return std::nullopt;
}

QString H2HLobbyViewModel::validationStateText() const {
  switch (validationState_.kind) {
    case H2HTeamValidationState::Kind::invalid:
      return QStringLiteral("invalid");
    case H2HTeamValidationState::Kind::idle:
      return QStringLiteral("idle");
    case H2HTeamValidationState::Kind::validating:
      return QStringLiteral("validating");
    case H2HTeamValidationState::Kind::valid:
      return QStringLiteral("valid");
  }
  return QStringLiteral("idle");
}

// The condition shared by sending, searching and accepting. It reads three fields, and the setter
// of each calls `emitAvailabilityChanged`; a further field here needs the same.
bool H2HLobbyViewModel::isReady() const {
  return validationState_.isValid() && !isLoadingDependencies_ && !isSendingInvite_;
}

// One outgoing action at a time: an open challenge or a running search blocks both a new challenge
// and a new search.
bool H2HLobbyViewModel::canSendInvite() const {
  return isReady() && !waitingInviteId_ && !isSearchingRandom_;
}

bool H2HLobbyViewModel::canFindOpponent() const {
  return canSendInvite();
}

// A waiting challenge does not block accepting. That is why `setWaitingInviteId` signals
// availability without rebuilding the invite rows, whose "canAccept" cannot change by it.
bool H2HLobbyViewModel::canAcceptInvite() const {
  return isReady() && !isSearchingRandom_;
}

// Only the history tab has a badge, and none while the list is empty. It depends on
// `recentMatches_`, so code that replaces the matches also emits `tabsChanged`.
std::optional<QString> H2HLobbyViewModel::tabBadgeText(const QString& tab) const {
  if (tab != QStringLiteral("history") || recentMatches_.empty()) return std::nullopt;
  return cappedBadgeText(static_cast<qsizetype>(recentMatches_.size()));
}

// Written without braces, the same form as the ids in `teamsVariant`, so QML can compare the two
// as plain text.
QString H2HLobbyViewModel::selectedTeamIdText() const {
  return selectedTeamId_ ? selectedTeamId_->toString(QUuid::WithoutBraces) : QString();
}

// The "tab" keys are the ones `selectTab` accepts; a new tab has to be added in both places. A
// missing badge is passed as an empty string.
QVariantList H2HLobbyViewModel::tabsVariant() const {
  QVariantList tabs;
  const auto tab = [this](const QString& key, QLatin1StringView title, const char* symbol,
                          const char* accent) {
    return QVariantMap{
        {QStringLiteral("tab"), key},
        {QStringLiteral("title"), text(title)},
        {QStringLiteral("symbolName"), QString::fromLatin1(symbol)},
        {QStringLiteral("accent"), QString::fromLatin1(accent)},
        {QStringLiteral("badgeText"), tabBadgeText(key).value_or(QString())},
    };
  };
  tabs.append(tab(QStringLiteral("play"), H2HLobbyText::playTab, "play.fill", "gold"));
  tabs.append(
      tab(QStringLiteral("history"), H2HLobbyText::historyTab, "clock.arrow.circlepath", "green"));
  return tabs;
}

QVariantList H2HLobbyViewModel::teamsVariant() const {
  QVariantList rows;
  for (const MyTeam& team : env_.store->teams()) {
    rows.append(QVariantMap{{QStringLiteral("id"), team.id.toString(QUuid::WithoutBraces)},
                            {QStringLiteral("name"), team.name}});
  }
  return rows;
}

// The local copy of the squad keeps the pointer valid during the call. Without a squad the result
// is an invalid QVariant, not a map of zeros.
QVariant H2HLobbyViewModel::activeSquadSummaryVariant() const {
  const std::optional<MyTeam> team = activeTeam();
  const std::optional<H2HActiveSquadSummary> summary =
      activeSquadSummary(team ? &*team : nullptr, playerLookup_);
  if (!summary) return {};
  return QVariantMap{
      {QStringLiteral("name"), summary->name},
      {QStringLiteral("formation"), summary->formation},
      {QStringLiteral("overall"), summary->overall},
      {QStringLiteral("chemistry"), summary->chemistry},
  };
}

QVariantList H2HLobbyViewModel::pitchMarkersVariant() const {
  const std::optional<MyTeam> team = activeTeam();
  QVariantList rows;
  for (const H2HPitchPlayerMarker& marker : pitchMarkers(team ? &*team : nullptr, playerLookup_)) {
    rows.append(markerValues(marker));
  }
  return rows;
}

QVariant H2HLobbyViewModel::waitingInviteIdVariant() const {
  return optionalText(waitingInviteId_);
}

QVariant H2HLobbyViewModel::inviteErrorVariant() const {
  return optionalText(inviteError_);
}

QVariantList H2HLobbyViewModel::incomingInvitesVariant() const {
  // Derived once per change: QML reads the list from many bindings.
  if (incomingRows_) return *incomingRows_;
  QVariantList rows;
  rows.reserve(static_cast<qsizetype>(incomingInvites_.size()));
  const bool canAccept = canAcceptInvite();
  for (const games::H2HInvite& invite : incomingInvites_) {
    const bool inFlight = inviteActionInFlight_.contains(fromUtf8(invite.invite_id()));
    QVariantMap row = inviteRowValues(invite, inFlight);
    row.insert(QStringLiteral("createdAt"), static_cast<qlonglong>(invite.created_at()));
    // A row whose answer is on its way cannot be accepted again, even when the lobby as a whole is
    // ready.
    row.insert(QStringLiteral("canAccept"), canAccept && !inFlight);
    rows.append(row);
  }
  incomingRows_ = rows;
  return rows;
}

QVariant H2HLobbyViewModel::incomingErrorVariant() const {
  return optionalText(incomingError_);
}

QVariant H2HLobbyViewModel::userStatsVariant() const {
  if (!userStats_) return {};
  return QVariantMap{
      {QStringLiteral("matchesPlayed"), userStats_->matches_played()},
      {QStringLiteral("wins"), userStats_->wins()},
      {QStringLiteral("draws"), userStats_->draws()},
      {QStringLiteral("losses"), userStats_->losses()},
      {QStringLiteral("goalsScored"), userStats_->goals_scored()},
      {QStringLiteral("goalsAgainst"), userStats_->goals_against()},
  };
}

QVariant H2HLobbyViewModel::statsErrorVariant() const {
  return optionalText(statsError_);
}

QVariantList H2HLobbyViewModel::statTilesVariant() const {
  return statTileValues(userStats_ ? &*userStats_ : nullptr);
}

QVariantList H2HLobbyViewModel::recentMatchesVariant() const {
  // The cached rows depend on the matches and on the user's name, which decides each result
  // letter. `notifyHistoryChanged` drops them, so it must follow a change to either.
  if (recentRows_) return *recentRows_;
  QVariantList rows;
  rows.reserve(static_cast<qsizetype>(recentMatches_.size()));
  for (const games::H2HMatchResult& match : recentMatches_) {
    rows.append(archiveRowValues(match, authUsername_));
  }
  recentRows_ = rows;
  return rows;
}

QVariant H2HLobbyViewModel::historyErrorVariant() const {
  return optionalText(historyError_);
}

QVariant H2HLobbyViewModel::toastMessageVariant() const {
  return optionalText(toastMessage_);
}

// --- Setters

void H2HLobbyViewModel::notifyIncomingInvitesChanged() {
  // Before the signal: QML bindings hear it first and read the rows at once.
  incomingRows_.reset();
  // Counted here, before the signal, so the bell and the toast read a number that fits the list.
  // Code that changes `incomingInvites_` without this call leaves the count behind.
  pendingInviteCount_ = answerableInviteCount(incomingInvites_);
  Q_EMIT incomingInvitesChanged();
}

// Drops the cached rows before the signal, for listeners that read them at once. `clearLater`
// emits `historyChanged` directly instead, as the loading flag is no part of the rows.
void H2HLobbyViewModel::notifyHistoryChanged() {
  recentRows_.reset();
  Q_EMIT historyChanged();
}

void H2HLobbyViewModel::emitAvailabilityChanged() {
  Q_EMIT availabilityChanged();
  // Each invite row carries whether it can be accepted.
  notifyIncomingInvitesChanged();
}

void H2HLobbyViewModel::setValidationState(H2HTeamValidationState state) {
  if (!assignIfChanged(validationState_, std::move(state))) return;
  Q_EMIT validationStateChanged();
  emitAvailabilityChanged();
}

// The search flag feeds both the search display and the readiness of the other actions, so two
// sets of listeners are told.
void H2HLobbyViewModel::setIsSearchingRandom(bool searching) {
  if (!assignIfChanged(isSearchingRandom_, searching)) return;
  Q_EMIT searchChanged();
  emitAvailabilityChanged();
}

void H2HLobbyViewModel::setRandomStatus(const QString& status) {
  if (assignIfChanged(randomStatus_, status)) Q_EMIT searchChanged();
}

void H2HLobbyViewModel::setWaitingInviteId(std::optional<QString> id) {
  if (!assignIfChanged(waitingInviteId_, std::move(id))) return;
  Q_EMIT challengeChanged();
  Q_EMIT availabilityChanged();
}

void H2HLobbyViewModel::setInviteError(std::optional<QString> message) {
  if (assignIfChanged(inviteError_, std::move(message))) Q_EMIT challengeChanged();
}

// The error shares its signal with the invite list, so a changed text also drops the cached rows
// and recounts the badge.
void H2HLobbyViewModel::setIncomingError(std::optional<QString> message) {
  if (assignIfChanged(incomingError_, std::move(message))) notifyIncomingInvitesChanged();
}

void H2HLobbyViewModel::setIsSendingInvite(bool sending) {
  if (assignIfChanged(isSendingInvite_, sending)) emitAvailabilityChanged();
}

void H2HLobbyViewModel::setIsLoadingDependencies(bool loading) {
  if (assignIfChanged(isLoadingDependencies_, loading)) emitAvailabilityChanged();
}

// Only stores and signals. The validation state still belongs to the previous squad afterwards, so
// callers follow up with `validateSelectedTeam` or set the state themselves.
void H2HLobbyViewModel::setSelectedTeamId(std::optional<QUuid> id) {
  if (assignIfChanged(selectedTeamId_, std::move(id))) Q_EMIT activeTeamChanged();
}

// Signals without comparing. The summary and the pitch markers are worked out from this lookup, so
// they are announced as a change of the active squad even though the selection is the same.
void H2HLobbyViewModel::setPlayerLookup(PlayerLookup lookup) {
  playerLookup_ = std::move(lookup);
  Q_EMIT activeTeamChanged();
}

void H2HLobbyViewModel::setInviteUsername(const QString& value) {
  if (assignIfChanged(inviteUsername_, value)) Q_EMIT inviteUsernameChanged();
}

void H2HLobbyViewModel::setShowInvitesSheet(bool show) {
  if (assignIfChanged(showInvitesSheet_, show)) Q_EMIT showInvitesSheetChanged();
}

void H2HLobbyViewModel::setInFlight(const QString& inviteId, bool inFlight) {
  // Marking an id that is already marked, or releasing one that is not, does nothing, so the
  // cached rows are not dropped in vain.
  if (inFlight == inviteActionInFlight_.contains(inviteId)) return;
  if (inFlight) {
    inviteActionInFlight_.insert(inviteId);
  } else {
    inviteActionInFlight_.remove(inviteId);
  }
  notifyIncomingInvitesChanged();
}

// Releases the mark one turn later, so the row stays locked while the refreshed list or the error
// is published. The id is captured by value because the caller's coroutine has ended by then.
void H2HLobbyViewModel::releaseInFlightLater(const QString& inviteId) {
  later([this, inviteId] { setInFlight(inviteId, false); });
}

// The pointer leads into `incomingInvites_` and dies when a poll replaces the list. The callers
// copy what they need before they start a coroutine. Null when the id is not listed.
const games::H2HInvite* H2HLobbyViewModel::findIncomingInvite(const QString& inviteId) const {
  const std::string id = inviteId.toStdString();
  for (const games::H2HInvite& invite : incomingInvites_) {
    if (invite.invite_id() == id) return &invite;
  }
  return nullptr;
}

// --- Screen lifecycle

void H2HLobbyViewModel::appear() {
  // Only the first appearance loads; later calls return here, so a repeated signal from the screen
  // does not start a second set of calls.
  if (appeared_) return;
  appeared_ = true;
  runTask([this] { return loadLobby(); });
  // `loadLobby` has only run to its first wait by now, so the saved squads are checked without
  // waiting for the player lookup. The check that `loadLobby` makes later takes a newer run number
  // and wins.
  handleTeamsChange();
}

void H2HLobbyViewModel::disappear() {
  stopAllTasks();
}

void H2HLobbyViewModel::close() {
  stopAllTasks();
  // Called last, after the tasks have ended, so that nothing of the lobby is touched once the
  // owner has been told to close it.
  if (callbacks_.onClose) callbacks_.onClose();
}

void H2HLobbyViewModel::stopAllTasks() {
  invitePollTask_ = CancellableTask();
  // A search that ends here, with the player still queued, leaves the queue: else the server
  // pairs the player into a match nobody watches.
  const bool searchRunning = !randomPollTask_.isFinished();
  randomPollTask_ = CancellableTask();
  if (searchRunning) leaveQuickQueue();
  inviteRefreshTask_ = CancellableTask();
  toastDismissTask_ = CancellableTask();
}

void H2HLobbyViewModel::leaveQuickQueue() {
  // Not awaited: it outlives the lobby.
  QCoro::Task<void> cancel = sendCancelQuickMatch(&gamesClient());
  Q_UNUSED(cancel);
}

void H2HLobbyViewModel::selectTab(const QString& tab) {
  if (tab != QStringLiteral("play") && tab != QStringLiteral("history")) return;
  if (tab == selectedTab_) return;
  selectedTab_ = tab;
  Q_EMIT selectedTabChanged();
}

void H2HLobbyViewModel::selectSquad(const QString& teamId) {
  const QUuid id = QUuid::fromString(teamId);
  // Text that is no id parses to the null id and is ignored, so the present selection stays.
  if (id.isNull()) return;
  setSelectedTeamId(id);
  runTask([this] { return validateSelectedTeam(); });
}

void H2HLobbyViewModel::startRefreshPlayTab() {
  startRefresh(isRefreshingPlay_, [this] { return refreshPlayTab(); });
}

void H2HLobbyViewModel::startRefreshHistoryTab() {
  startRefresh(isRefreshingHistory_, [this] { return refreshHistoryTab(); });
}

// The flag serves both as the guard against a second refresh and as what QML shows. It goes up
// before the task starts, because the task runs at once and could otherwise finish before the flag
// was set.
void H2HLobbyViewModel::startRefresh(bool& refreshing, std::function<QCoro::Task<void>()> refresh) {
  if (refreshing) return;
  refreshing = true;
  Q_EMIT refreshingChanged();
  // `refreshing` is a member of this lobby: it is written only while the lobby lives.
  runTask([this, &refreshing, refresh = std::move(refresh), alive = alive_]() -> QCoro::Task<void> {
    co_await refresh();
    if (!*alive) co_return;
    refreshing = false;
    Q_EMIT refreshingChanged();
  });
}

// --- Loading and validation

QCoro::Task<void> H2HLobbyViewModel::loadLobby() {
  const auto alive = alive_;
  // In debug mode the state is built on the device: no dependencies are loaded, no server lists
  // are fetched and no polling starts.
  if (env_.debugMode) {
    configureDebugState();
    setIsLoadingDependencies(false);
    co_return;
  }
  co_await loadDependencies();
  if (!*alive) co_return;
  ensureSquadSelection();
  co_await validateSelectedTeam();
  if (!*alive) co_return;
  // A QCoro task starts when it is made, so these three calls run side by side and the wait is
  // about that of the slowest. Each one tests `alive_` itself, so awaiting them in turn needs no
  // check in between.
  QCoro::Task<void> invites = refreshIncomingInvites();
  QCoro::Task<void> stats = loadStats();
  QCoro::Task<void> history = loadHistory();
  co_await std::move(invites);
  co_await std::move(stats);
  co_await std::move(history);
  if (!*alive) co_return;
  // Started after the first listing has ended; the loop sleeps before it asks, so the list is not
  // fetched twice in a row.
  startIncomingInviteRefresh();
  // Falls last: until then `isReady` is false, and challenges, searches and accepting stay blocked
  // while the lobby fills.
  setIsLoadingDependencies(false);
}

// Tries the teams service first and the cached lookup when that is absent or fails. When both fail
// the present lookup stays and no error is shown: the squad can still be validated, as that does
// not read the lookup.
QCoro::Task<void> H2HLobbyViewModel::loadDependencies() {
  const auto alive = alive_;
  std::optional<PlayerLookup> lookup;
  try {
    if (env_.teams.loadPlayerLookup) {
      PlayerLookup loaded = co_await env_.teams.loadPlayerLookup();
      lookup = std::move(loaded);
    }
  } catch (...) {
  }
  if (!*alive) co_return;
  if (!lookup) {
    try {
      PlayerLookup cached = co_await env_.cachedPlayerLookup();
      lookup = std::move(cached);
    } catch (...) {
    }
    if (!*alive) co_return;
  }
  if (lookup) setPlayerLookup(std::move(*lookup));
}

void H2HLobbyViewModel::handleTeamsChange() {
  if (env_.debugMode) return;
  const std::vector<MyTeam>& teams = env_.store->teams();
  if (teams.empty()) {
    setSelectedTeamId(std::nullopt);
    ++validationRun_;  // a validation still running must not overwrite this
    setValidationState(H2HTeamValidationState::invalid(text(H2HLobbyText::noSquads)));
    return;
  }
  const bool selectedIsSaved =
      selectedTeamId_ && std::any_of(teams.begin(), teams.end(), [this](const MyTeam& team) {
        return team.id == *selectedTeamId_;
      });
  if (!selectedIsSaved) ensureSquadSelection();
  // Checked again after every change of the saved squads, since the selected one can keep its id
  // and still hold other cards.
  runTask([this] { return validateSelectedTeam(); });
}

// Fills an empty selection only; a choice already made is left alone. Takes the first squad with
// eleven filled slots, else the first saved one: with 7, 11 and 11 filled slots it picks the
// second, with 7 and 9 the first. Without squads the selection stays empty.
void H2HLobbyViewModel::ensureSquadSelection() {
  if (selectedTeamId_) return;
  const std::vector<MyTeam>& teams = env_.store->teams();
  const auto complete = std::find_if(teams.begin(), teams.end(),
                                     [](const MyTeam& team) { return filledSlots(team) == 11; });
  if (complete != teams.end()) {
    setSelectedTeamId(complete->id);
  } else if (!teams.empty()) {
    setSelectedTeamId(teams.front().id);
  }
}

// Checks what the device knows first, a selected squad and eleven filled slots, and asks for
// ownership only then. The state is "validating" during that wait, which keeps `isReady` false.
QCoro::Task<void> H2HLobbyViewModel::validateSelectedTeam() {
  const auto alive = alive_;
  // Raised before the quick checks, so that a run which ends early also voids an ownership check
  // still under way; otherwise that one could overwrite the newer result.
  const quint64 run = ++validationRun_;
  const std::optional<MyTeam> team = activeTeam();
  if (!team) {
    setValidationState(H2HTeamValidationState::invalid(text(H2HLobbyText::selectSquadFirst)));
    co_return;
  }
  if (filledSlots(*team) != 11) {
    setValidationState(H2HTeamValidationState::invalid(text(H2HLobbyText::needsElevenPlayers)));
    co_return;
  }
  setValidationState({H2HTeamValidationState::Kind::validating, {}});
  QCoro::Task<bool> check = validateSquadOwnership(*team, env_.teams);
  const bool owned = co_await std::move(check);
  if (!*alive) co_return;
  // Only the newest run writes, and only for the squad it checked while that is still active.
  if (run != validationRun_) co_return;
  const std::optional<MyTeam> now = activeTeam();
  // The whole squad is compared, not its id alone: an edit during the check keeps the id but may
  // have put in a card that was not checked.
  if (!now || *now != *team) co_return;
  if (owned) {
    setValidationState({H2HTeamValidationState::Kind::valid, {}});
  } else {
    setValidationState(H2HTeamValidationState::invalid(text(H2HLobbyText::notOwned)));
  }
}

QCoro::Task<void> H2HLobbyViewModel::loadStats() {
  const auto alive = alive_;
  // With two loads under way, say runs 4 and 5, the answer of run 4 is dropped whenever it comes,
  // and the loading flag is left to run 5.
  const quint64 run = ++statsRun_;
  statsLoading_ = true;
  Q_EMIT statsChanged();
  CallOutcome<games::H2HUserStats> stats =
      co_await awaitCall([this] { return gamesClient().getH2HStats(std::nullopt); });
  if (!*alive || run != statsRun_) co_return;
  keepOutcome(std::move(stats), userStats_, statsError_);
  Q_EMIT statsChanged();
  clearLater(statsLoading_, &H2HLobbyViewModel::statsChanged);
}

QCoro::Task<void> H2HLobbyViewModel::loadHistory() {
  const auto alive = alive_;
  const quint64 run = ++historyRun_;
  historyLoading_ = true;
  notifyHistoryChanged();
  Q_EMIT tabsChanged();
  CallOutcome<std::vector<games::H2HMatchResult>> matches =
      co_await awaitCall([this] { return gamesClient().listH2HMatches(kHistoryLimit); });
  if (!*alive || run != historyRun_) co_return;
  // Trimmed before `keepOutcome` moves the reply away: at most `kHistoryLimit` matches are kept,
  // and a repeated id keeps its first copy.
  if (matches.reply) keepFirstDistinct(*matches.reply, std::size_t(kHistoryLimit), matchIdOf);
  keepOutcome(std::move(matches), recentMatches_, historyError_);
  notifyHistoryChanged();
  // The history tab's badge is the number of matches, so the tabs are announced along with the
  // list.
  Q_EMIT tabsChanged();
  clearLater(historyLoading_, &H2HLobbyViewModel::historyChanged);
}

// Runs the four loads one after the other, unlike `loadLobby`. A failed load ends as an error
// text, not an exception, so the ones behind it still run.
QCoro::Task<void> H2HLobbyViewModel::refreshPlayTab() {
  const auto alive = alive_;
  co_await validateSelectedTeam();
  if (!*alive) co_return;
  co_await loadStats();
  if (!*alive) co_return;
  co_await loadHistory();
  if (!*alive) co_return;
  co_await refreshIncomingInvites();
}

QCoro::Task<void> H2HLobbyViewModel::refreshHistoryTab() {
  co_await loadHistory();
}

// --- Incoming invites

QCoro::Task<void> H2HLobbyViewModel::refreshIncomingInvites() {
  const auto alive = alive_;
  // The debug invites exist only on the device. A server listing would replace them, so this just
  // clears the error and marks the list as loaded.
  if (env_.debugMode) {
    setIncomingError(std::nullopt);
    if (!hasLoadedIncomingInvites_) {
      hasLoadedIncomingInvites_ = true;
      notifyIncomingInvitesChanged();
    }
    co_return;
  }
  const quint64 run = ++invitesRun_;
  CallOutcome<games::ListH2HInvitesResponse> listed =
      co_await awaitCall([this] { return gamesClient().listH2HInvites(); });
  if (!*alive || run != invitesRun_) co_return;
  // A failed listing keeps the invites already shown and adds the error.
  // `hasLoadedIncomingInvites_` is not set, so the first successful list still counts as the
  // first.
  if (!listed.reply) {
    setIncomingError(listed.failure);
    co_return;
  }
  // Polled every few seconds and of server length: the invites kept are picked and sorted, and
  // the reply freed, off this thread.
  auto keep = [reply = std::move(*listed.reply)] {
    return keptIncomingInvites(reply.incoming(), std::size_t(kShownListLimit));
  };
  std::vector<games::H2HInvite> kept = co_await runInBackground(std::move(keep));
  // Tested again, because a newer refresh may have started, or the lobby gone, while the list was
  // being sorted in the background.
  if (!*alive || run != invitesRun_) co_return;
  applyIncomingInvites(std::move(kept));
}

// Works out what is new and what differs while the old list is still in place, then swaps the
// lists and signals. The order matters: `list` is moved into the member, so both comparisons must
// be made before that.
void H2HLobbyViewModel::applyIncomingInvites(std::vector<games::H2HInvite> list) {
  keepFirstDistinct(list, std::size_t(kShownListLimit), inviteIdOf);
  QSet<std::string> known;
  for (const games::H2HInvite& invite : incomingInvites_) known.insert(invite.invite_id());
  const bool hasNew = std::any_of(list.begin(), list.end(), [&known](const games::H2HInvite& i) {
    return !known.contains(i.invite_id());
  });
  // A list is announced when it holds an id not known before. With a and b known, a reply of b and
  // c gives a toast for c, while a reply of only a gives none. The first list to load is announced
  // whenever it is not empty.
  const bool announce = !list.empty() && (hasNew || !hasLoadedIncomingInvites_);
  // Polled every few seconds: the sheet hears only of a change.
  const bool changed =
      !hasLoadedIncomingInvites_ || incomingError_ ||
      !std::equal(list.begin(), list.end(), incomingInvites_.begin(), incomingInvites_.end(),
                  [](const auto& a, const auto& b) { return recordsEqual(a, b); });
  incomingInvites_ = std::move(list);
  incomingError_.reset();
  hasLoadedIncomingInvites_ = true;
  // Comes before the toast because it refreshes `pendingInviteCount_`. A new id makes the lists
  // differ, so an announced list has always been counted here.
  if (changed) notifyIncomingInvitesChanged();
  // The toast counts what the bell counts.
  if (!announce || pendingInviteCount_ == 0) return;
  if (pendingInviteCount_ == 1) {
    showToast(text(H2HLobbyText::oneInvite));
  } else {
    // The number covers every answerable invite, not just the new ones: one already known and one
    // new give "You have 2 invites".
    showToast(QStringLiteral("You have %1 invites").arg(pendingInviteCount_));
  }
}

void H2HLobbyViewModel::startIncomingInviteRefresh() {
  inviteRefreshTask_ = CancellableTask([this](std::stop_token stop) -> TaskBody {
    co_await runIncomingInviteRefreshLoop(std::move(stop));
  });
}

// Sleeps first, then refreshes, until it is stopped or the lobby is gone. A failed refresh only
// sets the error text; the next try comes after the usual pause, without the longer delays of the
// match loops.
TaskBody H2HLobbyViewModel::runIncomingInviteRefreshLoop(std::stop_token stop) {
  const auto alive = alive_;
  Clock& clock = *env_.clock;
  while (!stop.stop_requested()) {
    const bool slept =
        co_await sleepUnlessStopped(clock, nanosecondsOf(kInviteRefreshSeconds), stop);
    if (!slept || !*alive) co_return;
    co_await refreshIncomingInvites();
    if (!*alive) co_return;
  }
}

void H2HLobbyViewModel::openInvitesSheet() {
  // The sheet refreshes once it is shown.
  setShowInvitesSheet(true);
}

void H2HLobbyViewModel::invitesSheetShown() {
  runTask([this] { return refreshIncomingInvites(); });
}

void H2HLobbyViewModel::startAcceptInvite(const QString& inviteId) {
  const games::H2HInvite* invite = findIncomingInvite(inviteId);
  if (!invite) return;
  // The invite is copied into the task, since the polled list it was found in can be replaced
  // while the answer is awaited.
  runTask([this, invite = *invite] { return acceptInvite(invite); });
}

void H2HLobbyViewModel::startDeclineInvite(const QString& inviteId) {
  const games::H2HInvite* invite = findIncomingInvite(inviteId);
  if (!invite) return;
  runTask([this, invite = *invite] { return declineInvite(invite); });
}

void H2HLobbyViewModel::startOpenInviteMatch(const QString& inviteId) {
  const games::H2HInvite* invite = findIncomingInvite(inviteId);
  // An invite without a match id has nothing to fetch yet, so the request is ignored.
  if (!invite || invite->match_id().empty()) return;
  runTask([this, matchId = fromUtf8(invite->match_id())] { return openMatch(matchId); });
}

QCoro::Task<void> H2HLobbyViewModel::declineInvite(games::H2HInvite invite) {
  const auto alive = alive_;
  if (env_.debugMode) {
    declineInviteLocally(invite);
    co_return;
  }
  const QString id = fromUtf8(invite.invite_id());
  // A second tap while the answer is on its way sends nothing more.
  if (inviteActionInFlight_.contains(id)) co_return;
  // Set before the first wait, so a second tap finds the mark. Every later path on which the lobby
  // still lives ends in `releaseInFlightLater`.
  setInFlight(id, true);
  const CallOutcome<games::RespondH2HInviteResponse> answer = co_await awaitCall(
      [this, &id] { return gamesClient().respondH2HInvite(id, false, std::nullopt); });
  if (!*alive) co_return;
  if (answer.reply) {
    // The row is not removed here: the fresh listing decides what is still shown.
    co_await refreshIncomingInvites();
    if (!*alive) co_return;
  } else {
    setIncomingError(answer.failure);
  }
  releaseInFlightLater(id);
}

// Passes all its checks before it marks the invite as in flight, so the early exits have nothing
// to release. After a successful answer the list is refreshed first and the match opened second.
QCoro::Task<void> H2HLobbyViewModel::acceptInvite(games::H2HInvite invite) {
  const auto alive = alive_;
  if (env_.debugMode) {
    acceptInviteLocally(invite);
    co_return;
  }
  const QString id = fromUtf8(invite.invite_id());
  if (inviteActionInFlight_.contains(id)) co_return;
  if (!canAcceptInvite()) {
    setIncomingError(text(H2HLobbyText::selectSquadBeforeAccepting));
    co_return;
  }
  // `canAcceptInvite` reads only the state flags. This looks the squad up again, counts its slots
  // and builds the message to send, so it can still be none.
  const std::optional<games::H2HTeam> team = makeRequestTeam();
  if (!team) {
    setIncomingError(text(H2HLobbyText::squadNotReady));
    co_return;
  }
  setInFlight(id, true);
  const CallOutcome<games::RespondH2HInviteResponse> answer = co_await awaitCall(
      [this, &id, &team] { return gamesClient().respondH2HInvite(id, true, team); });
  if (!*alive) co_return;
  if (!answer.reply) {
    setIncomingError(answer.failure);
    releaseInFlightLater(id);
    co_return;
  }
  // A reference into `answer`, which lives in the coroutine's own frame and so stays valid over
  // the waits below.
  const games::RespondH2HInviteResponse& reply = *answer.reply;
  co_await refreshIncomingInvites();
  if (!*alive) co_return;
  // The reply may carry the whole match, which is shown at once, or just its id, which costs one
  // more call. With neither, the refreshed list is all that changes.
  if (reply.has_match()) {
    presentMatch(reply.match());
  } else if (!reply.invite().match_id().empty()) {
    co_await openMatch(fromUtf8(reply.invite().match_id()));
    if (!*alive) co_return;
  }
  releaseInFlightLater(id);
}

// Accepting closes the sheet, while declining leaves it open for the other invites.
void H2HLobbyViewModel::acceptInviteLocally(const games::H2HInvite& invite) {
  removeIncomingInvite(invite);
  setShowInvitesSheet(false);
  showToast(text(H2HLobbyText::inviteAccepted));
}

void H2HLobbyViewModel::declineInviteLocally(const games::H2HInvite& invite) {
  removeIncomingInvite(invite);
  showToast(text(H2HLobbyText::inviteDeclined));
}

void H2HLobbyViewModel::removeIncomingInvite(const games::H2HInvite& invite) {
  setIncomingError(std::nullopt);
  // Matches by id, as the argument is a copy and not an element of the list.
  std::erase_if(incomingInvites_, [&invite](const games::H2HInvite& listed) {
    return listed.invite_id() == invite.invite_id();
  });
  notifyIncomingInvitesChanged();
}

// --- Request squad and debug mode

std::optional<games::H2HTeam> H2HLobbyViewModel::makeRequestTeam() const {
  const std::optional<MyTeam> team = activeTeam();
  // The squad is counted again besides the validation state, because the state describes the squad
  // last checked and the store may hold an edited one by now. Callers show their own message for
  // none.
  if (!team || filledSlots(*team) != 11 || !validationState_.isValid()) return std::nullopt;
  return toH2HTeamProto(*team);
}

// Builds a lobby that is usable without a server: a name where none is stored, a squad taken as
// valid without an ownership check, sample stats, one pending invite and an empty history.
void H2HLobbyViewModel::configureDebugState() {
  if (authUsername_.trimmed().isEmpty()) {
    // Kept for this lobby only: the signed-in user's stored name is not rewritten.
    authUsername_ = text(H2HLobbyText::debugManager);
    Q_EMIT authUsernameChanged();
    notifyHistoryChanged();
  }
  // Stored before the selection, because the selection's signal makes listeners read `activeTeam`,
  // which has to return this squad by then.
  debugTeam_ = makeDebugTeam();
  setSelectedTeamId(debugTeam_->id);
  setPlayerLookup(mergeDebugSquadLookup(playerLookup_, makeDebugSquadLookup()));
  setValidationState({H2HTeamValidationState::Kind::valid, {}});

  games::H2HUserStats stats;
  stats.set_user_id(authUsername_.toStdString());
  stats.set_wins(8);
  stats.set_losses(3);
  stats.set_draws(2);
  // Equals the sum of the results above, 8 + 3 + 2 = 13; keep them in step when changing one. The
  // goals are not set and so read as 0.
  stats.set_matches_played(13);
  userStats_ = stats;

  games::H2HInvite invite;
  invite.set_invite_id("debug-invite-1");
  invite.set_from_user_id("rival-manager");
  invite.set_from_display_name("Rival Manager");
  invite.set_to_user_id(authUsername_.toStdString());
  // In seconds, one of the two units `createdAtSeconds` reads; it takes only values above
  // 10,000,000,000 as milliseconds.
  invite.set_created_at(env_.clock->now().toSecsSinceEpoch());
  invite.set_status("pending");
  invite.mutable_from_team()->set_team_name("Rival XI");
  invite.mutable_from_team()->set_formation("4-3-3");
  incomingInvites_ = {invite};

  // The fields are written directly here, not through their setters, and the signals follow
  // together below. Listeners then find stats, history and invites that belong together.
  incomingError_.reset();
  hasLoadedIncomingInvites_ = true;
  recentMatches_.clear();
  historyError_.reset();
  statsError_.reset();
  Q_EMIT statsChanged();
  notifyHistoryChanged();
  Q_EMIT tabsChanged();
  notifyIncomingInvitesChanged();
  if (env_.debugAutoOpenInvites) {
    setShowInvitesSheet(true);
  } else {
    showToast(text(H2HLobbyText::oneInvite));
  }
}

// --- Toast

void H2HLobbyViewModel::showToast(const QString& message) {
  // Ends the previous toast's timer first, so that it cannot clear the new message early. A toast
  // shown 1 second after another thus gets its full `kToastSeconds`.
  toastDismissTask_ = CancellableTask();
  toastMessage_ = message;
  Q_EMIT toastChanged();
  Clock& clock = *env_.clock;
  toastDismissTask_ =
      CancellableTask([this, &clock, alive = alive_](std::stop_token stop) -> TaskBody {
        const bool slept = co_await sleepUnlessStopped(clock, nanosecondsOf(kToastSeconds), stop);
        // A timer that was stopped leaves the message alone, since the text may be a newer toast's
        // by now.
        if (!slept || !*alive) co_return;
        toastMessage_.reset();
        Q_EMIT toastChanged();
      });
}

// --- Random matchmaking

void H2HLobbyViewModel::findOpponent() {
  // The button is off while a search runs; a second search would take the first one's place in
  // the queue.
  if (isSearchingRandom_) return;
  const std::optional<games::H2HTeam> team = makeRequestTeam();
  if (!team) {
    // Shown in a later turn, after the handler that called this has returned.
    later([this] { showToast(text(H2HLobbyText::selectSquadBeforeSearching)); });
    return;
  }
  randomPollTask_ = CancellableTask();
  // Marks a new search, so a cancellation still waiting for its answer can tell that the search on
  // screen is no longer the one it ended.
  ++randomSearchFlow_;
  // Flag and status are set before the task is made. It starts at once, and whatever it writes
  // itself has to come after these.
  setIsSearchingRandom(true);
  setRandomStatus(text(H2HLobbyText::searching));
  randomPollTask_ = CancellableTask([this, team = *team](std::stop_token stop) -> TaskBody {
    co_await runRandomMatchmaking(team, std::move(stop));
  });
}

// Asks again and again until a match comes, the time runs out or the search is stopped. `team` is
// this coroutine's own copy, so an edit of the squad during the search does not change what is
// sent.
TaskBody H2HLobbyViewModel::runRandomMatchmaking(games::H2HTeam team, std::stop_token stop) {
  const auto alive = alive_;
  Clock& clock = *env_.clock;
  GamesGRPCService* client = &gamesClient();
  const std::chrono::nanoseconds start = clock.monotonicNow();
  if (stop.stop_requested()) co_return;
  int failures = 0;
  while (true) {
    const double elapsed = secondsSince(clock, start);
    if (elapsed > kLoopTimeoutSeconds) {
      setIsSearchingRandom(false);
      setRandomStatus(text(H2HLobbyText::searchTimedOut));
      showToast(text(H2HLobbyText::noMatchInTime));
      // The server may still hold the player in its queue after the last request, so the time-out
      // gives up the place as well.
      leaveQuickQueue();
      co_return;
    }
    // A call that never answers ends with the time left, so the time-out still comes.
    auto call = [client, team](std::stop_token callStop) {
      return client->quickH2H(team, std::move(callStop));
    };
    // Given what is left of the limit: were it 60 seconds with 45 gone, this call would get 15. A
    // none at the end of that time leads through the retry delay back to the time-out check above.
    const std::optional<games::QuickH2HResponse> reply =
        co_await boundedReply(clock, kLoopTimeoutSeconds - elapsed, std::move(call), stop);
    // A search that was swiped away or cancelled owns nothing on screen any more.
    if (!*alive || stop.stop_requested()) co_return;
    if (!reply) {
      // Counts failures in a row. The delay grows from 6 to 12 seconds, and the elapsed time keeps
      // counting through it.
      ++failures;
      setRandomStatus(text(H2HLobbyText::networkRetrying));
      const bool slept = co_await sleepUnlessStopped(clock, backoffDelay(failures), stop);
      if (!slept || !*alive) co_return;
      continue;
    }
    if (reply->has_match()) {
      setIsSearchingRandom(false);
      presentMatch(reply->match());
      co_return;
    }
    if (!reply->match_id().empty()) {
      // The sheet stays until the match is fetched, so that its going away cannot cut the fetch.
      co_await openMatch(fromUtf8(reply->match_id()));
      if (!*alive || stop.stop_requested()) co_return;
      // Reached whether or not the match could be fetched: `openMatch` shows a failure as an error
      // text, and the search is over in both cases.
      setIsSearchingRandom(false);
      co_return;
    }
    setRandomStatus(text(reply->queued() ? H2HLobbyText::searching : H2HLobbyText::queueing));
    const bool slept = co_await sleepUnlessStopped(clock, 3s, stop);
    if (!slept || !*alive) co_return;
    // An answered request ends the row of failures, so the next failure starts at the short delay
    // again.
    failures = 0;
  }
}

void H2HLobbyViewModel::startCancelRandomSearch() {
  runTask([this] { return cancelRandomSearch(); });
}

QCoro::Task<void> H2HLobbyViewModel::cancelRandomSearch() {
  const auto alive = alive_;
  // The answer is the cancelled search's: a search started meanwhile goes on.
  const quint64 flow = randomSearchFlow_;
  // The polling ends before the cancellation is sent, so that no further request puts the player
  // back into the queue behind it.
  randomPollTask_ = CancellableTask();
  GamesGRPCService* client = &gamesClient();
  QCoro::Task<void> leave = sendCancelQuickMatch(client);
  co_await std::move(leave);
  // The search stays on screen until the cancellation has been answered or has failed; both end
  // it. If another search began in the meantime, the counter differs and its state is left alone.
  if (!*alive || flow != randomSearchFlow_) co_return;
  setIsSearchingRandom(false);
  setRandomStatus(text(H2HLobbyText::searchCanceled));
}

void H2HLobbyViewModel::searchingSheetDismissed() {
  const bool searchRunning = !randomPollTask_.isFinished();
  randomPollTask_ = CancellableTask();
  // When the flag is already down the search has ended by itself and its closing brought the sheet
  // down, so there is nothing left to undo.
  if (!isSearchingRandom_) return;
  setIsSearchingRandom(false);
  // Sent only when the polling was still running. After `cancelRandomSearch` the task has already
  // been replaced and the cancellation is on its way, so it is not sent twice.
  if (searchRunning) leaveQuickQueue();
}

bool H2HLobbyViewModel::isRandomSearchRunning() const {
  return !randomPollTask_.isFinished();
}

// --- Matches

QCoro::Task<void> H2HLobbyViewModel::openMatch(QString matchId) {
  const auto alive = alive_;
  const CallOutcome<games::H2HMatchResult> match =
      co_await awaitCall([this, &matchId] { return gamesClient().getH2HMatch(matchId); });
  if (!*alive) co_return;
  if (match.reply) {
    presentMatch(*match.reply);
  } else {
    setIncomingError(match.failure);
  }
}

void H2HLobbyViewModel::presentMatch(const games::H2HMatchResult& match) {
  H2HMatchViewModel::Callbacks callbacks;
  // A guarded pointer: the match screen may report its close after the lobby has been destroyed,
  // and then nothing happens.
  const QPointer<H2HLobbyViewModel> self(this);
  callbacks.onClose = [self] {
    if (self) self->matchCoverDismissed();
  };
  // The earlier model is released and deleted in a later turn, as its own code may still be on the
  // call stack.
  if (matchViewModel_) matchViewModel_.release()->deleteLater();
  matchViewModel_ = std::make_unique<H2HMatchViewModel>(
      SimulatedMatch::initFromProto(match, *env_.random),
      H2HMatchViewModel::Environment{env_.clock}, std::move(callbacks));
  // Set once the new model is in place, so listeners that see the flag also find the model.
  showMatch_ = true;
  Q_EMIT matchChanged();
}

// Replays a match from the loaded history without a server call; an id that is not in the list is
// ignored.
void H2HLobbyViewModel::openReplay(const QString& matchId) {
  const std::string id = matchId.toStdString();
  for (const games::H2HMatchResult& match : recentMatches_) {
    if (match.match_id() == id) {
      presentMatch(match);
      return;
    }
  }
}

void H2HLobbyViewModel::matchCoverDismissed() {
  // A close can be reported more than once. The second report finds neither the flag nor a model
  // and does not reload anything.
  if (!showMatch_ && !matchViewModel_) return;
  showMatch_ = false;
  // The match screen's close runs inside its own model: release it after that returns.
  const ReleasedModel leaving(matchViewModel_);
  Q_EMIT matchChanged();
  // The match just closed may have changed the record, so stats and history are loaded again, side
  // by side.
  runTask([this, alive = alive_]() -> QCoro::Task<void> {
    QCoro::Task<void> stats = loadStats();
    QCoro::Task<void> history = loadHistory();
    co_await std::move(stats);
    co_await std::move(history);
  });
}

// --- Direct challenge

void H2HLobbyViewModel::startSendInvite() {
  runTask([this] { return sendInvite(); });
}

// Sends the challenge and, once the server has accepted it, starts the wait for an answer. A blank
// name does nothing and shows no error.
QCoro::Task<void> H2HLobbyViewModel::sendInvite() {
  const auto alive = alive_;
  const QString username = inviteUsername_.trimmed();
  if (username.isEmpty()) co_return;
  const std::optional<games::H2HTeam> team = makeRequestTeam();
  if (!team) {
    setInviteError(text(H2HLobbyText::selectSquadBeforeInvite));
    co_return;
  }
  setIsSendingInvite(true);
  setInviteError(std::nullopt);
  const CallOutcome<games::H2HInvite> sent = co_await awaitCall(
      [this, &username, &team] { return gamesClient().sendH2HInvite(username, *team); });
  if (!*alive) co_return;
  if (sent.reply) {
    const QString id = fromUtf8(sent.reply->invite_id());
    setWaitingInviteId(id);
    // Cleared only on success; after a failure the typed name stays for another try.
    setInviteUsername(QString());
    startInviteWait(id);
  } else {
    setInviteError(sent.failure);
  }
  // Falls a turn later, when `waitingInviteId_` is already set. `canSendInvite` thus stays false
  // all the way from sending to waiting, with no gap for a second challenge.
  later([this] { setIsSendingInvite(false); });
}

void H2HLobbyViewModel::startInviteWait(const QString& id) {
  // Marks a new wait, so a withdrawal still under way for the previous challenge does not clear
  // this one's id.
  ++inviteWaitFlow_;
  invitePollTask_ = CancellableTask([this, id](std::stop_token stop) -> TaskBody {
    co_await waitForInviteResponse(id, std::move(stop));
  });
}

// Polls the list of outgoing invites until the challenge is accepted, ended, missing or too old.
// It sleeps before each request, the first included, as the challenge has only just been sent.
TaskBody H2HLobbyViewModel::waitForInviteResponse(QString id, std::stop_token stop) {
  const auto alive = alive_;
  Clock& clock = *env_.clock;
  GamesGRPCService* client = &gamesClient();
  const std::chrono::nanoseconds start = clock.monotonicNow();
  if (stop.stop_requested()) co_return;
  int failures = 0;
  while (true) {
    bool slept = co_await sleepUnlessStopped(clock, 3s, stop);
    if (!slept || !*alive) co_return;
    const double elapsed = secondsSince(clock, start);
    if (elapsed > kLoopTimeoutSeconds) {
      // The challenge is withdrawn, so that nobody accepts it after its sender stopped waiting.
      QCoro::Task<void> withdraw = sendWithdrawInvite(client, id);
      Q_UNUSED(withdraw);
      setWaitingInviteId(std::nullopt);
      setInviteError(text(H2HLobbyText::inviteTimedOut));
      co_return;
    }
    auto call = [client](std::stop_token callStop) {
      return client->listH2HInvites(std::move(callStop));
    };
    std::optional<games::ListH2HInvitesResponse> reply =
        co_await boundedReply(clock, kLoopTimeoutSeconds - elapsed, std::move(call), stop);
    // A wait that was dismissed must not close the sheet of a newer challenge.
    if (!*alive || stop.stop_requested()) co_return;
    if (!reply) {
      ++failures;
      // The 3 seconds at the top of the loop come on top of this delay, so the next request
      // follows 9 seconds after the first failure and 15 after each later one in a row.
      slept = co_await sleepUnlessStopped(clock, backoffDelay(failures), stop);
      if (!slept || !*alive) co_return;
      continue;
    }
    // Polled every few seconds and of server length: the challenge is looked up, and the reply
    // freed, off this thread, as the invite loop does.
    struct Found {
      std::string status;
      std::string matchId;
    };
    // The reply and the id are moved into the function, so the background thread shares nothing
    // with the lobby. Only the status and the match id come back.
    auto lookUp = [reply = std::move(*reply), wanted = id.toStdString()]() -> std::optional<Found> {
      for (const games::H2HInvite& invite : reply.outgoing()) {
        if (invite.invite_id() == wanted) return Found{invite.status(), invite.match_id()};
      }
      return std::nullopt;
    };
    const std::optional<Found> found = co_await runInBackground(std::move(lookUp));
    if (!*alive || stop.stop_requested()) co_return;
    // An answered list without the challenge means it is gone on the server. That differs from a
    // failed request, which is retried.
    if (!found) {
      setWaitingInviteId(std::nullopt);
      setInviteError(text(H2HLobbyText::inviteNoLongerActive));
      co_return;
    }
    // Normalised first, so " Accepted" and "accepted" take the same branch below.
    const QString status = normalizedStatus(found->status);
    if (status == QStringLiteral("accepted")) {
      setWaitingInviteId(std::nullopt);
      if (!found->matchId.empty()) {
        const QString matchId = fromUtf8(found->matchId);
        co_await openMatch(matchId);
      } else {
        // Accepted but without a match id: the wait ends with a message, as there is nothing to
        // fetch.
        setInviteError(text(H2HLobbyText::inviteAcceptedPreparing));
      }
      co_return;
    }
    if (status == QStringLiteral("declined") || status == QStringLiteral("canceled") ||
        status == QStringLiteral("expired")) {
      setWaitingInviteId(std::nullopt);
      // Uses the normalised status as the word, as in "Invite declined."
      setInviteError(QStringLiteral("Invite ") + status + u'.');
      co_return;
    }
    if (stop.stop_requested()) co_return;
    // Any other status, such as "pending", keeps the wait going, and the answered request ends the
    // row of failures.
    failures = 0;
  }
}

void H2HLobbyViewModel::startCancelOutgoingInvite() {
  runTask([this] { return cancelOutgoingInvite(); });
}

QCoro::Task<void> H2HLobbyViewModel::cancelOutgoingInvite() {
  const auto alive = alive_;
  if (!waitingInviteId_) co_return;
  const QString id = *waitingInviteId_;
  // The answer is the withdrawn challenge's: a challenge sent meanwhile keeps its wait.
  const quint64 flow = inviteWaitFlow_;
  // The polling stops before the withdrawal goes out. Otherwise it could find the challenge
  // cancelled or missing and show that as an error to the user who withdrew it.
  invitePollTask_ = CancellableTask();
  QCoro::Task<void> withdraw = sendWithdrawInvite(&gamesClient(), id);
  co_await std::move(withdraw);
  if (!*alive || flow != inviteWaitFlow_) co_return;
  // Done whether or not the withdrawal reached the server, since `sendWithdrawInvite` swallows its
  // failures.
  setWaitingInviteId(std::nullopt);
}

// Ends the wait on this device only and sends nothing. `cancelOutgoingInvite` is the path that
// withdraws the challenge.
void H2HLobbyViewModel::waitingSheetDismissed() {
  setWaitingInviteId(std::nullopt);
  invitePollTask_ = CancellableTask();
}

bool H2HLobbyViewModel::isInviteWaitRunning() const {
  return !invitePollTask_.isFinished();
}

bool H2HLobbyViewModel::isInviteRefreshRunning() const {
  return !inviteRefreshTask_.isFinished();
}

}  // namespace ostrel
