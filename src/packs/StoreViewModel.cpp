/*
 * Drives the store screen: it loads the catalogue and the saved packs, runs the buy, save and open
 * requests, and publishes rows, results, banner and toast. User actions start coroutines that may
 * outlive the model, so these hold the shared Context and look up the model again after waiting.
 * One request runs at a time behind isRequestInFlight_, while isBuyingPack_ lasts until a purchase
 * has shown its results. State changes emit rowsChanged, which refills both row models. Replies
 * are also tied to the account that sent them and are dropped once it is no longer current.
 */
#include "packs/StoreViewModel.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "packs/PackCatalogueFetch.h"
#include "packs/PackFlowContext.h"
#include "packs/PackOdds.h"
#include "packs/StoreKeys.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "players/NewCardCache.h"
#include "players/PlayerDatabase.h"
#include "players/PlayerLookup.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

// Shared by the model and its running flows, so the environment and callbacks stay alive for a
// flow whose model is gone. Its model pointer then reads null.
struct StoreViewModel::Context : PackFlowContext<StoreViewModel::Environment, StoreViewModel> {
  using PackFlowContext::PackFlowContext;
};

namespace {

QString packTitle(const PackDefinition& pack) {
  // An empty name is treated like a missing one, so a row has its id as a title at worst.
  return pack.name && !pack.name->isEmpty() ? *pack.name : pack.id;
}

QVariantList chipTexts(const QStringList& keys, int maxCount) {
  QVariantList chips;
  for (const QString& key : keys.mid(0, maxCount)) chips.append(filterChipText(key));
  return chips;
}

}  // namespace

const std::vector<int>& StoreViewModel::purchaseQuantityOptions() {
  // Built on first use and kept, so the returned reference stays valid between calls.
  static const std::vector<int> options{1, 5, 10, 15};
  return options;
}

StoreViewModel::StoreViewModel(std::int64_t coins, Environment environment, Callbacks callbacks,
                               QObject* parent)
    : QObject(parent),
      context_(std::make_shared<Context>(std::move(environment), std::move(callbacks))),
      coins_(coins) {
  context_->model = this;
  // Connected before outside code can connect, so with direct connections the row models are
  // refilled before later listeners to rowsChanged run.
  connect(this, &StoreViewModel::rowsChanged, this, [this] {
    packRowModel_.setRows(packRows());
    ownedRowModel_.setRows(ownedRows());
  });
}

StoreViewModel::~StoreViewModel() = default;

void StoreViewModel::setCoins(std::int64_t coins) {
  if (coins_ == coins) return;
  coins_ = coins;
  Q_EMIT coinsChanged();
  // Affordability is baked into the rows, so a new balance has to rebuild them.
  Q_EMIT rowsChanged();
}

QString StoreViewModel::selectedTabName() const {
  switch (selectedTab_) {
    case StoreTab::today:
      return QStringLiteral("today");
    case StoreTab::mine:
      return QStringLiteral("mine");
    case StoreTab::tokens:
      return QStringLiteral("tokens");
  }
  return {};
}

void StoreViewModel::selectTab(const QString& name) {
  // Starts from the current tab, so an unknown name changes nothing. The names are those of
  // selectedTabName, not the raw values of storeTabRawValue.
  StoreTab tab = selectedTab_;
  if (name == QLatin1String("today")) tab = StoreTab::today;
  if (name == QLatin1String("mine")) tab = StoreTab::mine;
  if (name == QLatin1String("tokens")) tab = StoreTab::tokens;
  if (tab == selectedTab_) return;
  selectedTab_ = tab;
  Q_EMIT selectedTabChanged();
}

void StoreViewModel::setPurchaseQuantity(int quantity) {
  if (purchaseQuantity_ == quantity) return;
  purchaseQuantity_ = quantity;
  Q_EMIT purchaseQuantityChanged();
  // Each pack row carries the total and the affordability for this quantity.
  Q_EMIT rowsChanged();
}

