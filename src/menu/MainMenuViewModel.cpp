/*
 * Runs the main menu: it loads the card, pack, swap and SBC previews, rotates the hero cards,
 * follows the lightning round and creates and releases the models of the screens opened from the
 * menu. appear() starts three repeating loops and, the first time, the one-off preview loads;
 * disappear() ends just the loops. The loads follow one pattern: await, check that the menu still
 * exists, store the result in members, then emit a signal. Heavy list work runs in the background
 * on copies and comes back as finished values. presented_ connects the parts, since the timers
 * hold still while a screen covers the menu.
 */
#include "menu/MainMenuViewModel.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

#include "cards/CardImageLoader.h"
#include "cards/PlayerFaceCardModel.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "collection/PlayerCollectionViewModel.h"
#include "h2h/GamesViewModel.h"
#include "h2h/LeaderboardsViewModel.h"
#include "market/MarketplaceViewModel.h"
#include "market/MyListingsViewModel.h"
#include "menu/LatestCardsCache.h"
#include "menu/LatestCardsViewModel.h"
#include "menu/MenuKeys.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/SignedInAccount.h"
#include "packs/CountdownText.h"
#include "packs/LightningRoundRules.h"
#include "packs/LightningRoundViewModel.h"
#include "packs/PackCatalogueFetch.h"
#include "packs/StoreViewModel.h"
#include "packs/opener/PackOpenerViewModel.h"
#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/ReleasedModel.h"
#include "platform/SaturatingMath.h"
#include "platform/ScenePhase.h"
#include "platform/Settings.h"
#include "players/CardKeys.h"
#include "players/NewCardCache.h"
#include "players/PlayerDatabase.h"
#include "sbc/screens/SBCsViewModel.h"
#include "swaps/SwapsViewModel.h"
#include "teams/MyTeamListViewModel.h"
#include "teams/TeamsServices.h"
#include "trading/entry/TradingEntryViewModel.h"
#include "ui/NumberRangeTexts.h"
#include "ui/ShownListLimit.h"

namespace ostrel {

using namespace std::chrono_literals;

namespace {

constexpr std::size_t kLatestPreviewCount = 8;
constexpr std::size_t kSwapRewardIds = 12;
constexpr std::size_t kSwapRewardsShown = 3;
constexpr std::size_t kSbcHeroIds = 20;
constexpr std::size_t kMyCardsCount = 3;
constexpr std::size_t kFutureStarsCount = 5;
constexpr double kLatestRefreshSeconds = 600;
constexpr double kSwapsRefreshSeconds = 300;

QString lowerTrimmed(const QString& text) {
  return text.trimmed().toLower();
}

// Accepts the spellings "future_stars", "future stars" and "futurestars" anywhere in the colour
// name, in upper or lower case.
bool isFutureStars(const QString& color) {
  const QString key = lowerTrimmed(color);
  return key.contains(QLatin1String("future_stars")) ||
         key.contains(QLatin1String("future stars")) || key.contains(QLatin1String("futurestars"));
}

QVariantMap itemVariant(const MainMenuLatestItem& item) {
  return {
      {QStringLiteral("id"), item.id},
      {QStringLiteral("cardId"), item.cardId},
      {QStringLiteral("displayName"), item.displayName},
      {QStringLiteral("color"), item.color},
      {QStringLiteral("item"), playerFaceItemToVariant(item.item)},
  };
}

QVariantList itemsVariant(const std::vector<MainMenuLatestItem>& items) {
  QVariantList list;
  list.reserve(static_cast<qsizetype>(items.size()));
  for (const MainMenuLatestItem& item : items) list.append(itemVariant(item));
  return list;
}

// An absent text becomes an invalid QVariant rather than an empty string, so the two stay
// distinguishable for the reader of the map.
QVariant optionalText(const std::optional<QString>& text) {
  return text ? QVariant(*text) : QVariant();
}

// The tiles' pack stacks draw three packs; the rest of a catalogue never reaches QML.
constexpr std::size_t kTilePacks = 3;

QVariantList packsVariant(const std::vector<PackDefinition>& packs) {
  QVariantList list;
  for (std::size_t i = 0; i < std::min(packs.size(), kTilePacks); ++i) {
    const PackDefinition& pack = packs[i];
    list.append(QVariantMap{
        {QStringLiteral("id"), pack.id},
        {QStringLiteral("name"), optionalText(pack.name)},
        {QStringLiteral("imageUrl"), optionalText(pack.imageUrl)},
    });
  }
  return list;
}

// The last stored time under `key`, as absent when it is missing or lies after `now`.
double storedTime(const Settings* settings, QLatin1StringView key, double now) {
  // 0 stands for "never": the callers subtract the result from the present time, so the age comes
  // out far above their refresh limits and a refresh is due. A time in the future is treated the
  // same way, because otherwise a clock that was set back would block refreshes until it caught
  // up.
  if (!settings) return 0;
  const double last = settings->doubleValue(QString(key)).value_or(0);
  if (!std::isfinite(last) || last > now) return 0;
  return last;
}

}  // namespace

MainMenuLatestItem MainMenuLatestItem::initFromRecord(const PlayerRecord& record) {
  MainMenuLatestItem entry;
  entry.item = PlayerFaceItem::initFromRecord(record);
  entry.id = entry.item.id;
  entry.cardId = entry.item.cardId;
  entry.displayName = entry.item.name;
  entry.color = entry.item.color;
  return entry;
}

// The item's own id comes first, then the card image and the base id when they are present.
// removeDuplicates() keeps the first of equal names, so the order of preference stays: id "901",
// image "77" and base id "77" give "901", "77".
QStringList MainMenuLatestItem::previewImageCandidates() const {
  QStringList names{id};
  if (item.cardImage && !item.cardImage->isEmpty()) names.append(*item.cardImage);
  if (item.baseId && !item.baseId->isEmpty()) names.append(*item.baseId);
  names.removeDuplicates();
  return names;
}

// The first item with an id wins and the order is kept. The hero cycles depend on unique ids,
// because they remember the current card by its id and look the item up again from it.
std::vector<MainMenuLatestItem> uniqueItemsById(const std::vector<MainMenuLatestItem>& items) {
  std::vector<MainMenuLatestItem> unique;
  QSet<QString> seen;
  for (const MainMenuLatestItem& item : items) {
    if (seen.contains(item.id)) continue;
    seen.insert(item.id);
    unique.push_back(item);
  }
  return unique;
}

// Collects the cards for the hero rotation: the "toty" cards in list order, followed by at most
// five future-stars cards, best rating first. A card that is in both groups appears once, at its
// earlier place. The result can be empty, in which case applyLatestPreview() uses the latest cards
// instead.
std::vector<MainMenuLatestItem> heroCandidates(const std::vector<PlayerRecord>& players) {
  // Only the special cards become items: a whole list of items is costly on a large list.
  std::vector<MainMenuLatestItem> toty;
  std::vector<MainMenuLatestItem> futureStars;
  for (const PlayerRecord& record : players) {
    const QString color = QString::fromStdString(record.color.value_or(std::string()));
    // A card of both kinds is in both lists: it also takes its place in the future-stars five.
    if (lowerTrimmed(color).contains(QLatin1String("toty"))) {
      toty.push_back(MainMenuLatestItem::initFromRecord(record));
    }
    if (isFutureStars(color)) {
      futureStars.push_back(MainMenuLatestItem::initFromRecord(record));
    }
  }
  // A missing rating counts as 0 and sorts behind the rated cards. The stable sort keeps list
  // order among equal ratings, so the cut to five gives the same cards for the same list.
  std::stable_sort(futureStars.begin(), futureStars.end(), [](const auto& a, const auto& b) {
    return a.item.rating.value_or(0) > b.item.rating.value_or(0);
  });
  if (futureStars.size() > kFutureStarsCount) futureStars.resize(kFutureStarsCount);
  toty.insert(toty.end(), futureStars.begin(), futureStars.end());
  return uniqueItemsById(toty);
}

bool isLightningLive(const std::optional<game::GetLightningRoundStatusResponse>& status,
                     std::int64_t nowMs) {
  // The tile shows a sold-out round as over; the round's screen still counts it live.
  return isLightningRoundLive(status, nowMs) && !status->sold_out();
}

// The cases are tried in order: no status yet, live, sold out, next round already due, countdown.
// An error text shows only while there is no status at all; after one successful fetch, a later
// failure leaves the tile on the last known round.
QString lightningStatusText(const std::optional<game::GetLightningRoundStatusResponse>& status,
                            const std::optional<QString>& statusError, std::int64_t nowMs) {
  if (!status) {
    if (statusError && !statusError->isEmpty()) return QString(MainMenuText::statusUnavailable);
    return QString(MainMenuText::dailySchedule);
  }
  if (isLightningLive(status, nowMs)) {
    // The round screen's bounds: no stock below 0, a total of at least 1.
    return QString(MainMenuText::stockPrefix) + tallyText(std::max(0, status->remaining_stock())) +
           QLatin1Char('/') + tallyText(std::max(1, status->total_stock()));
  }
  if (status->sold_out()) return QString(MainMenuText::soldOut);
  // The countdown uses the round's own reading of the present time, not nowMs directly. The
  // difference is in milliseconds and the division drops the rest: 90,500 ms left counts as 90
  // seconds.
  const std::int64_t now = lightningRoundNowMs(status, nowMs);
  if (now >= status->next_round_time_ms()) return QString(MainMenuText::dailySchedule);
  return QString(MainMenuText::startsInPrefix) +
         formatCountdown(saturatingSubtract(status->next_round_time_ms(), now) / 1000);
}

// Makes at most `limit` pack definitions from the offers, in the order of the reply. An offer
// without a pack still yields an entry, with the id "lightning" and no name or image, so it keeps
// its place in the stack.
std::vector<PackDefinition> lightningPreviewPacks(
    const std::optional<game::GetLightningRoundStatusResponse>& status, std::size_t limit) {
  std::vector<PackDefinition> packs;
  if (!status) return packs;
  // The reply's strings are empty when unset, so an empty one is turned into an absent value,
  // which packsVariant() then passes on as an invalid QVariant.
  auto text = [](const std::string& value) -> std::optional<QString> {
    if (value.empty()) return std::nullopt;
    return QString::fromStdString(value);
  };
  for (const game::LightningPackOffer& offer : status->packs()) {
    if (packs.size() >= limit) break;
    PackDefinition pack;
    const game::PackSnapshot& snapshot = offer.pack();
    pack.id = offer.has_pack() && !snapshot.pack_id().empty()
                  ? QString::fromStdString(snapshot.pack_id())
                  : QStringLiteral("lightning");
    if (offer.has_pack()) {
      pack.name = text(snapshot.name());
      pack.description = text(snapshot.description());
      pack.imageUrl = text(snapshot.image_url());
      // Counts and prices below 1 are not taken over; the fields keep the defaults of
      // PackDefinition.
      if (snapshot.count() >= 1) pack.count = snapshot.count();
      if (snapshot.price() >= 1) pack.price = snapshot.price();
    }
    packs.push_back(std::move(pack));
  }
  return packs;
}

// Rounds half away from zero, so 12.5 gives "13%" and -12.5 gives "-13%", while -0.4 gives "0%".
// The size limit keeps the cast to a 64-bit integer within range, and NaN fails the finite test.
QString roundedPercentText(double percent) {
  const double rounded = std::round(percent);
  if (!std::isfinite(rounded) || std::fabs(rounded) > 1e15) return QStringLiteral("0%");
  return QString::number(static_cast<qint64>(rounded)) + QLatin1Char('%');
}

// The complete set of names that open() accepts. The order matters too: presentedDestinations()
// reports the open screens in this order, not in the order they were opened.
const QStringList& MainMenuViewModel::destinations() {
  static const QStringList names{
      QStringLiteral("settings"),       QStringLiteral("latestCards"),
      QStringLiteral("sbcs"),           QStringLiteral("myTeam"),
      QStringLiteral("trading"),        QStringLiteral("swaps"),
      QStringLiteral("store"),          QStringLiteral("collection"),
      QStringLiteral("games"),          QStringLiteral("leaderboards"),
      QStringLiteral("lightningRound"), QStringLiteral("marketplace"),
      QStringLiteral("myListings"),     QStringLiteral("packOpener"),
  };
  return names;
}

MainMenuViewModel::MainMenuViewModel(Environment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)) {
  // The two defaults have to be in place first: nowMs() below reads the clock, and shuffle() uses
  // the random source without a null test.
  if (!env_.clock) env_.clock = &Clock::shared();
  if (!env_.random) env_.random = &systemRandom();
  // The sign-in names the account before the signed-in state begins.
  if (env_.settings) username_ = SignedInAccount::name(*env_.settings).value_or(QString());
  lightningDisplayNowMs_ = nowMs();
  if (env_.scenePhase) {
    connect(env_.scenePhase, &ScenePhaseSource::phaseChanged, this, [this] {
      // The texts depend on the present time, which went on while the scene was inactive. Emitting
      // here lets the tile be read again at once instead of at the next tick.
      if (lightningStatus_) Q_EMIT lightningChanged();
    });
  }
}

