/*
 * Drives the results screen over one list of cards: drags move an offset, a swipe starts a delayed
 * step to the next card, and the step after the last card opens the grid. Setters signal only real
 * changes, and the QML reads values worked out afresh from the list. Showing the page and opening
 * the grid each start a download run, which fills its own copy of the list and swaps it in at the
 * end. Runs and delayed steps outlive the call that started them, so they check after waiting that
 * the model is still there.
 */
#include "packs/results/PackResultsViewModel.h"

#include <QTimer>
#include <algorithm>

#include "cards/CardFaceRules.h"
#include "cards/CardImageLoader.h"
#include "cards/PlayerFaceCardModel.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/DeviceModel.h"
#include "platform/ReducedEffects.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

QString joinedIds(const std::vector<PackCardDisplay>& cards) {
  QStringList ids;
  ids.reserve(static_cast<qsizetype>(cards.size()));
  for (const PackCardDisplay& card : cards) ids.append(card.id);
  return ids.join(QLatin1Char(','));
}

using Snapshot = std::shared_ptr<std::vector<PackCardDisplay>>;

// One child of a prefetch window: a face that arrives lands in the run's own snapshot.
QCoro::Task<void> fetchFace(CardImageLoader* loader, FaceFetch fetch, Snapshot snapshot) {
  QByteArray data;
  try {
    data = co_await loader->loadPlayerFace(fetch.key, fetch.alternatives);
  } catch (const std::exception&) {
    // A failed download ends here so that the other faces of the window still arrive; the card
    // stays without a face and a later run can ask again.
    co_return;
  }
  // Empty data is treated like a failure: storing it would make the card count as having a face,
  // and later runs would skip it.
  if (!data.isEmpty() && fetch.position < snapshot->size()) {
    (*snapshot)[fetch.position].imageData = data;
  }
}

}  // namespace

