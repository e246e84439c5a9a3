#pragma once

#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ContentViewModel.h"
#include "app/ImageCacheReset.h"
#include "net/GameClientFixture.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/SignedInAccount.h"
#include "net/TradingGRPCService.h"
#include "platform/AppConfiguration.h"
#include "platform/NetworkPath.h"
#include "platform/Paths.h"
#include "platform/ScenePhase.h"
#include "players/NetworkMonitor.h"
#include "players/NewCardCache.h"
#include "players/PlayersTestEnvironment.h"

namespace ostrel::testing {

using namespace std::chrono_literals;

// The root view's model over the game, games and trading clients of one scripted TLS server,
// with the virtual clock, a scene phase and a network path the test sets, and counters for the
// hooks.
class RootViewFixture : public GameClientFixture {
protected:
  ManualScenePhase scene_;
  ManualNetworkPathMonitor* path_ = nullptr;
  std::unique_ptr<NetworkMonitor> network_;
  std::unique_ptr<TradingGRPCService> trading_;
  std::unique_ptr<GamesGRPCService> games_;
  ImageCacheReset reset_;
  int imageCacheClears_ = 0;
  int rarityTableClears_ = 0;
  int saleStarts_ = 0;
  QObject* saleToastCenter_ = nullptr;  // the banner's centre, when a test gives one
  int saleStops_ = 0;
  int squadResets_ = 0;
  std::function<void()> resetSquads_;  // besides counting, when a test gives one
  int providerSignOuts_ = 0;
  AdsProvider* ads_ = nullptr;  // set before the model is made
  QString bannerAdUnitID_;
  QString rewardedAdUnitID_;
  // The owned-card file (Documents below the test's folder) and the player list.
  ScopedPathsRoot paths_{dir_.path() + "/paths"};
  CacheSealingKey sealingKey_{secrets_, QStringLiteral("test.caches")};
  NewCardCache ownedCards_{settings_, sealingKey_};
  PlayersTestEnvironment players_;
  // The collection hooks: what they were given, and the order of the steps.
  std::vector<QSet<QString>> recordedImageIds_;
  std::vector<std::vector<CardCount>> replacedOwnedCards_;
  std::vector<std::size_t> replacedLookupSizes_;
  std::vector<std::string> collectionSteps_;
  int collectionEntryReads_ = 0;
  bool failCollectionHooks_ = false;
  // The size of the stored player list, and how often it was counted.
  qint64 localPlayerCount_ = 0;
  int localPlayerCounts_ = 0;
  // The production host names and the LAN default of the server drafts.
  AppConfiguration serverConfiguration_ = AppConfiguration::fromJson(R"({
    "GameServerHost": "game.example.test", "TradingServerHost": "trading.example.test",
    "MarketServerHost": "market.example.test", "GamesServerHost": "games.example.test",
    "LanServerHost": "10.0.0.7"})");
  std::unique_ptr<ContentViewModel> model_;
  std::size_t pausesBeforeStart_ = 0;
  KeychainService* rootKeychain_ = nullptr;  // the root's own, when a test gives one
  bool removesOwnedCardFile_ = false;        // a sign-out removes the owned-card file, as the app's

  RootViewFixture() {
    auto path = std::make_unique<ManualNetworkPathMonitor>();
    path_ = path.get();
    network_ = std::make_unique<NetworkMonitor>(std::move(path));
    TradingGRPCService::Environment tradingEnvironment;
    tradingEnvironment.connection = TradingGRPCService::connectionSpec(configuration());
    tradingEnvironment.keychain = &keychain_;
    tradingEnvironment.gameClient = &service();
    trading_ = std::make_unique<TradingGRPCService>(std::move(tradingEnvironment));
    GamesGRPCService::Environment gamesEnvironment;
    gamesEnvironment.connection = GamesGRPCService::connectionSpec(configuration());
    gamesEnvironment.gameClient = &service();
    gamesEnvironment.notifications = &center_;
    games_ = std::make_unique<GamesGRPCService>(std::move(gamesEnvironment));
    reset_.removeAllImages = [this]() -> QCoro::Task<void> {
      ++imageCacheClears_;
      co_return;
    };
    reset_.clearRarityImageTable = [this] { ++rarityTableClears_; };
    game::GetAppConfigResponse config;
    config.set_payload("{}");
    replyTo("GetAppConfig", config);
  }

  ~RootViewFixture() override {
    model_.reset();
    processPostedEvents();
  }