QVariantMap StoreViewModel::layoutMetrics(double width, double height, double safeTop,
                                          double safeBottom, bool regularWidth) {
  const StoreLayoutMetrics m = storeLayoutMetrics(width, height, safeTop, safeBottom, regularWidth);
  return {{QStringLiteral("wide"), m.wide},
          {QStringLiteral("sideMargin"), m.sideMargin},
          {QStringLiteral("contentWidth"), m.contentWidth},
          {QStringLiteral("heroHeight"), m.heroHeight},
          {QStringLiteral("topInset"), m.topInset},
          {QStringLiteral("columnSpacing"), m.columnSpacing},
          {QStringLiteral("bottomPadding"), m.bottomPadding},
          {QStringLiteral("closeLeadingPadding"), m.closeLeadingPadding}};
}

QVariantMap StoreViewModel::texts() {
  return {{QStringLiteral("loadingPacks"), QString(StoreKeys::loadingPacks)},
          {QStringLiteral("loadingOwnedPacks"), QString(StoreKeys::loadingOwnedPacks)},
          {QStringLiteral("noPacks"), QString(StoreKeys::noPacks)},
          {QStringLiteral("noOwnedPacks"), QString(StoreKeys::noOwnedPacks)}};
}

QVariantList StoreViewModel::quantityOptions() {
  QVariantList options;
  for (const int option : purchaseQuantityOptions()) options.append(option);
  return options;
}

// Loading ---------------------------------------------------------------------------------------

void StoreViewModel::appear() {
  life_.spawn([this](std::stop_token) -> TaskBody { co_await loadStoreOnAppear(); });
}

void StoreViewModel::refresh() {
  life_.spawn([this](std::stop_token) -> TaskBody { co_await refreshStore(); });
}

QCoro::Task<void> StoreViewModel::loadStoreOnAppear() {
  if (hasLoadedData_) co_return;
  // Set before the wait, so a second appearance during the first load does not start another. It
  // stays set after a failed load; refresh is the way to try again.
  hasLoadedData_ = true;
  co_await refreshStore();
}

QCoro::Task<void> StoreViewModel::refreshStore() {
  // The store can be destroyed while the first load is suspended, so the guard is tested before
  // touching members again.
  const QPointer<StoreViewModel> self = this;
  co_await loadTodayPacks();
  if (!self) co_return;
  co_await loadOwnedPacks();
}

QCoro::Task<void> StoreViewModel::loadTodayPacks() {
  // A call during a running load returns at once and does not wait for that load.
  if (isLoadingPacks_) co_return;
  isLoadingPacks_ = true;
  Q_EMIT loadingChanged();
  const QPointer<StoreViewModel> self = this;
  const std::shared_ptr<Context> context = context_;
  std::optional<std::vector<PackDefinition>> loaded;
  // Player picks are dropped while fetching, so packs_ and the lookups in buy and saveForLater do
  // not contain them.
  const std::function<bool(const PackDefinition&)> sold = [](const PackDefinition& pack) {
    return !isPlayerPickPack(pack);
  };
  try {
    loaded = co_await fetchPackDefinitions(context->env.getPacks, &context->clock(), sold);
  } catch (const std::exception&) {
  }
  // Checked before any member is written, since the model may have gone during the fetch.
  if (!self) co_return;
  // A failed fetch leaves the earlier packs on show and only raises the banner.
  if (loaded) {
    packs_ = std::move(*loaded);
  } else {
    setErrorMessage(QString(StoreKeys::failedToLoadPacks));
  }
  isLoadingPacks_ = false;
  Q_EMIT loadingChanged();
  Q_EMIT rowsChanged();
}