MainMenuViewModel::~MainMenuViewModel() = default;

// The key contains the user name, so each account keeps its own three cards. An empty name is
// passed on as absent, and perUserNamePart() decides what stands in its place.
QString MainMenuViewModel::myCardsTop3Key() const {
  const std::optional<QString> user =
      username_.isEmpty() ? std::nullopt : std::optional<QString>(username_);
  return QString(MainMenuKeys::myCardsTop3) + QLatin1Char('_') + perUserNamePart(user);
}

bool MainMenuViewModel::isSceneActive() const {
  // Without a scene source the menu counts as active, so the timers run.
  return !env_.scenePhase || env_.scenePhase->isActive();
}

double MainMenuViewModel::nowSeconds() const {
  // Keeps the milliseconds as a fraction, so 1,500 ms reads as 1.5. The stored refresh times are
  // in this unit, while the lightning round works in whole milliseconds through nowMs().
  return static_cast<double>(env_.clock->now().toMSecsSinceEpoch()) / 1000.0;
}

std::int64_t MainMenuViewModel::nowMs() const {
  return env_.clock->now().toMSecsSinceEpoch();
}

// May be called repeatedly. A loop starts only if its task is absent, so a second call does not
// double the timers, and after disappear() the three loops start afresh. The preview loads run
// once in the life of this object, guarded by hasLoadedMainMenu_.
void MainMenuViewModel::appear() {
  if (!pollingTask_) {
    pollingTask_.emplace(
        [this](std::stop_token stop) -> TaskBody { co_await lightningPollingLoop(stop); });
  }
  if (!heroTimerTask_) {
    heroTimerTask_.emplace(
        [this](std::stop_token stop) -> TaskBody { co_await heroTimerLoop(stop); });
  }
  if (!lightningTickTask_) {
    lightningTickTask_.emplace(
        [this](std::stop_token stop) -> TaskBody { co_await lightningTickLoop(stop); });
  }
  warmCollectionCards();
  if (hasLoadedMainMenu_) return;
  // Set before the loads start, so an appearance that comes while they are still running does not
  // start them again.
  hasLoadedMainMenu_ = true;
  // The stored top three is restored from settings, while loadMyCardsPreview() below asks for the
  // owned cards themselves; both fill myCardsPreview_.
  spawn([this](std::stop_token) -> TaskBody { co_await restoreMyCardsPreview(); });
  spawn([this](std::stop_token) -> TaskBody { co_await loadLatestPreview(); });
  spawn([this](std::stop_token) -> TaskBody { co_await loadMyCardsPreview(); });
  spawn([this](std::stop_token) -> TaskBody { co_await loadPackPreview(); });
  spawn([this](std::stop_token) -> TaskBody { co_await loadSwapsPreview(); });
  spawn([this](std::stop_token) -> TaskBody { co_await loadSbcHero(); });
}

void MainMenuViewModel::warmCollectionCards() {
  // The hook is copied into the task, so the running call does not read it through env_.
  if (!env_.ownedCardEntries) return;
  // Only so that the collection's file is read before a collection screen asks for it.
  spawn([hook = env_.ownedCardEntries](std::stop_token) -> TaskBody { co_await hook(); });
}

void MainMenuViewModel::disappear() {
  // Resetting the tasks ends the timers. Preview loads already under way are not touched, and
  // hasLoadedMainMenu_ stays set, so the next appear() brings back just the loops and the warming
  // of the collection.
  pollingTask_.reset();
  heroTimerTask_.reset();
  lightningTickTask_.reset();
}

