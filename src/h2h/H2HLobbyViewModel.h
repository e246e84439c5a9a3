#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "h2h/H2HMatchViewModel.h"
#include "messages/games.pb.h"
#include "platform/CancellableTask.h"
#include "players/PlayerLookup.h"
#include "teams/MyTeam.h"
#include "teams/TeamsServices.h"

namespace ostrel {

class Clock;
class GamesGRPCService;
class MyTeamStore;
class RandomSource;
class Settings;

// The state of the check of the squad the lobby plays with.
struct H2HTeamValidationState {
  enum class Kind { invalid, idle, validating, valid };
  Kind kind = Kind::idle;
  QString message;  // only for `invalid`

  static H2HTeamValidationState invalid(QString message) {
    return {Kind::invalid, std::move(message)};
  }
  bool isValid() const { return kind == Kind::valid; }
  bool operator==(const H2HTeamValidationState& other) const {
    return kind == other.kind && (kind != Kind::invalid || message == other.message);
  }
};

// The head-to-head lobby: the squad it plays with and its check, random matchmaking, the direct
// challenge and the wait for its answer, the incoming invites (refreshed every 8 s while the
// lobby is open), the player's record and recent matches, the toast and the match cover
// (`matchViewModel` while a match is shown). Every loop and delay sleeps on the injected Clock.
// Made by the games hub for one presentation. Main thread only.
//
// Lists reach QML as maps (the row rules of H2HLobbyRules.h):
// - `teams`: {id, name} per saved squad in store order (the squad chooser).
// - `pitchMarkers`: `markerValues` per marker of the active squad.
// - `incomingInvites`: the first 1,000 distinct invites of a load, newest first,
//   `inviteRowValues` plus createdAt (s) and canAccept (the enabled state of Accept).
// - `recentMatches`: the first `kHistoryLimit` distinct matches in reply order,
//   `archiveRowValues` for the signed-in user.
// - `tabs`: {tab ("play", "history"), title, symbolName, accent ("gold", "green"), badgeText}.
// Optional texts are null when absent.
class H2HLobbyViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The games hub makes the lobby's model")

  Q_PROPERTY(bool debugMode READ debugMode CONSTANT)
  Q_PROPERTY(QString authUsername READ authUsername NOTIFY authUsernameChanged)

  // Tabs.
  Q_PROPERTY(QString selectedTab READ selectedTab NOTIFY selectedTabChanged)
  Q_PROPERTY(QVariantList tabs READ tabsVariant NOTIFY tabsChanged)