PackResultsViewModel::PackResultsViewModel(std::vector<PackCardDisplay> cards,
                                           Environment environment, std::function<void()> onClose,
                                           QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      onClose_(std::move(onClose)),
      displayCards_(std::move(cards)) {
  cardIdsKey_ = joinedIds(displayCards_);
  olderIPad_ = env_.isOlderIPad ? env_.isOlderIPad() : isOlderIPad(DeviceClass::current());
}

// A run in flight holds its own reference to this flag, so it can still read it after the model is
// gone.
PackResultsViewModel::~PackResultsViewModel() {
  *alive_ = false;
}

void PackResultsViewModel::setCards(std::vector<PackCardDisplay> cards) {
  // Only the ids are taken from the new list, and their order counts: "a,b" and "b,a" differ.
  // Before the page has appeared the key is just remembered, since appear() starts a run anyway.
  const QString key = joinedIds(cards);
  if (key == cardIdsKey_) return;
  cardIdsKey_ = key;
  if (appeared_) startPrefetch(FacePrefetchTrigger::Shown);
}

void PackResultsViewModel::appear() {
  appeared_ = true;
  setAnimateIn(true, false);
  startPrefetch(FacePrefetchTrigger::Shown);
}

// Drag and swipe ---------------------------------------------------------------------------------

void PackResultsViewModel::dragChanged(double dx, double dy) {
  if (displayCards_.empty()) return;
  setDragOffset(QPointF(dx, dy), reduceMotion_ ? Immediate : FollowFinger);
}

void PackResultsViewModel::dragEnded(double dx, double dy, double width, double height) {
  if (displayCards_.empty()) return;
  const DragEndOutcome outcome = dragEndOutcome(dx, dy, QSizeF(width, height));
  if (!outcome.isSwipe) {
    setDragOffset(outcome.offset, reduceMotion_ ? Immediate : SpringBack);
    return;
  }
  setDragOffset(outcome.offset, reduceMotion_ ? Immediate : FlyAway);
  // Finished steps are cleared here so that the vector does not keep growing. Unfinished ones
  // stay: two quick swipes from index 0 of 5 cards both advance and end at index 2.
  std::erase_if(advances_, [](const CancellableTask& task) { return task.isFinished(); });
  advances_.emplace_back(
      [this](std::stop_token stop) -> TaskBody { co_await advanceAfterSwipe(stop); });
}

TaskBody PackResultsViewModel::advanceAfterSwipe(std::stop_token stop) {
  Clock& clock = env_.clock ? *env_.clock : Clock::shared();
  try {
    co_await clock.sleep(kAdvanceDelay, stop);
  } catch (const AppError&) {
    co_return;  // the screen is gone
  }
  // No member may be touched after a stop, so this check stands between the wait and the first use
  // of the cards.
  if (stop.stop_requested()) co_return;
  const int count = static_cast<int>(displayCards_.size());
  // With 5 cards, index 3 moves on to 4; from 4 the test 4 < 4 fails, so the index stays and the
  // grid opens.
  if (currentIndex_ < count - 1) {
    setCurrentIndex(currentIndex_ + 1);
  } else {
    setShowAll(true);
  }
  // The offset returns to the centre after the index has moved, and without animation, so the next
  // card does not glide in from the edge where the last one left.
  setDragOffset(QPointF(0, 0), Immediate);
}

void PackResultsViewModel::showAllCards() {
  setShowAll(true);
}

void PackResultsViewModel::showSwipeView() {
  setShowAll(false);
}

void PackResultsViewModel::close() {
  setShowAll(false);
  setCurrentIndex(0);
  setDragOffset(QPointF(0, 0), Immediate);
  // The callback comes last, so the state is already reset when it runs and no member is used
  // afterwards.
  if (onClose_) onClose_();
}

// State ---------------------------------------------------------------------------------------

void PackResultsViewModel::setCurrentIndex(int index) {
  if (currentIndex_ == index) return;
  currentIndex_ = index;
  Q_EMIT positionChanged();
}

void PackResultsViewModel::setDragOffset(QPointF offset, DragMotion motion) {
  if (dragOffset_ == offset && dragMotion_ == motion) return;
  dragOffset_ = offset;
  dragMotion_ = motion;
  Q_EMIT dragOffsetChanged();
}

void PackResultsViewModel::setShowAll(bool showAll) {
  if (showAll_ == showAll) return;
  showAll_ = showAll;
  Q_EMIT showAllChanged();
  if (!showAll_) return;
  startPrefetch(FacePrefetchTrigger::ShowAll);
  if (reducedEffects()) {
    setAnimateIn(true, false);
    return;
  }
  // The flag has to drop to false first: it is normally still true from the page's entrance, and
  // setting it to true again would give the grid no change to spring from.
  setAnimateIn(false, false);
  // The grid is laid out first, then springs in on the next turn of the event loop.
  QTimer::singleShot(0, this, [this] { setAnimateIn(true, true); });
}

void PackResultsViewModel::setAnimateIn(bool animateIn, bool springs) {
  if (animateIn_ == animateIn && animateInSprings_ == springs) return;
  animateIn_ = animateIn;
  animateInSprings_ = springs;
  Q_EMIT animateInChanged();
}

void PackResultsViewModel::setReduceMotion(bool reduceMotion) {
  if (reduceMotion_ == reduceMotion) return;
  reduceMotion_ = reduceMotion;
  Q_EMIT effectsChanged();
}

bool PackResultsViewModel::reducedEffects() const {
  if (reduceMotion_) return true;
  return env_.reduceEffects ? env_.reduceEffects() : shouldReduceEffects();
}

// Derived values ----------------------------------------------------------------------------

std::optional<PackCardDisplay> PackResultsViewModel::bestPull() const {
  const auto best = bestPullPosition(displayCards_);
  if (!best) return std::nullopt;
  return displayCards_[*best];
}

QColor PackResultsViewModel::accent() const {
  const auto best = bestPull();
  // A best pull without an item has no colour key, and a missing key matches no keyword, so the
  // accent is cyan, as for an empty list.
  if (!best || !best->item) return accentTint(std::nullopt);
  return accentTint(best->item->color);
}

int PackResultsViewModel::newCount() const {
  return static_cast<int>(std::count_if(displayCards_.begin(), displayCards_.end(),
                                        [](const PackCardDisplay& card) { return card.isNew; }));
}

int PackResultsViewModel::shownIndex() const {
  if (displayCards_.empty()) return 0;
  return std::clamp(currentIndex_, 0, static_cast<int>(displayCards_.size()) - 1);
}

QString PackResultsViewModel::shownCardIdentity() const {
  if (displayCards_.empty()) return {};
  const std::vector<std::size_t> order = swipeOrder(displayCards_);
  // The shown index counts in swipe order and has to go through `order` to reach the stored card:
  // with ratings 90, 70 and 80, index 0 means stored position 1.
  const auto shown = static_cast<std::size_t>(shownIndex());
  return swipeCardIdentity(shown, displayCards_[order[shown]]);
}

QString PackResultsViewModel::counterText() const {
  if (displayCards_.empty()) return {};
  return QString::number(shownIndex() + 1) + QStringLiteral(" / ") +
         QString::number(displayCards_.size());
}

QVariantMap PackResultsViewModel::gridLayout(double width, bool regularWidth) const {
  const PackResultsGridLayout layout = packResultsGridLayout(width, regularWidth, reducedEffects(),
                                                             olderIPad_, displayCards_.size());
  return {
      {QStringLiteral("usableWidth"), layout.usableWidth},
      {QStringLiteral("columns"), layout.columns},
      {QStringLiteral("heroWidth"), layout.heroSize.width()},
      {QStringLiteral("heroHeight"), layout.heroSize.height()},
      {QStringLiteral("simplifiedCells"), layout.simplifiedCells},
      {QStringLiteral("animatedCells"), layout.animatedCells},
  };
}

QSizeF PackResultsViewModel::swipeCardSize(double width, bool regularWidth) const {
  return packResultsSwipeCardSize(width, regularWidth);
}

// Card maps for the QML -----------------------------------------------------------------------

QVariantMap PackResultsViewModel::cardVariant(std::size_t position) const {
  // The position is not range-checked; callers pass positions taken from the current list. An
  // absent rating or image becomes an invalid QVariant, but an item's absent base id becomes an
  // empty string, so `hasBaseId` is what tells absent from empty.
  const PackCardDisplay& card = displayCards_[position];
  QVariantMap map{
      {QStringLiteral("id"), card.id},
      {QStringLiteral("position"), static_cast<int>(position)},
      {QStringLiteral("rating"),
       card.rating ? QVariant(static_cast<qint64>(*card.rating)) : QVariant()},
      {QStringLiteral("ratingText"), ratingText(card.rating)},
      {QStringLiteral("isNew"), card.isNew},
      {QStringLiteral("hasItem"), card.item.has_value()},
      {QStringLiteral("item"), card.item ? playerFaceItemToVariant(*card.item) : QVariantMap()},
      {QStringLiteral("hasImageData"), card.imageData.has_value()},
      {QStringLiteral("imageData"), card.imageData ? QVariant(*card.imageData) : QVariant()},
      {QStringLiteral("cardId"), card.item ? card.item->cardId : QString()},
      {QStringLiteral("baseId"),
       card.item ? QVariant(card.item->baseId.value_or(QString())) : QVariant()},
      {QStringLiteral("hasBaseId"), card.item && card.item->baseId.has_value()},
      {QStringLiteral("itemId"), card.item ? card.item->id : QString()},
  };
  return map;
}

QVariantList PackResultsViewModel::cardsVariant() const {
  QVariantList list;
  for (std::size_t i = 0; i < displayCards_.size(); ++i) list.append(cardVariant(i));
  return list;
}

QVariantList PackResultsViewModel::swipeCardsVariant() const {
  QVariantList list;
  for (const std::size_t position : swipeOrder(displayCards_)) list.append(cardVariant(position));
  return list;
}

QVariantList PackResultsViewModel::gridCardsVariant() const {
  QVariantList list;
  for (const std::size_t position : gridRest(displayCards_)) list.append(cardVariant(position));
  return list;
}

QVariantMap PackResultsViewModel::bestPullVariant() const {
  const auto best = bestPullPosition(displayCards_);
  return best ? cardVariant(*best) : QVariantMap();
}

// Face prefetch -------------------------------------------------------------------------------

void PackResultsViewModel::startPrefetch(FacePrefetchTrigger trigger) {
  const int limit = facePrefetchLimit(trigger, olderIPad_, reducedEffects(), displayCards_.size());
  QCoro::Task<void> run = prefetchFaceImages(limit);  // runs on by itself
}

QCoro::Task<void> PackResultsViewModel::prefetchFaceImages(int limit) {
  if (limit < 1) co_return;
  const Snapshot snapshot = std::make_shared<std::vector<PackCardDisplay>>(displayCards_);
  const std::vector<FaceFetch> work = faceFetchList(*snapshot, limit);
  // Leaving before the counter is raised means that a run with nothing to fetch neither counts as
  // in flight nor signals a change.
  if (work.empty()) co_return;
  const auto window = static_cast<std::size_t>(facePrefetchWindow(reducedEffects()));
  CardImageLoader* loader = env_.images ? env_.images : &CardImageLoader::shared();
  // A local copy, because after a co_await the model may no longer exist and its member could not
  // be read.
  const std::shared_ptr<bool> alive = alive_;
  ++runsInFlight_;
  for (std::size_t start = 0; start < work.size(); start += window) {
    // QCoro tasks start when called, so the downloads of a window run together and the next window
    // waits for the slowest: 10 fetches with a window of 4 go as 4, 4 and 2.
    std::vector<QCoro::Task<void>> children;
    const std::size_t end = std::min(work.size(), start + window);
    for (std::size_t i = start; i < end; ++i)
      children.push_back(fetchFace(loader, work[i], snapshot));
    for (QCoro::Task<void>& child : children) co_await child;
    // A screen that has gone starts no further downloads and keeps nothing.
    if (!*alive) co_return;
  }
  // The counter drops before the signal, so a listener sees this run as ended. All children have
  // been awaited by now, so nothing else writes to the snapshot when it is moved from.
  --runsInFlight_;
  displayCards_ = std::move(*snapshot);
  Q_EMIT displayCardsChanged();
}

}  // namespace ostrel