// Presents a screen by name. An unknown name or one already presented is ignored, so an open
// screen's model is not replaced by a repeated tap. The name goes into presented_ first, then the
// model is built, and the signal comes last, so whoever reacts to it finds the model ready.
// "settings" is the one destination for which no model is made here.
void MainMenuViewModel::open(const QString& destination) {
  if (!destinations().contains(destination) || presented_.contains(destination)) return;
  presented_.insert(destination);
  if (destination == QLatin1String("latestCards")) {
    // A QPointer becomes null when the menu is destroyed, so the close callback can be called
    // after that without effect. The other screens' callbacks are made the same way.
    const QPointer<MainMenuViewModel> self(this);
    latestCardsViewModel_ = std::make_unique<LatestCardsViewModel>(
        LatestCardsViewModel::Environment{env_.latestCache, env_.players, env_.images}, [self] {
          if (self) self->close(QStringLiteral("latestCards"));
        });
  }
  if (destination == QLatin1String("swaps")) {
    const QPointer<MainMenuViewModel> self(this);
    SwapsViewModel::Environment environment{
        .gameClient = env_.gameClient,
        .gamesClient = env_.gamesClient,
        .players = env_.players,
        .images = env_.images,
        .settings = env_.settings,
        .random = env_.random,
        .clock = env_.clock,
    };
    SwapsViewModel::Callbacks callbacks{
        .onClose =
            [self] {
              if (self) self->close(QStringLiteral("swaps"));
            },
        .onCollectionNeedsRefresh = env_.onCollectionNeedsRefresh,
        .onStatsNeedsRefresh = env_.onStatsNeedsRefresh,
    };
    swapsViewModel_ =
        std::make_unique<SwapsViewModel>(std::move(environment), std::move(callbacks));
  }
  if (destination == QLatin1String("lightningRound")) makeLightningRoundViewModel();
  if (destination == QLatin1String("store")) openStore();
  if (destination == QLatin1String("packOpener")) openPackOpener();
  if (destination == QLatin1String("collection")) openCollection();
  if (destination == QLatin1String("sbcs")) openSbcs();
  if (destination == QLatin1String("myTeam")) openMyTeam();
  if (destination == QLatin1String("games")) openGames();
  if (destination == QLatin1String("leaderboards")) openLeaderboards();
  if (destination == QLatin1String("trading")) openTrading();
  if (destination == QLatin1String("myListings")) openMyListings();
  if (destination == QLatin1String("marketplace")) openMarketplace();
  Q_EMIT presentationChanged();
}

void MainMenuViewModel::makeLightningRoundViewModel() {
  const QPointer<MainMenuViewModel> self(this);
  // The screen's callbacks may run after it, and this menu, are gone.
  const std::function<void()> stats = env_.onStatsNeedsRefresh;
  const std::function<void()> collection = env_.onCollectionNeedsRefresh;
  LightningRoundViewModel::Inputs inputs;
  // The screen starts from the status the tile already has, so it need not begin empty. close()
  // hands the newer status back the other way.
  inputs.initialStatus = lightningStatus_;
  inputs.onClose = [self] {
    if (self) self->close(QStringLiteral("lightningRound"));
  };
  inputs.onCollectionNeedsRefresh = [collection] {
    if (collection) collection();
  };
  // The shared hook runs whether or not the menu still exists. The refresh of the tile needs the
  // menu, since a purchase changes the stock the tile shows, and is started only while self is
  // set.
  inputs.onStatsNeedsRefresh = [self, stats] {
    if (stats) stats();
    if (self)
      self->spawn([self](std::stop_token) -> TaskBody { co_await self->refreshLightningStatus(); });
  };
  LightningRoundViewModel::Environment environment{
      .gameClient = env_.gameClient,
      .gamesClient = env_.gamesClient,
      .players = env_.players,
      .images = env_.images,
      .clock = env_.clock,
      .scenePhase = env_.scenePhase,
  };
  if (env_.ownedCardCache) environment.newCardCache.emplace(*env_.ownedCardCache);
  environment.addOpenedCards = env_.addOpenedCards;
  environment.recordCollectionImageIds = env_.recordCollectionImageIds;
  lightningRoundViewModel_ =
      std::make_unique<LightningRoundViewModel>(std::move(environment), std::move(inputs));
}

// Removing the name is also the test: a second close of the same screen, for example from a late
// callback, finds nothing to remove and returns. The branches then move the screen's model into
// `leaving`.
void MainMenuViewModel::close(const QString& destination) {
  if (!presented_.remove(destination)) return;
  // The screen's model goes once the screen has gone.
  ReleasedModel leaving;
  if (destination == QLatin1String("latestCards") && latestCardsViewModel_) {
    leaving = ReleasedModel(latestCardsViewModel_);
  }
  if (destination == QLatin1String("swaps") && swapsViewModel_) {
    leaving = ReleasedModel(swapsViewModel_);
  }
  if (destination == QLatin1String("lightningRound") && lightningRoundViewModel_) {
    // The round's screen polled while it covered the menu: the tile goes on from its status.
    if (const auto& status = lightningRoundViewModel_->status()) applyLightningStatus(*status);
    leaving = ReleasedModel(lightningRoundViewModel_);
  }
  if (destination == QLatin1String("store") && storeViewModel_) {
    leaving = ReleasedModel(storeViewModel_);
  }
  if (destination == QLatin1String("packOpener") && packOpenerViewModel_) {
    leaving = ReleasedModel(packOpenerViewModel_);
  }
  if (destination == QLatin1String("collection") && collectionViewModel_) {
    leaving = ReleasedModel(collectionViewModel_);
  }
  if (destination == QLatin1String("sbcs") && sbcsViewModel_) {
    leaving = ReleasedModel(sbcsViewModel_);
  }
  if (destination == QLatin1String("myTeam") && myTeamViewModel_) {
    leaving = ReleasedModel(myTeamViewModel_);
  }
  if (destination == QLatin1String("games") && gamesViewModel_) {
    leaving = ReleasedModel(gamesViewModel_);
  }
  if (destination == QLatin1String("leaderboards") && leaderboardsViewModel_) {
    leaving = ReleasedModel(leaderboardsViewModel_);
  }
  if (destination == QLatin1String("trading") && tradingEntryViewModel_) {
    leaving = ReleasedModel(tradingEntryViewModel_);
  }
  if (destination == QLatin1String("myListings") && myListingsViewModel_) {
    // This screen is told that it disappears before its model is released; the other branches
    // release without such a step.
    myListingsViewModel_->disappear();
    leaving = ReleasedModel(myListingsViewModel_);
  }
  if (destination == QLatin1String("marketplace") && marketplaceViewModel_) {
    leaving = ReleasedModel(marketplaceViewModel_);
  }
  Q_EMIT presentationChanged();
  // onLightningTick() did nothing while the cover was up, so the tile's text may be old. With the
  // last cover gone it is announced at once, without waiting for the next second.
  if (presented_.isEmpty() && lightningStatus_) Q_EMIT lightningChanged();
}

void MainMenuViewModel::openStore() {
  StoreViewModel::Environment store;
  store.gameClient = env_.gameClient;
  store.players = env_.players;
  store.clock = env_.clock;
  store.getPacks = env_.getPacks;
  store.addOpenedCards = env_.addOpenedCards;
  store.recordCollectionImageIds = env_.recordCollectionImageIds;
  // The loader is captured as a plain pointer, so it has to outlive the store's model and its
  // running loads. Without a loader the hook stays empty.
  if (CardImageLoader* images = env_.images) {
    store.loadFace = [images](QString cardId) { return images->loadPlayerFace(cardId, {}); };
  }
  const QPointer<MainMenuViewModel> self(this);
  StoreViewModel::Callbacks callbacks;
  callbacks.onClose = [self] {
    if (self) self->close(QStringLiteral("store"));
  };
  // The flows of a store call these also after the store (or the menu) has gone.
  callbacks.onCollectionNeedsRefresh = env_.onCollectionNeedsRefresh;
  callbacks.onStatsNeedsRefresh = env_.onStatsNeedsRefresh;
  // The screen binds the balance as it changes.
  storeViewModel_ = std::make_unique<StoreViewModel>(0, std::move(store), std::move(callbacks));
}

void MainMenuViewModel::openPackOpener() {
  PackOpenerViewModel::Environment opener;
  opener.gameClient = env_.gameClient;
  opener.gamesClient = env_.gamesClient;
  opener.players = env_.players;
  opener.settings = env_.settings;
  opener.clock = env_.clock;
  opener.ads = env_.ads;
  // Advertising, the pack source and the collection hooks are passed through as they are; the menu
  // adds the close callback, the picture loaders and the kind of device.
  opener.rewardedAdUnitID = env_.rewardedAdUnitID;
  opener.getPacks = env_.getPacks;
  opener.addOpenedCards = env_.addOpenedCards;
  opener.recordCollectionImageIds = env_.recordCollectionImageIds;
  opener.clearCollectionGroupsCache = env_.clearCollectionGroupsCache;
  opener.rebuildCollectionGroupsCache = env_.rebuildCollectionGroupsCache;
  opener.images = env_.images;
  if (CardImageLoader* images = env_.images) {
    opener.loadFace = [images](QString cardId) { return images->loadPlayerFace(cardId, {}); };
    opener.loadCardImage = [images](QString cardId) { return images->loadCardImage(cardId); };
  }
  // The device is fixed when the screen is made. A later setTablet() changes the menu's own layout
  // but does not reach a model that is already open.
  opener.device.idiom = isTablet_ ? DeviceIdiom::Pad : DeviceIdiom::Phone;
  const QPointer<MainMenuViewModel> self(this);
  PackOpenerViewModel::Callbacks callbacks;
  callbacks.onClose = [self] {
    if (self) self->close(QStringLiteral("packOpener"));
  };
  // The opener's flows call these also after the opener (or the menu) has gone.
  callbacks.onCollectionNeedsRefresh = env_.onCollectionNeedsRefresh;
  callbacks.onStatsNeedsRefresh = env_.onStatsNeedsRefresh;
  // The screen binds the balance as it changes.
  packOpenerViewModel_ =
      std::make_unique<PackOpenerViewModel>(0, std::move(opener), std::move(callbacks));
}

