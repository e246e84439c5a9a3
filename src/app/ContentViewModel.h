#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "app/AppConfigResponse.h"
#include "app/AppOverlayRules.h"
#include "app/ServerSettingsDrafts.h"
#include "messages/GameRecords.h"
#include "messages/TradingRecords.h"
#include "net/SignInBinding.h"
#include "net/UserProgressStats.h"
#include "platform/CancellableTask.h"
#include "platform/OneShotEvent.h"
#include "platform/ScenePhase.h"
#include "players/PlayerLookup.h"
#include "trading/common/TradingEnvironment.h"

namespace ostrel {

class AdsProvider;
class AppConfiguration;
class CardImageLoader;
class LatestCardsCache;
class MainMenuViewModel;
class TradingRoomViewModel;
class Clock;
class DailyLoginRewardSheetModel;
class GRPCLoginService;
class GamesGRPCService;
class KeychainService;
class NetworkMonitor;
class NewCardCache;
class PlayerDatabase;
class NotificationCenter;
class PlayersUpdateMonitor;
class Settings;
class TradingGRPCService;
struct CardCount;
struct ImageCacheReset;

// The invite loop's waits after a failure count (already updated by the pass).
std::chrono::seconds inviteOfflineDelay(int failures);
std::chrono::seconds inviteNoTradingSessionDelay(int failures);
std::chrono::seconds inviteListingFailedDelay(int failures);

// The collection percentage of `owned` out of `total` (0 when total < 1), capped to 0...100, and
// its basis points rounded half away from zero.
double collectionPercentOf(qint64 owned, qint64 total);
int basisPointsOf(double percent);

// Forgets the memo of the stored player list's size (after a player-list refresh or a trade).
void clearCachedTotalPlayerCount();

// The state and behaviour of the root view: launch and session restore, sign-out and session
// invalidation, the server's app configuration, the post-login bootstrap and the loops that run
// while signed in. It owns its tasks (the appearance tasks, the bootstrap, the invite and
// configuration loops, and the short tasks its handlers start) and cancels them when it goes.
// Main thread only.
class ContentViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The app makes the root view's model")
  Q_PROPERTY(bool isAppReady READ isAppReady NOTIFY isAppReadyChanged)
  Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
  Q_PROPERTY(bool pendingVerification READ pendingVerification NOTIFY stateChanged)
  Q_PROPERTY(bool isPreparingPostLoginUI READ isPreparingPostLoginUI NOTIFY stateChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
  Q_PROPERTY(QString infoMessage READ infoMessageText NOTIFY stateChanged)
  Q_PROPERTY(QString verificationMessage READ verificationMessage WRITE setVerificationMessage
                 NOTIFY stateChanged)
  Q_PROPERTY(QString usernameDraft READ usernameDraft WRITE setUsernameDraft NOTIFY stateChanged)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY stateChanged)
  Q_PROPERTY(bool isLoading READ isLoading WRITE setLoading NOTIFY stateChanged)
  Q_PROPERTY(
      QString verificationCode READ verificationCode WRITE setVerificationCode NOTIFY stateChanged)
  Q_PROPERTY(bool verificationIsError READ verificationIsError NOTIFY stateChanged)
  Q_PROPERTY(qint64 verificationServerTimeMs READ verificationServerTimeMs NOTIFY stateChanged)
  Q_PROPERTY(qint64 verificationResendAvailableAtMs READ verificationResendAvailableAtMs NOTIFY
                 stateChanged)
  Q_PROPERTY(double collectionPercent READ collectionPercent NOTIFY stateChanged)
  Q_PROPERTY(qint64 coins READ coins NOTIFY stateChanged)
  Q_PROPERTY(qint64 xp READ xp NOTIFY stateChanged)
  Q_PROPERTY(qint64 level READ level NOTIFY stateChanged)
  Q_PROPERTY(int levelProgressBps READ levelProgressBps NOTIFY stateChanged)
  Q_PROPERTY(QObject* mainMenu READ mainMenuObject NOTIFY mainMenuChanged)
  Q_PROPERTY(bool showsUsernameSetup READ showsUsernameSetup NOTIFY stateChanged)
  Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)
  Q_PROPERTY(QVariantMap levelUpToast READ levelUpToastMap NOTIFY stateChanged)
  Q_PROPERTY(QString levelUpToastText READ levelUpToastText NOTIFY stateChanged)
  Q_PROPERTY(QString loadingCaption READ loadingCaption CONSTANT)
  Q_PROPERTY(QString offlineBannerText READ offlineBannerText CONSTANT)
  // The app-wide overlays, prompts and covers.
  Q_PROPERTY(bool showsInvitePrompt READ showsInvitePrompt NOTIFY stateChanged)
  Q_PROPERTY(QString inviterName READ inviterName NOTIFY stateChanged)
  Q_PROPERTY(QString tradingWarningToast READ tradingWarningToastText NOTIFY stateChanged)
  Q_PROPERTY(QString activeTradeRoomId READ activeTradeRoomIdText NOTIFY stateChanged)
  Q_PROPERTY(bool showsTradeRoom READ showsTradeRoom NOTIFY stateChanged)
  // The open trade room's model, while the room shows.
  Q_PROPERTY(
      QObject* tradeRoomViewModel READ tradeRoomViewModelObject NOTIFY tradeRoomViewModelChanged)
  Q_PROPERTY(bool showsDailyLoginRewardSheet READ showsDailyLoginRewardSheet NOTIFY stateChanged)
  Q_PROPERTY(QObject* dailyLoginRewardSheet READ dailyLoginRewardSheetObject NOTIFY stateChanged)
  Q_PROPERTY(
      bool showsPlayersUpdateToast READ showsPlayersUpdateToast NOTIFY playersUpdateToastChanged)
  Q_PROPERTY(QVariantList playersUpdateToastPlayers READ playersUpdateToastPlayers NOTIFY
                 playersUpdateToastChanged)
  Q_PROPERTY(QString bannerAdUnitID READ bannerAdUnitID CONSTANT)
  Q_PROPERTY(bool showsBannerAd READ showsBannerAd NOTIFY isLoggedInChanged)
  Q_PROPERTY(QObject* adsPresenter READ adsPresenter CONSTANT)
  // The sale toast centre whose banner the root view shows; null when there is none.
  Q_PROPERTY(QObject* saleToastCenter READ saleToastCenter CONSTANT)

