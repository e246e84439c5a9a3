/*
 * Drives the root screen: launch, session restore, sign-in and sign-out, and the loops that run
 * while someone is signed in. setLoggedIn is the hub: it makes or releases the menu, raises
 * signedInGeneration_ and calls handleLoginStateChange, which starts or ends the account's work.
 * Coroutines take lifetime() before they wait and test gone() afterwards, because the model may be
 * destroyed meanwhile. Those that handle account data also compare an AccountScope or the
 * generation, so a late answer does not reach the next account.
 */
#include "app/ContentViewModel.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>

#include "app/AppDelegate.h"
#include "app/ImageCacheReset.h"
#include "app/OverlayKeys.h"
#include "app/RootViewKeys.h"
#include "app/ServerSettingsKeys.h"
#include "collection/CollectionTileRules.h"
#include "market/MarketSaleToastCenter.h"
#include "menu/DailyLoginRewardSheetModel.h"
#include "menu/MainMenuViewModel.h"
#include "net/AppNotifications.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/KeychainService.h"
#include "net/SessionExpiry.h"
#include "net/SignedInAccount.h"
#include "net/TradingGRPCService.h"
#include "net/WireText.h"
#include "platform/AdsProvider.h"
#include "platform/AppConfiguration.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/NumberRanges.h"
#include "platform/OperationTimeout.h"
#include "platform/ReleasedModel.h"
#include "platform/ScenePhase.h"
#include "platform/ScreenLife.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/NetworkMonitor.h"
#include "players/NewCardCache.h"
#include "players/PlayerDatabase.h"
#include "players/PlayersKeys.h"
#include "players/PlayersUpdateMonitor.h"
#include "trading/room/TradingRoomViewModel.h"  // the room model the root owns
#include "ui/NumberRangeTexts.h"

namespace ostrel {

using namespace std::chrono_literals;

namespace {

using wire::text;

// Shared by the whole process and kept across sign-outs. clearCachedTotalPlayerCount empties it,
// and the next progress read that needs the count asks for it again.
std::optional<qint64>& cachedTotalPlayerCount() {
  static std::optional<qint64> count;
  return count;
}

// Doubles from 2 seconds up to the cap: 0 failures give 2, 1 gives 4 and 3 give 16. The clamp
// keeps the shift between 0 and 16, so a negative or huge count cannot make it invalid.
std::chrono::seconds doubled(int failures, std::chrono::seconds cap) {
  const auto wait = std::chrono::seconds(2LL << std::clamp(failures, 0, 16));
  return std::min(wait, cap);
}

}  // namespace

// The polling loop counts the failure before it asks, so its first offline round passes 1 and gets
// 4 seconds, or the cap if that is lower.
std::chrono::seconds inviteOfflineDelay(int failures) {
  return doubled(failures, RootTiming::inviteOfflineCap);
}

std::chrono::seconds inviteNoTradingSessionDelay(int failures) {
  if (failures <= 0) return 2s;
  if (failures == 1) return 4s;
  if (failures == 2) return 8s;
  return 12s;
}

std::chrono::seconds inviteListingFailedDelay(int failures) {
  return doubled(failures, RootTiming::inviteFailureCap);
}

double collectionPercentOf(qint64 owned, qint64 total) {
  return collectionShare(owned, total) * 100.0;
}

// Hundredths of a percent as a whole number: 37.456 becomes 3746. The clamp comes before the cast
// and keeps the result between 0 and 10000.
int basisPointsOf(double percent) {
  return int(std::clamp(std::round(percent * 100.0), 0.0, 10000.0));
}

void clearCachedTotalPlayerCount() {
  cachedTotalPlayerCount().reset();
}

// Holds the flag that outlives the model. Coroutines keep a copy of the shared pointer, so after a
// wait they can read it without touching an object that may be gone.
struct ContentViewModel::Alive {
  Lifetime flag = std::make_shared<bool>(true);
};

// Connects the outside events to the model. The settings are required, while the notifications,
// sale toasts, update monitor, scene phase and network monitor may each be missing, and their
// events then simply do not occur.
ContentViewModel::ContentViewModel(Environment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)), alive_(std::make_unique<Alive>()) {
  lastUsername_ = accountName();
  connect(this, &ContentViewModel::stateChanged, this, &ContentViewModel::syncTradeRoomViewModel);
  connect(env_.settings, &Settings::valueChanged, this, [this](const QString& key) {
    // Only a real change of the account name goes on. lastUsername_ is also what refreshAppConfig
    // matches running reads against, so it has to be updated before the refresh below is spawned.
    if (key != PlayersKeys::currentUsername) return;
    const QString username = accountName();
    if (username == lastUsername_) return;
    lastUsername_ = username;
    Q_EMIT stateChanged();
    spawn([this](std::stop_token stop) -> TaskBody { co_await refreshAppConfig(stop); });
  });
  if (env_.notifications) {
    env_.notifications->addObserver(
        QString(NotificationName::authSessionDidInvalidate), this,
        [this](const QVariantMap& userInfo) { handleSessionInvalidated(userInfo); });
    env_.notifications->addObserver(
        QString(NotificationName::levelRewardEventsDidGrant), this,
        [this](const QVariantMap& userInfo) { handleLevelRewards(userInfo); });
  }
  // A sale pays the seller: the coins shown follow it.
  if (auto* sales = qobject_cast<MarketSaleToastCenter*>(env_.saleToastCenter)) {
    connect(sales, &MarketSaleToastCenter::newSales, this, [this] {
      if (isLoggedIn()) statsNeedsRefresh();
    });
  }
  if (env_.playersUpdateMonitor) {
    connect(env_.playersUpdateMonitor, &PlayersUpdateMonitor::showToastChanged, this,
            &ContentViewModel::playersUpdateToastChanged);
    connect(env_.playersUpdateMonitor, &PlayersUpdateMonitor::toastPlayersChanged, this,
            &ContentViewModel::playersUpdateToastChanged);
  }
  if (env_.scenePhase) {
    connect(env_.scenePhase, &ScenePhaseSource::phaseChanged, this,
            [this](ScenePhaseSource::Phase phase) {
              if (phase == ScenePhase::Active) {
                spawn([this](std::stop_token) -> TaskBody { co_await runForegroundRefresh(); });
              }
              handleScenePhaseChange(phase);
            });
  }
  if (env_.networkMonitor) {
    connect(env_.networkMonitor, &NetworkMonitor::isOnlineChanged, this,
            &ContentViewModel::isOnlineChanged);
  }
}

// Runs before the members are destroyed, so a coroutine that resumes during or after the teardown
// finds the flag false and leaves them alone.
ContentViewModel::~ContentViewModel() {
  *alive_->flag = false;
}

ContentViewModel::Lifetime ContentViewModel::lifetime() const {
  return alive_->flag;
}

// Runs once; later calls return at once. handleAppear comes first so that the server settings are
// stored before the launch tasks begin. The update loop started at the end returns immediately
// while nobody is signed in, and setLoggedIn starts it again.
void ContentViewModel::start() {
  if (started_) return;
  started_ = true;
  handleAppear();
  launchTask_ =
      CancellableTask([this](std::stop_token stop) -> TaskBody { co_await runLaunchTasks(stop); });
  // The first-appearance step runs before the restore's first step, which brings the splash back.
  if (!isAppReady_) {
    if (env_.warmCollectionCaches) {
      spawn([this](std::stop_token) -> TaskBody { co_await env_.warmCollectionCaches(); });
    }
    setAppReady(true);
  }
  restoreTask_ =
      CancellableTask([this](std::stop_token stop) -> TaskBody { co_await restoreSession(stop); });
  restartPlayersUpdateLoop();
}

