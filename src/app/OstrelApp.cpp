#include "app/OstrelApp.h"

#include <QQmlContext>
#include <QQuickWindow>
#include <chrono>

#include "app/ContentViewModel.h"
#include "app/ImageCacheReset.h"
#include "app/PersistenceController.h"
#include "app/PlayerCountMemo.h"
#include "app/RootViewKeys.h"
#include "app/StartupProbe.h"
#include "cards/BundleImageCache.h"
#include "cards/ImageCache.h"
#include "net/GRPCLoginService.h"
#include "net/GamesGRPCService.h"
#include "net/KeychainService.h"
#include "net/TradingGRPCService.h"
#include "platform/AppConfiguration.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "players/PlayerDatabase.h"
#include "players/PlayersFullPayload.h"
#include "players/PlayersUpdateMonitor.h"

namespace ostrel {

namespace {

using namespace std::chrono_literals;

// Fills the bundle image cache with the launch pictures and the player list's badges.
QCoro::Task<void> warmLaunchAssets() {
  try {
    co_await Clock::shared().sleep(2s);
  } catch (const AppError&) {
  }
  BundleImageCache* bundleImages = &BundleImageCache::shared();
  auto warmPictures = [bundleImages] {
    for (const QLatin1StringView name : RootBundleImage::launchImages) {
      bundleImages->image(QString(name), QStringLiteral("png"));
    }
  };
  co_await runInBackground(std::move(warmPictures));
  PlayersFullPayload payload;
  try {
    payload = co_await PlayerDatabase::shared().loadPlayers(false);
  } catch (const std::exception&) {
    co_return;
  }
  auto warmBadges = [bundleImages, players = std::move(payload.players)] {
    bundleImages->warmBadgeImages(players.records());
  };
  co_await runInBackground(std::move(warmBadges));
}

QCoro::Task<qint64> localPlayerCount() {
  const std::optional<QByteArray> document =
      co_await PlayerDatabase::shared().loadLocalPlayersData();
  if (!document) co_return 0;
  const QByteArray bytes = *document;
  auto count = [bytes]() -> qint64 {
    try {
      return qint64(decodePlayersFullPayload(QByteArrayView(bytes)).players.size());
    } catch (const std::exception&) {
      return 0;
    }
  };
  const qint64 records = co_await runInBackground(std::move(count));
  co_return records;
}

ContentViewModel::Environment appEnvironment(NetworkMonitor& networkMonitor,
                                             ScenePhaseSource& scenePhase,
                                             PlayersUpdateMonitor& playersUpdateMonitor) {
  ContentViewModel::Environment environment;
  environment.gameClient = &GRPCLoginService::shared();
  environment.tradingClient = &TradingGRPCService::shared();
  environment.gamesClient = &GamesGRPCService::shared();
  environment.keychain = &KeychainService::shared();
  environment.settings = &Settings::standard();
  environment.clock = &Clock::shared();
  environment.scenePhase = &scenePhase;
  environment.networkMonitor = &networkMonitor;
  environment.notifications = &NotificationCenter::defaultCenter();
  environment.playersUpdateMonitor = &playersUpdateMonitor;
  environment.imageCacheReset = &ImageCacheReset::shared();
  environment.warmLaunchAssets = warmLaunchAssets;
  environment.localPlayerCount = localPlayerCount;
  environment.deleteOwnedCardCache = [] { NewCardCache().deleteFile(); };
  static NewCardCache ownedCardCache;
  environment.ownedCardCache = &ownedCardCache;
  environment.playerDatabase = &PlayerDatabase::shared();
  environment.configuration = &AppConfiguration::shared();
  return environment;
}

}  // namespace

OstrelApp::OstrelApp() : persistenceController_(PersistenceController::shared()) {}

OstrelApp::~OstrelApp() = default;

bool OstrelApp::launch() {
  appDelegate_.didFinishLaunching(Settings::standard());
  ImageCacheReset::shared().removeAllImages = [] { return ImageCache::shared().removeAll(); };
  playersUpdateMonitor_ = std::make_unique<PlayersUpdateMonitor>();
  contentViewModel_ = std::make_unique<ContentViewModel>(
      appEnvironment(networkMonitor_, scenePhase_, *playersUpdateMonitor_));
  clearPlayerCountMemoOnChanges(PlayerDatabase::shared(), NotificationCenter::defaultCenter(),
                                contentViewModel_.get());

  engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine_.setInitialProperties({
      {QStringLiteral("managedObjectContext"),
       QVariant::fromValue(persistenceController_.container().viewContext())},
      {QStringLiteral("networkMonitor"), QVariant::fromValue(&networkMonitor_)},
      {QStringLiteral("contentViewModel"), QVariant::fromValue(contentViewModel_.get())},
      {QStringLiteral("supportedOrientations"),
       static_cast<int>(AppDelegate::supportedInterfaceOrientations())},
  });
  engine_.load(QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/App/Main.qml")));
  if (engine_.rootObjects().isEmpty()) return false;
  scenePhase_.setWindow(qobject_cast<QQuickWindow*>(engine_.rootObjects().constFirst()));
  StartupProbe::installIfRequested(qobject_cast<QQuickWindow*>(engine_.rootObjects().constFirst()),
                                   *contentViewModel_);
  return true;
}

}  // namespace ostrel