void MainMenuViewModel::openCollection() {
  const QPointer<MainMenuViewModel> self(this);
  // The collection puts its environment together itself from three of the menu's objects, so new
  // dependencies of that screen are added in forApp() and not here.
  collectionViewModel_ = std::make_unique<PlayerCollectionViewModel>(
      PlayerCollectionViewModel::Environment::forApp(env_.gameClient, env_.players, env_.settings),
      [self] {
        if (self) self->close(QStringLiteral("collection"));
      });
}

void MainMenuViewModel::openMyTeam() {
  MyTeamListViewModel::Environment teams;
  // Starts from the app's standard services and then overrides single ones. The owned cards, the
  // collection and the picture loader are replaced only when the menu has a source for them, so
  // otherwise the standard hook stays in force.
  teams.services = appTeamsServices();
  teams.services.clock = env_.clock;
  teams.services.settings = env_.settings;
  if (GRPCLoginService* client = env_.gameClient) {
    teams.services.getOwnedCards = [client] { return client->getOwnedCards(); };
  }
  if (env_.ownedCardEntries) teams.services.collectionOwnedCards = env_.ownedCardEntries;
  if (CardImageLoader* images = env_.images) {
    teams.services.loadSmallCardImage = [images](QString cardId) {
      return images->loadSmallCardImage(std::move(cardId));
    };
  }
  teams.device.idiom = isTablet_ ? DeviceIdiom::Pad : DeviceIdiom::Phone;
  const QPointer<MainMenuViewModel> self(this);
  MyTeamListViewModel::Callbacks callbacks;
  callbacks.onClose = [self] {
    if (self) self->close(QStringLiteral("myTeam"));
  };
  myTeamViewModel_ = std::make_unique<MyTeamListViewModel>(std::move(teams), std::move(callbacks));
}

void MainMenuViewModel::openGames() {
  GamesViewModel::Environment games{
      .settings = env_.settings,
      .clock = env_.clock,
      .scenePhase = env_.scenePhase,
      .gameClient = env_.gameClient,
      .gamesClient = env_.gamesClient,
      .random = env_.random,
  };
  const QPointer<MainMenuViewModel> self(this);
  gamesViewModel_ = std::make_unique<GamesViewModel>(games, [self] {
    if (self) self->close(QStringLiteral("games"));
  });
}

bool MainMenuViewModel::isPresented(const QString& destination) const {
  return presented_.contains(destination);
}

QStringList MainMenuViewModel::presentedDestinations() const {
  // Walks the fixed list instead of the set, because a QSet has no dependable order.
  QStringList names;
  for (const QString& name : destinations()) {
    if (presented_.contains(name)) names.append(name);
  }
  return names;
}

// Pages and the backdrop.

void MainMenuViewModel::setTablet(bool tablet) {
  if (isTablet_ == tablet) return;
  isTablet_ = tablet;
  // The page is brought into range before the signals go out, so listeners do not read a page that
  // the new layout lacks. The backdrop follows last, from the final page.
  clampPage();
  Q_EMIT deviceChanged();
  Q_EMIT pagesChanged();
  updateProgressForPage();
}

void MainMenuViewModel::setDashboardPage(int page) {
  // With three pages, a request for page 7 selects page 2 and a request for -1 selects page 0.
  // When the result is the current page, no signal goes out, which also stops a binding from
  // echoing its own change.
  const int clamped = std::clamp(page, 0, pageCount() - 1);
  if (clamped == dashboardPage_) return;
  dashboardPage_ = clamped;
  Q_EMIT pagesChanged();
  updateProgressForPage();
}

void MainMenuViewModel::clampPage() {
  dashboardPage_ = std::clamp(dashboardPage_, 0, pageCount() - 1);
}

void MainMenuViewModel::setBackgroundProgress(double progress) {
  // An exact comparison is enough here: it only suppresses the signal for a repeated value.
  if (progress == backgroundProgress_) return;
  backgroundProgress_ = progress;
  Q_EMIT backgroundProgressChanged();
}

void MainMenuViewModel::updateProgressForPage() {
  // Maps the page to 0...1 by its place between the first and the last: page 1 of three gives 1 /
  // 2 = 0.5. The division needs at least two pages.
  const double last = pageCount() - 1;
  setBackgroundProgress(std::clamp(static_cast<double>(dashboardPage_), 0.0, last) / last);
}

void MainMenuViewModel::pagerAppeared(double width, double height) {
  setPagerSize(width, height);
  updateProgressForPage();
}

void MainMenuViewModel::setPagerSize(double width, double height) {
  // The old page is kept to tell the two effects apart. A new size is announced even when the page
  // stays, because the panel and tile heights derive from it, but the backdrop moves only if
  // clamping changed the page.
  const int before = dashboardPage_;
  const bool sizeChanged = width != pagerWidth_ || height != pagerHeight_;
  pagerWidth_ = width;
  pagerHeight_ = height;
  clampPage();
  if (sizeChanged || before != dashboardPage_) Q_EMIT pagesChanged();
  if (before != dashboardPage_) updateProgressForPage();
}

// Moves the backdrop along with a swipe. The keys are page numbers as text and the values are the
// distances of those pages from the resting position, in the same unit as the pager's width. The
// page itself is not changed here.
void MainMenuViewModel::reportPageOffsets(const QVariantMap& offsets) {
  if (pagerWidth_ <= 0 || offsets.isEmpty()) return;
  std::optional<int> nearest;
  double nearestOffset = 0;
  for (auto it = offsets.cbegin(); it != offsets.cend(); ++it) {
    bool ok = false;
    const int page = it.key().toInt(&ok);
    const double offset = it.value().toDouble();
    // An entry whose key is no number or whose offset is not finite is passed over, so one bad
    // report does not spoil the rest.
    if (!ok || !std::isfinite(offset)) continue;
    if (!nearest || std::fabs(offset) < std::fabs(nearestOffset)) {
      nearest = page;
      nearestOffset = offset;
    }
  }
  if (!nearest) return;
  const double last = pageCount() - 1;
  // Example with a width of 400 and three pages: page 1 lies at -100 and page 2 at 300. Page 1 is
  // nearest, so raw is 1 + 100 / 400 = 1.25 and the progress 1.25 / 2 = 0.625. Clamping holds the
  // backdrop still when the pager is pulled past either end.
  const double raw = *nearest - nearestOffset / pagerWidth_;
  setBackgroundProgress(std::clamp(raw, 0.0, last) / last);
}

double MainMenuViewModel::heroPanelHeight(bool verticalCompact) const {
  // On a tablet the panel takes 30 % of the pager's height within limits: 1000 gives 300 and is
  // raised to 360, 1400 gives 420, and 2000 gives 600 and is cut to 470. Phones use fixed heights.
  if (isTablet_) return std::clamp(0.3 * pagerHeight_, 360.0, 470.0);
  return verticalCompact ? 150 : 214;
}

double MainMenuViewModel::tileHeight(bool verticalCompact) const {
  // The same scheme for the tiles: a pager height of 1400 gives 259, while 1000 gives 185 and is
  // raised to 220.
  if (isTablet_) return std::clamp(0.185 * pagerHeight_, 220.0, 308.0);
  return verticalCompact ? 92 : 126;
}

double MainMenuViewModel::unitProgress(double value) {
  // Positive infinity also gives 0, not 1, because the finite test comes first.
  if (!std::isfinite(value) || value <= 0) return 0;
  return std::min(value, 1.0);
}

// The lightning round.

// The tile reads the clock as the round's screen does: a display clock held still under a cover
// or in the background never shows an ended round as live once the menu is seen again.
std::int64_t MainMenuViewModel::lightningNowMs() const {
  return std::max(lightningDisplayNowMs_, nowMs());
}

QString MainMenuViewModel::lightningStatusText() const {
  return ostrel::lightningStatusText(lightningStatus_, lightningStatusError_, lightningNowMs());
}

bool MainMenuViewModel::isLightningLive() const {
  return ostrel::isLightningLive(lightningStatus_, lightningNowMs());
}

void MainMenuViewModel::applyLightningStatus(const game::GetLightningRoundStatusResponse& reply) {
  // Builds the tiles on the calling thread, for a status that is already at hand.
  // refreshLightningStatus() uses the other overload with tiles made in the background.
  applyLightningStatus(reply, packsVariant(lightningPreviewPacks(reply, kTilePacks)));
}