QString ContentViewModel::storedString(QLatin1StringView key) const {
  return env_.settings->stringValue(QString(key)).value_or(QString());
}

QString ContentViewModel::accountName() const {
  return SignedInAccount::name(*env_.settings).value_or(QString());
}

// Sleeps on the injected clock and swallows the AppError that ends a sleep early. A full wait and
// a cut one look the same to the caller, which therefore has to check its stop token and gone()
// afterwards.
TaskBody ContentViewModel::pause(std::chrono::nanoseconds duration, std::stop_token stop) {
  try {
    co_await env_.clock->sleep(duration, std::move(stop));
  } catch (const AppError&) {
  }
}

bool ContentViewModel::needsUsernameSetup() const {
  return env_.settings->boolValue(QString(GameSettingsKey::needsUsernameSetup)).value_or(false);
}

bool ContentViewModel::hasSetUsername() const {
  return env_.settings->boolValue(QString(GameSettingsKey::hasSetUsername)).value_or(false);
}

bool ContentViewModel::showsUsernameSetup() const {
  return isLoggedIn_ && needsUsernameSetup() && !hasSetUsername() && isAppReady_ &&
         !accountName().isEmpty();
}

void ContentViewModel::completeUsernameSetup() {
  env_.settings->setValue(QString(GameSettingsKey::needsUsernameSetup), false);
  env_.settings->setValue(QString(GameSettingsKey::hasSetUsername), true);
  Q_EMIT stateChanged();
  if (dailyLoginStatus_) updateDailyLoginSheetVisibility();
}

// Without a monitor the app counts as online; otherwise the loops would stay in their offline
// branch and send nothing.
bool ContentViewModel::isOnline() const {
  return !env_.networkMonitor || env_.networkMonitor->isOnline();
}

QString ContentViewModel::loadingCaption() const {
  return QString(RootText::loadingClub);
}

QString ContentViewModel::offlineBannerText() const {
  return QString(RootText::offlineBanner);
}

QString ContentViewModel::levelUpToastText() const {
  if (!levelUpToast_) return {};
  return QString(RootText::levelPrefix) + levelText(levelUpToast_->level) +
         QString(RootText::levelReachedSuffix);
}

// An empty map stands for no toast. The finished texts travel beside the raw figures, so the view
// need not format numbers itself.
QVariantMap ContentViewModel::levelUpToastMap() const {
  if (!levelUpToast_) return {};
  return {{"level", levelUpToast_->level},
          {"levelText", levelText(levelUpToast_->level)},
          {"levelXp", levelUpToast_->levelXp},
          {"nextLevelXp", levelUpToast_->nextLevelXp},
          {"coins", levelUpToast_->coins},
          {"packId", levelUpToast_->packId},
          {"packQty", levelUpToast_->packQty},
          {"packLabel", levelUpPackLabel(*levelUpToast_)},
          {"coinsText", levelUpCoinsText(levelUpToast_->coins)},
          {"xpText", levelUpXpText(*levelUpToast_)}};
}

// As with isOnline, a missing source counts as yes, so the loops do not stay at their background
// waits.
bool ContentViewModel::isSceneActive() const {
  return !env_.scenePhase || env_.scenePhase->isActive();
}

// Launch and restore ---------------------------------------------------------------------------

TaskBody ContentViewModel::runLaunchTasks(std::stop_token stop) {
  const Lifetime life = lifetime();
  if (env_.startAds) {
    co_await env_.startAds();
    if (gone(life)) co_return;
  }
  // The warm-up runs beside the rest and nobody waits for it; only the ads start above holds back
  // the configuration read.
  if (env_.warmLaunchAssets)
    spawn([this](std::stop_token) -> TaskBody { co_await env_.warmLaunchAssets(); });
  co_await refreshAppConfig(stop);
}

// Either joins the read held in appConfigRead_ or becomes the one that sends it. The sender fills
// config and then sets ended, which wakes those who joined. The first to pass the final check
// marks the read as applied, so three callers asking together cause one request and one
// applyAppConfig.
QCoro::Task<void> ContentViewModel::refreshAppConfig(std::stop_token stop) {
  const Lifetime life = lifetime();
  // Launch, sign-in and the loops ask at once: one read serves all who ask for the same session
  // and user, and each waits for it.
  const auto current = [this](const AppConfigRead& read) {
    // Both parts are needed: the account name can change while the signed-in state, and with it
    // the generation, stays the same.
    return read.signedInGeneration == signedInGeneration_ && read.username == lastUsername_;
  };
  std::shared_ptr<AppConfigRead> read = appConfigRead_;
  if (read && current(*read) && !read->ended.hasTimedOut()) {
    try {
      co_await read->ended;
    } catch (const AppError&) {
      co_return;  // a read that stalls is sent again by the next one who asks
    }
  } else {
    read = std::make_shared<AppConfigRead>();
    // The deadline limits how long others wait for this read, not the request itself. A late
    // answer still comes back to the coroutine that sent it, and the applied flag set by a newer
    // read then keeps it out.
    read->ended.startDeadline(*env_.clock, kJoinedReadTimeoutSeconds);
    read->signedInGeneration = signedInGeneration_;
    read->username = lastUsername_;
    // A stalled read that ends after this one is not applied over it.
    if (appConfigRead_) appConfigRead_->applied = true;
    appConfigRead_ = read;
    try {
      const QByteArray payload = co_await env_.gameClient->getAppConfig();
      read->config = AppConfigResponse::decode(payload);
    } catch (const std::exception&) {
    }
    // Only the read that is still in the slot clears it; a stalled one that ends late must not
    // drop its successor.
    if (!gone(life) && appConfigRead_ == read) appConfigRead_.reset();
    // Set after a failure too, with config left empty, so that those who joined are woken and
    // return without applying anything.
    read->ended.set();
  }
  // One asker's stop leaves the outcome to the others; an answer for a session or user that has
  // since changed is left to the read asked for the new one.
  if (gone(life) || stop.stop_requested() || !read->config || read->applied || !current(*read)) {
    co_return;
  }
  read->applied = true;
  applyAppConfig(*read->config);
}

