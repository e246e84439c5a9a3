/*
 * Fills a list of card entries in two passes, first from a local cache and then from a freshly
 * fetched player list, and loads a face picture for the entries. appear() starts load(), which
 * publishes the cached entries, awaits the fetch, and then replaces the cards or reports the
 * failure. Both sources become entries through the same snapshot conversion. When load() resumes,
 * it checks that the object still exists and that its number still equals loadGeneration_, so an
 * overtaken load changes nothing more. Pictures sit in imageData_ by imageKey, apart from the
 * cards, and so survive the replacement.
 */
#include "menu/LatestCardsViewModel.h"

#include <QPointer>

#include "cards/CardImageLoader.h"
#include "cards/PlayerFaceCardModel.h"
#include "menu/LatestCardsCache.h"
#include "menu/MenuKeys.h"
#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "players/PlayerDatabase.h"

namespace ostrel {

namespace {

std::vector<LatestCardItem> itemsOf(const std::vector<LatestCardSnapshot>& snapshots) {
  std::vector<LatestCardItem> items;
  items.reserve(snapshots.size());
  for (const LatestCardSnapshot& snapshot : snapshots) {
    items.push_back(LatestCardItem::initFromSnapshot(snapshot, LatestCardItem::CardSource::Latest));
  }
  return items;
}

}  // namespace

LatestCardItem LatestCardItem::initFromSnapshot(const LatestCardSnapshot& snapshot,
                                                CardSource source) {
  const PlayerRecord record = snapshot.playerRecord();
  LatestCardItem entry;
  entry.item = PlayerFaceItem::initFromRecord(record);
  entry.id = QString::fromStdString(LatestCardsCache::cardKey(record));
  // The prefix keeps an SBC entry's id apart from a latest entry of the same card, while imageKey
  // stays the plain card id, so both use one picture.
  if (source == CardSource::Sbc) entry.id.prepend(QStringLiteral("sbc_"));
  entry.imageKey = entry.item.cardId;
  entry.cardId = entry.item.cardId;
  entry.displayName = entry.item.name;
  entry.color = entry.item.color;
  entry.date = snapshot.date.value_or(0);
  entry.source = source;
  return entry;
}

// The order is the loading preference: loadImage() asks for the first name and passes the rest as
// alternatives. With card image " 77 ", base id "77" and id "901", the result is "77", "901".
QStringList LatestCardItem::faceNameCandidates() const {
  QStringList raw;
  if (item.cardImage && !item.cardImage->isEmpty()) raw.append(*item.cardImage);
  if (item.baseId && !item.baseId->isEmpty()) raw.append(*item.baseId);
  raw.append(item.id);
  QStringList names;
  for (const QString& name : raw) {
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty() && !names.contains(trimmed)) names.append(trimmed);
  }
  return names;
}

LatestCardsViewModel::LatestCardsViewModel(Environment environment, std::function<void()> onClose,
                                           QObject* parent)
    : QObject(parent), env_(environment), onClose_(std::move(onClose)) {}

// tasks_ is the last member declared, so it is destroyed first, while the members its coroutines
// use still exist.
LatestCardsViewModel::~LatestCardsViewModel() = default;

void LatestCardsViewModel::appear() {
  tasks_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  tasks_.emplace_back([this](std::stop_token) -> TaskBody { co_await load(); });
}

void LatestCardsViewModel::close() {
  if (onClose_) onClose_();
}

QCoro::Task<void> LatestCardsViewModel::load() {
  QPointer<LatestCardsViewModel> self(this);
  // Each load takes the next number. If load 1 still waits for its fetch when a second appearance
  // starts load 2, load 1 resumes, finds 2 instead of 1 and returns without touching the newer
  // cards.
  const std::uint64_t generation = ++loadGeneration_;
  // self is tested first, because loadGeneration_ is a member and cannot be read once the object
  // is gone.
  auto current = [&] { return self && loadGeneration_ == generation; };

  std::vector<LatestCardItem> cached = co_await readCachedItems();
  if (!current()) co_return;
  const bool hadCachedItems = !cached.empty();
  applyCachedItems(cached);
  if (hadCachedItems) loadImages(cards_);

  std::optional<std::vector<LatestCardItem>> fresh;
  QString failure;
  try {
    fresh = co_await fetchFreshItems();
  } catch (const AppError& error) {
    failure = error.message();
  }
  if (!current()) co_return;
  if (!fresh) {
    showLoadError(hadCachedItems, failure);
    co_return;
  }
  setCards(std::move(*fresh));
  isLoading_ = false;
  Q_EMIT stateChanged();
  loadImages(cards_);
}