// Takes over a reply together with the tiles made from it, so that both change under one signal.
// The error and the server time are read before the reply is moved into lightningStatus_.
void MainMenuViewModel::applyLightningStatus(game::GetLightningRoundStatusResponse reply,
                                             QVariantList tiles) {
  if (reply.error().empty()) {
    lightningStatusError_.reset();
  } else {
    lightningStatusError_ = QString::fromStdString(reply.error());
  }
  // A reply can move the display clock forward but not back, so a reply with an older server time
  // does not make the countdown jump up.
  lightningDisplayNowMs_ = std::max(lightningDisplayNowMs_, reply.server_time_ms());
  lightningStatus_ = std::move(reply);
  lightningPreviewTiles_ = std::move(tiles);
  Q_EMIT lightningChanged();
}

// Fetches the status, trims it in the background and shows it unless a later fetch was shown
// first. A failure keeps the last status and records only the error. The menu may be destroyed
// during either await, so self is tested after both before a member is touched.
QCoro::Task<void> MainMenuViewModel::refreshLightningStatus() {
  if (!env_.gameClient) co_return;
  QPointer<MainMenuViewModel> self(this);
  ++lightningFetchesInFlight_;
  // Numbers the fetches in the order they start, not in the order they finish; the comparison
  // further down relies on this.
  const std::uint64_t fetch = ++lightningFetchesStarted_;
  std::optional<game::GetLightningRoundStatusResponse> reply;
  QString failure;
  try {
    reply = co_await env_.gameClient->getLightningRoundStatus();
  } catch (const AppError& error) {
    failure = error.message();
  }
  if (!self) co_return;
  std::optional<std::pair<game::GetLightningRoundStatusResponse, QVariantList>> bounded;
  if (reply) {
    // Polled every few seconds and of server length: the status keeps the offers a screen
    // draws, and the tiles are made from it, off this thread, which frees the rest there too.
    auto bound = [status = std::move(*reply)]() mutable {
      google::protobuf::RepeatedPtrField<game::LightningPackOffer>& offers =
          *status.mutable_packs();
      // Cutting the reply before the tiles are made is harmless to them as long as kShownListLimit
      // is not below kTilePacks, since they use just the first offers.
      if (offers.size() > kShownListLimit) {
        offers.DeleteSubrange(kShownListLimit, offers.size() - kShownListLimit);
      }
      QVariantList tiles = packsVariant(lightningPreviewPacks(status, kTilePacks));
      return std::pair(std::move(status), std::move(tiles));
    };
    std::pair<game::GetLightningRoundStatusResponse, QVariantList> made =
        co_await runInBackground(std::move(bound));
    if (!self) co_return;
    bounded = std::move(made);
  }
  --lightningFetchesInFlight_;
  // The poll and the fetch after a purchase can overlap: a later one already shown wins.
  if (fetch < lightningFetchShown_) co_return;
  lightningFetchShown_ = fetch;
  if (bounded) {
    applyLightningStatus(std::move(bounded->first), std::move(bounded->second));
    co_return;
  }
  lightningStatusError_ = failure;
  Q_EMIT lightningChanged();
}

bool MainMenuViewModel::hasWorkInFlight() const {
  // The poll's fetch runs in pollingTask_, which is not in tasks_, so the counter is needed to see
  // it. The three endless loops themselves do not count as work; otherwise the answer would be
  // true as long as the menu is shown.
  if (lightningFetchesInFlight_ > 0) return true;
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [](const CancellableTask& task) { return !task.isFinished(); });
}

TaskBody MainMenuViewModel::lightningPollingLoop(std::stop_token stop) {
  // The first fetch is made at once, whatever the state of the scene or the covers, so the tile
  // has a status early. The later ones follow the conditions in the loop.
  co_await refreshLightningStatus();
  while (!stop.stop_requested()) {
    const bool active = isSceneActive();
    try {
      // An error from the sleep does not end this loop by itself; the stop test below decides
      // that.
      co_await env_.clock->sleep(active ? 5s : 10s, stop);
    } catch (const AppError&) {
    }
    if (stop.stop_requested()) co_return;
    // A scene that went to the background during the sleep does not fetch either.
    if (!active || !isSceneActive() || isAnyCoverPresented()) continue;
    co_await refreshLightningStatus();
  }
}

TaskBody MainMenuViewModel::heroTimerLoop(std::stop_token stop) {
  while (!stop.stop_requested()) {
    try {
      co_await env_.clock->sleep(4s, stop);
    } catch (const AppError&) {
      co_return;
    }
    onHeroTimer();
  }
}

TaskBody MainMenuViewModel::lightningTickLoop(std::stop_token stop) {
  while (!stop.stop_requested()) {
    try {
      co_await env_.clock->sleep(1s, stop);
    } catch (const AppError&) {
      co_return;
    }
    onLightningTick();
  }
}

// Advances both rotations on one beat and sends one signal for the two. While the menu is covered
// or in the background the indexes stand still, so the rotation goes on where it stopped.
void MainMenuViewModel::onHeroTimer() {
  if (!isSceneActive() || isAnyCoverPresented()) return;
  bool changed = false;
  if (heroCycleIds_.size() >= 2) {
    // The index wraps around: with three ids, 2 is followed by 0. Lists with fewer than two ids
    // are left alone, which also keeps the modulo away from zero.
    heroCycleIndex_ = (heroCycleIndex_ + 1) % static_cast<int>(heroCycleIds_.size());
    heroCardId_ = heroCycleIds_.at(heroCycleIndex_);
    // The picture of a hero card is fetched when its turn comes, not for the whole cycle in
    // advance; loadHeroImage() skips one already stored.
    if (const auto item = heroItem(heroCardId_)) loadHeroImage(*item);
    changed = true;
  }
  if (sbcHeroIds_.size() >= 2) {
    sbcHeroIndex_ = (sbcHeroIndex_ + 1) % static_cast<int>(sbcHeroIds_.size());
    sbcHeroCardId_ = sbcHeroIds_.at(sbcHeroIndex_);
    changed = true;
  }
  if (changed) Q_EMIT heroChanged();
}

void MainMenuViewModel::onLightningTick() {
  if (!isSceneActive() || isAnyCoverPresented() || !lightningStatus_) return;
  // This is the step that moves the countdown. Under a cover the display time is left as it was,
  // and lightningNowMs() makes up for that by taking the later of it and the clock.
  lightningDisplayNowMs_ = nowMs();
  Q_EMIT lightningChanged();
}

// Previews.

QCoro::Task<PlayerLookup> MainMenuViewModel::playerLookupForPreviews() {
  if (!env_.players) co_return PlayerLookup();
  PlayerDatabase* database = env_.players;
  PlayerLookup cached = co_await database->cachedPlayerLookup();
  if (!cached.empty()) co_return cached;
  try {
    const PlayersFullPayload payload = co_await database->loadPlayers(false);
    PlayerList players = payload.players;
    auto build = [players] { return buildPlayerLookup(players); };
    co_return co_await runInBackground(std::move(build));
  } catch (const AppError&) {
    co_return cached;
  }
}

// Turns card ids into items in the order given. Blank ids and ids without a record are left out,
// so the result can be shorter than the input and its positions do not match those of `ids`.
// Repeated ids give repeated items.
QCoro::Task<std::vector<MainMenuLatestItem>> MainMenuViewModel::previewItemsForCardIds(
    QStringList ids) {
  const PlayerLookup lookup = co_await playerLookupForPreviews();
  auto resolve = [lookup, ids] {
    std::vector<MainMenuLatestItem> items;
    for (const QString& id : ids) {
      const QString trimmed = id.trimmed();
      if (trimmed.isEmpty()) continue;
      // The id is normalised before the search, so the spelling in settings or in a server reply
      // need not match the stored key letter for letter.
      const PlayerRecord* record = lookup.find(normalizeCardKey(trimmed.toStdString()));
      if (record) items.push_back(MainMenuLatestItem::initFromRecord(*record));
    }
    return items;
  };
  co_return co_await runInBackground(std::move(resolve));
}

// Answering "yes" also records the present time, so the call uses up the permission and should be
// made once per intended refresh. 599 seconds after the last one it says no, at 600 it says yes.
// Without settings nothing is remembered and each call says yes.
bool MainMenuViewModel::isLatestPreviewRefreshDue() {
  const double now = nowSeconds();
  const double last = storedTime(env_.settings, MainMenuKeys::latestPreviewRefresh, now);
  if (now - last < kLatestRefreshSeconds) return false;
  if (env_.settings) env_.settings->setValue(QString(MainMenuKeys::latestPreviewRefresh), now);
  return true;
}