public:
  // Everything the root view talks to. Hooks left empty do nothing.
  struct Environment {
    GRPCLoginService* gameClient = nullptr;
    TradingGRPCService* tradingClient = nullptr;
    GamesGRPCService* gamesClient = nullptr;
    KeychainService* keychain = nullptr;
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    ScenePhaseSource* scenePhase = nullptr;
    NetworkMonitor* networkMonitor = nullptr;
    NotificationCenter* notifications = nullptr;
    PlayersUpdateMonitor* playersUpdateMonitor = nullptr;
    ImageCacheReset* imageCacheReset = nullptr;
    std::function<QCoro::Task<void>()> startAds;          // the ads SDK, when configured
    std::function<QCoro::Task<void>()> warmLaunchAssets;  // bundle images and player list
    std::function<QCoro::Task<void>()> warmCollectionCaches;
    std::function<void()> startSaleToasts;
    std::function<void()> stopSaleToasts;
    QObject* saleToastCenter = nullptr;  // a MarketSaleToastCenter
    // The signed-in user's file, removed after the writes queued for it.
    std::function<void()> deleteOwnedCardCache;
    std::function<void()> resetSavedSquads;
    // The leaving account's other per-user caches, histories and drafts (collection, SBC rewards,
    // sales), each removed after the writes queued for it, with what memory holds of them.
    std::function<void(const std::optional<QString>& account)> removeUserCaches;
    // What the device keeps of an account across sign-outs (the trades it saw end), removed when
    // the account is deleted.
    std::function<void(const QString& account)> removeDeletedAccountRecords;
    std::function<void()> signOutIdentityProviders;
    std::function<QCoro::Task<qint64>()> localPlayerCount;  // records of the stored player list
    AdsProvider* ads = nullptr;  // banners and rewarded ads, where ids are configured
    QString bannerAdUnitID;      // "" when banners are not configured
    QString rewardedAdUnitID;    // "" when rewarded ads are not configured
    // The owned-card refresh: the owned-card file and the player list it resolves cards with.
    NewCardCache* ownedCardCache = nullptr;
    PlayerDatabase* playerDatabase = nullptr;
    // The collection's caches: its image prefetcher's record of owned ids, its owned cards, and
    // its groups (cleared, rebuilt, then applied to the groups screen).
    std::function<QCoro::Task<void>(QSet<QString>)> recordCollectionImageIds;
    std::function<QCoro::Task<void>(std::vector<CardCount>, PlayerLookup)>
        replaceCollectionOwnedCards;
    std::function<void()> clearCollectionGroupsCache;
    std::function<QCoro::Task<void>()> rebuildCollectionGroupsCache;
    std::function<void()> applyCachedCollectionGroups;
    // The collection's owned cards as (card id, copies), for the menu's warm-up and my-cards
    // preview; unset, the menu asks nothing of the collection.
    std::function<QCoro::Task<std::vector<CardCount>>()> collectionOwnedCardEntries;
    // Adds an opening's cards to the collection's owned cards (handed to the menu's screens).
    std::function<void(QStringList cardIds, const PlayerLookup& lookup)> addOpenedCollectionCards;
    // The production host names and the LAN server default; the app's own when none.
    const AppConfiguration* configuration = nullptr;
    // What the main menu reads besides the above.
    LatestCardsCache* latestCardsCache = nullptr;
    CardImageLoader* cardImages = nullptr;
  };

  ContentViewModel(Environment environment, QObject* parent = nullptr);
  ~ContentViewModel() override;

  // The view is shown: the appearance handlers and tasks, once.
  Q_INVOKABLE void start();

  bool isAppReady() const { return isAppReady_; }
  bool isLoggedIn() const { return isLoggedIn_; }
  bool pendingVerification() const { return pendingVerification_; }
  bool isPreparingPostLoginUI() const { return isPreparingPostLoginUI_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  const std::optional<QString>& infoMessage() const { return infoMessage_; }
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  QString infoMessageText() const { return infoMessage_.value_or(QString()); }
  const QString& verificationMessage() const { return verificationMessage_; }
  double collectionPercent() const { return collectionPercent_; }
  qint64 coins() const { return coins_; }
  qint64 xp() const { return xp_; }
  qint64 level() const { return progressStats_.level; }
  int levelProgressBps() const { return static_cast<int>(progressStats_.levelProgressBps); }
  // The main menu of the signed-in user; made at sign-in, dropped at sign-out.
  MainMenuViewModel* mainMenu() const { return mainMenu_.get(); }
  QObject* mainMenuObject() const;
  // The callbacks of the menu's screens: they changed coins and XP, or the collection.
  Q_INVOKABLE void statsNeedsRefresh();
  Q_INVOKABLE void collectionNeedsRefresh();
  const UserProgressStats& progressStats() const { return progressStats_; }
  bool didLoadProgressStatsThisSession() const { return didLoadProgressStatsThisSession_; }
  const std::optional<LevelUpToastPayload>& levelUpToast() const { return levelUpToast_; }
  QVariantMap levelUpToastMap() const;
  const std::optional<game::GetEmailVerificationStatusResponse>& emailVerificationStatus() const {
    return emailVerificationStatus_;
  }
  const std::optional<trading::Invite>& pendingInvite() const { return pendingInvite_; }
  bool showInvitePrompt() const { return showInvitePrompt_; }
  bool needsUsernameSetup() const;
  bool hasSetUsername() const;
  // The username-setup cover's condition.
  bool showsUsernameSetup() const;
  bool isOnline() const;
  QString loadingCaption() const;
  QString offlineBannerText() const;
  // "Level 5 reached"; empty while no toast shows.
  QString levelUpToastText() const;
  bool hasInvitePolling() const { return invitePollingTask_.has_value(); }
  bool hasConfigPolling() const { return configPollingTask_.has_value(); }
  bool hasPostLoginBootstrap() const { return postLoginBootstrapTask_.has_value(); }

  // Launch and restore.
  TaskBody runLaunchTasks(std::stop_token stop);
  TaskBody restoreSession(std::stop_token stop);
  QCoro::Task<void> refreshAppConfig(std::stop_token stop = {});
  void applyRestoredIdentity(const QString& username, const QString& displayName);
  void setAppReady(bool ready);

  // The app configuration.
  void applyAppConfig(const AppConfigResponse& config);
  QCoro::Task<void> resetImageCachesForConfig();

  // Sign-in state, shared by the sign-in form and the verification screen, which set it.
  const QString& usernameDraft() const { return usernameDraft_; }
  const QString& password() const { return password_; }
  bool isLoading() const { return isLoading_; }
  const QString& verificationCode() const { return verificationCode_; }
  bool verificationIsError() const { return verificationIsError_; }
  qint64 verificationServerTimeMs() const { return verificationServerTimeMs_; }
  qint64 verificationResendAvailableAtMs() const { return verificationResendAvailableAtMs_; }
  void setUsernameDraft(const QString& draft);
  void setPassword(const QString& password);
  void setLoading(bool loading);
  void setVerificationCode(const QString& code);
  void setVerificationMessage(const QString& message);
  void setVerificationIsError(bool isError);
  void setVerificationTimes(qint64 serverTimeMs, qint64 resendAvailableAtMs);
  void setPendingVerification(bool pending);
  void setErrorMessage(std::optional<QString> message);
  void setInfoMessage(std::optional<QString> message);
  // The message popup's close button: clears both texts.
  Q_INVOKABLE void dismissMessages();
  void setLoggedIn(bool loggedIn);
  void setPreparingPostLoginUI(bool preparing);
  void setInvitePromptShown(bool shown);

  // The steps after a sign-in or a verified sign-up: shown signed in, then the owned-card refresh.
  void enterSignedIn();
  // Whether the session that a launch, sign-in, sign-up or verification began under is still
  // held. When an expiry ended it meanwhile, the sign-in ends through the one way out and the
  // form shows the expiry text: nobody reaches the menu without a session.
  bool keepsSignInSession(const SignInBinding& began);

  // Sign-out and invalidation. Every way out of an account ends its sign-in with endSignIn: the
  // game session and the trading login with their keychain items, the account and every key the
  // device keeps of it, the loops, and the secret and info line of the form. The account's files
  // go too unless `kept` (a launch that could not check the session keeps them for its next
  // sign-in).
  enum class AccountFiles { removed, kept };
  void endSignIn(AccountFiles files);
  Q_INVOKABLE void signOut();
  Q_INVOKABLE void signOutAndForgetAccount();
  // The username setup's completion: the account no longer needs one, so its cover closes.
  Q_INVOKABLE void completeUsernameSetup();
  void stopInvitePolling();
  void invalidateSession(const QString& message);
  void handleSessionInvalidated(const QVariantMap& userInfo);
  QCoro::Task<void> runForegroundRefresh();
  QCoro::Task<bool> checkSessionOnForeground();

  // The owned-card refresh that the sign-in flows and the trading hub start; throws when the owned
  // cards cannot be fetched. What it writes belongs to the account signed in when it started.
  QCoro::Task<void> refreshOwnedCards(std::stop_token stop = {});
  // What the trading screens get of the root's services.
  TradingEnvironment tradingEnvironment();
  // The main menu's collection-changed callback: progress, then the collection groups.
  QCoro::Task<void> refreshCollectionAfterChange();

  // The developer server settings, when the view is shown (before the restore's first step).
  void handleAppear();
  void loadServerDrafts();
  void applyServerModePreset(const QString& mode);
  void applyServerSettings();
  const ServerSettingsDrafts& serverDrafts() const { return serverDrafts_; }
  void setServerDrafts(const ServerSettingsDrafts& drafts) { serverDrafts_ = drafts; }
  // The settings "server_mode" (production by default) and "lan_server_host".
  QString serverModeRaw() const;
  QString lanServerHost() const;

  // Bootstrap.
  void handleLoginStateChange(bool loggedIn);
  void restartPostLoginBootstrap();
  TaskBody runPostLoginBootstrap(std::stop_token stop);
  QCoro::Task<void> refreshCollectionProgress(std::stop_token stop = {});
  bool shouldSubmitOverallPercent(const QString& username, int basisPoints);
  QCoro::Task<void> refreshUserStats(bool announceLevelUp, std::stop_token stop = {});
  // The same read, giving its failure text when it failed and is still the one to report it.
  QCoro::Task<std::optional<QString>> readUserStats(bool announceLevelUp,
                                                    std::stop_token stop = {});
  void applyUserStats(const UserProgressStats& stats, bool announceLevelUp);
  // Shows the toast for 4.2 s, unless another one replaces it meanwhile.
  void showLevelUpToast(const LevelUpToastPayload& payload);
  void showTradingWarningToast(const QString& message);
  QCoro::Task<void> refreshEmailVerificationStatus(std::stop_token stop);
  QCoro::Task<void> refreshDailyLoginStatus();

  // Overlays, prompts and the daily reward.
  bool showsInvitePrompt() const { return showInvitePrompt_ && pendingInvite_.has_value(); }
  QString inviterName() const;
  // A failed invite answer's text, shown in the trading warning toast for 2.5 s.
  const std::optional<QString>& tradingWarningToast() const { return tradingWarningToast_; }
  QString tradingWarningToastText() const { return tradingWarningToast_.value_or(QString()); }
  const std::optional<QString>& activeTradeRoomId() const { return activeTradeRoomId_; }
  QString activeTradeRoomIdText() const { return activeTradeRoomId_.value_or(QString()); }
  bool showsTradeRoom() const { return activeTradeRoomId_.has_value(); }
  TradingRoomViewModel* tradeRoomViewModel() const { return tradeRoomViewModel_.get(); }
  QCoro::Task<void> acceptInvite(trading::Invite invite);
  QCoro::Task<void> declineInvite(trading::Invite invite);
  // The prompt's buttons, for the invite it shows.
  Q_INVOKABLE void acceptPendingInvite();
  Q_INVOKABLE void declinePendingInvite();
  // The trade-room cover was dismissed.
  Q_INVOKABLE void closeTradeRoom();
  void handleLevelRewards(const QVariantMap& userInfo);
  void updateDailyLoginSheetVisibility();
  bool showDailyLoginRewardSheet() const { return showDailyLoginRewardSheet_; }
  const std::optional<game::GetDailyLoginStatusResponse>& dailyLoginStatus() const {
    return dailyLoginStatus_;
  }
  // The daily reward cover's condition.
  bool showsDailyLoginRewardSheet() const {
    return showDailyLoginRewardSheet_ && dailyLoginStatus_.has_value();
  }
  // The cover's model while it shows.
  DailyLoginRewardSheetModel* dailyLoginRewardSheet() const { return dailyLoginRewardSheet_; }
  QObject* dailyLoginRewardSheetObject() const;
  // No result means success; otherwise the message the cover shows.
  QCoro::Task<std::optional<QString>> claimDailyLoginReward(bool tripleWithAd);
  // The cover's completion.
  void completeDailyLoginReward();
  bool showsPlayersUpdateToast() const;
  QVariantList playersUpdateToastPlayers() const;
  const QString& bannerAdUnitID() const { return env_.bannerAdUnitID; }
  bool showsBannerAd() const { return isLoggedIn_ && !env_.bannerAdUnitID.isEmpty(); }
  QObject* adsPresenter() const;
  QObject* saleToastCenter() const { return env_.saleToastCenter; }

  // Loops.
  TaskBody runInvitePolling(std::stop_token stop);
  QCoro::Task<bool> ensureTradingSession();
  void startConfigPolling();
  TaskBody runConfigPolling(std::stop_token stop);
  TaskBody runPlayersUpdatePolling(std::stop_token stop);
  QCoro::Task<void> checkPlayersUpdate();
  void handleScenePhaseChange(ScenePhaseSource::Phase phase);

Q_SIGNALS:
  void isAppReadyChanged();
  void isLoggedInChanged();
  // Once a way out of an account (endSignIn) has run.
  void signInEnded();
  void isOnlineChanged();
  void stateChanged();
  void playersUpdateToastChanged();
  void mainMenuChanged();
  void tradeRoomViewModelChanged();

private:
  struct Alive;
  using Lifetime = std::shared_ptr<bool>;
  Lifetime lifetime() const;
  bool isSceneActive() const;
  QString storedString(QLatin1StringView key) const;
  // The signed-in account's name; empty when nobody is signed in.
  QString accountName() const;
  const AppConfiguration& configuration() const;
  // Sleeps; a cancelled sleep returns early without throwing.
  TaskBody pause(std::chrono::nanoseconds duration, std::stop_token stop);
  // Starts a short task owned by the view model (handlers' and callbacks' tasks).
  template <typename Body>
  void spawn(Body body);
  void enterVerification(const game::GetEmailVerificationStatusResponse& status);
  void restartPlayersUpdateLoop();
  // Makes, updates or drops the daily reward cover's model to match its condition.
  void syncDailyLoginRewardSheet();

  Environment env_;
  std::unique_ptr<Alive> alive_;
  // The configuration read in flight, joined by those who ask meanwhile for the same session and
  // user (the server answers for the session the request carried).
  struct AppConfigRead {
    quint64 signedInGeneration = 0;
    QString username;
    OneShotEvent ended;
    std::optional<AppConfigResponse> config;
    bool applied = false;
  };
  std::shared_ptr<AppConfigRead> appConfigRead_;
  bool started_ = false;
  bool isAppReady_ = false;
  bool isLoggedIn_ = false;
  // Moves on each time `isLoggedIn_` changes, so that a late answer knows its session was left.
  quint64 signedInGeneration_ = 0;
  bool pendingVerification_ = false;
  bool isPreparingPostLoginUI_ = false;
  std::optional<QString> errorMessage_;
  std::optional<QString> infoMessage_;
  QString usernameDraft_;
  QString password_;
  bool isLoading_ = false;
  QString verificationCode_;
  QString verificationMessage_;
  bool verificationIsError_ = false;
  qint64 verificationResendAvailableAtMs_ = 0;
  qint64 verificationServerTimeMs_ = 0;
  double collectionPercent_ = 0;
  qint64 coins_ = 0;
  qint64 xp_ = 0;
  UserProgressStats progressStats_ = UserProgressStats::defaultStats;
  bool didLoadProgressStatsThisSession_ = false;
  // The user stats reads started, and the newest of them that wrote its answer.
  quint64 userStatsReadsStarted_ = 0;
  quint64 userStatsReadShown_ = 0;
  std::optional<LevelUpToastPayload> levelUpToast_;
  std::optional<game::GetEmailVerificationStatusResponse> emailVerificationStatus_;
  std::optional<game::GetDailyLoginStatusResponse> dailyLoginStatus_;
  bool showDailyLoginRewardSheet_ = false;
  std::optional<trading::Invite> pendingInvite_;
  std::optional<QString> tradingWarningToast_;
  bool showInvitePrompt_ = false;
  std::optional<QString> activeTradeRoomId_;
  DailyLoginRewardSheetModel* dailyLoginRewardSheet_ = nullptr;
  QString lastUsername_;

  std::optional<CancellableTask> postLoginBootstrapTask_;
  std::optional<CancellableTask> invitePollingTask_;
  std::optional<CancellableTask> configPollingTask_;
  CancellableTask launchTask_;
  CancellableTask restoreTask_;
  CancellableTask firstAppearanceTask_;
  CancellableTask playersUpdateTask_;
  std::list<CancellableTask> shortTasks_;
  ServerSettingsDrafts serverDrafts_;
  std::unique_ptr<MainMenuViewModel> mainMenu_;
  // Made when a room opens, released when it closes (also by a sign-out).
  std::unique_ptr<TradingRoomViewModel> tradeRoomViewModel_;
  QObject* tradeRoomViewModelObject() const;
  void syncTradeRoomViewModel();
};

template <typename Body>
void ContentViewModel::spawn(Body body) {
  shortTasks_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  shortTasks_.emplace_back(std::move(body));
}

}  // namespace ostrel
