/*
 * Drives the offer picker from the owned lists to the tiles QML shows. Appearing loads the player
 * lookup and then builds the prepared cards on a background thread; search text and colour only
 * filter that finished list when the tiles are read. A changed card list, a newly filled lookup or
 * a switch to the cards tab starts another preparation, with at most one running at a time.
 * Coroutines hold a shared flag that tells them, after each wait, whether the model still exists.
 */
#include "trading/room/TradingOfferPickerViewModel.h"

#include <QVariantMap>
#include <utility>

#include "collection/RarityImageStore.h"
#include "platform/BlockingWork.h"

namespace ostrel {

namespace {

QString ownedText(std::int64_t count) {
  return QStringLiteral("Owned: ") + QString::number(count);
}

}  // namespace

TradingOfferPickerViewModel::TradingOfferPickerViewModel(
    Environment environment, std::vector<OwnedCardCount> ownedCards,
    std::vector<TradingOwnedPackGroup> ownedPacks, PickerMode initialMode, Callbacks callbacks,
    QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      ownedCards_(std::move(ownedCards)),
      ownedPacks_(std::move(ownedPacks)),
      callbacks_(std::move(callbacks)),
      mode_(initialMode) {
  // Filling in the default here lets colorOptionsVariant call the function without a check.
  if (!environment_.rarityImage) {
    environment_.rarityImage = [](QString key) {
      return RarityImageStore::shared().cachedRarityImage(key);
    };
  }
  // Any change of what the tiles read also changes the empty text.
  for (auto signal :
       {&TradingOfferPickerViewModel::modeChanged, &TradingOfferPickerViewModel::preparingChanged,
        &TradingOfferPickerViewModel::cardTilesChanged,
        &TradingOfferPickerViewModel::packTilesChanged}) {
    connect(this, signal, this, &TradingOfferPickerViewModel::emptyTextChanged);
  }
}

// Suspended coroutines hold their own reference to this flag, so they can still read it after the
// model is gone and stop before touching a member.
TradingOfferPickerViewModel::~TradingOfferPickerViewModel() {
  *alive_ = false;
}

void TradingOfferPickerViewModel::setOwnedCards(std::vector<OwnedCardCount> ownedCards) {
  // The comparison includes the order, so the same entries in another order count as a change and
  // prepare again.
  if (ownedCards == ownedCards_) return;
  ownedCards_ = std::move(ownedCards);
  startPreparation();
}

void TradingOfferPickerViewModel::setOwnedPacks(std::vector<TradingOwnedPackGroup> ownedPacks) {
  if (ownedPacks == ownedPacks_) return;
  ownedPacks_ = std::move(ownedPacks);
  Q_EMIT packTilesChanged();
}

void TradingOfferPickerViewModel::setMode(PickerMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  Q_EMIT modeChanged();
  // showsColorStrip depends on the mode as well as on the open picker, so its signal has to follow
  // a mode change too.
  Q_EMIT showColorPickerChanged();
  // A card list that arrived while the packs tab was open was stored but not prepared, so entering
  // the cards tab always prepares.
  if (mode_ == PickerMode::cards) startPreparation();
}

QString TradingOfferPickerViewModel::modeName() const {
  return mode_ == PickerMode::cards ? QStringLiteral("cards") : QStringLiteral("packs");
}

void TradingOfferPickerViewModel::setModeName(const QString& name) {
  // Any other name leaves the mode as it is.
  if (name == QLatin1String("cards")) setMode(PickerMode::cards);
  if (name == QLatin1String("packs")) setMode(PickerMode::packs);
}

QString TradingOfferPickerViewModel::title() const {
  return mode_ == PickerMode::cards ? QStringLiteral("Select Cards")
                                    : QStringLiteral("Select Packs");
}

void TradingOfferPickerViewModel::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  Q_EMIT filtersChanged();
  Q_EMIT cardTilesChanged();
}

std::vector<const PreparedOwnedCard*> TradingOfferPickerViewModel::filteredCards() const {
  return filterPreparedCards(preparedCards_, searchText_, selectedColor_);
}

std::vector<QString> TradingOfferPickerViewModel::availableColors() const {
  return preparedCardColors(preparedCards_);
}

QString TradingOfferPickerViewModel::emptyText() const {
  if (mode_ == PickerMode::packs)
    return ownedPacks_.empty() ? QStringLiteral("No packs owned.") : QString();
  // Tested before the filter, so the loading text also shows while an older list is still present.
  if (isPreparingCards_) return QStringLiteral("Loading cards...");
  return filteredCards().empty() ? QStringLiteral("No cards found.") : QString();
}

void TradingOfferPickerViewModel::appear() {
  appearTask();
}

QCoro::Task<void> TradingOfferPickerViewModel::appearTask() {
  // Copied before the first wait, because reading alive_ afterwards would go through a model that
  // may be destroyed.
  const std::shared_ptr<bool> alive = alive_;
  co_await loadPlayerLookupIfNeeded();
  if (!*alive) co_return;
  co_await prepareCards(false);
}

void TradingOfferPickerViewModel::addCard(const QString& cardId) {
  if (callbacks_.onAddCard) callbacks_.onAddCard(cardId);
  done();
}

void TradingOfferPickerViewModel::addPack(const QString& packId) {
  if (callbacks_.onAddPack) callbacks_.onAddPack(packId);
  done();
}

void TradingOfferPickerViewModel::done() {
  if (callbacks_.onDismiss) callbacks_.onDismiss();
}

void TradingOfferPickerViewModel::toggleColorPicker() {
  showColorPicker_ = !showColorPicker_;
  Q_EMIT showColorPickerChanged();
}

void TradingOfferPickerViewModel::selectColor(const QString& colorKey) {
  // An unset selection differs from every key, including "", so a first tap on the blank colour
  // selects it and a second tap clears it.
  if (selectedColor_ == colorKey) {
    selectAllColors();
    return;
  }
  selectedColor_ = colorKey;
  Q_EMIT filtersChanged();
  Q_EMIT cardTilesChanged();
}

void TradingOfferPickerViewModel::selectAllColors() {
  if (!selectedColor_) return;
  selectedColor_.reset();
  Q_EMIT filtersChanged();
  Q_EMIT cardTilesChanged();
}

QCoro::Task<void> TradingOfferPickerViewModel::loadPlayerLookupIfNeeded() {
  // A lookup with entries counts as loaded. A failed or empty load leaves it empty, so the next
  // appearance tries again.
  if (!playerLookup_.empty() || !environment_.loadPlayerLookup) co_return;
  const std::shared_ptr<bool> alive = alive_;
  // A copy, so that the loader outlives this model while it runs.
  const auto load = environment_.loadPlayerLookup;
  PlayerLookup lookup;
  // A failure is swallowed and leaves the lookup empty; the cards are then named by their ids
  // instead of the picker failing.
  try {
    lookup = co_await load();
  } catch (...) {
  }
  if (!*alive) co_return;
  const std::size_t before = playerLookup_.size();
  playerLookup_ = std::move(lookup);
  // An empty result starts nothing here, but appearTask still prepares the cards afterwards.
  if (playerLookup_.size() != before) startPreparation();
}

void TradingOfferPickerViewModel::startPreparation() {
  // The task runs up to its first wait within this call and goes on by itself when the returned
  // object is dropped.
  prepareCards(true);
}

QCoro::Task<void> TradingOfferPickerViewModel::prepareCards(bool force) {
  if (mode_ != PickerMode::cards) co_return;
  // Without force, an existing list is kept, so showing the sheet again does not rebuild it.
  if (!force && !preparedCards_.empty()) co_return;
  // The newest list wins: a change during a preparation prepares again after it.
  if (isPreparingCards_) {
    prepareAgain_ = true;
    co_return;
  }
  isPreparingCards_ = true;
  Q_EMIT preparingChanged();
  const std::shared_ptr<bool> alive = alive_;
  // The background thread works on copies, since the main thread may replace both members
  // meanwhile.
  auto build = [cards = ownedCards_, lookup = playerLookup_] {
    return buildPreparedCards(cards, lookup);
  };
  std::vector<PreparedOwnedCard> prepared = co_await runInBackground(std::move(build));
  if (!*alive) co_return;
  preparedCards_ = std::move(prepared);
  // Must be cleared before the restart below, or that call would take itself for a second
  // preparation and only set prepareAgain_ again.
  isPreparingCards_ = false;
  if (std::exchange(prepareAgain_, false)) {
    startPreparation();
    // True here means the restart is under way, and that run will send the signals for the newer
    // list. If the tab has changed to packs, the restart returned at once, so this run goes on and
    // reports its own result.
    if (isPreparingCards_) co_return;
  }
  Q_EMIT preparedCardsChanged();
  Q_EMIT cardTilesChanged();
  Q_EMIT preparingChanged();
}

QVariantList TradingOfferPickerViewModel::cardTilesVariant() const {
  QVariantList tiles;
  for (const PreparedOwnedCard* card : filteredCards()) {
    tiles.append(QVariantMap{{QStringLiteral("id"), card->id},
                             {QStringLiteral("name"), card->name},
                             {QStringLiteral("count"), qint64(card->count)},
                             {QStringLiteral("countText"), ownedText(card->count)}});
  }
  return tiles;
}

QVariantList TradingOfferPickerViewModel::packTilesVariant() const {
  QVariantList tiles;
  for (const TradingOwnedPackGroup& group : ownedPacks_) {
    tiles.append(QVariantMap{
        {QStringLiteral("packId"), group.packId},
        {QStringLiteral("name"), group.name},
        {QStringLiteral("imageUrl"), group.imageUrl ? QVariant(*group.imageUrl) : QVariant()},
        {QStringLiteral("count"), qint64(group.count)},
        {QStringLiteral("countText"), ownedText(group.count)}});
  }
  return tiles;
}

QVariantList TradingOfferPickerViewModel::colorOptionsVariant() const {
  QVariantList options;
  for (const QString& key : availableColors()) {
    const std::optional<QImage> image = environment_.rarityImage(offerPickerRecordColorKey(key));
    options.append(QVariantMap{{QStringLiteral("key"), key},
                               {QStringLiteral("image"), image ? QVariant(*image) : QVariant()}});
  }
  return options;
}

QVariant TradingOfferPickerViewModel::selectedColorVariant() const {
  return selectedColor_ ? QVariant(*selectedColor_) : QVariant();
}

}  // namespace ostrel