// Decides what the launch opens with. A stored token that the server confirms leads to the
// signed-in state, or to the verification screen when the e-mail is known to be unverified. A
// check that fails or says no ends the sign-in, and no token at all clears the account name. Each
// of these paths, unless the model goes away, then completes the trading display name, waits for
// the splash pause and marks the app ready.
TaskBody ContentViewModel::restoreSession(std::stop_token stop) {
  const Lifetime life = lifetime();
  setAppReady(false);
  AppDelegate::resetServerSettings(*env_.settings);
  GRPCLoginService& game = *env_.gameClient;
  if (!isLoggedIn_) {
    const std::optional<QString> token =
        co_await env_.keychain->load(QString(KeychainAccount::sessionToken));
    if (gone(life)) co_return;
    if (!token) {
      // Nobody is signed in: no account, so that nothing of the last one is read or written,
      // and no trading login that an earlier version left for the next account to use.
      SignedInAccount::signOut(*env_.settings);
      env_.keychain->remove(QString(KeychainAccount::tradingSessionToken));
    } else {
      game.restoreSession(*token);
      // Taken before the first check, so that keepsSignInSession can tell later whether the client
      // still holds this same sign-in.
      const SignInBinding began = game.currentSignIn();
      bool valid = false;
      bool failed = false;
      try {
        // Captures the client and not this, so the call itself does not depend on the model being
        // alive.
        auto check = [&game](std::stop_token token) { return game.checkSession(std::move(token)); };
        valid = co_await withTimeout(*env_.clock, RootTiming::sessionCheckTimeoutSeconds,
                                     std::move(check), stop);
      } catch (const AppError& error) {
        failed = true;
        if (!gone(life)) setErrorMessage(error.message());
      } catch (const std::exception& error) {
        failed = true;
        if (!gone(life)) setErrorMessage(QString::fromUtf8(error.what()));
      }
      if (gone(life)) co_return;
      // A session that names nobody would file its data under no one's name. A check that
      // could not be made keeps the account's files for its next sign-in; its error stays shown.
      if (failed || !valid || !SignedInAccount::name(*env_.settings)) {
        endSignIn(AccountFiles::kept);
      } else {
        std::optional<game::GetEmailVerificationStatusResponse> status;
        try {
          auto fetch = [&game](std::stop_token token) {
            return game.getEmailVerificationStatus(std::move(token));
          };
          status = co_await withTimeout(*env_.clock, RootTiming::statusTimeoutSeconds,
                                        std::move(fetch), stop);
        } catch (const std::exception&) {
        }
        if (gone(life)) co_return;
        if (!keepsSignInSession(began)) {
          // An expiry reported by the status read ended the session the check had confirmed.
        } else if (!status || status->verified()) {
          // Also reached without a status: a status read that failed or timed out does not lock
          // out a session that the check has just confirmed.
          setLoggedIn(true);
        } else {
          enterVerification(*status);
        }
      }
    }
  }
  // The keychain copy fills in a display name that the settings lack. endSignIn clears the
  // settings copy and removes the keychain one, so a signed-out account's name is not meant to
  // come back here.
  if (storedString(GameSettingsKey::tradingDisplayName).trimmed().isEmpty()) {
    const std::optional<QString> saved =
        co_await env_.keychain->load(QString(KeychainAccount::tradingDisplayName));
    if (gone(life)) co_return;
    if (saved && !saved->trimmed().isEmpty()) {
      env_.settings->setValue(QString(GameSettingsKey::tradingDisplayName), *saved);
    }
  }
  applyRestoredIdentity(accountName(), storedString(GameSettingsKey::tradingDisplayName));
  // The splash stays for this pause even when the steps above were quick.
  co_await pause(RootTiming::splashPause, stop);
  if (gone(life)) co_return;
  setAppReady(true);
}

// Opens the verification screen while isLoggedIn_ stays false, so no menu is made and no loop
// starts yet. The code and error mark of an earlier visit are cleared, and an empty pending
// address gives the general prompt in place of the prefix and address.
void ContentViewModel::enterVerification(const game::GetEmailVerificationStatusResponse& status) {
  emailVerificationStatus_ = status;
  verificationServerTimeMs_ = status.server_time_ms();
  verificationResendAvailableAtMs_ = status.resend_available_at_ms();
  verificationCode_.clear();
  verificationIsError_ = false;
  const QString pending = text(status.pending_email());
  verificationMessage_ = pending.isEmpty()
                             ? QString(RootText::verifyToContinue)
                             : QString(RootText::verificationCodeSentPrefix) + pending;
  pendingVerification_ = true;
  Q_EMIT stateChanged();
}

// Asks for the name setup only when someone is signed in under a name and has no display name.
// hasSetUsername is raised here but never lowered; endSignIn does that, so a missing display name
// alone does not undo an earlier setup.
void ContentViewModel::applyRestoredIdentity(const QString& username, const QString& displayName) {
  const bool hasDisplayName = !displayName.trimmed().isEmpty();
  env_.settings->setValue(QString(GameSettingsKey::needsUsernameSetup),
                          isLoggedIn_ && !username.trimmed().isEmpty() && !hasDisplayName);
  if (hasDisplayName) env_.settings->setValue(QString(GameSettingsKey::hasSetUsername), true);
  Q_EMIT stateChanged();
}

void ContentViewModel::setAppReady(bool ready) {
  if (isAppReady_ == ready) return;
  isAppReady_ = ready;
  Q_EMIT isAppReadyChanged();
  Q_EMIT stateChanged();
  // Readiness is one of the conditions for the daily reward cover, so the decision is made again.
  updateDailyLoginSheetVisibility();
}

void ContentViewModel::setErrorMessage(std::optional<QString> message) {
  errorMessage_ = std::move(message);
  Q_EMIT stateChanged();
}

void ContentViewModel::setInfoMessage(std::optional<QString> message) {
  infoMessage_ = std::move(message);
  Q_EMIT stateChanged();
}

void ContentViewModel::dismissMessages() {
  errorMessage_.reset();
  infoMessage_.reset();
  Q_EMIT stateChanged();
}

void ContentViewModel::setUsernameDraft(const QString& draft) {
  if (usernameDraft_ == draft) return;
  usernameDraft_ = draft;
  Q_EMIT stateChanged();
}

void ContentViewModel::setPassword(const QString& password) {
  if (password_ == password) return;
  password_ = password;
  Q_EMIT stateChanged();
}

void ContentViewModel::setLoading(bool loading) {
  if (isLoading_ == loading) return;
  isLoading_ = loading;
  Q_EMIT stateChanged();
}

void ContentViewModel::setVerificationCode(const QString& code) {
  if (verificationCode_ == code) return;
  verificationCode_ = code;
  Q_EMIT stateChanged();
}

void ContentViewModel::setVerificationMessage(const QString& message) {
  verificationMessage_ = message;
  Q_EMIT stateChanged();
}

void ContentViewModel::setVerificationIsError(bool isError) {
  verificationIsError_ = isError;
  Q_EMIT stateChanged();
}

void ContentViewModel::setVerificationTimes(qint64 serverTimeMs, qint64 resendAvailableAtMs) {
  verificationServerTimeMs_ = serverTimeMs;
  verificationResendAvailableAtMs_ = resendAvailableAtMs;
  Q_EMIT stateChanged();
}

void ContentViewModel::setPendingVerification(bool pending) {
  if (pendingVerification_ == pending) return;
  pendingVerification_ = pending;
  Q_EMIT stateChanged();
}

// App configuration ----------------------------------------------------------------------------

void ContentViewModel::applyAppConfig(const AppConfigResponse& config) {
  Settings& settings = *env_.settings;
  // The result depends on the stored account name as well as the document, so the same
  // configuration can give another answer after a sign-in.
  const bool review = isReviewPlaceholderAccount(
      accountName(), config.hidePlayerFaces, config.reviewPlaceholderMode,
      config.reviewPlaceholderEmailGateEnabled, config.reviewPlaceholderEmailHashes);
  const bool hide = config.hidePlayerFaces.value_or(false);
  const QString hideKey(RootSettingsKey::hidePlayerFaces);
  const QString reviewKey(RootSettingsKey::reviewPlaceholderMode);
  // Compared before the writes below, which would erase the difference. A key never stored counts
  // as false, so a first launch with both flags off resets no images.
  const bool changed = settings.boolValue(hideKey).value_or(false) != hide ||
                       settings.boolValue(reviewKey).value_or(false) != review;
  settings.setValue(hideKey, hide);
  settings.setValue(reviewKey, review);
  if (changed) spawn([this](std::stop_token) -> TaskBody { co_await resetImageCachesForConfig(); });
}

// Empties what was cached under the old flags. Both hooks are optional, and the image removal is
// awaited before the rarity table is cleared.
QCoro::Task<void> ContentViewModel::resetImageCachesForConfig() {
  const Lifetime life = lifetime();
  ImageCacheReset* reset = env_.imageCacheReset;
  if (!reset) co_return;
  if (reset->removeAllImages) {
    co_await reset->removeAllImages();
    if (gone(life)) co_return;
  }
  if (reset->clearRarityImageTable) reset->clearRarityImageTable();
}