// Shows the cached cards first, then the cards of a refreshed player list. With a filled cache the
// refresh is limited to one in ten minutes; with an empty one the fetch goes ahead without asking.
// Each way out clears isLoadingLatest_, so the tile does not stay in its loading state.
QCoro::Task<void> MainMenuViewModel::loadLatestPreview() {
  QPointer<MainMenuViewModel> self(this);
  std::vector<MainMenuLatestItem> cached;
  if (LatestCardsCache* cache = env_.latestCache) {
    auto read = [cache] {
      std::vector<MainMenuLatestItem> items;
      for (const LatestCardSnapshot& snapshot : cache->readSnapshots()) {
        items.push_back(MainMenuLatestItem::initFromRecord(snapshot.playerRecord()));
      }
      return items;
    };
    cached = co_await runInBackground(std::move(read));
    if (!self) co_return;
  }
  // std::min keeps the end iterator inside the vector when there are fewer than eight cards; an
  // empty cache simply clears the preview.
  latestPreview_.assign(cached.begin(),
                        cached.begin() + std::min(cached.size(), kLatestPreviewCount));
  isLoadingLatest_ = cached.empty();
  Q_EMIT previewsChanged();
  if (!cached.empty()) {
    loadDashboardImages(latestPreview_);
    // The rotation gets the whole cached selection, not just the eight previewed cards.
    setupLatestHeroCycle(cached);
    if (!isLatestPreviewRefreshDue()) co_return;
  }
  if (!env_.players) {
    isLoadingLatest_ = false;
    Q_EMIT previewsChanged();
    co_return;
  }
  std::optional<PlayersRefresh> refresh;
  try {
    refresh = co_await env_.players->refreshAndDecodePlayers();
  } catch (const AppError&) {
  }
  if (!self) co_return;
  // The fetch can fail as a whole or come back without a decoded payload. Both leave the cached
  // preview and its hero cycle as they are.
  if (!refresh || !refresh->payload) {
    isLoadingLatest_ = false;
    Q_EMIT previewsChanged();
    co_return;
  }
  const PlayerList players = refresh->payload->players;
  using Selection = std::pair<std::vector<MainMenuLatestItem>, std::vector<MainMenuLatestItem>>;
  auto select = [players]() -> Selection {
    std::vector<MainMenuLatestItem> items;
    for (const LatestCardSnapshot& snapshot : LatestCardsCache::buildSnapshots(players.records())) {
      items.push_back(MainMenuLatestItem::initFromRecord(snapshot.playerRecord()));
    }
    // The second list is drawn from all players, not from the latest cards, so the hero can show a
    // card that the preview row lacks.
    return {std::move(items), heroCandidates(players.records())};
  };
  Selection selection = co_await runInBackground(std::move(select));
  if (!self) co_return;
  applyLatestPreview(std::move(selection.first), std::move(selection.second));
  loadDashboardImages(latestPreview_);
}

void MainMenuViewModel::applyLatestPreview(std::vector<MainMenuLatestItem> items,
                                           std::vector<MainMenuLatestItem> candidates) {
  latestPreview_.assign(items.begin(), items.begin() + std::min(items.size(), kLatestPreviewCount));
  isLoadingLatest_ = false;
  Q_EMIT previewsChanged();
  // items is still complete here, since the preview above took copies, so the fallback rotates
  // through all latest cards and not just eight.
  setupLatestHeroCycle(candidates.empty() ? items : candidates);
}

// A Fisher-Yates shuffle from the back: position i - 1 is swapped with a random one from 0 to i -
// 1. With three items and a drawn value of 7, the first step takes 7 % 3 = 1 and swaps the last
// with the middle item. Empty and single lists draw nothing.
void MainMenuViewModel::shuffle(std::vector<MainMenuLatestItem>& items) {
  for (std::size_t i = items.size(); i > 1; --i) {
    quint64 value = 0;
    env_.random->fill(reinterpret_cast<char*>(&value), sizeof value);
    // The bias of a 64-bit modulo over a few hundred items is far below anything visible.
    std::swap(items[i - 1], items[static_cast<std::size_t>(value % i)]);
  }
}

// Restarts the hero rotation with a new random order. heroCycleIds_ holds the ids of
// heroCycleItems_ in the same order, and the current card is the one at heroCycleIndex_, so the
// three have to be changed together.
void MainMenuViewModel::setupLatestHeroCycle(const std::vector<MainMenuLatestItem>& input) {
  std::vector<MainMenuLatestItem> items = uniqueItemsById(input);
  heroCycleIds_.clear();
  heroCycleIndex_ = 0;
  if (items.empty()) {
    // An empty selection also clears the current card, because its id would otherwise point to an
    // item that is no longer held.
    heroCycleItems_.clear();
    heroCardId_.reset();
    Q_EMIT heroChanged();
    return;
  }
  shuffle(items);
  heroCycleItems_ = std::move(items);
  for (const MainMenuLatestItem& item : heroCycleItems_) heroCycleIds_.append(item.id);
  heroCardId_ = heroCycleIds_.first();
  Q_EMIT heroChanged();
  if (const auto item = heroItem(heroCardId_)) loadHeroImage(*item);
}

// Finds the item behind an id, first in the rotation and then in the preview row. It returns a
// copy, so the caller may keep it across an await while the lists are replaced.
std::optional<MainMenuLatestItem> MainMenuViewModel::heroItem(
    const std::optional<QString>& id) const {
  if (!id) return std::nullopt;
  for (const auto* list : {&heroCycleItems_, &latestPreview_}) {
    const auto found = std::find_if(list->begin(), list->end(),
                                    [&](const MainMenuLatestItem& item) { return item.id == *id; });
    if (found != list->end()) return *found;
  }
  return std::nullopt;
}

void MainMenuViewModel::loadHeroImage(const MainMenuLatestItem& item) {
  if (latestImages_.contains(item.id)) return;
  // Asks without alternative names, unlike loadLatestImages(); the picture then depends on the
  // card id alone.
  spawn([this, item](std::stop_token) -> TaskBody { co_await loadLatestImage(item, false); });
}

void MainMenuViewModel::loadDashboardImages(const std::vector<MainMenuLatestItem>& items) {
  for (const MainMenuLatestItem& item : items) {
    spawn([this, item](std::stop_token) -> TaskBody { co_await loadDashboardCardImage(item); });
  }
}

void MainMenuViewModel::loadLatestImages(const std::vector<MainMenuLatestItem>& items) {
  for (const MainMenuLatestItem& item : items) {
    spawn([this, item](std::stop_token) -> TaskBody { co_await loadLatestImage(item, true); });
  }
}

// Tries three sources in turn: the small card picture, the full card picture and the bare face
// with its alternative names. The result is stored under the item's id. When all three fail
// nothing is stored, so a later call can try again.
QCoro::Task<void> MainMenuViewModel::loadDashboardCardImage(MainMenuLatestItem item) {
  if (dashboardCardImages_.contains(item.id) || !env_.images) co_return;
  QPointer<MainMenuViewModel> self(this);
  // The loader is copied out of env_, because the awaits below follow one another without a test
  // of self, and env_ may no longer be there.
  CardImageLoader* images = env_.images;
  std::optional<QByteArray> data;
  try {
    data = co_await images->loadSmallCardImage(item.cardId);
  } catch (const AppError&) {
  }
  // The next source is tried in a separate step and not in the catch block, because C++ does not
  // allow co_await inside a handler.
  if (!data) {
    try {
      data = co_await images->loadCardImage(item.cardId);
    } catch (const AppError&) {
    }
  }
  if (!data) {
    try {
      data = co_await images->loadPlayerFace(item.cardId, item.previewImageCandidates());
    } catch (const AppError&) {
    }
  }
  if (!self || !data) co_return;
  dashboardCardImages_.insert(item.id, *data);
  Q_EMIT imageDataChanged();
}

QCoro::Task<void> MainMenuViewModel::loadLatestImage(MainMenuLatestItem item,
                                                     bool withAlternatives) {
  // A picture already stored is not requested again. This test does not see requests still under
  // way; if two overlap, the later result replaces the earlier one under the same id.
  if (latestImages_.contains(item.id) || !env_.images) co_return;
  QPointer<MainMenuViewModel> self(this);
  const QStringList alternatives = withAlternatives ? item.previewImageCandidates() : QStringList();
  QByteArray data;
  try {
    data = co_await env_.images->loadPlayerFace(item.cardId, alternatives);
  } catch (const AppError&) {
    co_return;
  }
  if (!self) co_return;
  latestImages_.insert(item.id, data);
  Q_EMIT imageDataChanged();
}

void MainMenuViewModel::saveMyCardsTop3(const std::vector<MainMenuLatestItem>& items) {
  if (!env_.settings) return;
  QStringList ids;
  // Stores card ids only. restoreMyCardsPreview() resolves them against the player list again, so
  // names and ratings are not frozen in the settings.
  for (const MainMenuLatestItem& item : items) ids.append(item.cardId);
  env_.settings->setValue(myCardsTop3Key(), ids);
}

QCoro::Task<void> MainMenuViewModel::restoreMyCardsPreview() {
  if (!env_.settings) co_return;
  // Anything but a list of strings counts as absent.
  const QStringList ids = env_.settings->stringListValue(myCardsTop3Key()).value_or(QStringList());
  if (ids.isEmpty()) co_return;
  QPointer<MainMenuViewModel> self(this);
  std::vector<MainMenuLatestItem> items = co_await previewItemsForCardIds(ids);
  // When none of the stored ids can be resolved, the preview is left as it is instead of being
  // emptied.
  if (!self || items.empty()) co_return;
  myCardsPreview_ = std::move(items);
  Q_EMIT previewsChanged();
  loadLatestImages(myCardsPreview_);
}