  // The active squad.
  Q_PROPERTY(QVariantList teams READ teamsVariant NOTIFY teamsChanged)
  Q_PROPERTY(bool hasSavedTeams READ hasSavedTeams NOTIFY teamsChanged)
  Q_PROPERTY(QString selectedTeamId READ selectedTeamIdText NOTIFY activeTeamChanged)
  // {name, formation, overall, chemistry} of the active squad, or null.
  Q_PROPERTY(QVariant activeSquadSummary READ activeSquadSummaryVariant NOTIFY activeTeamChanged)
  Q_PROPERTY(QVariantList pitchMarkers READ pitchMarkersVariant NOTIFY activeTeamChanged)
  // "invalid", "idle", "validating" or "valid"; the message of "invalid".
  Q_PROPERTY(QString validationState READ validationStateText NOTIFY validationStateChanged)
  Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY validationStateChanged)
  Q_PROPERTY(bool isLoadingDependencies READ isLoadingDependencies NOTIFY availabilityChanged)

  // What the actions may do now.
  Q_PROPERTY(bool canSendInvite READ canSendInvite NOTIFY availabilityChanged)
  Q_PROPERTY(bool canFindOpponent READ canFindOpponent NOTIFY availabilityChanged)
  Q_PROPERTY(bool canAcceptInvite READ canAcceptInvite NOTIFY availabilityChanged)

  // Random matchmaking; the searching sheet shows while `isSearchingRandom`.
  Q_PROPERTY(bool isSearchingRandom READ isSearchingRandom NOTIFY searchChanged)
  Q_PROPERTY(QString randomStatus READ randomStatus NOTIFY searchChanged)

  // The direct challenge; the waiting sheet shows while `waitingInviteId` is set.
  Q_PROPERTY(QString inviteUsername READ inviteUsername WRITE setInviteUsername NOTIFY
                 inviteUsernameChanged)
  Q_PROPERTY(bool isSendingInvite READ isSendingInvite NOTIFY availabilityChanged)
  Q_PROPERTY(QVariant waitingInviteId READ waitingInviteIdVariant NOTIFY challengeChanged)
  Q_PROPERTY(bool showWaitingInvite READ showWaitingInvite NOTIFY challengeChanged)
  Q_PROPERTY(QVariant inviteError READ inviteErrorVariant NOTIFY challengeChanged)

  // Incoming invites.
  Q_PROPERTY(QVariantList incomingInvites READ incomingInvitesVariant NOTIFY incomingInvitesChanged)
  Q_PROPERTY(int incomingInviteCount READ incomingInviteCount NOTIFY incomingInvitesChanged)
  // The invites that can still be answered (the bell's count).
  Q_PROPERTY(int pendingInviteCount READ pendingInviteCount NOTIFY incomingInvitesChanged)
  Q_PROPERTY(QVariant incomingError READ incomingErrorVariant NOTIFY incomingInvitesChanged)
  Q_PROPERTY(
      bool hasLoadedIncomingInvites READ hasLoadedIncomingInvites NOTIFY incomingInvitesChanged)
  Q_PROPERTY(bool showInvitesSheet READ showInvitesSheet WRITE setShowInvitesSheet NOTIFY
                 showInvitesSheetChanged)

  // History.
  // {matchesPlayed, wins, draws, losses, goalsScored, goalsAgainst}, or null before a load.
  Q_PROPERTY(QVariant userStats READ userStatsVariant NOTIFY statsChanged)
  Q_PROPERTY(bool statsLoading READ statsLoading NOTIFY statsChanged)
  Q_PROPERTY(QVariant statsError READ statsErrorVariant NOTIFY statsChanged)
  // The four stat tiles (`statTileValues`), zeros before a load.
  Q_PROPERTY(QVariantList statTiles READ statTilesVariant NOTIFY statsChanged)
  Q_PROPERTY(QVariantList recentMatches READ recentMatchesVariant NOTIFY historyChanged)
  Q_PROPERTY(bool historyLoading READ historyLoading NOTIFY historyChanged)
  Q_PROPERTY(QVariant historyError READ historyErrorVariant NOTIFY historyChanged)

  // Pull-to-refresh in progress, per tab.
  Q_PROPERTY(bool isRefreshingPlay READ isRefreshingPlay NOTIFY refreshingChanged)
  Q_PROPERTY(bool isRefreshingHistory READ isRefreshingHistory NOTIFY refreshingChanged)

  // The match cover: shown while `showMatch`; `matchViewModel` plays the match (null: black).
  Q_PROPERTY(bool showMatch READ showMatch NOTIFY matchChanged)
  Q_PROPERTY(QObject* matchViewModel READ matchViewModelObject NOTIFY matchChanged)

  Q_PROPERTY(QVariant toastMessage READ toastMessageVariant NOTIFY toastChanged)

