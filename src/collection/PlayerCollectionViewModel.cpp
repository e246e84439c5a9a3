#include "collection/PlayerCollectionViewModel.h"

#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <algorithm>
#include <exception>
#include <unordered_map>
#include <utility>

#include "cards/CardImageLoader.h"
#include "cards/CardsKeys.h"
#include "cards/ImageCache.h"
#include "cards/PlayerFaceCardModel.h"
#include "collection/CollectionCardsCache.h"
#include "collection/CollectionDetailImageCache.h"
#include "collection/CollectionGroupsViewModel.h"
#include "collection/CollectionImagePrefetcher.h"
#include "collection/CollectionKeys.h"
#include "collection/CollectionTileRules.h"
#include "collection/RarityImageStore.h"
#include "net/GRPCLoginService.h"
#include "platform/BlockingWork.h"
#include "platform/NumberRanges.h"
#include "platform/ReleasedModel.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/CardKeys.h"
#include "players/PlayerDatabase.h"

namespace ostrel {

namespace {

std::vector<CardCount> toCardCounts(const std::vector<CollectionCardEntry>& entries) {
  std::vector<CardCount> pairs;
  pairs.reserve(entries.size());
  for (const CollectionCardEntry& entry : entries) pairs.push_back({entry.id, entry.count});
  return pairs;
}

std::vector<CollectionCardEntry> toCardEntries(const std::vector<CardCount>& pairs) {
  std::vector<CollectionCardEntry> entries;
  entries.reserve(pairs.size());
  for (const CardCount& pair : pairs) entries.push_back({pair.cardId, pair.count});
  return entries;
}

QString faceKeyOf(const FilteredCollectionCard& card) {
  return CardImageLoader::playerFaceCacheKey(card.item ? card.item->cardId : card.id);
}

}  // namespace

PlayerCollectionViewModel::Environment PlayerCollectionViewModel::Environment::forApp(
    GRPCLoginService* gameClient, PlayerDatabase* players, Settings* settings) {
  Environment env;
  env.groups = &CollectionGroupsViewModel::shared();
  env.loadPlayers = [players]() -> QCoro::Task<PlayerList> {
    PlayerDatabase& database = players ? *players : PlayerDatabase::shared();
    const PlayersFullPayload payload = co_await database.loadPlayers(false);
    co_return payload.players;
  };
  env.ownedCardEntries = []() -> QCoro::Task<std::vector<CardCount>> {
    const std::vector<CollectionCardEntry> entries =
        co_await CollectionCardsCache::shared().ownedCardEntries();
    co_return toCardCounts(entries);
  };
  env.cachedGroupCards = [](QString name) -> QCoro::Task<std::vector<CardCount>> {
    const std::vector<CollectionCardEntry> entries =
        co_await CollectionCardsCache::shared().cardsInGroup(std::move(name));
    co_return toCardCounts(entries);
  };
  env.storeGroupCards = [](QString name, std::vector<CardCount> pairs) -> QCoro::Task<void> {
    co_await CollectionCardsCache::shared().storeGroup(std::move(name), toCardEntries(pairs));
  };
  env.getCollectionCards = [gameClient](QString color) {
    return gameClient->getCollectionCards(std::move(color));
  };
  env.recordImageIds = [](QStringList ids) -> QCoro::Task<void> {
    const QSet<QString> set(ids.begin(), ids.end());
    co_await CollectionImagePrefetcher::shared().record(set);
  };
  env.cachedImages = [](QStringList keys) {
    return ImageCache::shared().dataForKeys(std::move(keys));
  };
  env.storeGroupImages = [](QString name, QHash<QString, QByteArray> images) {
    CollectionDetailImageCache::shared().store(name, std::move(images));
  };
  env.loadGroupImage = [](QString name) -> QCoro::Task<std::optional<QImage>> {
    RarityImageStore& store = RarityImageStore::shared();
    if (std::optional<QImage> held = store.cachedRarityImage(name)) co_return held;
    std::optional<QImage> loaded = co_await store.loadRarityImageIfNeeded(name);
    if (loaded) co_return loaded;
    co_return store.worldTourRarityImage();
  };
  env.settings = settings;
  return env;
}

QVariantMap filteredCollectionCardVariant(const FilteredCollectionCard& card) {
  QVariantMap map;
  map.insert(QStringLiteral("id"), card.id);
  map.insert(QStringLiteral("count"), QVariant::fromValue(card.count));
  map.insert(QStringLiteral("item"),
             card.item ? QVariant(playerFaceItemToVariant(*card.item)) : QVariant());
  map.insert(QStringLiteral("imageData"), card.imageData ? QVariant(*card.imageData) : QVariant());
  return map;
}

PlayerCollectionViewModel::PlayerCollectionViewModel(Environment environment,
                                                     std::function<void()> onClose, QObject* parent)
    : QObject(parent), env_(std::move(environment)), onClose_(std::move(onClose)) {
  if (!env_.groups) env_.groups = &CollectionGroupsViewModel::shared();
  CollectionGroupsViewModel* groups = env_.groups;
  connect(groups, &CollectionGroupsViewModel::groupsChanged, this,
          &PlayerCollectionViewModel::groupsChanged);
  for (auto signal : {&CollectionGroupsViewModel::isLoadingChanged,
                      &CollectionGroupsViewModel::errorMessageChanged}) {
    connect(groups, signal, this, [this] {
      Q_EMIT groupsStateChanged();
      Q_EMIT contentStateChanged();
    });
  }
}

PlayerCollectionViewModel::~PlayerCollectionViewModel() {
  life_.end();
}

QCoro::Task<void> PlayerCollectionViewModel::waitForTasks() {
  co_await life_.settled();
  if (detail_) co_await detail_->waitForTasks();
  co_await env_.groups->waitForBackgroundWork();
}

bool PlayerCollectionViewModel::reviewPlaceholderMode() const {
  Settings& settings = env_.settings ? *env_.settings : Settings::standard();
  return settings.boolValue(kReviewPlaceholderModeKey).value_or(false);
}

// Groups ----------------------------------------------------------------------------------

QVariantList PlayerCollectionViewModel::groupTilesVariant() const {
  const bool placeholders = reviewPlaceholderMode();
  QVariantList tiles;
  for (const CollectionGroup& group : env_.groups->groups()) {
    tiles.append(QVariantMap{
        {QStringLiteral("id"), group.id.toString(QUuid::WithoutBraces)},
        {QStringLiteral("name"), group.name},
        {QStringLiteral("owned"), QVariant::fromValue(group.owned)},
        {QStringLiteral("total"), QVariant::fromValue(group.total)},
        {QStringLiteral("displayName"), groupDisplayName(group.name, placeholders)},
        {QStringLiteral("percentText"),
         QString::number(collectionSharePercent(group.owned, group.total)) + QLatin1Char('%')},
        {QStringLiteral("countText"),
         QString::number(group.owned) + QLatin1Char('/') + QString::number(group.total)},
        {QStringLiteral("ringFraction"), collectionShare(group.owned, group.total)},
    });
  }
  return tiles;
}

bool PlayerCollectionViewModel::isLoading() const {
  return env_.groups->isLoading();
}
QString PlayerCollectionViewModel::errorMessageText() const {
  return env_.groups->errorMessageText();
}
bool PlayerCollectionViewModel::hasError() const {
  return env_.groups->hasError();
}

QString PlayerCollectionViewModel::contentState() const {
  if (isLoading()) return QStringLiteral("loading");
  if (hasError()) return QStringLiteral("error");
  if (filtersActive()) return QStringLiteral("filtered");
  return QStringLiteral("groups");
}

QString PlayerCollectionViewModel::filteredState() const {
  if (isFilterLoading_) return QStringLiteral("loading");
  if (filterError_) return QStringLiteral("error");
  if (!filteredPositions_.empty()) return QStringLiteral("cards");
  return QStringLiteral("empty");
}

QCoro::Task<void> PlayerCollectionViewModel::loadGroups(bool forceRefresh) {
  co_await env_.groups->load(forceRefresh);
}

void PlayerCollectionViewModel::appear() {
  if (!hasPreparedData_) {
    life_.spawn([this](std::stop_token) -> TaskBody {
      const std::shared_ptr<bool> alive = life_.flag();
      co_await prepareData();
      if (*alive) hasPreparedData_ = true;
    });
  }
  life_.spawn([this](std::stop_token) -> TaskBody { co_await loadGroups(false); });
  Settings& settings = env_.settings ? *env_.settings : Settings::standard();
  const QString source = settings.stringValue(QString(CollectionKeys::playersDataSource))
                             .value_or(QString(CollectionKeys::unknownDataSource));
  if (source != playerDataSource_) {
    playerDataSource_ = source;
    Q_EMIT playerDataSourceChanged();
  }
}

void PlayerCollectionViewModel::close() {
  if (onClose_) onClose_();
}

void PlayerCollectionViewModel::refreshCollections() {
  life_.spawn([this](std::stop_token) -> TaskBody { co_await loadGroups(true); });
}

void PlayerCollectionViewModel::refreshFiltered() {
  life_.spawn([this](std::stop_token) -> TaskBody { co_await loadFilteredCards(true); });
}

QCoro::Task<void> PlayerCollectionViewModel::prepareData() {
  const std::shared_ptr<bool> alive = life_.flag();
  try {
    co_await env_.loadPlayers();
  } catch (const std::exception&) {
    // only a warm-up
  }
  if (!*alive) co_return;
  if (env_.ownedCardEntries) co_await env_.ownedCardEntries();
  if (!*alive) co_return;
  co_await loadAvailableColors();
}

QCoro::Task<void> PlayerCollectionViewModel::loadAvailableColors() {
  if (!availableColors_.isEmpty()) co_return;
  const std::shared_ptr<bool> alive = life_.flag();
  PlayerList players;
  try {
    players = co_await env_.loadPlayers();
  } catch (const std::exception&) {
    co_return;  // the next palette tap tries again
  }
  if (!*alive || !availableColors_.isEmpty()) co_return;
  auto collect = [players] {
    QSet<QString> seen;
    QStringList colors;
    for (const PlayerRecord& record : players) {
      if (!record.color) continue;
      const QString color = QString::fromStdString(*record.color);
      if (!seen.contains(color)) {
        seen.insert(color);
        colors.append(color);
      }
    }
    // Plain comparison of the UTF-16 units, no locale.
    std::sort(colors.begin(), colors.end());
    return colors;
  };
  QStringList colors = co_await runInBackground(std::move(collect));
  if (!*alive || !availableColors_.isEmpty()) co_return;
  availableColors_ = std::move(colors);
  Q_EMIT availableColorsChanged();
}

// Filters ---------------------------------------------------------------------------------

void PlayerCollectionViewModel::setRatingMinText(const QString& text) {
  if (filters_.ratingMinText == text) return;
  filters_.ratingMinText = text;
  filtersEdited();
}

void PlayerCollectionViewModel::setRatingMaxText(const QString& text) {
  if (filters_.ratingMaxText == text) return;
  filters_.ratingMaxText = text;
  filtersEdited();
}

void PlayerCollectionViewModel::setSelectedColor(std::optional<QString> color) {
  if (filters_.selectedColor == color) return;
  filters_.selectedColor = std::move(color);
  filtersEdited();
}

QVariant PlayerCollectionViewModel::selectedColorVariant() const {
  return filters_.selectedColor ? QVariant(*filters_.selectedColor) : QVariant();
}

void PlayerCollectionViewModel::setSelectedColorVariant(const QVariant& color) {
  if (!color.isValid() || color.isNull()) {
    setSelectedColor(std::nullopt);
  } else {
    setSelectedColor(color.toString());
  }
}

void PlayerCollectionViewModel::toggleColor(const QString& color) {
  if (filters_.selectedColor == color) {
    setSelectedColor(std::nullopt);
  } else {
    setSelectedColor(color);
  }
}

void PlayerCollectionViewModel::chooseAllColors() {
  setSelectedColor(std::nullopt);
}

void PlayerCollectionViewModel::togglePalette() {
  showColorPicker_ = !showColorPicker_;
  Q_EMIT colorPickerChanged();
  life_.spawn([this](std::stop_token) -> TaskBody { co_await loadAvailableColors(); });
}

void PlayerCollectionViewModel::filtersEdited() {
  // The page goes back to the first before the filters run.
  if (filteredPageIndex_ != 0) {
    filteredPageIndex_ = 0;
    Q_EMIT filteredChanged();
  }
  Q_EMIT filtersChanged();
  Q_EMIT contentStateChanged();
  // A task runs to its first suspension at once: a change answered in memory is drawn in the
  // same frame.
  life_.spawn([this](std::stop_token) -> TaskBody { co_await handleFiltersChanged(); });
}

QCoro::Task<void> PlayerCollectionViewModel::handleFiltersChanged() {
  if (!filtersActive()) {
    // An emptied filter cancels a load of the owned cards still under way.
    ++filterLoads_;
    filteredPositions_.clear();
    setFilteredPageIndex(0);
    setFilterLoading(false, std::nullopt);
    Q_EMIT filteredChanged();
    Q_EMIT contentStateChanged();
    co_return;
  }
  if (!allOwnedCards_.empty()) {
    applyFilters();
    co_return;
  }
  co_await loadFilteredCards(false);
}

void PlayerCollectionViewModel::applyFilters() {
  filteredPositions_ = filterAndSortPositions(allOwnedCards_, filters_);
  setFilteredPageIndex(pageIndexAfterCountChange(filteredPositions_.size(), filteredPageIndex_,
                                                 kFilteredCardsPerPage));
  Q_EMIT filteredChanged();
  Q_EMIT contentStateChanged();
}

void PlayerCollectionViewModel::setFilterLoading(bool loading, std::optional<QString> error) {
  if (isFilterLoading_ == loading && filterError_ == error) return;
  isFilterLoading_ = loading;
  filterError_ = std::move(error);
  Q_EMIT filterStateChanged();
  Q_EMIT contentStateChanged();
}

QCoro::Task<void> PlayerCollectionViewModel::loadFilteredCards(bool forceRefresh) {
  const std::shared_ptr<bool> alive = life_.flag();
  const std::uint64_t load = ++filterLoads_;
  const AccountScope account(env_.settings ? *env_.settings : Settings::standard());
  auto current = [this, alive, load, &account] {
    return *alive && filterLoads_ == load && account.isCurrent();
  };

  std::vector<CardCount> local;
  if (!forceRefresh && env_.ownedCardEntries) local = co_await env_.ownedCardEntries();
  if (!current()) co_return;
  setFilterLoading(local.empty(), std::nullopt);

  if (!local.empty()) {
    std::vector<FilteredCollectionCard> cards = co_await makeCards(std::move(local));
    if (!current()) co_return;
    allOwnedCards_ = std::move(cards);
    applyFilters();
    co_await attachCachedFaceImages();
    co_return;
  }

  if (env_.groups->groups().empty()) co_await loadGroups(forceRefresh);
  if (!current()) co_return;
  std::vector<CardCount> pairs;
  std::optional<QString> failure;
  try {
    pairs = co_await fetchOwnedCardsByGroup();
  } catch (const AppError& error) {
    failure = error.message();
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  if (!current()) co_return;
  if (failure) {
    setFilterLoading(false, QString(CollectionKeys::failedToLoadCards) + *failure);
    co_return;
  }
  std::vector<FilteredCollectionCard> cards = co_await makeCards(std::move(pairs));
  if (!current()) co_return;
  allOwnedCards_ = std::move(cards);
  co_await attachCachedFaceImages();
  if (!current()) co_return;
  applyFilters();
  setFilterLoading(false, std::nullopt);
}

QCoro::Task<std::vector<CardCount>> PlayerCollectionViewModel::fetchOwnedCardsByGroup() {
  const std::shared_ptr<bool> alive = life_.flag();
  // Each group's cards go to the cache of the account that asked, and none once it signed out.
  const AccountScope account(env_.settings ? *env_.settings : Settings::standard());
  // The groups as they are now; one call after another.
  const std::vector<CollectionGroup> groups = env_.groups->groups();
  QHash<QString, std::size_t> positions;
  std::vector<CardCount> counts;
  for (const CollectionGroup& group : groups) {
    std::vector<CardCount> pairs = co_await env_.getCollectionCards(group.name);
    if (!*alive || !account.isCurrent()) co_return counts;
    if (env_.storeGroupCards) {
      co_await env_.storeGroupCards(group.name, pairs);
      if (!*alive || !account.isCurrent()) co_return counts;
    }
    for (const CardCount& pair : pairs) {
      const auto it = positions.constFind(pair.cardId);
      if (it == positions.constEnd()) {
        positions.insert(pair.cardId, counts.size());
        counts.push_back(pair);
      } else {
        counts[*it].count = addCounts(counts[*it].count, pair.count);
      }
    }
  }
  co_return counts;
}

QCoro::Task<std::vector<FilteredCollectionCard>> PlayerCollectionViewModel::makeCards(
    std::vector<CardCount> pairs) {
  PlayerList players;
  try {
    players = co_await env_.loadPlayers();
  } catch (const std::exception&) {
    // every card without a record
  }
  auto make = [players, pairs = std::move(pairs)] {
    return makeFilteredCollectionCards(pairs, buildPlayerLookup(players));
  };
  co_return co_await runInBackground(std::move(make));
}

QCoro::Task<void> PlayerCollectionViewModel::attachCachedFaceImages() {
  const std::shared_ptr<bool> alive = life_.flag();
  QStringList keys;
  keys.reserve(static_cast<qsizetype>(allOwnedCards_.size()));
  for (const FilteredCollectionCard& card : allOwnedCards_) {
    if (!card.imageData) keys.append(faceKeyOf(card));
  }
  if (keys.isEmpty() || !env_.cachedImages) co_return;
  const QHash<QString, QByteArray> found = co_await env_.cachedImages(keys);
  if (!*alive || found.isEmpty()) co_return;
  // Merged by face key into the list as it is now, which may be newer than the one read.
  bool changed = false;
  for (FilteredCollectionCard& card : allOwnedCards_) {
    if (card.imageData) continue;
    const auto hit = found.constFind(faceKeyOf(card));
    if (hit == found.constEnd()) continue;
    card.imageData = *hit;
    changed = true;
  }
  if (changed) Q_EMIT filteredChanged();
}

// The filtered grid -----------------------------------------------------------------------

std::vector<FilteredCollectionCard> PlayerCollectionViewModel::filteredCards() const {
  std::vector<FilteredCollectionCard> cards;
  cards.reserve(filteredPositions_.size());
  for (std::size_t position : filteredPositions_) cards.push_back(allOwnedCards_[position]);
  return cards;
}

CollectionPage PlayerCollectionViewModel::filteredPage() const {
  return collectionPage(filteredPositions_.size(), filteredPageIndex_, kFilteredCardsPerPage);
}

std::vector<FilteredCollectionCard> PlayerCollectionViewModel::filteredPageCards() const {
  const CollectionPage page = filteredPage();
  std::vector<FilteredCollectionCard> cards;
  for (std::size_t i = page.begin; i < page.end; ++i) {
    cards.push_back(allOwnedCards_[filteredPositions_[i]]);
  }
  return cards;
}

QVariantList PlayerCollectionViewModel::filteredPageCardsVariant() const {
  QVariantList list;
  for (const FilteredCollectionCard& card : filteredPageCards()) {
    list.append(filteredCollectionCardVariant(card));
  }
  return list;
}

void PlayerCollectionViewModel::setFilteredPageIndex(int index) {
  if (filteredPageIndex_ == index) return;
  filteredPageIndex_ = index;
  Q_EMIT filteredChanged();
}

void PlayerCollectionViewModel::goToPreviousFilteredPage() {
  const CollectionPage page = filteredPage();
  if (page.hasPrevious) setFilteredPageIndex(page.previousIndex);
}

void PlayerCollectionViewModel::goToNextFilteredPage() {
  const CollectionPage page = filteredPage();
  if (page.hasNext) setFilteredPageIndex(page.nextIndex);
}

// The detail screen and the artwork -------------------------------------------------------

void PlayerCollectionViewModel::selectGroup(int index) {
  const std::vector<CollectionGroup>& groups = env_.groups->groups();
  if (detail_ || index < 0 || static_cast<std::size_t>(index) >= groups.size()) return;
  const CollectionGroup& group = groups[static_cast<std::size_t>(index)];
  CollectionDetailViewModel::Environment detail;
  detail.loadPlayerLookup = [load = env_.loadPlayers]() -> QCoro::Task<PlayerLookup> {
    PlayerList players = co_await load();
    auto build = [players = std::move(players)] { return buildPlayerLookup(players); };
    co_return co_await runInBackground(std::move(build));
  };
  detail.cachedGroupCards = env_.cachedGroupCards;
  detail.storeGroupCards = env_.storeGroupCards;
  detail.getCollectionCards = env_.getCollectionCards;
  detail.recordImageIds = env_.recordImageIds;
  detail.cachedImages = env_.cachedImages;
  detail.storeGroupImages = env_.storeGroupImages;
  detail.settings = env_.settings;
  const QPointer<PlayerCollectionViewModel> self(this);
  detail_ = std::make_unique<CollectionDetailViewModel>(
      CollectionDetailGroup{group.name, group.owned, group.total}, std::move(detail), [self] {
        if (self) self->closeDetail();
      });
  Q_EMIT selectedGroupChanged();
}

void PlayerCollectionViewModel::closeDetail() {
  if (!detail_) return;
  const ReleasedModel leaving(detail_);
  Q_EMIT selectedGroupChanged();
}

QObject* PlayerCollectionViewModel::detailViewModelObject() const {
  return detail_.get();
}

void PlayerCollectionViewModel::requestGroupImage(const QString& groupName) {
  if (!env_.loadGroupImage || groupImages_.contains(groupName) ||
      groupImagesRequested_.contains(groupName)) {
    return;
  }
  groupImagesRequested_.insert(groupName);
  auto loadImage = env_.loadGroupImage;
  life_.spawn([this, loadImage, groupName](std::stop_token) -> TaskBody {
    const std::shared_ptr<bool> alive = life_.flag();
    std::optional<QImage> image = co_await loadImage(groupName);
    if (!*alive) co_return;
    groupImagesRequested_.remove(groupName);  // a miss tries again when the tile comes back
    if (!image) co_return;
    groupImages_.insert(groupName, *image);
    Q_EMIT groupImagesChanged();
  });
}

QVariant PlayerCollectionViewModel::groupImage(const QString& groupName) const {
  const auto found = groupImages_.constFind(groupName);
  return found == groupImages_.constEnd() ? QVariant() : QVariant(*found);
}

QVariantMap PlayerCollectionViewModel::texts() const {
  return {{QStringLiteral("title"), QString(CollectionKeys::homeTitle)},
          {QStringLiteral("min"), QString(CollectionKeys::minPlaceholder)},
          {QStringLiteral("max"), QString(CollectionKeys::maxPlaceholder)},
          {QStringLiteral("all"), QString(CollectionKeys::allColors)},
          {QStringLiteral("filterByColor"), QString(CollectionKeys::filterByColor)},
          {QStringLiteral("noMatches"), QString(CollectionKeys::noCardsMatch)},
          {QStringLiteral("showingPrefix"), QString(CollectionKeys::showingPrefix)},
          {QStringLiteral("pagePrefix"), QString(CollectionKeys::pagePrefix)},
          {QStringLiteral("previous"), QString(CollectionKeys::previous)},
          {QStringLiteral("next"), QString(CollectionKeys::next)},
          {QStringLiteral("collected"), QString(CollectionKeys::collectedCaption)}};
}

}  // namespace ostrel