QCoro::Task<void> StoreViewModel::loadOwnedPacks() {
  if (isLoadingOwned_) co_return;
  isLoadingOwned_ = true;
  Q_EMIT loadingChanged();
  const QPointer<StoreViewModel> self = this;
  const std::shared_ptr<Context> context = context_;
  std::optional<std::vector<game::OwnedPack>> loaded;
  try {
    loaded = co_await context->fetchOwnedPacks();
  } catch (const std::exception&) {
  }
  if (!self) co_return;
  if (loaded) {
    // Picks are removed before the list is stored, so ownedPacks_ and groups_ cover the same
    // packs.
    std::erase_if(*loaded, [](const game::OwnedPack& owned) { return isPlayerPickPack(owned); });
    ownedPacks_ = std::move(*loaded);
    // Groups are derived from the stored list and must be rebuilt whenever it changes; on failure
    // both keep their earlier contents.
    groups_ = ownedPackGroups(ownedPacks_);
  } else {
    setErrorMessage(QString(StoreKeys::failedToLoadOwnedPacks));
  }
  isLoadingOwned_ = false;
  Q_EMIT loadingChanged();
  Q_EMIT rowsChanged();
}

// Actions ---------------------------------------------------------------------------------------

void StoreViewModel::buy(const QString& packId) {
  // An id that is no longer in the list does nothing, as can happen when a reload replaced the
  // packs after the row was drawn.
  for (const PackDefinition& pack : packs_) {
    if (pack.id == packId) {
      QCoro::Task<void> flow = buyPack(pack);  // runs on by itself
      return;
    }
  }
}

void StoreViewModel::saveForLater(const QString& packId) {
  for (const PackDefinition& pack : packs_) {
    if (pack.id == packId) {
      // The task object is dropped here; the flow keeps running and guards itself against a second
      // request.
      QCoro::Task<void> flow = savePackForLater(pack);
      return;
    }
  }
}

void StoreViewModel::openGroup(const QString& groupId) {
  for (const OwnedPackGroup& group : groups()) {
    if (group.id == groupId) {
      QCoro::Task<void> flow = openSavedGroup(group);
      return;
    }
  }
}

void StoreViewModel::closeResults() {
  // Makes a repeated close harmless: the signals go out once per presentation.
  if (!showResults_) return;
  showResults_ = false;
  // The screen may be calling from its own close button: it goes once that call has returned.
  PackResultsViewModel* closed = resultsViewModel_.release();
  Q_EMIT resultsViewModelChanged();
  Q_EMIT resultsChanged();
  if (closed) closed->deleteLater();
}

void StoreViewModel::presentResults() {
  // An earlier results model may still be in use by the screen or on the call stack, so it too is
  // deleted from the event loop.
  if (resultsViewModel_) resultsViewModel_.release()->deleteLater();
  PackResultsViewModel::Environment environment;
  environment.clock = context_->env.clock;
  // Takes its cards from openedCards_, so setOpenedCards has to run first. The unique_ptr owns the
  // model although it also has a parent; destroying it removes it from the parent's children, so
  // it is not deleted twice.
  resultsViewModel_ = std::make_unique<PackResultsViewModel>(
      openedCards_, std::move(environment), [this] { closeResults(); }, this);
  showResults_ = true;
  Q_EMIT resultsViewModelChanged();
  Q_EMIT resultsChanged();
}

void StoreViewModel::close() {
  context_->call(context_->callbacks.onClose);
}

template <typename Reply>
bool StoreViewModel::settleReply(StoreViewModel* model,
                                 const CallOutcome<Reply, PackRequestFailure>& outcome) {
  // Cleared for success and failure alike, so the buttons come back whatever the outcome.
  if (model) model->setRequestInFlight(false);
  const std::optional<Reply>& reply = outcome.reply;
  if (reply && reply->ok()) return true;
  if (model) {
    // A refusal shows the server's own text; with no reply at all the text comes from the request
    // failure. True is returned only when a reply exists, which lets callers dereference it.
    model->setErrorMessage(reply ? QString::fromStdString(reply->error()) : outcome.failure.text);
  }
  return false;
}