// Developer server settings ------------------------------------------------------------------

const AppConfiguration& ContentViewModel::configuration() const {
  return env_.configuration ? *env_.configuration : AppConfiguration::shared();
}

QString ContentViewModel::serverModeRaw() const {
  return env_.settings->stringValue(QString(ServerSettingsKeys::serverMode))
      .value_or(QString(ServerSettingsKeys::productionServerMode));
}

QString ContentViewModel::lanServerHost() const {
  return env_.settings->stringValue(QString(ServerSettingsKeys::lanServerHost))
      .value_or(configuration().lanServerHost());
}

void ContentViewModel::handleAppear() {
  loadServerDrafts();
  // Production mode applies its settings even when drafts were already filled in, so edited drafts
  // give way to the configured servers. In LAN mode the drafts stay as loadServerDrafts left them.
  if (serverModeRaw() == ServerSettingsKeys::productionServerMode) applyServerSettings();
}

void ContentViewModel::loadServerDrafts() {
  if (usernameDraft_.isEmpty()) setUsernameDraft(storedString(GameSettingsKey::authUsername));
  // With all drafts empty, the preset of the stored mode fills them. Otherwise only the empty ones
  // are filled from the settings, so text already entered survives a return to the screen.
  if (serverDrafts_.allEmpty()) {
    applyServerModePreset(serverModeRaw());
    return;
  }
  serverDrafts_.fillEmptyFromStored(*env_.settings);
}

// Expects the stored server mode to equal mode already. applyServerSettings goes by the stored
// one, and while that is production it would overwrite the LAN drafts filled here.
void ContentViewModel::applyServerModePreset(const QString& mode) {
  if (mode == ServerSettingsKeys::lanServerMode) {
    serverDrafts_.fillLan(lanServerHost(), configuration().lanServerHost());
  } else {
    serverDrafts_.fillProduction(configuration());
  }
  applyServerSettings();
}

void ContentViewModel::applyServerSettings() {
  if (serverModeRaw() == ServerSettingsKeys::productionServerMode) {
    serverDrafts_.fillProduction(configuration());
  }
  serverDrafts_.trimAndStore(*env_.settings);
  // Clears whatever error is on screen, not just one about servers, so a message that should stay
  // has to be set after this call.
  setErrorMessage(std::nullopt);
}

// Sign-in state --------------------------------------------------------------------------------

void ContentViewModel::setLoggedIn(bool loggedIn) {
  // A repeated value must stop here: going on would replace the menu, raise the generation and
  // restart the account's loops for a user who never left.
  if (isLoggedIn_ == loggedIn) return;
  isLoggedIn_ = loggedIn;
  // Raised by sign-ins and sign-outs alike. A read that noted the older number finds it changed
  // after its wait and leaves its answer unused, even if the same user has signed in again.
  ++signedInGeneration_;
  // One menu per sign-in, so that the next user starts from their own state; the old one goes
  // once its screens have gone.
  ReleasedModel leaving;
  if (loggedIn) {
    // The callbacks hold a QPointer because a released menu can live on until its screens have
    // gone. Once this model is destroyed, the refreshes do nothing and the coins read as 0.
    mainMenu_ = std::make_unique<MainMenuViewModel>(MainMenuViewModel::Environment{
        .gameClient = env_.gameClient,
        .players = env_.playerDatabase,
        .latestCache = env_.latestCardsCache,
        .images = env_.cardImages,
        .settings = env_.settings,
        .clock = env_.clock,
        .scenePhase = env_.scenePhase,
        .ownedCardEntries = env_.collectionOwnedCardEntries,
        .gamesClient = env_.gamesClient,
        .onStatsNeedsRefresh =
            [self = QPointer<ContentViewModel>(this)] {
              if (self) self->statsNeedsRefresh();
            },
        .onCollectionNeedsRefresh =
            [self = QPointer<ContentViewModel>(this)] {
              if (self) self->collectionNeedsRefresh();
            },
        .ownedCardCache = env_.ownedCardCache,
        .addOpenedCards = env_.addOpenedCollectionCards,
        .recordCollectionImageIds = env_.recordCollectionImageIds,
        .clearCollectionGroupsCache = env_.clearCollectionGroupsCache,
        .rebuildCollectionGroupsCache = env_.rebuildCollectionGroupsCache,
        .ads = env_.ads,
        .rewardedAdUnitID = env_.rewardedAdUnitID,
        .trading = tradingEnvironment(),
        .coins = [self = QPointer<ContentViewModel>(
                      this)] { return self ? self->progressStats_.coins : qint64(0); },
    });
  } else {
    // Held until this function returns, past the signals below that tell the views the menu has
    // changed.
    leaving = ReleasedModel(mainMenu_);
  }
  Q_EMIT mainMenuChanged();
  Q_EMIT isLoggedInChanged();
  Q_EMIT stateChanged();
  // The bootstrap started by the next call asks for the configuration as well, and joins this read
  // if it is still running.
  if (loggedIn)
    spawn([this](std::stop_token stop) -> TaskBody { co_await refreshAppConfig(stop); });
  // Comes after the menu is made, because the bootstrap's stats refresh the menu's coins and would
  // skip a menu that is not there.
  handleLoginStateChange(loggedIn);
  restartPlayersUpdateLoop();
}

void ContentViewModel::enterSignedIn() {
  // Raised before setLoggedIn, so the signals sent there already find the preparing state.
  // runPostLoginBootstrap lowers it again. A restored session calls setLoggedIn directly and does
  // not raise it.
  setPreparingPostLoginUI(true);
  setLoggedIn(true);
  // Runs beside the bootstrap, and a failure is dropped: the sign-in stands without a fresh card
  // list.
  spawn([this](std::stop_token) -> TaskBody {
    try {
      co_await refreshOwnedCards();
    } catch (const std::exception&) {
    }
  });
}

// True while the client still holds the sign-in that began; otherwise it ends the sign-in as
// expired and returns false. It goes through signOut, so the account's files are removed too,
// unlike after a launch check that could not be made.
bool ContentViewModel::keepsSignInSession(const SignInBinding& began) {
  if (began.isCurrent()) return true;
  signOut();
  setErrorMessage(QString(RootText::sessionExpired));
  setLoading(false);
  return false;
}

void ContentViewModel::setPreparingPostLoginUI(bool preparing) {
  if (isPreparingPostLoginUI_ == preparing) return;
  isPreparingPostLoginUI_ = preparing;
  Q_EMIT stateChanged();
  updateDailyLoginSheetVisibility();
}

void ContentViewModel::setInvitePromptShown(bool shown) {
  showInvitePrompt_ = shown;
  // A hidden prompt leaves no invite behind that could still be answered.
  if (!shown) pendingInvite_.reset();
  Q_EMIT stateChanged();
}

// Sign-out -------------------------------------------------------------------------------------

void ContentViewModel::signOut() {
  endSignIn(AccountFiles::removed);
}

