#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "cards/PackImageLoader.h"
#include "cards/PlayerFaceItem.h"
#include "menu/SwapsPreviewCache.h"
#include "messages/GameRecords.h"
#include "packs/PackCatalogue.h"
#include "platform/CancellableTask.h"
#include "players/PlayerLookup.h"
#include "trading/common/TradingEnvironment.h"

namespace ostrel {

class CardImageLoader;
class Clock;
class GRPCLoginService;
class GamesGRPCService;
class LatestCardsCache;
class LatestCardsViewModel;
class LightningRoundViewModel;
class NewCardCache;
class PlayerDatabase;
class RandomSource;
class ScenePhaseSource;
class Settings;
class SwapsViewModel;
class TradingEntryViewModel;
class MyListingsViewModel;
class StoreViewModel;
class PackOpenerViewModel;
class AdsProvider;
class PlayerCollectionViewModel;
class SBCsViewModel;
class MyTeamListViewModel;
class GamesViewModel;
class LeaderboardsViewModel;
class MarketplaceViewModel;
struct CardCount;

// One card of the dashboard's previews and hero panels; image dictionaries are keyed by `id`.
struct MainMenuLatestItem {
  QString id;
  QString cardId;
  QString displayName;
  QString color;
  PlayerFaceItem item;

  static MainMenuLatestItem initFromRecord(const PlayerRecord& record);
  // The alternative face names: id, card image, base id; blanks and repeats left out.
  QStringList previewImageCandidates() const;
};

// The first item of every id, in order.
std::vector<MainMenuLatestItem> uniqueItemsById(const std::vector<MainMenuLatestItem>& items);
// The hero cards of a player list: every TOTY card in list order, then the five best-rated
// future-stars cards, each card once.
std::vector<MainMenuLatestItem> heroCandidates(const std::vector<PlayerRecord>& players);
// The lightning tile's subtitle and "ACTIVE" rule, at the display clock `nowMs`.
bool isLightningLive(const std::optional<game::GetLightningRoundStatusResponse>& status,
                     std::int64_t nowMs);
QString lightningStatusText(const std::optional<game::GetLightningRoundStatusResponse>& status,
                            const std::optional<QString>& statusError, std::int64_t nowMs);
// The first `limit` offers of `status` as packs.
std::vector<PackDefinition> lightningPreviewPacks(
    const std::optional<game::GetLightningRoundStatusResponse>& status,
    std::size_t limit = std::numeric_limits<std::size_t>::max());
// A percentage rounded half away from zero with "%"; "0%" when it is not finite or too large.
QString roundedPercentText(double percent);

// The main menu's dashboard: which feature screen covers it, the pages and the backdrop's pan,
// the lightning round status (polled every 5 s while the app is active and nothing covers the
// dashboard), the rotating hero cards and the tile previews with their caches. Made for one
// signed-in user and dropped at sign-out. Main thread only.
class MainMenuViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The root view makes the main menu's model")
  Q_PROPERTY(
      QStringList presentedDestinations READ presentedDestinations NOTIFY presentationChanged)
  Q_PROPERTY(bool isAnyCoverPresented READ isAnyCoverPresented NOTIFY presentationChanged)
  Q_PROPERTY(bool isTablet READ isTablet WRITE setTablet NOTIFY deviceChanged)
  Q_PROPERTY(int pageCount READ pageCount NOTIFY deviceChanged)
  Q_PROPERTY(int dashboardPage READ dashboardPage WRITE setDashboardPage NOTIFY pagesChanged)
  Q_PROPERTY(double backgroundProgress READ backgroundProgress NOTIFY backgroundProgressChanged)
  Q_PROPERTY(double pagerHeight READ pagerHeight NOTIFY pagesChanged)
  Q_PROPERTY(QString lightningStatusText READ lightningStatusText NOTIFY lightningChanged)
  Q_PROPERTY(bool isLightningLive READ isLightningLive NOTIFY lightningChanged)
  Q_PROPERTY(
      QVariantList lightningPreviewPacks READ lightningPreviewPacksVariant NOTIFY lightningChanged)
  Q_PROPERTY(QVariantList latestPreview READ latestPreviewVariant NOTIFY previewsChanged)
  Q_PROPERTY(QVariantList myCardsPreview READ myCardsPreviewVariant NOTIFY previewsChanged)
  Q_PROPERTY(QVariantList swapsRewardPreview READ swapsRewardPreviewVariant NOTIFY previewsChanged)
  Q_PROPERTY(QVariantList sbcHeroItems READ sbcHeroItemsVariant NOTIFY previewsChanged)
  Q_PROPERTY(QVariantList packPreview READ packPreviewVariant NOTIFY previewsChanged)
  Q_PROPERTY(bool isLoadingLatest READ isLoadingLatest NOTIFY previewsChanged)
  Q_PROPERTY(QString heroCardId READ heroCardIdText NOTIFY heroChanged)
  Q_PROPERTY(QString sbcHeroCardId READ sbcHeroCardIdText NOTIFY heroChanged)
  Q_PROPERTY(QVariantMap imageData READ imageDataVariant NOTIFY imageDataChanged)
  Q_PROPERTY(
      QObject* latestCardsViewModel READ latestCardsViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(QObject* swapsViewModel READ swapsViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(QObject* lightningRoundViewModel READ lightningRoundViewModelObject NOTIFY
                 presentationChanged)
  Q_PROPERTY(QObject* storeViewModel READ storeViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(QObject* packOpenerViewModel READ packOpenerViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(QObject* collectionViewModel READ collectionViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(QObject* sbcsViewModel READ sbcsViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(QObject* myTeamViewModel READ myTeamViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(QObject* gamesViewModel READ gamesViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(
      QObject* leaderboardsViewModel READ leaderboardsViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(
      QObject* tradingEntryViewModel READ tradingEntryViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(QObject* myListingsViewModel READ myListingsViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(
      QObject* marketplaceViewModel READ marketplaceViewModelObject NOTIFY presentationChanged)

public:
  struct Environment {
    GRPCLoginService* gameClient = nullptr;
    PlayerDatabase* players = nullptr;
    LatestCardsCache* latestCache = nullptr;
    CardImageLoader* images = nullptr;
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    ScenePhaseSource* scenePhase = nullptr;
    RandomSource* random = nullptr;
    // The catalogue call; empty: the game client's.
    PackCatalogueFetch getPacks;
    // The collection's owned cards as (card id, copies), also awaited at every appearance so
    // that the collection's file is read early; while empty the my-cards preview keeps what was
    // restored.
    std::function<QCoro::Task<std::vector<CardCount>>()> ownedCardEntries;
    GamesGRPCService* gamesClient = nullptr;
    // The root view's refreshes, which a feature screen asks for after a change on the server.
    std::function<void()> onStatsNeedsRefresh;
    std::function<void()> onCollectionNeedsRefresh;
    // The owned-card file that openings mark new cards against; none: the app's.
    NewCardCache* ownedCardCache = nullptr;
    // The collection's cache of owned cards, given an opening's cards (the store's, the
    // lightning round's and the opener's); empty: nothing to update.
    std::function<void(QStringList cardIds, const PlayerLookup& lookup)> addOpenedCards;
    // The rest of the collection's upkeep after the opener's openings; empty: nothing to do.
    std::function<QCoro::Task<void>(QSet<QString>)> recordCollectionImageIds;
    std::function<void()> clearCollectionGroupsCache;
    std::function<QCoro::Task<void>()> rebuildCollectionGroupsCache;
    // The rewarded ad of the pack opener; no provider or no unit id: never ready.
    AdsProvider* ads = nullptr;
    QString rewardedAdUnitID;
    // The trading screens' services, and the coin balance the trading entry shows.
    TradingEnvironment trading;
    std::function<qint64()> coins;
  };

  // Names of the destinations, as `open` and `close` take them.
  static const QStringList& destinations();

  explicit MainMenuViewModel(Environment environment, QObject* parent = nullptr);
  ~MainMenuViewModel() override;

  // The dashboard was shown / hidden: polling and the timers start and stop; the previews load
  // on the first appearance only.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void disappear();
  Q_INVOKABLE void open(const QString& destination);
  // The coin balance changed: an open trading screen shows the new one.
  void refreshCoins();
  Q_INVOKABLE void close(const QString& destination);
  Q_INVOKABLE bool isPresented(const QString& destination) const;
  Q_INVOKABLE void goHome() { setDashboardPage(0); }
  // The pager: its size, and each page's left edge while the user swipes.
  Q_INVOKABLE void pagerAppeared(double width, double height);
  Q_INVOKABLE void setPagerSize(double width, double height);
  Q_INVOKABLE void reportPageOffsets(const QVariantMap& offsets);
  // The layout sizes of the pages.
  Q_INVOKABLE double heroPanelHeight(bool verticalCompact) const;
  Q_INVOKABLE double tileHeight(bool verticalCompact) const;
  Q_INVOKABLE int gridColumns() const { return isTablet_ ? 3 : 2; }
  Q_INVOKABLE static QString percentText(double percent) { return roundedPercentText(percent); }
  Q_INVOKABLE static double unitProgress(double value);

  QStringList presentedDestinations() const;
  bool isAnyCoverPresented() const { return !presented_.isEmpty(); }
  bool isTablet() const { return isTablet_; }
  void setTablet(bool tablet);
  int pageCount() const { return isTablet_ ? 2 : 3; }
  int dashboardPage() const { return dashboardPage_; }
  void setDashboardPage(int page);
  double backgroundProgress() const { return backgroundProgress_; }
  double pagerHeight() const { return pagerHeight_; }

  const std::optional<game::GetLightningRoundStatusResponse>& lightningStatus() const {
    return lightningStatus_;
  }
  const std::optional<QString>& lightningStatusError() const { return lightningStatusError_; }
  std::int64_t lightningDisplayNowMs() const { return lightningDisplayNowMs_; }
  QString lightningStatusText() const;
  bool isLightningLive() const;
  void applyLightningStatus(const game::GetLightningRoundStatusResponse& reply);
  void applyLightningStatus(game::GetLightningRoundStatusResponse reply, QVariantList tiles);
  QCoro::Task<void> refreshLightningStatus();

  const std::vector<MainMenuLatestItem>& latestPreview() const { return latestPreview_; }
  const std::vector<MainMenuLatestItem>& myCardsPreview() const { return myCardsPreview_; }
  const std::vector<MainMenuLatestItem>& swapsRewardPreview() const { return swapsRewardPreview_; }
  const std::vector<MainMenuLatestItem>& sbcHeroItems() const { return sbcHeroItems_; }
  const std::vector<MainMenuLatestItem>& heroCycleItems() const { return heroCycleItems_; }
  const QStringList& heroCycleIds() const { return heroCycleIds_; }
  const QStringList& sbcHeroIds() const { return sbcHeroIds_; }
  const std::optional<QString>& heroCardId() const { return heroCardId_; }
  const std::optional<QString>& sbcHeroCardId() const { return sbcHeroCardId_; }
  const std::vector<PackDefinition>& packPreview() const { return packPreview_; }
  bool isLoadingLatest() const { return isLoadingLatest_; }
  // The tiles' images: the dashboard's card images over the faces.
  QHash<QString, QByteArray> imageDataForTiles() const;
  bool hasLoadedMainMenu() const { return hasLoadedMainMenu_; }
  bool isPolling() const { return pollingTask_.has_value(); }
  // Whether a loader, an image load or a status call is still awaiting its answer.
  bool hasWorkInFlight() const;
  // The Latest Cards screen's model while it is presented.
  LatestCardsViewModel* latestCardsViewModel() const { return latestCardsViewModel_.get(); }
  SwapsViewModel* swapsViewModel() const { return swapsViewModel_.get(); }
  // The lightning round screen's model while it is presented.
  LightningRoundViewModel* lightningRoundViewModel() const {
    return lightningRoundViewModel_.get();
  }
  // The store's model while the store is presented.
  StoreViewModel* storeViewModel() const { return storeViewModel_.get(); }
  // The pack opener's model while the opener is presented.
  PackOpenerViewModel* packOpenerViewModel() const { return packOpenerViewModel_.get(); }
  // The collection screen's model while the collection is presented.
  PlayerCollectionViewModel* collectionViewModel() const { return collectionViewModel_.get(); }
  SBCsViewModel* sbcsViewModel() const { return sbcsViewModel_.get(); }
  // The team list's model while "My Team" is presented.
  MyTeamListViewModel* myTeamViewModel() const { return myTeamViewModel_.get(); }
  // The games hub's model while "Games" is presented.
  GamesViewModel* gamesViewModel() const { return gamesViewModel_.get(); }
  // The leaderboards' model while they are presented.
  LeaderboardsViewModel* leaderboardsViewModel() const { return leaderboardsViewModel_.get(); }
  TradingEntryViewModel* tradingEntryViewModel() const { return tradingEntryViewModel_.get(); }
  // The seller's listings screen's model while it is presented.
  MyListingsViewModel* myListingsViewModel() const { return myListingsViewModel_.get(); }
  // The marketplace screen's model while it is presented.
  MarketplaceViewModel* marketplaceViewModel() const { return marketplaceViewModel_.get(); }

  // The settings key of this user's my-cards preview.
  QString myCardsTop3Key() const;
  // The preview loaders, each run once by the first appearance.
  QCoro::Task<void> loadLatestPreview();
  QCoro::Task<void> loadMyCardsPreview();
  QCoro::Task<void> restoreMyCardsPreview();
  QCoro::Task<void> loadPackPreview();
  QCoro::Task<void> loadSwapsPreview();
  QCoro::Task<void> loadSbcHero();
  bool isLatestPreviewRefreshDue();
  std::optional<std::vector<game::SwapDefinition>> cachedSwapsPreview() const;
  QCoro::Task<std::vector<MainMenuLatestItem>> previewItemsForCardIds(QStringList ids);
  QCoro::Task<PlayerLookup> playerLookupForPreviews();

  // One turn of each timer.
  void onHeroTimer();
  void onLightningTick();

Q_SIGNALS:
  void presentationChanged();
  void deviceChanged();
  void pagesChanged();
  void backgroundProgressChanged();
  void lightningChanged();
  void previewsChanged();
  void heroChanged();
  void imageDataChanged();

private:
  void openStore();
  void openPackOpener();
  TaskBody lightningPollingLoop(std::stop_token stop);
  TaskBody heroTimerLoop(std::stop_token stop);
  TaskBody lightningTickLoop(std::stop_token stop);
  void warmCollectionCards();
  bool isSceneActive() const;
  double nowSeconds() const;
  std::int64_t nowMs() const;
  std::int64_t lightningNowMs() const;
  void setBackgroundProgress(double progress);
  void updateProgressForPage();
  void clampPage();
  void applyLatestPreview(std::vector<MainMenuLatestItem> items,
                          std::vector<MainMenuLatestItem> candidates);
  void setupLatestHeroCycle(const std::vector<MainMenuLatestItem>& items);
  std::optional<MainMenuLatestItem> heroItem(const std::optional<QString>& id) const;
  void loadHeroImage(const MainMenuLatestItem& item);
  void loadDashboardImages(const std::vector<MainMenuLatestItem>& items);
  void loadLatestImages(const std::vector<MainMenuLatestItem>& items);
  QCoro::Task<void> loadDashboardCardImage(MainMenuLatestItem item);
  QCoro::Task<void> loadLatestImage(MainMenuLatestItem item, bool withAlternatives);
  void saveMyCardsTop3(const std::vector<MainMenuLatestItem>& items);
  void applySbcHero(std::vector<MainMenuLatestItem> items);
  void clearSbcHero();
  void shuffle(std::vector<MainMenuLatestItem>& items);
  template <typename Body>
  void spawn(Body body);

  QString heroCardIdText() const { return heroCardId_.value_or(QString()); }
  QString sbcHeroCardIdText() const { return sbcHeroCardId_.value_or(QString()); }
  QVariantList lightningPreviewPacksVariant() const;
  QVariantList latestPreviewVariant() const;
  QVariantList myCardsPreviewVariant() const;
  QVariantList swapsRewardPreviewVariant() const;
  QVariantList sbcHeroItemsVariant() const;
  QVariantList packPreviewVariant() const;
  QVariantMap imageDataVariant() const;
  QObject* latestCardsViewModelObject() const;
  QObject* swapsViewModelObject() const;
  QObject* lightningRoundViewModelObject() const;
  void makeLightningRoundViewModel();
  QObject* storeViewModelObject() const;
  QObject* packOpenerViewModelObject() const;
  QObject* collectionViewModelObject() const;
  void openCollection();
  QObject* sbcsViewModelObject() const;
  void openSbcs();
  void openMyTeam();
  QObject* myTeamViewModelObject() const;
  void openGames();
  QObject* gamesViewModelObject() const;
  void openMarketplace();
  QObject* marketplaceViewModelObject() const;
  void openLeaderboards();
  QObject* leaderboardsViewModelObject() const;
  void openTrading();
  QObject* tradingEntryViewModelObject() const;
  void openMyListings();
  QObject* myListingsViewModelObject() const;

  Environment env_;
  QString username_;
  QSet<QString> presented_;
  bool isTablet_ = false;
  int dashboardPage_ = 1;
  double pagerWidth_ = 0;
  double pagerHeight_ = 0;
  double backgroundProgress_ = 0;
  std::optional<game::GetLightningRoundStatusResponse> lightningStatus_;
  std::optional<QString> lightningStatusError_;
  std::int64_t lightningDisplayNowMs_ = 0;
  std::vector<MainMenuLatestItem> latestPreview_;
  std::vector<MainMenuLatestItem> heroCycleItems_;
  QStringList heroCycleIds_;
  int heroCycleIndex_ = 0;
  std::optional<QString> heroCardId_;
  std::vector<MainMenuLatestItem> myCardsPreview_;
  std::vector<MainMenuLatestItem> swapsRewardPreview_;
  std::vector<MainMenuLatestItem> sbcHeroItems_;
  QStringList sbcHeroIds_;
  int sbcHeroIndex_ = 0;
  std::optional<QString> sbcHeroCardId_;
  std::vector<PackDefinition> packPreview_;
  // What the tiles read, made once per change: their first packs only.
  QVariantList packPreviewTiles_;
  QVariantList lightningPreviewTiles_;
  bool isLoadingPacks_ = false;
  int lightningFetchesInFlight_ = 0;
  // The newest fetch started wins: an older one that lands after it is shown writes nothing.
  std::uint64_t lightningFetchesStarted_ = 0;
  std::uint64_t lightningFetchShown_ = 0;
  bool isLoadingLatest_ = false;
  bool hasLoadedMainMenu_ = false;
  QHash<QString, QByteArray> latestImages_;
  QHash<QString, QByteArray> dashboardCardImages_;
  std::optional<CancellableTask> pollingTask_;
  std::optional<CancellableTask> heroTimerTask_;
  std::optional<CancellableTask> lightningTickTask_;
  std::list<CancellableTask> tasks_;
  std::unique_ptr<LatestCardsViewModel> latestCardsViewModel_;
  std::unique_ptr<SwapsViewModel> swapsViewModel_;
  std::unique_ptr<LightningRoundViewModel> lightningRoundViewModel_;
  std::unique_ptr<StoreViewModel> storeViewModel_;
  std::unique_ptr<PackOpenerViewModel> packOpenerViewModel_;
  std::unique_ptr<PlayerCollectionViewModel> collectionViewModel_;
  std::unique_ptr<SBCsViewModel> sbcsViewModel_;
  std::unique_ptr<MyTeamListViewModel> myTeamViewModel_;
  std::unique_ptr<GamesViewModel> gamesViewModel_;
  std::unique_ptr<LeaderboardsViewModel> leaderboardsViewModel_;
  std::unique_ptr<TradingEntryViewModel> tradingEntryViewModel_;
  std::unique_ptr<MyListingsViewModel> myListingsViewModel_;
  std::unique_ptr<MarketplaceViewModel> marketplaceViewModel_;
};

template <typename Body>
void MainMenuViewModel::spawn(Body body) {
  tasks_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  tasks_.emplace_back(std::move(body));
}

}  // namespace ostrel