// Takes the pack by value because packs_ may be replaced by a reload while the request is waiting.
QCoro::Task<void> StoreViewModel::buyPack(PackDefinition pack) {
  if (isRequestInFlight_) co_return;
  // Fixed before the request, so changing the picker meanwhile does not alter what is sent or
  // reported. Values of 1, 0 and below all buy one pack.
  const std::int64_t quantity = purchaseQuantity_ < 2 ? 1 : purchaseQuantity_;
  setRequestInFlight(true);
  setBuyingPack(true);
  const std::shared_ptr<Context> context = context_;
  // Captured before sending, so the reply is judged against the account that made the request.
  const AccountScope account = context->account();
  const CallOutcome<game::PurchasePackResponse, PackRequestFailure> outcome =
      co_await awaitPackRequest(
          [&] { return context->game().purchasePack(pack.id, quantity, false); });
  context->readAgainAfterNoAnswer(outcome.failure, account);
  // Read after the wait, not before it: the model may be gone, yet the events and callbacks below
  // still run through the context.
  StoreViewModel* model = context->model.data();
  if (!settleReply(model, outcome)) {
    // Only the purchase's own failure ends it: a save or an open that fails while this
    // purchase still builds its results must not re-enable Buy.
    if (model) model->setBuyingPack(false);
    co_return;
  }
  const game::PurchasePackResponse& reply = *outcome.reply;
  // A reply whose account signed out meanwhile shows, writes and reports nothing.
  if (!account.isCurrent()) {
    if (model) model->setBuyingPack(false);
    co_return;
  }
  context->reportEvent(account, StoreKeys::packBuyEvent, quantity);
  context->call(context->callbacks.onStatsNeedsRefresh);
  // Without cards there is nothing to reveal, so the purchase ends here and the buying flag must
  // be cleared on this path too.
  if (reply.opened_cards().empty()) {
    if (model) model->setBuyingPack(false);
    co_return;
  }
  co_await revealOpenedCards(context, packCardIds(reply.opened_cards()),
                             packCardRatings(reply.opened_card_ratings()), true, account);
}

QCoro::Task<void> StoreViewModel::savePackForLater(PackDefinition pack) {
  // A missing, zero or negative price counts as free. This comes before the request guard, so the
  // message shows even while another request runs.
  if (pack.price.value_or(0) < 1) {
    setErrorMessage(StoreKeys::freePacksCannotBeSaved.toString());
    co_return;
  }
  if (isRequestInFlight_) co_return;
  setRequestInFlight(true);
  const std::shared_ptr<Context> context = context_;
  const AccountScope account = context->account();
  const CallOutcome<game::PurchasePackResponse, PackRequestFailure> outcome =
      co_await awaitPackRequest([&] { return context->game().purchasePack(pack.id, 1, true); });
  // A save adds no card.
  if (context->readAgainAfterNoAnswer(outcome.failure, account, false)) {
    // Without an answer the save may still have gone through, so the list is read again. The
    // request flag is still set during this wait, as settleReply runs only afterwards.
    if (StoreViewModel* shown = context->model.data()) co_await shown->loadOwnedPacks();
  }
  // Looked up anew because the reload above may have outlasted the model.
  StoreViewModel* model = context->model.data();
  if (!settleReply(model, outcome) || !account.isCurrent()) co_return;
  context->reportEvent(account, StoreKeys::packSaveEvent, 1);
  if (model) {
    model->showSavedPackToast(pack);
    co_await model->loadOwnedPacks();
  }
  // Goes through the context, since the model may have been destroyed during the reload just
  // before.
  context->call(context->callbacks.onStatsNeedsRefresh);
}

QCoro::Task<void> StoreViewModel::openSavedGroup(OwnedPackGroup group) {
  if (isRequestInFlight_ || group.ownedIds.isEmpty()) co_return;
  // One tap opens one pack: a group holding three ids sends only the first and leaves the other
  // two.
  const QString ownedId = group.ownedIds.front();
  setRequestInFlight(true);
  const std::shared_ptr<Context> context = context_;
  const AccountScope account = context->account();
  const CallOutcome<game::OpenOwnedPackResponse, PackRequestFailure> outcome =
      co_await awaitPackRequest([&] { return context->game().openOwnedPack(ownedId); });
  if (context->readAgainAfterNoAnswer(outcome.failure, account)) {
    if (StoreViewModel* shown = context->model.data()) co_await shown->loadOwnedPacks();
  }
  StoreViewModel* model = context->model.data();
  if (!settleReply(model, outcome) || !account.isCurrent()) co_return;
  const game::OpenOwnedPackResponse& reply = *outcome.reply;
  // Counts cards, with a floor of 1 so an empty reply still reports an opening.
  context->reportEvent(account, StoreKeys::packOpenEvent, std::max(1, reply.cards_size()));
  co_await revealOpenedCards(context, packCardIds(reply.cards()),
                             packCardRatings(reply.card_ratings()), false, account);
}