public:
  struct Environment {
    GamesGRPCService* gamesClient = nullptr;  // none: the shared client
    MyTeamStore* store = nullptr;             // none: the shared store
    Clock* clock = nullptr;                   // none: the shared clock
    RandomSource* random = nullptr;           // none: the system's (replay ids)
    Settings* settings = nullptr;             // none: the standard settings (the signed-in account)
    // The ownership check and the player list; empty members: the app's own.
    TeamsServices teams;
    // The process-wide cached lookup, read when the player list cannot be loaded; empty: the
    // player database's.
    std::function<QCoro::Task<PlayerLookup>()> cachedPlayerLookup;
    bool debugMode = false;
    bool debugAutoOpenInvites = false;
  };
  struct Callbacks {
    std::function<void()> onClose;
  };

  // The longest a search or a challenge wait runs, in seconds.
  static constexpr double kLoopTimeoutSeconds = 120;
  static constexpr double kToastSeconds = 2.4;
  static constexpr double kInviteRefreshSeconds = 8;
  // The archive keeps the most recent matches up to this many, whatever a reply holds.
  static constexpr int kHistoryLimit = 20;

  H2HLobbyViewModel(Environment environment, Callbacks callbacks, QObject* parent = nullptr);
  ~H2HLobbyViewModel() override;

  bool debugMode() const { return env_.debugMode; }
  const QString& authUsername() const { return authUsername_; }
  QString selectedTab() const { return selectedTab_; }
  bool hasSavedTeams() const;
  const std::optional<QUuid>& selectedTeamId() const { return selectedTeamId_; }
  // The squad the lobby plays with: the debug squad in debug mode, else the saved squad with
  // `selectedTeamId`, else none.
  std::optional<MyTeam> activeTeam() const;
  const PlayerLookup& playerLookup() const { return playerLookup_; }
  const H2HTeamValidationState& validationState() const { return validationState_; }
  QString validationStateText() const;
  QString validationMessage() const { return validationState_.message; }
  bool isLoadingDependencies() const { return isLoadingDependencies_; }
  bool canSendInvite() const;
  bool canFindOpponent() const;
  bool canAcceptInvite() const;
  bool isSearchingRandom() const { return isSearchingRandom_; }
  const QString& randomStatus() const { return randomStatus_; }
  const QString& inviteUsername() const { return inviteUsername_; }
  void setInviteUsername(const QString& text);
  bool isSendingInvite() const { return isSendingInvite_; }
  const std::optional<QString>& waitingInviteId() const { return waitingInviteId_; }
  bool showWaitingInvite() const { return waitingInviteId_.has_value(); }
  const std::optional<QString>& inviteError() const { return inviteError_; }
  const std::vector<games::H2HInvite>& incomingInvites() const { return incomingInvites_; }
  int incomingInviteCount() const { return static_cast<int>(incomingInvites_.size()); }
  int pendingInviteCount() const { return pendingInviteCount_; }
  const QSet<QString>& inviteActionInFlight() const { return inviteActionInFlight_; }
  const std::optional<QString>& incomingError() const { return incomingError_; }
  bool hasLoadedIncomingInvites() const { return hasLoadedIncomingInvites_; }
  bool showInvitesSheet() const { return showInvitesSheet_; }
  void setShowInvitesSheet(bool show);
  const std::optional<games::H2HUserStats>& userStats() const { return userStats_; }
  bool statsLoading() const { return statsLoading_; }
  const std::optional<QString>& statsError() const { return statsError_; }
  const std::vector<games::H2HMatchResult>& recentMatches() const { return recentMatches_; }
  bool historyLoading() const { return historyLoading_; }
  const std::optional<QString>& historyError() const { return historyError_; }
  bool isRefreshingPlay() const { return isRefreshingPlay_; }
  bool isRefreshingHistory() const { return isRefreshingHistory_; }
  bool showMatch() const { return showMatch_; }
  H2HMatchViewModel* matchViewModel() const { return matchViewModel_.get(); }
  const std::optional<QString>& toastMessage() const { return toastMessage_; }
  // The history tab's badge: the number of recent matches capped at 99; none without any.
  std::optional<QString> tabBadgeText(const QString& tab) const;

  // The screen came on screen: the appearance task and the squad subscription.
  Q_INVOKABLE void appear();
  // The screen went away: every stored task stops (nothing is sent for them).
  Q_INVOKABLE void disappear();
  // The close button: the stored tasks stop, then onClose.
  Q_INVOKABLE void close();
  Q_INVOKABLE void selectTab(const QString& tab);
  // The squad chooser, by squad id.
  Q_INVOKABLE void selectSquad(const QString& teamId);
  // Pull-to-refresh of either tab.
  Q_INVOKABLE void startRefreshPlayTab();
  Q_INVOKABLE void startRefreshHistoryTab();

  // Random matchmaking.
  Q_INVOKABLE void findOpponent();
  Q_INVOKABLE void startCancelRandomSearch();
  // The searching sheet went away without its cancel button.
  Q_INVOKABLE void searchingSheetDismissed();

  // The direct challenge.
  Q_INVOKABLE void startSendInvite();
  Q_INVOKABLE void startCancelOutgoingInvite();
  // The waiting sheet went away without its cancel button.
  Q_INVOKABLE void waitingSheetDismissed();

  // Incoming invites, by invite id.
  Q_INVOKABLE void openInvitesSheet();
  // The invites sheet came on screen (its own load).
  Q_INVOKABLE void invitesSheetShown();
  Q_INVOKABLE void startAcceptInvite(const QString& inviteId);
  Q_INVOKABLE void startDeclineInvite(const QString& inviteId);
  Q_INVOKABLE void startOpenInviteMatch(const QString& inviteId);

  // A match card of the history tab, by match id.
  Q_INVOKABLE void openReplay(const QString& matchId);
  // The match cover went away (also the black cover without a match).
  Q_INVOKABLE void matchCoverDismissed();

  // The operations themselves, awaitable (tests; the invokables above start them).
  QCoro::Task<void> loadLobby();
  void handleTeamsChange();
  QCoro::Task<void> validateSelectedTeam();
  QCoro::Task<void> loadStats();
  QCoro::Task<void> loadHistory();
  QCoro::Task<void> refreshPlayTab();
  QCoro::Task<void> refreshHistoryTab();
  QCoro::Task<void> refreshIncomingInvites();
  void applyIncomingInvites(std::vector<games::H2HInvite> list);
  QCoro::Task<void> sendInvite();
  QCoro::Task<void> cancelOutgoingInvite();
  QCoro::Task<void> cancelRandomSearch();
  QCoro::Task<void> acceptInvite(games::H2HInvite invite);
  QCoro::Task<void> declineInvite(games::H2HInvite invite);
  QCoro::Task<void> openMatch(QString matchId);
  void acceptInviteLocally(const games::H2HInvite& invite);
  void declineInviteLocally(const games::H2HInvite& invite);
  void ensureSquadSelection();
  std::optional<games::H2HTeam> makeRequestTeam() const;
  void configureDebugState();
  void showToast(const QString& text);
  void stopAllTasks();
  // The running loops (tests).
  bool isRandomSearchRunning() const;
  bool isInviteWaitRunning() const;
  bool isInviteRefreshRunning() const;