// Ends the account in a fixed order: open trade rooms, files named after the account, the session,
// then the stored values and the form, and the login state near the end. With AccountFiles::kept
// only the file step is skipped. It also runs when nobody is shown as signed in, so each step has
// to cope with state that is already clear.
void ContentViewModel::endSignIn(AccountFiles files) {
  // A trade room open now is left first, while the trading session that is in it still stands.
  if (env_.tradingClient) TradingRoomViewModel::leaveOpenRooms(env_.tradingClient);
  if (files == AccountFiles::removed) {
    // Before the account goes: these name their files after it, also a store made only now. Each
    // removal takes its turn after the writes already queued for its file.
    if (env_.deleteOwnedCardCache) env_.deleteOwnedCardCache();
    if (env_.resetSavedSquads) env_.resetSavedSquads();
    if (env_.removeUserCaches) env_.removeUserCaches(SignedInAccount::name(*env_.settings));
  }
  // Ends the session and the account.
  env_.gameClient->signOut();
  if (env_.tradingClient) env_.tradingClient->setSessionToken(std::nullopt);
  env_.keychain->remove(QString(KeychainAccount::tradingSessionToken));
  // Nothing of the account's secret stays in the form, whichever way it signed out.
  setPassword(QString());
  infoMessage_.reset();
  // What the device keeps of the account, so that the next one starts from its own.
  Settings& settings = *env_.settings;
  settings.setValue(QString(GameSettingsKey::tradingDisplayName), QString());
  env_.keychain->remove(QString(KeychainAccount::tradingDisplayName));
  settings.setValue(QString(RootSettingsKey::tradingStatusMessage), QString());
  settings.setValue(QString(GameSettingsKey::hasSetUsername), false);
  settings.setValue(QString(GameSettingsKey::needsUsernameSetup), false);
  pendingVerification_ = false;
  verificationCode_.clear();
  verificationMessage_.clear();
  if (isLoggedIn_) {
    setLoggedIn(false);
  } else {
    // Nobody was shown signed in (a launch, the verification screen): what the account started
    // ends all the same.
    handleLoginStateChange(false);
  }
  activeTradeRoomId_.reset();
  syncTradeRoomViewModel();
  Q_EMIT stateChanged();
  // Emitted last, so a listener finds the account, the session and the trade room id already
  // cleared.
  Q_EMIT signInEnded();
}

// Goes further than signOut: it also forgets the login name kept for the form, the last reported
// collection percent and the sign-ins of the identity providers.
void ContentViewModel::signOutAndForgetAccount() {
  // Named after the account, which the sign-out clears.
  if (const std::optional<QString> account = SignedInAccount::name(*env_.settings);
      account && env_.removeDeletedAccountRecords) {
    env_.removeDeletedAccountRecords(*account);
  }
  signOut();
  Settings& settings = *env_.settings;
  settings.setValue(QString(GameSettingsKey::authUsername), QString());
  usernameDraft_.clear();
  errorMessage_.reset();
  settings.setValue(QString(RootSettingsKey::overallPercentLastUsername), QString());
  // A negative mark means that nothing has been reported, so shouldSubmitOverallPercent lets the
  // next percent through, even 0.
  settings.setValue(QString(RootSettingsKey::overallPercentLastBps), -1);
  settings.remove(QString(GameSettingsKey::authUsername));
  if (env_.signOutIdentityProviders) env_.signOutIdentityProviders();
  Q_EMIT stateChanged();
}

// Ends the loop and also takes down a prompt on screen, since its invite belongs to the account
// the loop ran for.
void ContentViewModel::stopInvitePolling() {
  invitePollingTask_.reset();
  pendingInvite_.reset();
  showInvitePrompt_ = false;
  Q_EMIT stateChanged();
}

void ContentViewModel::invalidateSession(const QString& message) {
  // With nobody signed in, no verification open and no session token, there is nothing left to
  // end. A late or second report of the same expiry is dropped, so it cannot put a message on a
  // login form that is already in use.
  if (!isLoggedIn_ && !pendingVerification_ && !env_.gameClient->sessionToken()) return;
  signOut();
  setErrorMessage(message);
}

void ContentViewModel::handleSessionInvalidated(const QVariantMap& userInfo) {
  const QVariant message = userInfo.value(QString(NotificationKey::message));
  // A payload without a text message gets the general expiry text.
  invalidateSession(message.typeId() == QMetaType::QString ? message.toString()
                                                           : QString(RootText::sessionExpired));
}

// Takes its steps one after another: the configuration is read even with nobody signed in, the
// session check follows, and the daily login status is asked for only when that session is valid.
QCoro::Task<void> ContentViewModel::runForegroundRefresh() {
  const Lifetime life = lifetime();
  co_await refreshAppConfig();
  if (gone(life) || !isLoggedIn_) co_return;
  const bool valid = co_await checkSessionOnForeground();
  if (gone(life) || !valid) co_return;
  co_await refreshDailyLoginStatus();
}

// Ends the sign-in only on a clear verdict: the server says the session is not valid, or the error
// reads as an expired session. Any other failure, such as a lost connection, returns false and
// leaves the user signed in.
QCoro::Task<bool> ContentViewModel::checkSessionOnForeground() {
  const Lifetime life = lifetime();
  if (!isLoggedIn_) co_return false;
  const quint64 generation = signedInGeneration_;
  bool valid = false;
  bool expired = false;
  try {
    valid = co_await env_.gameClient->checkSession();
    expired = !valid;
  } catch (const AppError& error) {
    expired = isSessionExpiredError(std::nullopt, error.message());
  } catch (const std::exception& error) {
    expired = isSessionExpiredError(std::nullopt, QString::fromUtf8(error.what()));
  }
  if (gone(life)) co_return false;
  // An answer about a signed-in state that was left meanwhile says nothing about the one now:
  // only "the session is not valid" for the session checked ends it.
  if (generation != signedInGeneration_) co_return false;
  if (expired) invalidateSession(QString(RootText::sessionExpired));
  co_return valid;
}

// Bootstrap ------------------------------------------------------------------------------------

void ContentViewModel::handleLoginStateChange(bool loggedIn) {
  // The first half starts the work of a signed-in account and the second half ends it. endSignIn
  // also calls the second half when isLoggedIn_ was already false, for example from the
  // verification screen, so it must not rely on the first half having run.
  Settings& settings = *env_.settings;
  if (loggedIn) {
    // A status message stored before this sign-in (an earlier version's launch kept it past its
    // account) is not this account's: its trading logins send none, and the server's own copy
    // comes back with the trading entry's login.
    settings.setValue(QString(RootSettingsKey::tradingStatusMessage), QString());
    // A stored display name means the setup was done before. Without one, the setup is asked for
    // if the account has a name.
    if (!storedString(GameSettingsKey::tradingDisplayName).trimmed().isEmpty()) {
      settings.setValue(QString(GameSettingsKey::needsUsernameSetup), false);
      settings.setValue(QString(GameSettingsKey::hasSetUsername), true);
    } else {
      settings.setValue(QString(GameSettingsKey::needsUsernameSetup), !accountName().isEmpty());
    }
    restartPostLoginBootstrap();
    stopInvitePolling();
    invitePollingTask_.emplace(
        [this](std::stop_token stop) -> TaskBody { co_await runInvitePolling(stop); });
    startConfigPolling();
    if (env_.startSaleToasts) env_.startSaleToasts();
    spawn([this](std::stop_token) -> TaskBody { co_await checkPlayersUpdate(); });
    Q_EMIT stateChanged();
    return;
  }
  collectionPercent_ = 0;
  coins_ = 0;
  xp_ = 0;
  progressStats_ = UserProgressStats::defaultStats;
  // Makes the next account's first stats count as a first load. Without this, a user at level 12
  // would get a level-up toast just for being above the default level.
  didLoadProgressStatsThisSession_ = false;
  levelUpToast_.reset();
  showDailyLoginRewardSheet_ = false;
  dailyLoginStatus_.reset();
  emailVerificationStatus_.reset();
  pendingVerification_ = false;
  verificationCode_.clear();
  verificationMessage_.clear();
  stopInvitePolling();
  configPollingTask_.reset();
  postLoginBootstrapTask_.reset();
  // The bootstrap that would have lowered this flag has just been ended, so it is lowered here.
  isPreparingPostLoginUI_ = false;
  if (env_.stopSaleToasts) env_.stopSaleToasts();
  syncDailyLoginRewardSheet();
  Q_EMIT stateChanged();
}