// Results ---------------------------------------------------------------------------------------

QCoro::Task<void> StoreViewModel::revealOpenedCards(std::shared_ptr<Context> context,
                                                    QStringList cardIds,
                                                    std::vector<std::int32_t> ratings,
                                                    bool purchase, AccountScope account) {
  // buyPack has reported only the purchase, so the opening is reported here; openSavedGroup has
  // already reported its own. Five cards report 5, none would report 1.
  if (purchase) {
    context->reportEvent(account, StoreKeys::packOpenEvent,
                         std::max<std::int64_t>(1, cardIds.size()));
  }
  const NewCardMarks marks = co_await context->ownedCards->markNewCards(cardIds);
  const PlayerLookup lookup = co_await packResultsLookup(context->env.players);
  // Checked again because the account may have changed during the two waits above. Nothing has
  // been recorded or shown from these cards yet, and only a purchase has a buying flag to clear.
  if (!account.isCurrent()) {
    if (StoreViewModel* model = context->model.data(); model && purchase) {
      model->setBuyingPack(false);
    }
    co_return;
  }
  startOwnedIdsRecord(context->env.recordCollectionImageIds, marks.owned);
  // An optional hook, skipped when the environment does not set it.
  if (context->env.addOpenedCards) context->env.addOpenedCards(cardIds, lookup);
  std::vector<PackCardDisplay> records = buildRevealedCards(cardIds, ratings, marks.newIds, lookup);
  if (StoreViewModel* model = context->model.data()) {
    // The order matters: presentResults copies what setOpenedCards stored, and Buy is released
    // only once the results are up.
    model->setOpenedCards(std::move(records));
    model->presentResults();
    if (purchase) model->setBuyingPack(false);
  }
  context->call(context->callbacks.onCollectionNeedsRefresh);
  if (!purchase) {
    // Opening a saved pack uses it up, so the owned list is reloaded. The model is looked up again
    // because the callback above may have ended it.
    if (StoreViewModel* model = context->model.data()) co_await model->loadOwnedPacks();
  }
  co_await loadResultFaces(context, cardIds);
}

QCoro::Task<void> StoreViewModel::loadResultFaces(std::shared_ptr<Context> context,
                                                  QStringList cardIds) {
  // Faces are only for display, so none are loaded once the model is gone.
  if (!context->model) co_return;
  // Captures nothing and takes its arguments by value, so they live in the coroutine's own frame
  // while it is suspended.
  auto load = [](std::shared_ptr<Context> context, QString cardId) -> QCoro::Task<void> {
    QByteArray data;
    try {
      data = co_await context->loadFace(cardId);
    } catch (const std::exception&) {
    }
    if (StoreViewModel* model = context->model.data(); model && !data.isEmpty()) {
      model->setFaceImage(cardId, data);
    }
  };
  // Every face loads at once; each lands as it arrives.
  std::vector<QCoro::Task<void>> loads;
  for (const QString& cardId : cardIds) loads.push_back(load(context, cardId));
  // Waiting in order does not slow the loads, which are already running; it keeps this flow alive
  // until the last one ends.
  for (QCoro::Task<void>& face : loads) co_await face;
}

void StoreViewModel::setOpenedCards(std::vector<PackCardDisplay> cards) {
  openedCards_ = std::move(cards);
  // An open results screen holds its own cards, so it is handed the new list as well.
  if (resultsViewModel_) resultsViewModel_->setCards(openedCards_);
  Q_EMIT openedCardsChanged();
}