// Shows the three cards owned in the greatest number and stores them for the next start. A failed
// read and an empty collection end alike: the preview is cleared, but the stored ids remain.
QCoro::Task<void> MainMenuViewModel::loadMyCardsPreview() {
  if (!env_.ownedCardEntries) co_return;
  QPointer<MainMenuViewModel> self(this);
  std::vector<CardCount> entries;
  try {
    entries = co_await env_.ownedCardEntries();
  } catch (const AppError&) {
  }
  if (!self) co_return;
  if (entries.empty()) {
    myCardsPreview_.clear();
    Q_EMIT previewsChanged();
    co_return;
  }
  // The sort is stable, so cards with equal counts keep the order in which the collection lists
  // them.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const CardCount& a, const CardCount& b) { return a.count > b.count; });
  QStringList ids;
  for (std::size_t i = 0; i < std::min(entries.size(), kMyCardsCount); ++i) {
    ids.append(entries[i].cardId);
  }
  std::vector<MainMenuLatestItem> items = co_await previewItemsForCardIds(ids);
  if (!self) co_return;
  myCardsPreview_ = std::move(items);
  saveMyCardsTop3(myCardsPreview_);
  Q_EMIT previewsChanged();
  loadDashboardImages(myCardsPreview_);
}

QCoro::Task<void> MainMenuViewModel::loadPackPreview() {
  // The flag guards against overlapping loads. It is set before the first await and cleared once
  // the result is stored.
  if (isLoadingPacks_) co_return;
  isLoadingPacks_ = true;
  QPointer<MainMenuViewModel> self(this);
  PackCatalogueFetch getPacks = env_.getPacks;
  // The supplied pack source has priority; the game client is used only in its absence. With
  // neither, the preview ends up empty, as it does after a failed fetch.
  if (!getPacks && env_.gameClient) {
    GRPCLoginService* client = env_.gameClient;
    getPacks = [client] { return client->getPacks(); };
  }
  std::vector<PackDefinition> packs;
  if (getPacks) {
    try {
      packs = co_await fetchPackDefinitions(getPacks, env_.clock);
    } catch (const AppError&) {
    }
  }
  if (!self) co_return;
  packPreview_ = std::move(packs);
  // The tiles are made once per load and hold at most three packs, while packPreview_ keeps the
  // whole catalogue.
  packPreviewTiles_ = packsVariant(packPreview_);
  isLoadingPacks_ = false;
  Q_EMIT previewsChanged();
}

// The two kinds of "nothing" differ: no value means that the cache is too old and a fetch is
// needed, while an empty list is a valid answer that needs none. After 299 seconds the cache still
// counts, at 300 it does not. A recent time without stored data gives the empty list.
std::optional<std::vector<game::SwapDefinition>> MainMenuViewModel::cachedSwapsPreview() const {
  const double now = nowSeconds();
  const double last = storedTime(env_.settings, MainMenuKeys::swapsPreviewRefresh, now);
  if (now - last >= kSwapsRefreshSeconds || !env_.settings) return std::nullopt;
  const std::optional<QByteArray> data =
      env_.settings->dataValue(QString(MainMenuKeys::swapsPreviewCache));
  if (!data) return std::vector<game::SwapDefinition>{};
  return decodeSwapsPreview(*data);
}

QCoro::Task<void> MainMenuViewModel::loadSwapsPreview() {
  QPointer<MainMenuViewModel> self(this);
  std::optional<std::vector<game::SwapDefinition>> cached = cachedSwapsPreview();
  QStringList ids;
  if (cached) {
    ids = swapsPreviewIds(*cached, kSwapRewardIds);
  } else {
    std::vector<game::SwapDefinition> swaps;
    try {
      // A missing client is thrown as an error so that it takes the same way out as a failed call.
      if (!env_.gameClient) throw AppError(QStringLiteral("MainMenu"), 0, QString());
      swaps = co_await env_.gameClient->getSwaps();
    } catch (const AppError&) {
      if (!self) co_return;
      // Nothing is written to the settings on a failure, so the refresh time does not move and a
      // failed call is not mistaken for a fresh cache.
      swapsRewardPreview_.clear();
      Q_EMIT previewsChanged();
      co_return;
    }
    // The list is of server length: what the preview keeps of it is worked out off this thread.
    auto pick = [swaps = std::move(swaps)]() mutable {
      const std::vector<game::SwapDefinition> all = std::move(swaps);  // freed there too
      const std::vector<game::SwapDefinition> used = usedSwapsPreview(all, kSwapRewardIds);
      return std::pair(encodeSwapsPreview(used), swapsPreviewIds(used, kSwapRewardIds));
    };
    std::pair<QByteArray, QStringList> preview = co_await runInBackground(std::move(pick));
    if (!self) co_return;
    if (env_.settings) {
      // List and time are written together after a successful fetch, because cachedSwapsPreview()
      // judges the age of the first by the second.
      env_.settings->setValue(QString(MainMenuKeys::swapsPreviewCache), preview.first);
      env_.settings->setValue(QString(MainMenuKeys::swapsPreviewRefresh), nowSeconds());
    }
    ids = std::move(preview.second);
  }
  if (ids.isEmpty()) {
    swapsRewardPreview_.clear();
    Q_EMIT previewsChanged();
    co_return;
  }
  const std::vector<MainMenuLatestItem> items = co_await previewItemsForCardIds(ids);
  if (!self) co_return;
  // Up to twelve ids are resolved although three cards are shown. Ids without a player record drop
  // out, and the spare ones fill their places.
  swapsRewardPreview_.assign(items.begin(),
                             items.begin() + std::min(items.size(), kSwapRewardsShown));
  Q_EMIT previewsChanged();
  loadDashboardImages(items);
}

// Gathers up to twenty card ids from the SBC sets, resolves them and starts the second hero
// rotation in random order. Each case that leaves no cards, be it a missing client, a failed call,
// no ids or no known players, clears the rotation through clearSbcHero().
QCoro::Task<void> MainMenuViewModel::loadSbcHero() {
  QPointer<MainMenuViewModel> self(this);
  std::vector<game::SbcSetDefinition> sets;
  try {
    if (!env_.gameClient) throw AppError(QStringLiteral("MainMenu"), 0, QString());
    sets = co_await env_.gameClient->getSbcSets();
  } catch (const AppError&) {
    if (self) clearSbcHero();
    co_return;
  }
  if (!self) co_return;
  QStringList ids;
  QSet<QString> seen;
  // Tested both in add() and before each set: the first keeps the limit exact, the second ends the
  // walk through a long list early.
  const auto full = [&ids] { return ids.size() >= static_cast<qsizetype>(kSbcHeroIds); };
  auto add = [&](const std::string& raw) {
    if (full()) return;
    QString id = QString::fromStdString(raw).trimmed();
    if (!id.isEmpty() && !seen.contains(id)) {
      // The id goes into the set before it is moved into the list, since a moved string can no
      // longer be relied on.
      seen.insert(id);
      ids.append(std::move(id));
    }
  };
  for (const game::SbcSetDefinition& set : sets) {
    if (full()) break;
    // The order of the calls is the priority under the limit: a set's tile card, then its own
    // rewards, then those of its squads. The final order on screen is shuffled anyway.
    add(set.tile_card_id());
    for (const auto& reward : set.set_reward().players()) add(reward.card_id());
    for (const auto& squad : set.squads()) {
      for (const auto& reward : squad.rewards().players()) add(reward.card_id());
    }
  }
  if (ids.isEmpty()) {
    clearSbcHero();
    co_return;
  }
  const std::vector<MainMenuLatestItem> resolved = co_await previewItemsForCardIds(ids);
  if (!self) co_return;
  // The ids were compared as plain text, but the lookup normalises them, so two spellings could
  // still lead to one card. This pass compares the items themselves.
  std::vector<MainMenuLatestItem> items = uniqueItemsById(resolved);
  if (items.empty()) {
    clearSbcHero();
    co_return;
  }
  shuffle(items);
  applySbcHero(items);
  loadLatestImages(items);
}

// Replaces items, ids, index and current card as one step, so that onHeroTimer() does not meet an
// index that belongs to an older list. With an empty list the current card becomes absent, which
// is how clearSbcHero() works.
void MainMenuViewModel::applySbcHero(std::vector<MainMenuLatestItem> items) {
  sbcHeroItems_ = std::move(items);
  sbcHeroIds_.clear();
  for (const MainMenuLatestItem& item : sbcHeroItems_) sbcHeroIds_.append(item.id);
  sbcHeroIndex_ = 0;
  sbcHeroCardId_ = sbcHeroIds_.isEmpty() ? std::nullopt : std::optional(sbcHeroIds_.first());
  Q_EMIT previewsChanged();
  Q_EMIT heroChanged();
}