Q_SIGNALS:
  void authUsernameChanged();
  void selectedTabChanged();
  void tabsChanged();
  void teamsChanged();
  void activeTeamChanged();
  void validationStateChanged();
  void availabilityChanged();
  void searchChanged();
  void inviteUsernameChanged();
  void challengeChanged();
  void incomingInvitesChanged();
  void showInvitesSheetChanged();
  void statsChanged();
  void historyChanged();
  void refreshingChanged();
  void matchChanged();
  void toastChanged();

private:
  QString selectedTeamIdText() const;
  QVariantList tabsVariant() const;
  QVariantList teamsVariant() const;
  QVariant activeSquadSummaryVariant() const;
  QVariantList pitchMarkersVariant() const;
  QVariant waitingInviteIdVariant() const;
  QVariant inviteErrorVariant() const;
  QVariantList incomingInvitesVariant() const;
  QVariant incomingErrorVariant() const;
  QVariant userStatsVariant() const;
  QVariant statsErrorVariant() const;
  QVariantList statTilesVariant() const;
  QVariantList recentMatchesVariant() const;
  QVariant historyErrorVariant() const;
  QVariant toastMessageVariant() const;
  QObject* matchViewModelObject() const { return matchViewModel_.get(); }

  void runTask(std::function<QCoro::Task<void>()> task);
  // Runs `step` on a later turn of the event loop (the busy-flag releases).
  void later(std::function<void()> step);
  // Clears `flag` on a later turn and emits `changed` (a section's loading flag).
  void clearLater(bool& flag, void (H2HLobbyViewModel::*changed)());
  GamesGRPCService& gamesClient() const;
  bool isReady() const;
  // Sends one CancelQuickH2H that runs to its end whatever becomes of the lobby.
  void leaveQuickQueue();
  void startInviteWait(const QString& id);
  void startIncomingInviteRefresh();
  TaskBody runRandomMatchmaking(games::H2HTeam team, std::stop_token stop);
  TaskBody waitForInviteResponse(QString id, std::stop_token stop);
  TaskBody runIncomingInviteRefreshLoop(std::stop_token stop);
  QCoro::Task<void> loadDependencies();
  void presentMatch(const games::H2HMatchResult& match);
  void emitAvailabilityChanged();
  // The lists' rows are derived again on their next read.
  void notifyIncomingInvitesChanged();
  void notifyHistoryChanged();
  void setValidationState(H2HTeamValidationState state);
  void setIsSearchingRandom(bool searching);
  void setRandomStatus(const QString& status);
  void setWaitingInviteId(std::optional<QString> id);
  void setInviteError(std::optional<QString> text);
  void setIncomingError(std::optional<QString> text);
  void setIsSendingInvite(bool sending);
  void setIsLoadingDependencies(bool loading);
  void setSelectedTeamId(std::optional<QUuid> id);
  void setPlayerLookup(PlayerLookup lookup);
  void setInFlight(const QString& inviteId, bool inFlight);
  void releaseInFlightLater(const QString& inviteId);
  const games::H2HInvite* findIncomingInvite(const QString& inviteId) const;
  // The debug lobby's answer to an invite: it leaves the list.
  void removeIncomingInvite(const games::H2HInvite& invite);
  // Runs a pull-to-refresh once at a time, `refreshing` set while it runs.
  void startRefresh(bool& refreshing, std::function<QCoro::Task<void>()> refresh);

  Environment env_;
  Callbacks callbacks_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool appeared_ = false;

  QString authUsername_;
  QString selectedTab_ = QStringLiteral("play");
  PlayerLookup playerLookup_;
  std::optional<QUuid> selectedTeamId_;
  std::optional<MyTeam> debugTeam_;
  H2HTeamValidationState validationState_;
  // Each validation run takes the next number; only the newest writes the state.
  quint64 validationRun_ = 0;
  // The newest load of each list wins: a reply to an older one writes nothing.
  quint64 statsRun_ = 0;
  quint64 historyRun_ = 0;
  quint64 invitesRun_ = 0;
  // Each search and each challenge's wait takes the next number: a cancel's answer acts only on
  // the flow it cancelled.
  quint64 randomSearchFlow_ = 0;
  quint64 inviteWaitFlow_ = 0;
  bool isLoadingDependencies_ = true;
  QString inviteUsername_;
  bool isSendingInvite_ = false;
  std::optional<QString> waitingInviteId_;
  std::optional<QString> inviteError_;
  bool isSearchingRandom_ = false;
  QString randomStatus_;
  // The first distinct invites of the last load, bounded, newest first.
  std::vector<games::H2HInvite> incomingInvites_;
  int pendingInviteCount_ = 0;
  mutable std::optional<QVariantList> incomingRows_;
  QSet<QString> inviteActionInFlight_;
  std::optional<QString> incomingError_;
  bool showInvitesSheet_ = false;
  bool hasLoadedIncomingInvites_ = false;
  std::optional<games::H2HUserStats> userStats_;
  bool statsLoading_ = false;
  std::optional<QString> statsError_;
  std::vector<games::H2HMatchResult> recentMatches_;
  mutable std::optional<QVariantList> recentRows_;
  bool historyLoading_ = false;
  std::optional<QString> historyError_;
  bool isRefreshingPlay_ = false;
  bool isRefreshingHistory_ = false;
  bool showMatch_ = false;
  std::unique_ptr<H2HMatchViewModel> matchViewModel_;
  std::optional<QString> toastMessage_;

  CancellableTask invitePollTask_;
  CancellableTask randomPollTask_;
  CancellableTask inviteRefreshTask_;
  CancellableTask toastDismissTask_;
  // Unnamed tasks (validations, answers, reloads): they run to their end while the lobby lives.
  std::vector<CancellableTask> shortTasks_;
};

}  // namespace ostrel