void StoreViewModel::setFaceImage(const QString& cardId, const QByteArray& data) {
  // A card pulled twice loads its face twice: each lands in a record of it still without one.
  const auto record = std::find_if(
      openedCards_.begin(), openedCards_.end(),
      [&](const PackCardDisplay& card) { return card.id == cardId && !card.imageData; });
  // No match means the cards have been replaced since or all records of this card have their
  // picture; the data is dropped.
  if (record == openedCards_.end()) return;
  record->imageData = data;
  if (resultsViewModel_) resultsViewModel_->setCards(openedCards_);
  Q_EMIT openedCardsChanged();
}

// Banner and toast ------------------------------------------------------------------------------

void StoreViewModel::setErrorMessage(std::optional<QString> message) {
  // Read before the message changes, since the test below needs to know whether a banner was up
  // already.
  const bool wasShown = showsErrorBanner();
  if (errorMessage_ == message) return;
  errorMessage_ = std::move(message);
  Q_EMIT errorMessageChanged();
  // The banner goes 2.5 s after it first showed; a message that replaces a shown one keeps
  // that time.
  if (!wasShown && showsErrorBanner()) {
    bannerTimer_ = CancellableTask(
        [this](std::stop_token stop) -> TaskBody { co_await clearBannerLater(stop); });
  }
}

TaskBody StoreViewModel::clearBannerLater(std::stop_token stop) {
  co_await context_->clock().sleep(kBannerDuration, stop);
  // Clears whatever message is current: one that replaced another 2.0 s in is shown for the
  // remaining 0.5 s.
  errorMessage_.reset();
  Q_EMIT errorMessageChanged();
}

void StoreViewModel::showSavedPackToast(const PackDefinition& pack) {
  savedPackToast_ = pack;
  Q_EMIT savedPackToastChanged();
  // Only the id is kept for the timer, so it does not depend on the pack reference after this call
  // returns.
  life_.spawn([this, id = pack.id](std::stop_token stop) -> TaskBody {
    co_await hideToastLater(id, stop);
  });
}

TaskBody StoreViewModel::hideToastLater(QString packId, std::stop_token stop) {
  co_await context_->clock().sleep(kToastDuration, stop);
  hideSavedPackToast(packId);
}

void StoreViewModel::hideSavedPackToast(const QString& packId) {
  // The id must match, so the timer of an earlier toast cannot take down that of another pack
  // saved since.
  if (!savedPackToast_ || savedPackToast_->id != packId) return;
  savedPackToast_.reset();
  Q_EMIT savedPackToastChanged();
}

void StoreViewModel::setRequestInFlight(bool inFlight) {
  if (isRequestInFlight_ == inFlight) return;
  isRequestInFlight_ = inFlight;
  Q_EMIT busyChanged();
  // The rows carry the disabled state of their buttons, so they must be rebuilt along with the
  // busy flag.
  Q_EMIT rowsChanged();
}

// Separate from the request flag: after the reply that one is cleared, while this one keeps Buy
// disabled until the results are shown.
void StoreViewModel::setBuyingPack(bool buying) {
  if (isBuyingPack_ == buying) return;
  isBuyingPack_ = buying;
  Q_EMIT busyChanged();
  Q_EMIT rowsChanged();
}

// Rows ------------------------------------------------------------------------------------------