// Carries the server's card list into the device's stores in turn: the owned-cards file, the image
// ids, the collection and its groups. A failed server call is passed to the caller, while the
// steps on the collection catch their own errors so that one failure does not stop the next.
QCoro::Task<void> ContentViewModel::refreshOwnedCards(std::stop_token stop) {
  const Lifetime life = lifetime();
  const AccountScope account(*env_.settings, env_.gameClient);
  // Each step writes the files of the account that asked, and nothing once it has signed out.
  const auto left = [&] { return gone(life) || !account.isCurrent(); };
  // What the file held before the call: an opening answered meanwhile adds to it, and stays.
  QSet<QString> before;
  if (env_.ownedCardCache) {
    before = co_await env_.ownedCardCache->load();
    if (left()) co_return;
  }
  const std::vector<CardCount> owned = co_await env_.gameClient->getOwnedCards(std::move(stop));
  if (left()) co_return;
  QSet<QString> ids;
  for (const CardCount& card : owned) {
    if (countInRange(card.count)) ids.insert(card.cardId);  // below 1: none owned
  }
  if (env_.ownedCardCache) {
    co_await env_.ownedCardCache->saveFetchedCards(ids, std::move(before));
    if (left()) co_return;
  }
  if (env_.recordCollectionImageIds) {
    try {
      co_await env_.recordCollectionImageIds(ids);
    } catch (const std::exception&) {
    }
    if (left()) co_return;
  }
  std::optional<PlayerLookup> lookup;
  if (env_.playerDatabase) {
    try {
      PlayersFullPayload payload = co_await env_.playerDatabase->loadPlayers(false);
      // The player list is moved through the closure instead of being copied, which is why the
      // lambda is mutable. The lookup is built in the background to keep the main thread free.
      auto build = [players = std::move(payload.players)]() mutable {
        return buildPlayerLookup(std::move(players));
      };
      lookup = co_await runInBackground(std::move(build));
    } catch (const std::exception&) {
    }
    if (left()) co_return;
  }
  // Without a lookup the stored collection stays as it was; it is not replaced by cards that could
  // not be matched to players.
  if (lookup && env_.replaceCollectionOwnedCards) {
    try {
      co_await env_.replaceCollectionOwnedCards(owned, *lookup);
    } catch (const std::exception&) {
    }
    if (left()) co_return;
  }
  if (env_.rebuildCollectionGroupsCache) {
    try {
      co_await env_.rebuildCollectionGroupsCache();
    } catch (const std::exception&) {
    }
  }
}

QObject* ContentViewModel::mainMenuObject() const {
  return mainMenu_.get();
}

void ContentViewModel::statsNeedsRefresh() {
  spawn([this](std::stop_token stop) -> TaskBody { co_await refreshUserStats(true, stop); });
}

void ContentViewModel::collectionNeedsRefresh() {
  spawn([this](std::stop_token) -> TaskBody { co_await refreshCollectionAfterChange(); });
}

QCoro::Task<void> ContentViewModel::refreshCollectionAfterChange() {
  const Lifetime life = lifetime();
  co_await refreshCollectionProgress();
  if (gone(life)) co_return;
  // The groups are cleared, rebuilt and only then applied, so that the views get groups made from
  // the changed collection. A rebuild that fails is passed over, and the apply step still runs.
  if (env_.clearCollectionGroupsCache) env_.clearCollectionGroupsCache();
  if (env_.rebuildCollectionGroupsCache) {
    try {
      co_await env_.rebuildCollectionGroupsCache();
    } catch (const std::exception&) {
    }
    if (gone(life)) co_return;
  }
  if (env_.applyCachedCollectionGroups) env_.applyCachedCollectionGroups();
}

void ContentViewModel::restartPostLoginBootstrap() {
  postLoginBootstrapTask_.reset();
  postLoginBootstrapTask_.emplace(
      [this](std::stop_token stop) -> TaskBody { co_await runPostLoginBootstrap(stop); });
}

// Loads the first figures while the preparing state is up, keeps that state for a minimum time,
// then lowers it and reads the e-mail and daily login states. The later reads run without holding
// the user back.
TaskBody ContentViewModel::runPostLoginBootstrap(std::stop_token stop) {
  const Lifetime life = lifetime();
  // Monotonic time, so a change of the device's clock cannot stretch or cut the minimum.
  const auto started = env_.clock->monotonicNow();
  {
    // Eager tasks: all three are under way before the first is awaited.
    QCoro::Task<void> progress = refreshCollectionProgress(stop);
    QCoro::Task<void> stats = refreshUserStats(true, stop);
    QCoro::Task<void> config = refreshAppConfig(stop);
    co_await std::move(progress);
    co_await std::move(stats);
    co_await std::move(config);
  }
  if (gone(life)) co_return;
  const auto elapsed = env_.clock->monotonicNow() - started;
  if (elapsed < RootTiming::minimumLoadingOverlay) {
    // Only the remainder is waited for: with a minimum of 2 seconds, reads that took 0.5 would be
    // followed by 1.5.
    co_await pause(RootTiming::minimumLoadingOverlay - elapsed, stop);
    if (gone(life)) co_return;
  }
  // A stopped run leaves the preparing flag alone, because it may by now belong to a newer run.
  if (stop.stop_requested()) co_return;
  setPreparingPostLoginUI(false);
  co_await refreshEmailVerificationStatus(stop);
  if (gone(life) || stop.stop_requested()) co_return;
  co_await refreshDailyLoginStatus();
}

// Works in two parts: it first shows the percent, then reports it to the games service if it beats
// the last one reported. A failed progress read keeps the old percent on screen, and a failed
// report leaves the stored mark, so a later refresh tries again.
QCoro::Task<void> ContentViewModel::refreshCollectionProgress(std::stop_token stop) {
  const Lifetime life = lifetime();
  if (!isLoggedIn_) co_return;
  // The progress shown and reported is that of the account that asked.
  const AccountScope account(*env_.settings, env_.gameClient);
  CollectionProgress progress;
  try {
    progress = co_await env_.gameClient->getCollectionProgress();
  } catch (const std::exception&) {
    co_return;
  }
  if (gone(life) || stop.stop_requested() || !account.isCurrent()) co_return;
  qint64 total = progress.totalCount;
  // A server total below 1 cannot be divided by, so the local player count takes its place. It is
  // asked for once and then shared by later refreshes.
  if (total < 1) {
    if (!cachedTotalPlayerCount()) {
      qint64 count = 0;
      if (env_.localPlayerCount) {
        try {
          count = co_await env_.localPlayerCount();
        } catch (const std::exception&) {
          count = 0;
        }
        if (gone(life) || !account.isCurrent()) co_return;
      }
      cachedTotalPlayerCount() = count;
    }
    total = *cachedTotalPlayerCount();
  }
  const double percent = collectionPercentOf(progress.ownedCount, total);
  const int bps = basisPointsOf(percent);
  collectionPercent_ = percent;
  Q_EMIT stateChanged();
  const std::optional<QString>& token = account.sessionToken();
  if (!token || !env_.gamesClient) co_return;
  const QString username = account.username();
  const QString displayName =
      account.displayName().trimmed().isEmpty() ? username : account.displayName();
  if (username.isEmpty()) co_return;
  // Saves the request when the percent has not grown. The call may also reset the stored mark, so
  // it belongs after the check for an empty name.
  if (!shouldSubmitOverallPercent(username, bps)) co_return;
  games::SubmitOverallCollectionPercentResponse reply;
  try {
    reply =
        co_await env_.gamesClient->submitOverallCollectionPercent(*token, username, displayName);
  } catch (const std::exception&) {
    co_return;
  }
  if (gone(life) || !account.isCurrent()) co_return;
  Settings& settings = *env_.settings;
  const QString bpsKey(RootSettingsKey::overallPercentLastBps);
  // Read again after the wait, since another refresh may have raised it meanwhile. The mark can
  // only grow: with 3000 stored, 3200 computed here and 3150 in the reply, it becomes 3200.
  const qint64 current = settings.integerValue(bpsKey).value_or(-1);
  settings.setValue(QString(RootSettingsKey::overallPercentLastUsername), username);
  settings.setValue(bpsKey, std::max({current, qint64(bps), qint64(reply.percent_bps())}));
}

