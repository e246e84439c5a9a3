/*
 * Loads the cards of one group and feeds the paging, state and faces that QML reads as properties.
 * appear() spawns load(), which fetches the player lookup, the cached counts and the server's
 * counts in turn, merges them in the background and passes the list to setCards(). An image pass
 * then adds faces to the list, and a page change starts another pass. Other work can run during an
 * await, so load() checks afterwards that the screen, the account and its own load number still
 * hold, while the image pass checks the screen and merges by card id.
 */
#include "collection/CollectionDetailViewModel.h"

#include <QVariantMap>
#include <algorithm>
#include <exception>
#include <utility>

#include "cards/CardImageLoader.h"
#include "cards/CardsKeys.h"
#include "cards/PlayerFaceCardModel.h"
#include "collection/CollectionKeys.h"
#include "collection/CollectionTileRules.h"
#include "net/GRPCLoginService.h"
#include "platform/BlockingWork.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"

namespace ostrel {

namespace {

QString faceKeyOf(const CollectionOwnedCard& card) {
  // The item's card id takes precedence; a card without an item still gets a face key, made from
  // its own id.
  return CardImageLoader::playerFaceCacheKey(card.item ? card.item->cardId : card.id);
}

}  // namespace

QVariantMap collectionOwnedCardVariant(const CollectionOwnedCard& card) {
  QVariantMap map;
  map.insert(QStringLiteral("id"), card.id);
  map.insert(QStringLiteral("count"), QVariant::fromValue(card.count));
  map.insert(QStringLiteral("owned"), card.isOwned());
  map.insert(QStringLiteral("item"),
             card.item ? QVariant(playerFaceItemToVariant(*card.item)) : QVariant());
  map.insert(QStringLiteral("imageData"), card.imageData ? QVariant(*card.imageData) : QVariant());
  return map;
}

CollectionDetailViewModel::CollectionDetailViewModel(CollectionDetailGroup group,
                                                     Environment environment,
                                                     std::function<void()> onClose, QObject* parent)
    : QObject(parent),
      group_(std::move(group)),
      env_(std::move(environment)),
      onClose_(std::move(onClose)) {}

CollectionDetailViewModel::~CollectionDetailViewModel() {
  // The destructor body runs before any member is destroyed, which matters because the spawned
  // tasks capture this and read the members.
  life_.end();
}

QCoro::Task<void> CollectionDetailViewModel::waitForTasks() {
  co_await life_.settled();
}

bool CollectionDetailViewModel::reviewPlaceholderMode() const {
  Settings& settings = env_.settings ? *env_.settings : Settings::standard();
  return settings.boolValue(kReviewPlaceholderModeKey).value_or(false);
}

QString CollectionDetailViewModel::title() const {
  return collectionDetailTitle(group_.name, reviewPlaceholderMode());
}

QString CollectionDetailViewModel::collectedText() const {
  const CollectedCounts counts = collectedCounts(cards_, group_.owned, group_.total);
  return QString::number(counts.owned) + QLatin1Char('/') + QString::number(counts.total);
}

QString CollectionDetailViewModel::contentState() const {
  // Loading comes first, so a reload shows "loading" even while cards_ still holds the previous
  // list.
  if (isLoading_) return QStringLiteral("loading");
  if (errorMessage_) return QStringLiteral("error");
  if (!cards_.empty()) return QStringLiteral("cards");
  return QStringLiteral("empty");
}

CollectionPage CollectionDetailViewModel::page() const {
  return collectionPage(cards_.size(), pageIndex_, kCardsPerPage);
}

std::vector<CollectionOwnedCard> CollectionDetailViewModel::pageCards() const {
  const CollectionPage current = page();
  return {cards_.begin() + static_cast<std::ptrdiff_t>(current.begin),
          cards_.begin() + static_cast<std::ptrdiff_t>(current.end)};
}

QVariantList CollectionDetailViewModel::pageCardsVariant() const {
  QVariantList list;
  const CollectionPage current = page();
  // Only the current page's cards become maps, read in place from the half-open range begin to
  // end.
  for (std::size_t i = current.begin; i < current.end; ++i) {
    list.append(collectionOwnedCardVariant(cards_[i]));
  }
  return list;
}

QVariantMap CollectionDetailViewModel::texts() const {
  return {{QStringLiteral("collectedPrefix"), QString(CollectionKeys::collectedPrefix)},
          {QStringLiteral("showingPrefix"), QString(CollectionKeys::showingPrefix)},
          {QStringLiteral("pagePrefix"), QString(CollectionKeys::pagePrefix)},
          {QStringLiteral("previous"), QString(CollectionKeys::previous)},
          {QStringLiteral("next"), QString(CollectionKeys::next)},
          {QStringLiteral("notOwned"), QString(CollectionKeys::notOwned)},
          {QStringLiteral("empty"), QString(CollectionKeys::noCardsInCollection)}};
}

// The page is announced before the image pass starts, so it does not wait for faces. The pass also
// picks up finds that an earlier pass left out at its limit.
void CollectionDetailViewModel::setPageIndex(int index) {
  if (pageIndex_ == index) return;
  pageIndex_ = index;
  Q_EMIT pageChanged();
  // The faces of the whole list, not only the new page.
  life_.spawn([this](std::stop_token) -> TaskBody { co_await loadCachedFaceImages(); });
}

void CollectionDetailViewModel::setCards(std::vector<CollectionOwnedCard> cards) {
  // Compared before the move, because afterwards cards_ already has the new size.
  const bool countChanged = cards.size() != cards_.size();
  cards_ = std::move(cards);
  Q_EMIT cardsChanged();
  Q_EMIT pageChanged();
  // A reload with the same number of cards leaves the page index alone. When the index does move,
  // pageChanged goes out a second time so that QML reads the page for the new index.
  if (countChanged) {
    const int index = pageIndexAfterCountChange(cards_.size(), pageIndex_, kCardsPerPage);
    if (index != pageIndex_) {
      pageIndex_ = index;
      Q_EMIT pageChanged();
    }
  }
}

void CollectionDetailViewModel::appear() {
  life_.spawn([this](std::stop_token) -> TaskBody { co_await load(); });
}

void CollectionDetailViewModel::goToPreviousPage() {
  const CollectionPage current = page();
  if (current.hasPrevious) setPageIndex(current.previousIndex);
}

void CollectionDetailViewModel::goToNextPage() {
  const CollectionPage current = page();
  if (current.hasNext) setPageIndex(current.nextIndex);
}

void CollectionDetailViewModel::close() {
  if (onClose_) onClose_();
}

QCoro::Task<void> CollectionDetailViewModel::load() {
  const std::shared_ptr<bool> alive = life_.flag();
  // Each load takes its own number: if a second one starts, loads_ goes from 1 to 2 and the first,
  // still holding 1, stops being current.
  const std::uint64_t load = ++loads_;
  // The group's cards are cached for the account that asked, and shown only while it is signed in.
  const AccountScope account(env_.settings ? *env_.settings : Settings::standard());
  // The alive flag is a shared copy and is tested first, because loads_ belongs to this object and
  // may be read only while it exists.
  auto current = [this, alive, load, &account] {
    return *alive && loads_ == load && account.isCurrent();
  };
  isLoading_ = true;
  errorMessage_.reset();
  Q_EMIT stateChanged();

  const QString name = group_.name;
  // A co_await is not allowed in a catch handler, so the flag carries the outcome out, and one
  // check below covers success and failure before anything is shown.
  PlayerLookup lookup;
  bool loaded = false;
  try {
    lookup = co_await env_.loadPlayerLookup();
    loaded = true;
  } catch (const std::exception&) {
  }
  if (!current()) co_return;
  if (!loaded) {
    isLoading_ = false;
    errorMessage_ = QString(CollectionKeys::failedToLoadPlayerData);
    Q_EMIT stateChanged();
    co_return;
  }

  std::vector<CardCount> owned;
  if (env_.cachedGroupCards) owned = co_await env_.cachedGroupCards(name);
  if (!current()) co_return;
  std::optional<std::vector<CardCount>> fromServer;
  std::optional<QString> failure;
  try {
    std::vector<CardCount> pairs = co_await env_.getCollectionCards(name);
    fromServer = std::move(pairs);
  } catch (const std::exception& error) {
    // The cached counts stand, without a message.
    failure = failureText(error);
  }
  // The load number is left out here on purpose of the cache: a load replaced by a newer one still
  // has valid server counts for this account, so it stores them and stops only before the merge.
  if (!*alive || !account.isCurrent()) co_return;
  // Here current() does count, so a replaced load cannot put its error over the newer one's state.
  // With cached counts present, the load goes on to merge those instead.
  if (!fromServer && owned.empty() && current()) {
    // With nothing cached, every card would read as not owned: a failure is not a result.
    isLoading_ = false;
    errorMessage_ = QString(CollectionKeys::failedToLoadCards) + failure.value_or(QString());
    Q_EMIT stateChanged();
    co_return;
  }
  if (fromServer) {
    if (env_.storeGroupCards) co_await env_.storeGroupCards(name, *fromServer);
    if (!*alive || !account.isCurrent()) co_return;
    if (env_.recordImageIds) {
      QStringList ids;
      for (const CardCount& pair : *fromServer) ids.append(pair.cardId);
      // The task gets its own copies of the function and the ids, so it does not read env_ later.
      auto record = env_.recordImageIds;
      life_.spawn([record, ids](std::stop_token) -> TaskBody { co_await record(ids); });
    }
    owned = std::move(*fromServer);
  }
  if (!current()) co_return;

  // The merge builds a new list, so faces already on the cards are collected by card id and handed
  // to it.
  QHash<QString, QByteArray> images;
  for (const CollectionOwnedCard& card : cards_) {
    if (card.imageData) images.insert(card.id, *card.imageData);
  }
  // Everything is captured by value: the merge runs in the background and must not touch members.
  auto merge = [name, lookup, owned = std::move(owned), images = std::move(images)] {
    return mergeOwnedCards(name, lookup, owned, images);
  };
  std::vector<CollectionOwnedCard> merged = co_await runInBackground(std::move(merge));
  if (!current()) co_return;
  setCards(std::move(merged));
  // Loading ends after the cards are in place, so the stateChanged below never exposes the old
  // list.
  isLoading_ = false;
  // An empty list also sets a message, so contentState() answers "error" with that text.
  if (cards_.empty()) {
    errorMessage_ = QString(CollectionKeys::noCardsInCollection);
  } else {
    errorMessage_.reset();
  }
  Q_EMIT stateChanged();
  co_await loadCachedFaceImages();
}

QCoro::Task<void> CollectionDetailViewModel::loadCachedFaceImages() {
  const std::shared_ptr<bool> alive = life_.flag();
  QStringList keys;
  QStringList ids;
  for (const CollectionOwnedCard& card : cards_) {
    // The two lists stay parallel: ids[i] and keys[i] belong to the same card. Cards not owned, or
    // with a face already, are not looked up.
    if (!card.isOwned() || card.imageData) continue;
    ids.append(card.id);
    keys.append(faceKeyOf(card));
  }
  QHash<QString, QByteArray> found;
  if (!keys.isEmpty() && env_.cachedImages) found = co_await env_.cachedImages(keys);
  if (!*alive) co_return;

  // At most one pass's worth of finds, in list order, merged by card id into the list as it is
  // now: a newer load's list keeps its cards and gains these faces.
  QHash<QString, QByteArray> finds;
  // With 400 faces found, this pass takes the first 300; the next pass skips those cards and can
  // take the other 100.
  for (qsizetype i = 0; i < ids.size() && finds.size() < kImagePassLimit; ++i) {
    const auto hit = found.constFind(keys[i]);
    if (hit != found.constEnd()) finds.insert(ids[i], *hit);
  }
  bool changed = false;
  QHash<QString, QByteArray> held;
  for (CollectionOwnedCard& card : cards_) {
    if (!card.imageData) {
      const auto hit = finds.constFind(card.id);
      // Ownership is tested again because a newer load may have replaced the list during the
      // lookup.
      if (hit != finds.constEnd() && card.isOwned()) {
        card.imageData = *hit;
        changed = true;
      }
    }
    if (card.imageData) held.insert(card.id, *card.imageData);
  }
  // This is the full set of faces now on the cards, not just the new finds, and it is handed over
  // even when nothing changed.
  if (env_.storeGroupImages) env_.storeGroupImages(group_.name, std::move(held));
  if (changed) Q_EMIT pageChanged();
}

}  // namespace ostrel