QVariantMap StoreViewModel::packRow(const PackDefinition& pack, std::int64_t nowMs) const {
  // With a price of 200 and a quantity of 5 the pill shows 1000. Below a quantity of 1 it shows
  // the unit price.
  const std::optional<std::int64_t> total = selectionTotal(pack.price, purchaseQuantity_);
  const bool priced = pack.price && *pack.price != 0;
  // Stricter than priced: a negative price still reads "Buy", but it offers no save and its main
  // button is disabled.
  const bool savable = pack.price && *pack.price > 0;
  QVariantMap row;
  row.insert(QStringLiteral("id"), pack.id);
  row.insert(QStringLiteral("title"), packTitle(pack));
  row.insert(QStringLiteral("imageUrl"), pack.imageUrl.value_or(QString()));
  const std::optional<std::int64_t> cards = pack.count ? packCardCount(*pack.count) : std::nullopt;
  row.insert(QStringLiteral("countText"),
             cards ? QString::number(*cards) +
                         (*cards == 1 ? StoreKeys::oneItemSuffix : StoreKeys::itemsSuffix)
                   : QString());
  row.insert(QStringLiteral("timeText"),
             expiryText(pack.expiresAt, QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC))
                 .value_or(QString()));
  // Keys arrive sorted, so these are the first three in ascending order; a shorter list gives all
  // it has.
  row.insert(QStringLiteral("chips"), chipTexts(packFilterColorKeys(pack), 3));
  row.insert(QStringLiteral("description"), pack.description.value_or(QString()));
  // A total beyond 64 bits cannot be bought; its pill shows the unit price.
  const std::int64_t shown = total.value_or(pack.price.value_or(0));
  row.insert(QStringLiteral("priceText"), storePriceText(shown));
  // Tested on the shown total, not the unit price, so a larger quantity alone can switch it on.
  row.insert(QStringLiteral("wideGauge"), shown >= 1000);
  row.insert(QStringLiteral("mainTitle"), priced ? QStringLiteral("Buy") : QStringLiteral("Open"));
  row.insert(QStringLiteral("mainSymbol"),
             priced ? QStringLiteral("cart.fill") : QStringLiteral("play.fill"));
  row.insert(QStringLiteral("mainDisabled"),
             isRequestInFlight_ || isBuyingPack_ ||
                 !canAffordSelection(pack.price, purchaseQuantity_, coins_));
  row.insert(QStringLiteral("showsSave"), savable);
  // Unlike the main button this ignores isBuyingPack_, so a pack can be saved while a purchase
  // prepares its results. The savable test must come before the price is dereferenced, as the
  // price may be absent.
  row.insert(QStringLiteral("saveDisabled"),
             isRequestInFlight_ || !savable || !canAffordSave(*pack.price, coins_));
  return row;
}

QVariantList StoreViewModel::packRows() const {
  // Read once, so the expiry texts of all rows are measured from the same moment.
  const std::int64_t nowMs = context_->clock().now().toMSecsSinceEpoch();
  QVariantList rows;
  for (const PackDefinition& pack : packs_) {
    if (rows.size() >= kShownListLimit) break;
    rows.append(packRow(pack, nowMs));
  }
  return rows;
}

QVariantList StoreViewModel::ownedRows() const {
  QVariantList rows;
  for (const OwnedPackGroup& group : groups_) {
    // Rows past the limit are not built, which bounds the work of each rowsChanged.
    if (rows.size() >= kShownListLimit) break;
    const QString name = QString::fromStdString(group.pack.name());
    QVariantMap row;
    row.insert(QStringLiteral("id"), group.id);
    row.insert(QStringLiteral("title"), name.isEmpty() ? group.id : name);
    row.insert(QStringLiteral("imageUrl"), QString::fromStdString(group.pack.image_url()));
    row.insert(QStringLiteral("quantityText"), storeQuantityText(group.quantity));
    row.insert(QStringLiteral("quantity"), static_cast<qint64>(group.quantity));
    // Saved packs show at most two chips, against three on a catalogue row, and read them from the
    // snapshot's filters text.
    row.insert(QStringLiteral("chips"), chipTexts(snapshotFilterColorKeys(group.pack), 2));
    row.insert(QStringLiteral("description"), QString::fromStdString(group.pack.description()));
    row.insert(QStringLiteral("openDisabled"), isRequestInFlight_);
    rows.append(row);
  }
  return rows;
}

QVariantMap StoreViewModel::savedPackToastVariant() const {
  // An empty map means that no toast is up.
  if (!savedPackToast_) return {};
  return {{QStringLiteral("id"), savedPackToast_->id},
          {QStringLiteral("title"), packTitle(*savedPackToast_)},
          {QStringLiteral("imageUrl"), savedPackToast_->imageUrl.value_or(QString())}};
}

}  // namespace ostrel