QCoro::Task<std::vector<LatestCardItem>> LatestCardsViewModel::readCachedItems() {
  LatestCardsCache* cache = env_.cache;
  if (!cache) co_return std::vector<LatestCardItem>{};
  auto read = [cache] { return itemsOf(cache->readSnapshots()); };
  co_return co_await runInBackground(std::move(read));
}

QCoro::Task<std::vector<LatestCardItem>> LatestCardsViewModel::fetchFreshItems() {
  // Throwing here sends a missing player list down the same path as a failed fetch: load() catches
  // the error and takes its message.
  if (!env_.players) throw AppError(QStringLiteral("Players"), 0, QStringLiteral("No player list"));
  const PlayersRefresh refresh = co_await env_.players->refreshAndDecodePlayers();
  if (!refresh.payload) {
    throw refresh.decodingError.value_or(
        AppError(QStringLiteral("Players"), 0, QStringLiteral("The player list did not decode")));
  }
  const PlayerList players = refresh.payload->players;
  // The lambda holds its own PlayerList and no pointer to this object, so the background work does
  // not depend on the screen staying open.
  auto select = [players] { return itemsOf(LatestCardsCache::buildSnapshots(players.records())); };
  co_return co_await runInBackground(std::move(select));
}

void LatestCardsViewModel::applyCachedItems(std::vector<LatestCardItem> cached) {
  errorMessage_.reset();
  // Loading goes on visibly just when there is nothing to show yet. This has to be read before
  // cached is moved from on the next line.
  isLoading_ = cached.empty();
  setCards(std::move(cached));
  Q_EMIT stateChanged();
}

void LatestCardsViewModel::showLoadError(bool hadCachedItems, const QString& message) {
  // applyCachedItems() has already set isLoading_ to false in this case, so there is no state left
  // to change.
  if (hadCachedItems) return;
  errorMessage_ = QString(LatestCardsText::loadFailedPrefix) + message;
  isLoading_ = false;
  Q_EMIT stateChanged();
}

void LatestCardsViewModel::setCards(std::vector<LatestCardItem> cards) {
  cards_ = std::move(cards);
  Q_EMIT cardsChanged();
}

void LatestCardsViewModel::loadImages(const std::vector<LatestCardItem>& items) {
  tasks_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  for (const LatestCardItem& item : items) {
    tasks_.emplace_back([this, item](std::stop_token) -> TaskBody { co_await loadImage(item); });
  }
}

QCoro::Task<void> LatestCardsViewModel::loadImage(LatestCardItem item) {
  // The key is inserted before the await, so a second entry with the same imageKey finds it in
  // flight and returns.
  if (imageData_.contains(item.imageKey) || imagesInFlight_.contains(item.imageKey) ||
      !env_.images) {
    co_return;
  }
  QPointer<LatestCardsViewModel> self(this);
  imagesInFlight_.insert(item.imageKey);
  QStringList names = item.faceNameCandidates();
  // takeFirst() also removes the name from the list, so the preferred name is not repeated among
  // the alternatives.
  const QString preferred = names.isEmpty() ? item.cardId : names.takeFirst();
  QByteArray data;
  try {
    data = co_await env_.images->loadPlayerFace(preferred, names);
  } catch (const AppError&) {
    // The tile keeps its placeholder look; a later appearance tries again.
    if (self) imagesInFlight_.remove(item.imageKey);
    co_return;
  }
  if (!self) co_return;
  imagesInFlight_.remove(item.imageKey);
  imageData_.insert(item.imageKey, data);
  Q_EMIT imageDataChanged();
}

QVariantList LatestCardsViewModel::cardsVariant() const {
  QVariantList list;
  list.reserve(static_cast<qsizetype>(cards_.size()));
  for (const LatestCardItem& entry : cards_) {
    list.append(QVariantMap{
        {QStringLiteral("id"), entry.id},
        {QStringLiteral("imageKey"), entry.imageKey},
        {QStringLiteral("cardId"), entry.cardId},
        {QStringLiteral("displayName"), entry.displayName},
        {QStringLiteral("color"), entry.color},
        {QStringLiteral("isSbc"), entry.source == LatestCardItem::CardSource::Sbc},
        {QStringLiteral("item"), playerFaceItemToVariant(entry.item)},
    });
  }
  return list;
}

QVariantMap LatestCardsViewModel::imageDataVariant() const {
  QVariantMap map;
  for (auto it = imageData_.cbegin(); it != imageData_.cend(); ++it)
    map.insert(it.key(), it.value());
  return map;
}

QVariantMap LatestCardsViewModel::texts() const {
  return {{QStringLiteral("title"), QString(LatestCardsText::title)},
          {QStringLiteral("subtitle"), QString(LatestCardsText::subtitle)}};
}

}  // namespace ostrel