// Not a pure question: for another account, letter case aside, it stores the new name and resets
// the mark to -1, so that nobody is measured by the previous user's percent. For the same user
// with 3200 stored, 3200 is not sent and 3201 is.
bool ContentViewModel::shouldSubmitOverallPercent(const QString& username, int basisPoints) {
  Settings& settings = *env_.settings;
  const QString bpsKey(RootSettingsKey::overallPercentLastBps);
  const QString lastUser = storedString(RootSettingsKey::overallPercentLastUsername);
  if (username.compare(lastUser, Qt::CaseInsensitive) != 0) {
    settings.setValue(QString(RootSettingsKey::overallPercentLastUsername), username);
    settings.setValue(bpsKey, -1);
  }
  const qint64 last = settings.integerValue(bpsKey).value_or(-1);
  return last < 0 || last < basisPoints;
}

QCoro::Task<void> ContentViewModel::refreshUserStats(bool announceLevelUp, std::stop_token stop) {
  co_await readUserStats(announceLevelUp, std::move(stop));
}

// Gives back the message of a failed read. No value means either success or a read that no longer
// counts, so it does not prove that new figures were applied.
QCoro::Task<std::optional<QString>> ContentViewModel::readUserStats(bool announceLevelUp,
                                                                    std::stop_token stop) {
  const Lifetime life = lifetime();
  if (!isLoggedIn_) co_return std::nullopt;
  const AccountScope account(*env_.settings, env_.gameClient);
  // The newest read started wins: one answered after a newer one wrote writes nothing, so the
  // header never goes back to an older balance nor plays a level-up again.
  const quint64 read = ++userStatsReadsStarted_;
  // A failure of an account that has signed out is not the next one's to see.
  const auto superseded = [&] {
    return gone(life) || stop.stop_requested() || !account.isCurrent() ||
           read < userStatsReadShown_;
  };
  try {
    const UserProgressStats stats = co_await env_.gameClient->getUserStats(stop);
    if (superseded()) co_return std::nullopt;
    // Moved only by a read that succeeded. If read 6 answers first, read 5 finds 5 < 6 and is
    // dropped; if read 6 fails, read 5 may still show its figures.
    userStatsReadShown_ = read;
    applyUserStats(stats, announceLevelUp);
  } catch (const AppError& error) {
    if (superseded()) co_return std::nullopt;
    setErrorMessage(error.message());
    co_return error.message();
  }
  co_return std::nullopt;
}

void ContentViewModel::applyUserStats(const UserProgressStats& stats, bool announceLevelUp) {
  // This and the old level are taken before the members are overwritten, since the level-up test
  // below compares old with new.
  const bool wasLoaded = didLoadProgressStatsThisSession_;
  const qint64 oldLevel = progressStats_.level;
  coins_ = stats.coins;
  xp_ = stats.xp;
  progressStats_ = stats;
  didLoadProgressStatsThisSession_ = true;
  const QString levelKey(RootSettingsKey::lastSeenLevel);
  const qint64 seen = env_.settings->integerValue(levelKey).value_or(0);
  // The write is skipped only when the same level, 1 or more, is already stored and stats were
  // loaded earlier in this session. The first load therefore always stores the level.
  if (!(seen == stats.level && seen >= 1 && wasLoaded))
    env_.settings->setValue(levelKey, stats.level);
  // The first stats of a session announce nothing, as there is no earlier level to compare with.
  // After that, going from 4 to 5 shows a toast, which has XP figures but no coins or packs.
  if (wasLoaded && announceLevelUp && oldLevel < stats.level) {
    showLevelUpToast({stats.level, stats.levelXp, stats.nextLevelXp, 0, QString(), 0});
  }
  // The menu was given a callback that reads progressStats_.coins, so the stats have to be stored
  // before this call.
  if (mainMenu_) mainMenu_->refreshCoins();
  Q_EMIT stateChanged();
}

void ContentViewModel::showLevelUpToast(const LevelUpToastPayload& payload) {
  // A level no player can have is never announced.
  if (!levelInRange(payload.level)) return;
  levelUpToast_ = payload;
  Q_EMIT stateChanged();
  spawn([this, payload](std::stop_token stop) -> TaskBody {
    const Lifetime life = lifetime();
    co_await pause(RootTiming::levelUpToastDuration, stop);
    // The timer removes only the toast it was started for: if level 8 has replaced level 7, the
    // timer for 7 leaves it alone. The payloads are compared by value.
    if (gone(life) || levelUpToast_ != payload) co_return;
    levelUpToast_.reset();
    Q_EMIT stateChanged();
  });
}

QCoro::Task<void> ContentViewModel::refreshEmailVerificationStatus(std::stop_token stop) {
  const Lifetime life = lifetime();
  if (!isLoggedIn_) co_return;
  GRPCLoginService& game = *env_.gameClient;
  const AccountScope account(*env_.settings, env_.gameClient);
  std::optional<game::GetEmailVerificationStatusResponse> status;
  try {
    auto fetch = [&game](std::stop_token token) {
      return game.getEmailVerificationStatus(std::move(token));
    };
    status =
        co_await withTimeout(*env_.clock, RootTiming::statusTimeoutSeconds, std::move(fetch), stop);
  } catch (const std::exception&) {
  }
  if (gone(life) || !account.isCurrent()) co_return;
  // Assigned after a failed read as well, so an older answer does not stay behind as if it were
  // current. The daily reward cover is decided again only when there is an answer.
  emailVerificationStatus_ = status;
  Q_EMIT stateChanged();
  if (status) updateDailyLoginSheetVisibility();
}

// Loops ----------------------------------------------------------------------------------------

