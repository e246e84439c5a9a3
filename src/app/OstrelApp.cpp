/*
 * Builds the app's object graph at launch and winds it down at exit. The constructor makes the
 * monitor and the sign-in providers; launch() then fills a ContentViewModel::Environment with
 * pointers to shared services and with callbacks, creates the view models, and loads the QML with
 * those models as initial properties. The free coroutines and hook helpers supply callbacks for
 * cache warming, the player count and the collection. Environments hold plain pointers, some into
 * OstrelApp's own members, so member order decides what outlives what. finish() ends network calls
 * first and then waits for queued writes.
 */
#include "app/OstrelApp.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickWindow>
#include <QThreadPool>
#include <chrono>

#include "ads/AdsConfiguration.h"
#include "ads/LocalTestAdsProvider.h"
#include "app/AppPerUserNames.h"
#include "app/ContentViewModel.h"
#include "app/EmailVerificationViewModel.h"
#include "app/FirstFrame.h"
#include "app/ImageCacheReset.h"
#include "app/PersistenceController.h"
#include "app/PlayerCountMemo.h"
#include "app/QueuedWritesAtExit.h"
#include "app/RootViewKeys.h"
#include "app/SettingsSheetViewModel.h"
#include "app/SignInViewModel.h"
#include "app/StartupProbe.h"
#include "app/UsernameSetupViewModel.h"
#include "cards/BundleImageCache.h"
#include "cards/CardImageLoader.h"
#include "cards/ImageCache.h"
#include "cards/PackImageLoader.h"
#include "collection/CollectionCacheHooks.h"
#include "collection/CollectionCardsCache.h"
#include "collection/CollectionGroupsCache.h"
#include "collection/CollectionGroupsViewModel.h"
#include "collection/CollectionImagePrefetcher.h"
#include "collection/RarityImageStore.h"
#include "market/MarketSaleToastCenter.h"
#include "market/SoldListingsHistory.h"
#include "menu/LatestCardsCache.h"
#include "net/CallsAtExit.h"
#include "net/EventLoopGroupManager.h"
#include "net/GRPCLoginService.h"
#include "net/GamesGRPCService.h"
#include "net/KeychainService.h"
#include "net/MarketGRPCService.h"
#include "net/TradingGRPCService.h"
#include "platform/AppConfiguration.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/IdentityProviderFactory.h"
#include "platform/NetworkPath.h"
#include "platform/NotificationCenter.h"
#include "platform/PowerState.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "players/PlayerDatabase.h"
#include "players/PlayersFullPayload.h"
#include "players/PlayersKeys.h"
#include "players/PlayersObjectStore.h"
#include "players/PlayersUpdateMonitor.h"
#include "sbc/screens/SBCRewardCardsCache.h"
#include "sbc/screens/SbcSquadDrafts.h"
#include "swaps/SwapsCache.h"
#include "teams/MyTeamStore.h"
#include "trading/common/TradingHelpers.h"