  ContentViewModel& model() {
    if (!model_) {
      ContentViewModel::Environment environment;
      environment.gameClient = &service();
      environment.tradingClient = trading_.get();
      environment.gamesClient = games_.get();
      environment.keychain = rootKeychain_ ? rootKeychain_ : &keychain_;
      environment.settings = &settings_;
      environment.clock = &clock_;
      environment.scenePhase = &scene_;
      environment.networkMonitor = network_.get();
      environment.notifications = &center_;
      environment.imageCacheReset = &reset_;
      environment.startSaleToasts = [this] { ++saleStarts_; };
      environment.stopSaleToasts = [this] { ++saleStops_; };
      environment.saleToastCenter = saleToastCenter_;
      if (removesOwnedCardFile_) {
        environment.deleteOwnedCardCache = [this] {
          QCoro::Task<void> removal = ownedCards_.deleteFile();  // queued; runs on by itself
        };
      }
      environment.resetSavedSquads = [this] {
        ++squadResets_;
        if (resetSquads_) resetSquads_();
      };
      environment.signOutIdentityProviders = [this] { ++providerSignOuts_; };
      environment.ads = ads_;
      environment.bannerAdUnitID = bannerAdUnitID_;
      environment.rewardedAdUnitID = rewardedAdUnitID_;
      environment.ownedCardCache = &ownedCards_;
      environment.playerDatabase = players_.database.get();
      environment.recordCollectionImageIds = [this](QSet<QString> ids) -> QCoro::Task<void> {
        recordedImageIds_.push_back(ids);
        collectionSteps_.push_back("record");
        if (failCollectionHooks_) throw AppError("Collection", 1, "record failed");
        co_return;
      };
      environment.replaceCollectionOwnedCards = [this](std::vector<CardCount> cards,
                                                       PlayerLookup lookup) -> QCoro::Task<void> {
        replacedOwnedCards_.push_back(cards);
        replacedLookupSizes_.push_back(lookup.players().size());
        collectionSteps_.push_back("replace");
        if (failCollectionHooks_) throw AppError("Collection", 2, "replace failed");
        co_return;
      };
      environment.clearCollectionGroupsCache = [this] { collectionSteps_.push_back("clear"); };
      environment.rebuildCollectionGroupsCache = [this]() -> QCoro::Task<void> {
        collectionSteps_.push_back("rebuild");
        if (failCollectionHooks_) throw AppError("Collection", 3, "rebuild failed");
        co_return;
      };
      environment.applyCachedCollectionGroups = [this] { collectionSteps_.push_back("apply"); };
      environment.collectionOwnedCardEntries = [this]() -> QCoro::Task<std::vector<CardCount>> {
        ++collectionEntryReads_;
        co_return std::vector<CardCount>{};
      };
      environment.configuration = &serverConfiguration_;
      environment.localPlayerCount = [this]() -> QCoro::Task<qint64> {
        ++localPlayerCounts_;
        co_return localPlayerCount_;
      };
      model_ = std::make_unique<ContentViewModel>(std::move(environment));
    }
    return *model_;
  }

  // Waits for real work (calls to the loopback server) until `done`; the limit only guards
  // against a hang.
  static bool eventually(const std::function<bool()>& done) {
    const bool reached = QTest::qWaitFor(done, 10000);
    processPostedEvents();
    return reached;
  }

  void setOnline(bool online) {
    path_->deliver(online ? NetworkPathStatus::Satisfied : NetworkPathStatus::Unsatisfied);
    EXPECT_TRUE(eventually([&] { return network_->isOnline() == online; }));
  }

  void storeToken(const QString& token) {
    keychain_.save(token, QString(KeychainAccount::sessionToken));
  }

  // The player a restored session belongs to when a test names none.
  static constexpr const char* kRestoredPlayer = "player@example.com";

  // Answers the session check as the server does, naming the token's owner: by default the name
  // stored on the device, else kRestoredPlayer; an empty `username` names nobody.
  void answerCheck(bool valid, bool banned = false, const std::string& reason = {},
                   const std::string& displayName = {},
                   std::optional<std::string> username = std::nullopt) {
    if (!username) {
      const QString stored = SignedInAccount::name(settings_).value_or(
          settings_.stringValue(QString(GameSettingsKey::authUsername)).value_or(QString()));
      username = stored.trimmed().isEmpty() ? std::string(kRestoredPlayer) : stored.toStdString();
    }
    game::CheckSessionResponse reply;
    reply.set_valid(valid);
    if (valid) reply.set_username(*username);
    reply.set_trading_display_name(displayName);
    reply.set_banned(banned);
    reply.set_ban_reason(reason);
    replyTo("CheckSession", reply);
  }

  void answerVerification(bool verified, const std::string& pendingEmail = {}) {
    game::GetEmailVerificationStatusResponse reply;
    reply.set_verified(verified);
    reply.set_pending_email(pendingEmail);
    reply.set_server_time_ms(1000);
    reply.set_resend_available_at_ms(61000);
    replyTo("GetEmailVerificationStatus", reply);
  }

  // Starts the model and lets the restore run to its splash pause, then past it.
  void launch() {
    startModel();
    finishRestore();
  }

  void startModel() {
    pausesBeforeStart_ = splashPauses();
    model().start();
  }

  // The restore ends with the splash pause: once it has asked for that sleep, it is let through.
  void finishRestore() {
    ASSERT_TRUE(eventually([&] { return splashPauses() > pausesBeforeStart_; }));
    clock_.advance(std::chrono::milliseconds(350));
    processPostedEvents();
    ASSERT_TRUE(model().isAppReady());
  }

  // Lets the bootstrap past the 0.6 s floor of its loading overlay. The bootstrap asks for the
  // floor's sleep only once its three parallel steps have been answered (real calls), so this
  // waits until that sleep is the next wake, 0.6 s after the bootstrap's start, and then moves the
  // clock to it. A restored session's bootstrap starts at the clock's start.
  void passLoadingFloor(std::chrono::nanoseconds bootstrapStart = {}) {
    const std::chrono::nanoseconds floorEnd = bootstrapStart + std::chrono::nanoseconds(600ms);
    ASSERT_TRUE(eventually([&] {
      const auto next = clock_.timeUntilNextWake();
      return next && clock_.monotonicNow() + *next == floorEnd;
    }));
    clock_.advance(floorEnd - clock_.monotonicNow());
  }

  // How many sleeps of `duration` were asked for so far.
  std::size_t sleepsOf(std::chrono::nanoseconds duration) const {
    const auto& sleeps = clock_.requestedSleeps();
    return std::size_t(std::count(sleeps.begin(), sleeps.end(), duration));
  }

  std::size_t splashPauses() const {
    const auto& sleeps = clock_.requestedSleeps();
    return std::size_t(std::count(sleeps.begin(), sleeps.end(), std::chrono::nanoseconds(350ms)));
  }

  bool wasCalled(const std::string& name) const { return !received(name).empty(); }
};

}  // namespace ostrel::testing