TaskBody ContentViewModel::runInvitePolling(std::stop_token stop) {
  // Each round takes the first case that applies: background, offline, no display name, something
  // already on screen, and only then a listing. The cases that need no request come first, and
  // each sets the wait before the next round.
  const Lifetime life = lifetime();
  // Grows with offline rounds and failed listings up to inviteFailureLimit, which lengthens the
  // waits, and returns to 0 once a listing has been answered.
  int failures = 0;
  // A prompt is for an invite that arrived: one already prompted, or already listed by the
  // previous listing, is not offered again, so that a flood of invites cannot hold the player.
  std::unordered_set<std::string> prompted;
  std::unordered_set<std::string> listedBefore;
  while (true) {
    if (gone(life) || stop.stop_requested() || !isLoggedIn_) co_return;
    std::chrono::seconds wait;
    if (!isSceneActive()) {
      wait = RootTiming::inviteBackground;
    } else if (!isOnline()) {
      failures = std::min(failures + 1, RootTiming::inviteFailureLimit);
      wait = inviteOfflineDelay(failures);
    } else if (storedString(GameSettingsKey::tradingDisplayName).trimmed().isEmpty()) {
      // Trading needs a display name, so no session is tried without one; the loop keeps looking
      // because the name may be set later.
      wait = RootTiming::inviteNoDisplayName;
    } else if (showInvitePrompt_ || showsDailyLoginRewardSheet()) {
      // One thing at a time: while a prompt or the daily reward cover is up, no listing is made
      // that could replace the prompt.
      wait = RootTiming::invitePromptShown;
    } else {
      // A listing that answers after its account signed out prompts nobody.
      const AccountScope account(*env_.settings, env_.gameClient);
      const auto left = [&] { return gone(life) || stop.stop_requested() || !account.isCurrent(); };
      const bool session = co_await ensureTradingSession();
      if (left()) co_return;
      if (!session) {
        wait = inviteNoTradingSessionDelay(failures);
      } else {
        std::optional<trading::ListInvitesResponse> reply;
        try {
          reply = co_await env_.tradingClient->listInvites();
        } catch (const std::exception&) {
        }
        if (left()) co_return;
        if (!reply) {
          failures = std::min(failures + 1, RootTiming::inviteFailureLimit);
          wait = inviteListingFailedDelay(failures);
        } else {
          std::unordered_set<std::string> listed;
          const trading::Invite* arrived = nullptr;
          for (const trading::Invite& invite : reply->incoming()) {
            // Noted for every incoming invite, whatever its status, because this set becomes
            // listedBefore for the next round. If two new invites arrive together, the first is
            // prompted and the second counts as already listed from then on.
            listed.insert(invite.invite_id());
            // One without an id cannot be answered: no prompt.
            if (arrived || invite.status() != "pending" || invite.invite_id().empty()) continue;
            // prompted lasts as long as the loop, listedBefore only until the next answered
            // listing. An invite that drops out of the list and comes back is offered only if it
            // has not been prompted before.
            if (prompted.contains(invite.invite_id()) ||
                listedBefore.contains(invite.invite_id())) {
              continue;
            }
            arrived = &invite;
          }
          if (arrived) {
            prompted.insert(arrived->invite_id());
            // Stored as a copy, since arrived points into the reply, which ends with this round.
            pendingInvite_ = *arrived;
            showInvitePrompt_ = true;
            Q_EMIT stateChanged();
          }
          listedBefore = std::move(listed);
          failures = 0;
          wait = RootTiming::inviteAfterListing;
        }
      }
    }
    // A stop during the wait also ends up at the top of the loop, where the checks end it before
    // anything else is read.
    co_await pause(wait, stop);
  }
}

// Tries the cheapest source first: a token the client already holds, then the one saved in the
// keychain, then a new login. A saved token is handed to the client without asking the server, so
// true means that a token is set, not that the server still accepts it.
QCoro::Task<bool> ContentViewModel::ensureTradingSession() {
  const Lifetime life = lifetime();
  const AccountScope account(*env_.settings, env_.gameClient);
  if (account.displayName().trimmed().isEmpty() || !env_.tradingClient) co_return false;
  if (!account.isCurrent()) co_return false;
  TradingGRPCService& trading = *env_.tradingClient;
  if (trading.sessionToken()) co_return true;
  const std::optional<QString> saved =
      co_await env_.keychain->load(QString(KeychainAccount::tradingSessionToken));
  // A token read for an account that has signed out meanwhile is not the next one's.
  if (gone(life) || !account.isCurrent()) co_return false;
  if (saved) {
    trading.setSessionToken(*saved);
    co_return true;
  }
  try {
    co_await trading.login(account.username(), account.displayName(),
                           storedString(RootSettingsKey::tradingStatusMessage));
  } catch (const std::exception&) {
    co_return false;
  }
  // A login that finished for an account that has since left does not count as a session for the
  // one there now.
  co_return !gone(life) && account.isCurrent();
}

void ContentViewModel::startConfigPolling() {
  configPollingTask_.reset();
  configPollingTask_.emplace(
      [this](std::stop_token stop) -> TaskBody { co_await runConfigPolling(stop); });
}

// Refreshes at once and then after each interval. In the background or offline it sends nothing
// and only chooses how long to wait before it looks again. At sign-in its first refresh can join
// the read that setLoggedIn has started.
TaskBody ContentViewModel::runConfigPolling(std::stop_token stop) {
  const Lifetime life = lifetime();
  while (true) {
    if (gone(life) || stop.stop_requested()) co_return;
    std::chrono::seconds wait = RootTiming::configInterval;
    if (!isSceneActive()) {
      wait = RootTiming::configBackground;
    } else if (!isOnline()) {
      wait = RootTiming::configOffline;
    } else {
      co_await refreshAppConfig(stop);
      if (gone(life)) co_return;
    }
    co_await pause(wait, stop);
  }
}

// Called at launch and at each change of the login state. The new task takes the old one's place,
// and after a sign-out it returns at once, which leaves no polling.
void ContentViewModel::restartPlayersUpdateLoop() {
  playersUpdateTask_ = CancellableTask(
      [this](std::stop_token stop) -> TaskBody { co_await runPlayersUpdatePolling(stop); });
}

TaskBody ContentViewModel::runPlayersUpdatePolling(std::stop_token stop) {
  const Lifetime life = lifetime();
  if (!isLoggedIn_) co_return;
  while (!gone(life) && !stop.stop_requested()) {
    if (!isSceneActive()) {
      co_await pause(RootTiming::playersBackground, stop);
    } else if (!isOnline()) {
      co_await pause(RootTiming::playersOffline, stop);
    } else {
      // Waits before it checks, because handleLoginStateChange has already sent a check at sign-in
      // and handleScenePhaseChange sends one on each return to the app.
      co_await pause(RootTiming::playersInterval, stop);
      if (gone(life) || stop.stop_requested()) co_return;
      co_await checkPlayersUpdate();
    }
  }
}

QCoro::Task<void> ContentViewModel::checkPlayersUpdate() {
  // Without a monitor this is a no-op, so the loop and the other callers need no check of their
  // own.
  if (env_.playersUpdateMonitor) co_await env_.playersUpdateMonitor->check(false);
}

// Tells only Active from the rest: any other phase stops the sale toasts, and coming back starts
// them again if someone is signed in. The configuration and session are refreshed by the coroutine
// that the constructor's handler spawns.
void ContentViewModel::handleScenePhaseChange(ScenePhaseSource::Phase phase) {
  if (phase == ScenePhase::Active) {
    if (!isLoggedIn_) return;
    if (env_.startSaleToasts) env_.startSaleToasts();
    spawn([this](std::stop_token) -> TaskBody { co_await checkPlayersUpdate(); });
    return;
  }
  if (env_.stopSaleToasts) env_.stopSaleToasts();
}

TradingEnvironment ContentViewModel::tradingEnvironment() {
  TradingEnvironment trading;
  trading.tradingClient = env_.tradingClient;
  trading.gameClient = env_.gameClient;
  trading.notifications = env_.notifications;
  trading.keychain = env_.keychain;
  trading.settings = env_.settings;
  trading.clock = env_.clock;
  trading.scenePhase = env_.scenePhase;
  trading.network = env_.networkMonitor;
  trading.images = env_.cardImages;
  trading.players = env_.playerDatabase;
  trading.bannerAdUnitID = env_.bannerAdUnitID;
  // Trading screens may keep this callback longer than the model lives, so it holds a QPointer and
  // finishes without doing anything once the model has gone.
  trading.refreshOwnedCards =
      [self = QPointer<ContentViewModel>(this)](std::stop_token stop) -> QCoro::Task<void> {
    if (!self) co_return;
    co_await self->refreshOwnedCards(std::move(stop));
  };
  // Captures nothing, as the count belongs to the process and not to this model.
  trading.forgetTotalPlayerCount = [] { clearCachedTotalPlayerCount(); };
  return trading;
}

}  // namespace ostrel