void MainMenuViewModel::clearSbcHero() {
  applySbcHero({});
}

// Joins both picture stores by item id. Where a card has a picture in each, the dashboard's card
// picture replaces the face from latestImages_, because it is inserted second.
QHash<QString, QByteArray> MainMenuViewModel::imageDataForTiles() const {
  QHash<QString, QByteArray> merged = latestImages_;
  for (auto it = dashboardCardImages_.cbegin(); it != dashboardCardImages_.cend(); ++it) {
    merged.insert(it.key(), it.value());
  }
  return merged;
}

// Returns the tiles made when the status arrived. They are not rebuilt from the offers on each
// read, unlike the item lists below.
QVariantList MainMenuViewModel::lightningPreviewPacksVariant() const {
  return lightningPreviewTiles_;
}
QVariantList MainMenuViewModel::latestPreviewVariant() const {
  return itemsVariant(latestPreview_);
}
QVariantList MainMenuViewModel::myCardsPreviewVariant() const {
  return itemsVariant(myCardsPreview_);
}
QVariantList MainMenuViewModel::swapsRewardPreviewVariant() const {
  return itemsVariant(swapsRewardPreview_);
}
QVariantList MainMenuViewModel::sbcHeroItemsVariant() const {
  return itemsVariant(sbcHeroItems_);
}
QVariantList MainMenuViewModel::packPreviewVariant() const {
  return packPreviewTiles_;
}

// Null until open() has made the model. The other getters of this kind follow the same rule, so a
// reader has to expect null while its screen is closed.
QObject* MainMenuViewModel::swapsViewModelObject() const {
  return swapsViewModel_.get();
}

QObject* MainMenuViewModel::storeViewModelObject() const {
  return storeViewModel_.get();
}

QObject* MainMenuViewModel::packOpenerViewModelObject() const {
  return packOpenerViewModel_.get();
}

QObject* MainMenuViewModel::collectionViewModelObject() const {
  return collectionViewModel_.get();
}

QObject* MainMenuViewModel::sbcsViewModelObject() const {
  return sbcsViewModel_.get();
}

void MainMenuViewModel::openSbcs() {
  SBCsViewModel::Environment sbcs;
  sbcs.gameClient = env_.gameClient;
  sbcs.clock = env_.clock;
  // The environment is nested: the list of sets, the detail screen and the squad builder have
  // their own parts. The clock is set at all three levels, and a replacement clock has to be as
  // well.
  sbcs.device.idiom = isTablet_ ? DeviceIdiom::Pad : DeviceIdiom::Phone;
  sbcs.detail.clock = env_.clock;
  sbcs.detail.builder.gameClient = env_.gameClient;
  sbcs.detail.builder.players = env_.players;
  sbcs.detail.builder.settings = env_.settings;
  sbcs.detail.builder.clock = env_.clock;
  sbcs.detail.builder.referenceNames = &ReviewPlaceholderAssets::shared();
  const QPointer<MainMenuViewModel> self(this);
  SBCsViewModel::Callbacks callbacks;
  callbacks.onClose = [self] {
    if (self) self->close(QStringLiteral("sbcs"));
  };
  callbacks.onCollectionNeedsRefresh = env_.onCollectionNeedsRefresh;
  callbacks.onStatsNeedsRefresh = env_.onStatsNeedsRefresh;
  sbcsViewModel_ = std::make_unique<SBCsViewModel>(std::move(sbcs), std::move(callbacks));
}

QObject* MainMenuViewModel::myTeamViewModelObject() const {
  return myTeamViewModel_.get();
}

QObject* MainMenuViewModel::gamesViewModelObject() const {
  return gamesViewModel_.get();
}

void MainMenuViewModel::openLeaderboards() {
  LeaderboardsViewModel::Environment leaderboards;
  leaderboards.gamesClient = env_.gamesClient;
  leaderboards.settings = env_.settings;
  const QPointer<MainMenuViewModel> self(this);
  leaderboardsViewModel_ = std::make_unique<LeaderboardsViewModel>(std::move(leaderboards), [self] {
    if (self) self->close(QStringLiteral("leaderboards"));
  });
}

QObject* MainMenuViewModel::leaderboardsViewModelObject() const {
  return leaderboardsViewModel_.get();
}

void MainMenuViewModel::openTrading() {
  const QPointer<MainMenuViewModel> self(this);
  TradingEntryViewModel::Callbacks callbacks{
      .onClose =
          [self] {
            if (self) self->close(QStringLiteral("trading"));
          },
      .onCollectionNeedsRefresh = env_.onCollectionNeedsRefresh,
      .onStatsNeedsRefresh = env_.onStatsNeedsRefresh,
  };
  // Works on a copy of the trading environment. What was supplied there has priority, and just the
  // empty fields are filled from the menu's own objects, so env_.trading stays as it was
  // configured.
  TradingEnvironment environment = env_.trading;
  if (!environment.settings) environment.settings = env_.settings;
  if (!environment.clock) environment.clock = env_.clock;
  if (!environment.scenePhase) environment.scenePhase = env_.scenePhase;
  if (!environment.images) environment.images = env_.images;
  if (!environment.players) environment.players = env_.players;
  tradingEntryViewModel_ = std::make_unique<TradingEntryViewModel>(
      std::move(environment), std::move(callbacks), env_.coins ? env_.coins() : 0);
}

void MainMenuViewModel::refreshCoins() {
  // Does nothing while the trading screen is closed, since the next openTrading() reads the
  // balance anew.
  if (tradingEntryViewModel_ && env_.coins) tradingEntryViewModel_->setCoins(env_.coins());
}

QObject* MainMenuViewModel::tradingEntryViewModelObject() const {
  return tradingEntryViewModel_.get();
}

QObject* MainMenuViewModel::latestCardsViewModelObject() const {
  return latestCardsViewModel_.get();
}

QObject* MainMenuViewModel::lightningRoundViewModelObject() const {
  return lightningRoundViewModel_.get();
}

QVariantMap MainMenuViewModel::imageDataVariant() const {
  QVariantMap map;
  // The merged hash is kept in a local variable, because both iterators have to come from the same
  // object; two calls would give two separate hashes.
  const QHash<QString, QByteArray> merged = imageDataForTiles();
  for (auto it = merged.cbegin(); it != merged.cend(); ++it) map.insert(it.key(), it.value());
  return map;
}

void MainMenuViewModel::openMyListings() {
  const QPointer<MainMenuViewModel> self(this);
  // Starts from the app's standard services, as openMyTeam() does. The owned cards come from the
  // game client when there is one, and the clock and settings are always the menu's.
  MyListingsServices services = appMyListingsServices();
  if (env_.gameClient) {
    services.getOwnedCards = [client = env_.gameClient] { return client->getOwnedCards(); };
  }
  services.clock = env_.clock;
  services.settings = env_.settings;
  MyListingsViewModel::Callbacks callbacks{
      .onClose =
          [self] {
            if (self) self->close(QStringLiteral("myListings"));
          },
      .onCollectionNeedsRefresh = env_.onCollectionNeedsRefresh,
      .onStatsNeedsRefresh = env_.onStatsNeedsRefresh,
  };
  myListingsViewModel_ =
      std::make_unique<MyListingsViewModel>(std::move(services), std::move(callbacks));
}

QObject* MainMenuViewModel::myListingsViewModelObject() const {
  return myListingsViewModel_.get();
}

void MainMenuViewModel::openMarketplace() {
  MarketplaceViewModel::Environment market;
  market.gameClient = env_.gameClient;
  market.settings = env_.settings;
  market.clock = env_.clock;
  if (PlayerDatabase* players = env_.players) {
    market.cachedPlayerLookup = [players] { return players->cachedPlayerLookup(); };
    // The hook promises no result, so the loaded players are dropped here. The load serves to fill
    // the database, from which the screen takes its lookup through the other hook.
    market.loadPlayers = [players]() -> QCoro::Task<void> { co_await players->loadPlayers(false); };
  }
  if (CardImageLoader* images = env_.images) {
    market.loadPlayerFace = [images](QString name, QStringList alternatives) {
      return images->loadPlayerFace(std::move(name), std::move(alternatives));
    };
  }
  const QPointer<MainMenuViewModel> self(this);
  MarketplaceViewModel::Callbacks callbacks{
      .onClose =
          [self] {
            if (self) self->close(QStringLiteral("marketplace"));
          },
      // A purchase calls these also after the screen (or the menu) has gone.
      .onCollectionNeedsRefresh = env_.onCollectionNeedsRefresh,
      .onStatsNeedsRefresh = env_.onStatsNeedsRefresh,
  };
  marketplaceViewModel_ =
      std::make_unique<MarketplaceViewModel>(std::move(market), std::move(callbacks));
}

QObject* MainMenuViewModel::marketplaceViewModelObject() const {
  return marketplaceViewModel_.get();
}

}  // namespace ostrel