namespace ostrel {

namespace {

using namespace std::chrono_literals;

// Fills the bundle image cache with the launch pictures and the player list's badges.
QCoro::Task<void> warmLaunchAssets() {
  // An AppError out of the sleep only cuts the delay short: it is swallowed and the warming below
  // still goes ahead.
  try {
    co_await Clock::shared().sleep(2s);
  } catch (const AppError&) {
  }
  BundleImageCache* bundleImages = &BundleImageCache::shared();
  // The returned pictures are dropped; the calls matter only for what they leave in the cache.
  auto warmPictures = [bundleImages] {
    for (const QLatin1StringView name : RootBundleImage::launchImages) {
      bundleImages->image(QString(name), QStringLiteral("png"));
    }
  };
  // The two warm-ups run one after the other, so the launch pictures are done before the player
  // list is even asked for.
  co_await runInBackground(std::move(warmPictures));
  PlayersFullPayload payload;
  // A failed load skips the badges alone, since the launch pictures are already in the cache by
  // now. Nothing is reported to the caller.
  try {
    payload = co_await PlayerDatabase::shared().loadPlayers(false);
  } catch (const std::exception&) {
    co_return;
  }
  // The players move into the closure, which keeps the records alive for as long as the background
  // work reads them. The payload must not be used after this.
  auto warmBadges = [bundleImages, players = std::move(payload.players)] {
    bundleImages->warmBadgeImages(players.records());
  };
  co_await runInBackground(std::move(warmBadges));
}

// Counts the players by decoding the whole locally stored document off the calling thread. A
// missing document and one that fails to decode both give 0, so a caller cannot tell either of
// them from an empty list.
QCoro::Task<qint64> localPlayerCount() {
  const std::optional<QByteArray> document =
      co_await PlayerDatabase::shared().loadLocalPlayersData();
  if (!document) co_return 0;
  // The closure holds its own QByteArray because QByteArrayView owns nothing: the bytes must stay
  // alive until the decoding ends.
  const QByteArray bytes = *document;
  auto count = [bytes]() -> qint64 {
    try {
      return qint64(decodePlayersFullPayload(QByteArrayView(bytes)).players.size());
    } catch (const std::exception&) {
      // Caught inside the closure, so a damaged document ends as a count of 0 and no exception has
      // to cross back from the background work.
      return 0;
    }
  };
  const qint64 records = co_await runInBackground(std::move(count));
  co_return records;
}

// Reduces the cache's entries to id and count pairs, in the same order. An entry with id "a" and
// count 2 becomes {"a", 2}, and an empty cache gives an empty vector.
QCoro::Task<std::vector<CardCount>> collectionOwnedCardEntries() {
  const std::vector<CollectionCardEntry> entries =
      co_await CollectionCardsCache::shared().ownedCardEntries();
  std::vector<CardCount> cards;
  cards.reserve(entries.size());
  for (const CollectionCardEntry& entry : entries) cards.push_back({entry.id, entry.count});
  co_return cards;
}

// The root view's hooks into the collection's caches.
void addCollectionHooks(ContentViewModel::Environment& environment) {
  // The task goes back to the caller, who decides whether to await it. The hooks here capture
  // nothing and look the shared caches up when called, not when the environment is filled.
  environment.warmCollectionCaches = [] {
    return warmCollectionCaches(CollectionGroupsCache::shared(), CollectionCardsCache::shared(),
                                RarityImageStore::shared());
  };
  environment.recordCollectionImageIds = [](QSet<QString> ids) {
    return CollectionImagePrefetcher::shared().record(std::move(ids));
  };
  environment.replaceCollectionOwnedCards = [](std::vector<CardCount> owned, PlayerLookup lookup) {
    return CollectionCardsCache::shared().replaceOwnedCards(std::move(owned), std::move(lookup));
  };
  environment.clearCollectionGroupsCache = [] { clearCollectionGroupsCache(); };
  // This lambda is itself a coroutine. It can be one without risk to its state because it captures
  // nothing: a coroutine that resumes after its closure has gone must not read captures.
  environment.rebuildCollectionGroupsCache = []() -> QCoro::Task<void> {
    co_await rebuildCollectionGroupsCache(false);
  };
  environment.applyCachedCollectionGroups = [] {
    CollectionGroupsViewModel::shared().applyCachedGroups();
  };
  environment.collectionOwnedCardEntries = collectionOwnedCardEntries;
  environment.addOpenedCollectionCards = [](QStringList cardIds, const PlayerLookup& lookup) {
    // Takes its turn on the cache's queue before the collection's refresh that follows.
    QCoro::Task<void> pending = CollectionCardsCache::shared().addOpenedCards(cardIds, lookup);
  };
}

// The ads library starts only when an application id is configured.
QCoro::Task<void> startAds(AdsProvider& ads) {
  // With no id the provider is not touched at all, and the task ends normally, so the caller sees
  // no error.
  if (makeAdsApplicationID().isEmpty()) co_return;
  co_await ads.start();
}

// Gathers what the root view's model needs, apart from the ads, the card images, the latest cards
// and the sale toasts, which launch() adds. The references are stored as pointers or captured by
// reference, so the arguments must outlive whoever holds the environment. Either provider may be
// null.
ContentViewModel::Environment appEnvironment(NetworkMonitor& networkMonitor,
                                             ScenePhaseSource& scenePhase,
                                             PlayersUpdateMonitor& playersUpdateMonitor,
                                             NewCardCache& ownedCardCache, IdentityProvider* google,
                                             IdentityProvider* apple) {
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
  // Captures the cache by reference. In OstrelApp the cache is declared before the content view
  // model and is therefore destroyed after it, which keeps this reference valid for the model's
  // whole life.
  environment.deleteOwnedCardCache = [&ownedCardCache] {
    QCoro::Task<void> removal = ownedCardCache.deleteFile();  // queued; runs on by itself
  };
  environment.resetSavedSquads = [] { MyTeamStore::shared().reset(); };
  // Each removal names its file now and takes its turn on the queue that writes it.
  environment.removeUserCaches = [](const std::optional<QString>& account) {
    PackImageLoader::shared().forgetAccount();
    clearCollectionGroupsCache();
    // The task is held but not awaited, so this callback returns without waiting for the clearing
    // to end. The account may be absent; it matters only to the squad drafts below.
    QCoro::Task<void> cards = CollectionCardsCache::shared().clear();
    CollectionImagePrefetcher::shared().removeFile();
    SBCRewardCardsCache::shared().removeFile();
    SoldListingsHistory().remove();
    removeSquadDraftsOf(Settings::standard(), account);
  };
  // The trades the account saw end stay with it across sign-outs: the server keeps their
  // invites "accepted" for ever.
  environment.removeDeletedAccountRecords = [](const QString& account) {
    forgetFinishedTradeRooms(Settings::standard(), account);
  };
  // The pointers are copied into the closure, and an unconfigured provider is null and skipped, so
  // with only google set just that one is signed out.
  environment.signOutIdentityProviders = [google, apple] {
    for (IdentityProvider* provider : {google, apple}) {
      if (provider) provider->signOut();
    }
  };
  environment.ownedCardCache = &ownedCardCache;
  environment.playerDatabase = &PlayerDatabase::shared();
  environment.configuration = &AppConfiguration::shared();
  addCollectionHooks(environment);
  return environment;
}

}  // namespace

// The network monitor is made with Start::onRequest and stays idle until launch() starts it from
// the first frame. The per-user names are set and the stored ones adopted here, before launch()
// hands Settings::standard() to any view model.
OstrelApp::OstrelApp()
    : persistenceController_(PersistenceController::shared()),
      networkMonitor_(NetworkPathMonitor::makeSystem(), NetworkMonitor::Start::onRequest),
      googleIdentityProvider_(
          makeIdentityProvider(IdentityProviderKind::google, AppConfiguration::shared())),
      appleIdentityProvider_(
          makeIdentityProvider(IdentityProviderKind::apple, AppConfiguration::shared())) {
  setPerUserNames(appPerUserNames());
  adoptStoredPerUserNames(Settings::standard());
}

// Defaulted here and not in the header, which only forward-declares the classes held by
// unique_ptr: destroying them needs their full definitions.
OstrelApp::~OstrelApp() = default;

// The order matters: the services and hooks come first, then the content view model, then the
// models that point to it, then the QML that shows them all. Whatever the QML reads while loading
// must already exist by then.
bool OstrelApp::launch() {
  // The splash picture decodes while the QML loads and the GL driver starts, so that the first
  // frame finds it in the cache.
  BundleImageCache* bundleImages = &BundleImageCache::shared();
  QThreadPool::globalInstance()->start([bundleImages] {
    bundleImages->image(QString(RootBundleImage::splash), QStringLiteral("png"));
  });
  appDelegate_.didFinishLaunching(Settings::standard());
  // These two hooks are set before the environment below passes ImageCacheReset::shared() to the
  // content view model, so the model never gets a reset without its actions.
  ImageCacheReset::shared().removeAllImages = [] { return ImageCache::shared().removeAll(); };
  ImageCacheReset::shared().clearRarityImageTable = [] { RarityImageStore::shared().reset(); };
  // Must be made before appEnvironment() is called, which dereferences it.
  playersUpdateMonitor_ = std::make_unique<PlayersUpdateMonitor>();
  adsProvider_ = std::make_unique<LocalTestAdsProvider>(Clock::shared());
  ContentViewModel::Environment environment =
      appEnvironment(networkMonitor_, scenePhase_, *playersUpdateMonitor_, ownedCardCache_,
                     googleIdentityProvider_.get(), appleIdentityProvider_.get());
  // A plain pointer for the closures and the model. adsProvider_ is declared before
  // contentViewModel_, so the provider is still there when the model is destroyed.
  AdsProvider* ads = adsProvider_.get();
  environment.ads = ads;
  // Calls the free coroutine above. The lambda itself is not a coroutine: it reads its capture at
  // once and passes the provider on by reference, so the provider has to outlive the task.
  environment.startAds = [ads] { return startAds(*ads); };
  // Decided once, at launch: without an available banner the id stays empty, and a later change of
  // availability does not alter it.
  environment.bannerAdUnitID = ads->isBannerAvailable() ? makeBannerAdUnitID() : QString();
  environment.rewardedAdUnitID = makeRewardedAdUnitID();
  environment.latestCardsCache = &LatestCardsCache::shared();
  environment.cardImages = &CardImageLoader::shared();
  environment.startSaleToasts = [] { MarketSaleToastCenter::shared().start(); };
  environment.stopSaleToasts = [] { MarketSaleToastCenter::shared().stop(); };
  environment.saleToastCenter = &MarketSaleToastCenter::shared();
  // The environment is moved from here on. A new hook has to be set above this line to reach the
  // model.
  contentViewModel_ = std::make_unique<ContentViewModel>(std::move(environment));
  usernameSetupViewModel_ =
      std::make_unique<UsernameSetupViewModel>(UsernameSetupViewModel::Environment{
          &TradingGRPCService::shared(), &KeychainService::shared(), &Settings::standard()});
  settingsSheetViewModel_ = std::make_unique<SettingsSheetViewModel>(
      SettingsSheetViewModel::Environment{&GRPCLoginService::shared(), &Settings::standard(),
                                          &LowPowerModeSource::system(), DeviceClass::current()});
  // Needs contentViewModel_ as its root, so this model, like the e-mail verification one below, is
  // created after it. The providers may be null here too.
  SignInViewModel::Environment signIn;
  signIn.root = contentViewModel_.get();
  signIn.gameClient = &GRPCLoginService::shared();
  signIn.settings = &Settings::standard();
  signIn.clock = &Clock::shared();
  signIn.googleProvider = googleIdentityProvider_.get();
  signIn.appleProvider = appleIdentityProvider_.get();
  // Evaluated at each call, because the engine has no root object yet when this is set. The
  // focused window wins, which may be another one than the main window; then the main window if it
  // is active; else null. With another application in front, both tests fail and the result is
  // null.
  signIn.presentationWindow = [this]() -> QWindow* {
    if (QWindow* focused = QGuiApplication::focusWindow()) return focused;
    QWindow* window = engine_.rootObjects().isEmpty()
                          ? nullptr
                          : qobject_cast<QWindow*>(engine_.rootObjects().constFirst());
    return window && window->isActive() ? window : nullptr;
  };
  signInViewModel_ = std::make_unique<SignInViewModel>(std::move(signIn));
  emailVerificationViewModel_ =
      std::make_unique<EmailVerificationViewModel>(EmailVerificationViewModel::Environment{
          contentViewModel_.get(), &GRPCLoginService::shared(), &Clock::shared()});
  // These watchers are connected before the QML loads, so a change of the player list set off by
  // the first screens already finds them in place.
  clearPlayerCountMemoOnChanges(PlayerDatabase::shared(), NotificationCenter::defaultCenter(),
                                contentViewModel_.get());
  LatestCardsCache::shared().observe(PlayerDatabase::shared());
  clearCollectionCachesOnPlayerListChanges(
      PlayerDatabase::shared(), CollectionGroupsCache::shared(), CollectionCardsCache::shared());

  engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
  // Initial properties are applied while the root object is created, so they must be set before
  // load(), and each key must match a property of Main.qml's root. The values are plain pointers:
  // engine_ is the last member and so is destroyed first, while the objects behind them still
  // exist.
  engine_.setInitialProperties({
      {QStringLiteral("managedObjectContext"),
       QVariant::fromValue(persistenceController_.container().viewContext())},
      {QStringLiteral("networkMonitor"), QVariant::fromValue(&networkMonitor_)},
      {QStringLiteral("contentViewModel"), QVariant::fromValue(contentViewModel_.get())},
      {QStringLiteral("usernameSetupViewModel"),
       QVariant::fromValue(usernameSetupViewModel_.get())},
      {QStringLiteral("settingsViewModel"), QVariant::fromValue(settingsSheetViewModel_.get())},
      {QStringLiteral("signInViewModel"), QVariant::fromValue(signInViewModel_.get())},
      {QStringLiteral("emailVerificationViewModel"),
       QVariant::fromValue(emailVerificationViewModel_.get())},
      {QStringLiteral("supportedOrientations"),
       static_cast<int>(AppDelegate::supportedInterfaceOrientations())},
  });
  engine_.load(QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/App/Main.qml")));
  // A failed load leaves the engine without root objects, and that is the one case in which
  // launch() returns false.
  if (engine_.rootObjects().isEmpty()) return false;
  auto* window = qobject_cast<QQuickWindow*>(engine_.rootObjects().constFirst());
  scenePhase_.setWindow(window);
  // The path monitor's backend loads plugins: it starts once the splash is on screen, and the
  // app counts as online until its first path.
  auto* firstFrame = new FirstFrame(window);
  // Connected before setWindow() so that no change of the shown state is missed. firstFrame is
  // also the context object, so the connection ends with it.
  QObject::connect(firstFrame, &FirstFrame::shownChanged, firstFrame,
                   [this] { networkMonitor_.start(); });
  firstFrame->setWindow(window);
  StartupProbe::installIfRequested(window, *contentViewModel_);
  return true;
}

// Three steps in a fixed order: end the calls, wait for the writes, drop the rest. Each of the
// first two has a time limit of its own, so a stuck server or disk cannot hold up the exit for
// ever.
void OstrelApp::finish() {
  // The calls first: a call that ends may still queue a write.
  endCallsAtExit({&GRPCLoginService::shared(), &GamesGRPCService::shared(),
                  &MarketGRPCService::shared(), &TradingGRPCService::shared()},
                 EventLoopGroupManager::shared(), Clock::shared(), kCallsExitWait);
  // Collects one completion task per store first and then waits for them together, so the limit
  // covers the whole set and is not spent anew on each. A store left out of this list gets no wait
  // of its own, and what it still has on a SerialQueue is dropped below.
  std::vector<QCoro::Task<void>> writes;
  writes.push_back(MyTeamStore::shared().pendingWorkFinished());
  writes.push_back(SBCRewardCardsCache::shared().queue().queuedWorkFinished());
  writes.push_back(SwapsCache::shared().queue().queuedWorkFinished());
  writes.push_back(SoldListingsHistory::queuedWorkFinished());
  writes.push_back(NewCardCache::queuedWorkFinished());
  writes.push_back(PlayersObjectStore::shared().queuedWritesFinished());
  waitForQueuedWrites(Clock::shared(), kQueuedWritesExitWait, std::move(writes));
  // What is still queued after the wait would run at static destruction.
  SerialQueue::dropQueuedWorkEverywhere();
}

}  // namespace ostrel
