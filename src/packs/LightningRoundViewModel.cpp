/*
 * Drives the lightning round screen: it polls the round's status, ticks a local clock between
 * polls, and buys the selected offer to open now or to save. Each poll, tick or selection changes
 * the stored state and emits a signal, and the texts and checks are then worked out afresh from
 * that state. A purchase runs as a separate coroutine on its own copied context, reaching the
 * screen through a guarded pointer that it reads again after waiting. An opening moves from the
 * reply to the revealed cards, then through the cinematic, if there is a card to show, to the
 * results.
 */
#include "packs/LightningRoundViewModel.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "cards/CardImageLoader.h"
#include "cards/PlayerFaceCardModel.h"
#include "net/GRPCLoginService.h"
#include "net/GamesGRPCService.h"
#include "packs/LightningRoundKeys.h"
#include "packs/LightningRoundRules.h"
#include "packs/PackFlowContext.h"
#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/ScenePhase.h"
#include "players/AccountScope.h"
#include "players/PlayerDatabase.h"
#include "players/PlayerLookup.h"
#include "ui/NumberFormats.h"
#include "ui/NumberRangeTexts.h"
#include "ui/ShownListLimit.h"

namespace ostrel {

using namespace std::chrono_literals;

// Everything an opening needs, copied when it starts, so that it can finish after its screen.
struct LightningRoundViewModel::OpeningFlow {
  // These pointers are borrowed, so what they point to must outlive the flow. The game client,
  // players and images may be null and are checked before use or by the helpers; the games client
  // is filled in by buyLightningPack and is used unchecked.
  GRPCLoginService* gameClient = nullptr;
  GamesGRPCService* gamesClient = nullptr;
  PlayerDatabase* players = nullptr;
  CardImageLoader* images = nullptr;
  NewCardCache newCardCache;
  AccountScope account;
  std::function<void(QStringList, const PlayerLookup&)> addOpenedCards;
  PackFlowEnvironment::OwnedIdsRecord recordCollectionImageIds;
  std::function<void()> onCollectionNeedsRefresh;
  std::function<void()> onStatsNeedsRefresh;
  // Turns null when the screen is destroyed, which is how the flow knows to skip the parts meant
  // for it.
  QPointer<LightningRoundViewModel> screen;
};

namespace {

void call(const std::function<void()>& callback) {
  if (callback) callback();
}

// The revealed card the reveal shows: the earliest of the highest rating.
const PackCardDisplay* bestCard(const std::vector<PackCardDisplay>& cards) {
  const PackCardDisplay* best = nullptr;
  for (const PackCardDisplay& card : cards) {
    // The strict comparison keeps the first of equals: ratings 84, 91, 91 pick the second card.
    if (!best || card.rating > best->rating) best = &card;
  }
  return best;
}

// A missing database, a failed load and an empty list all give an empty lookup, so an opening that
// is already paid for still reaches its reveal.
QCoro::Task<PlayerLookup> lookupOfPlayerList(PlayerDatabase* database) {
  if (!database) co_return PlayerLookup();
  PlayerList players;
  try {
    players = (co_await database->loadPlayers(false)).players;
  } catch (const AppError&) {
    co_return PlayerLookup();
  }
  if (players.empty()) co_return PlayerLookup();
  // The list moves into the closure, so the background work owns its data and shares nothing with
  // this coroutine.
  auto build = [players = std::move(players)] { return buildPlayerLookup(players); };
  co_return co_await runInBackground(std::move(build));
}

// Empty image data is turned into an absent value, so callers have a single form of "no face" to
// handle.
QCoro::Task<std::optional<QByteArray>> faceOf(CardImageLoader* images, QString cardId) {
  if (!images) co_return std::nullopt;
  try {
    QByteArray face = co_await images->loadPlayerFace(cardId, {});
    if (face.isEmpty()) co_return std::nullopt;
    co_return face;
  } catch (const AppError&) {
    co_return std::nullopt;
  }
}

}  // namespace

LightningRoundViewModel::LightningRoundViewModel(Environment environment, Inputs inputs,
                                                 QObject* parent)
    : QObject(parent), env_(std::move(environment)), inputs_(std::move(inputs)) {
  // The order matters: the cinematic's clock falls back to this one, and deviceNowMs below reads
  // it unchecked. The cache has to be filled too, since buyLightningPack dereferences it.
  if (!env_.clock) env_.clock = &Clock::shared();
  if (!env_.newCardCache) env_.newCardCache.emplace();
  if (!env_.cinematic.clock) env_.cinematic.clock = env_.clock;
  status_ = inputs_.initialStatus;
  // Built from status_, so the initial status must be in place first.
  offers_ = offerPages();
  coins_ = inputs_.coins;
  displayNowMs_ = deviceNowMs();
}

LightningRoundViewModel::~LightningRoundViewModel() = default;

std::int64_t LightningRoundViewModel::deviceNowMs() const {
  return env_.clock->now().toMSecsSinceEpoch();
}

bool LightningRoundViewModel::isSceneActive() const {
  // Without a scene phase the screen counts as active, so polling goes on.
  return !env_.scenePhase || env_.scenePhase->isActive();
}

// Derived values ------------------------------------------------------------------------------

bool LightningRoundViewModel::isRoundLive() const {
  return isLightningRoundLive(status_, displayNowMs_);
}

std::optional<game::PackSnapshot> LightningRoundViewModel::selectedPackSnapshot() const {
  return lightningOfferSnapshot(status_, selectedPackIndex_);
}

bool LightningRoundViewModel::canOpenSelectedPack() const {
  return canOpenLightningOffer(status_, displayNowMs_, selectedPackIndex_, isOpening_, coins_);
}

QString LightningRoundViewModel::roundStatusLine() const {
  return lightningRoundStatusLine(status_, displayNowMs_);
}

QString LightningRoundViewModel::openTitle() const {
  return lightningOpenTitle(selectedPackSnapshot(), isOpening_);
}

QString LightningRoundViewModel::saveTitle() const {
  return lightningSaveTitle(selectedPackSnapshot());
}

double LightningRoundViewModel::stockFraction() const {
  return status_ ? lightningStockFraction(*status_) : 0;
}

QString LightningRoundViewModel::coinsText() const {
  return formatDecimalInteger(coins_);
}

QString LightningRoundViewModel::coinsShortText() const {
  return shortFigureText(coins_);
}

QString LightningRoundViewModel::stockText() const {
  return status_ ? lightningStockText(*status_) : QString();
}

int LightningRoundViewModel::shownOfferCount() const {
  // The limit also bounds the selection, so an offer past it can't be selected or bought.
  return status_ ? std::min(status_->packs_size(), kShownListLimit) : 0;
}

QVariantList LightningRoundViewModel::offerPages() const {
  QVariantList list;
  const int shown = shownOfferCount();
  list.reserve(shown);
  for (int i = 0; i < shown; ++i) {
    const game::PackSnapshot& pack = status_->packs(i).pack();
    // The pages hold plain values, which lets applyRoundStatus find out by comparison whether the
    // offers changed.
    list.append(QVariantMap{
        {QStringLiteral("packID"), QString::fromStdString(pack.pack_id())},
        {QStringLiteral("name"), QString::fromStdString(pack.name())},
        {QStringLiteral("imageURL"), QString::fromStdString(pack.image_url())},
        {QStringLiteral("countText"), lightningPackCardsText(pack.count())},
        {QStringLiteral("costText"),
         pack.price() == 0 ? QString(LightningRoundText::free) : priceText(pack.price())},
    });
  }
  return list;
}

void LightningRoundViewModel::setSelectedPackIndex(int index) {
  // The pager selects existing offers only.
  if (index == selectedPackIndex_ || index < 0 || index >= shownOfferCount()) {
    return;
  }
  selectedPackIndex_ = index;
  Q_EMIT roundChanged();
}

void LightningRoundViewModel::setCoins(qint64 coins) {
  if (coins == coins_) return;
  coins_ = coins;
  Q_EMIT coinsChanged();
  Q_EMIT roundChanged();  // whether the balance pays the selected offer
}

void LightningRoundViewModel::setErrorMessage(std::optional<QString> message) {
  if (message == errorMessage_) return;
  errorMessage_ = std::move(message);
  Q_EMIT messagesChanged();
}

void LightningRoundViewModel::setInfoMessage(std::optional<QString> message) {
  if (message == infoMessage_) return;
  infoMessage_ = std::move(message);
  Q_EMIT messagesChanged();
}

// Status and clock ----------------------------------------------------------------------------

void LightningRoundViewModel::applyRoundStatus(const game::GetLightningRoundStatusResponse& reply) {
  // Remembered so that the first status announces its offers even when there are none and the page
  // list stays empty.
  const bool hadStatus = status_.has_value();
  status_ = reply;
  // Only moves the clock forward, and only until the next tick sets it to the device time again;
  // the rules make the same correction whenever they judge the round.
  displayNowMs_ = std::max(displayNowMs_, reply.server_time_ms());
  // When the offers shrink, say from four to two with index 3 selected, the selection returns to
  // the first one. This comes before the signals so that their listeners never read an index past
  // the end.
  if (selectedPackIndex_ >= shownOfferCount()) selectedPackIndex_ = 0;
  // The pager's pages are made again only when the offers change, not at every poll.
  QVariantList pages = offerPages();
  if (!hadStatus || pages != offers_) {
    offers_ = std::move(pages);
    Q_EMIT offersChanged();
  }
  Q_EMIT roundChanged();
}

QCoro::Task<void> LightningRoundViewModel::refreshRoundStatus() {
  // A call during a running refresh returns at once and does not wait for that one's result.
  if (isRefreshing_ || !env_.gameClient) co_return;
  isRefreshing_ = true;
  Q_EMIT refreshingChanged();
  // The request can outlast this object, so after the wait nothing of it may be touched until this
  // pointer has been checked.
  const QPointer<LightningRoundViewModel> self(this);
  GRPCLoginService* client = env_.gameClient;
  std::optional<game::GetLightningRoundStatusResponse> reply;
  QString failure;
  try {
    reply = co_await client->getLightningRoundStatus();
  } catch (const AppError& error) {
    failure = error.message();
  }
  if (!self) co_return;
  // An absent reply marks the failure, not the text, which may be empty.
  if (reply) {
    applyRoundStatus(*reply);
  } else {
    setErrorMessage(failure);
  }
  scheduleRefreshingReset();
}

void LightningRoundViewModel::scheduleRefreshingReset() {
  // Clears the flag in a later turn of the event loop, so another refresh asked for in this same
  // turn is still refused. Passing this as the context drops the timer if the object is destroyed
  // first.
  QTimer::singleShot(0, this, [this] {
    isRefreshing_ = false;
    Q_EMIT refreshingChanged();
  });
}

void LightningRoundViewModel::scheduleOpeningReset() {
  // Until this runs canOpenSelectedPack answers no, so every way out of openLightningOffer that
  // still has a screen must schedule it, or the buttons stay blocked.
  QTimer::singleShot(0, this, [this] {
    isOpening_ = false;
    Q_EMIT roundChanged();
  });
}

void LightningRoundViewModel::onTick() {
  // May set the clock back behind the server's time; lightningRoundNowMs raises it again for each
  // judgement.
  displayNowMs_ = deviceNowMs();
  Q_EMIT roundChanged();
}

TaskBody LightningRoundViewModel::pollRoundStatus(std::stop_token stop) {
  co_await refreshRoundStatus();
  while (!stop.stop_requested()) {
    // Only an active scene asks the server, about 5 seconds after the last answer; an inactive one
    // just looks again after 10.
    if (isSceneActive()) {
      try {
        co_await env_.clock->sleep(5s, stop);
      } catch (const AppError&) {
      }
      // A stop also comes from the screen's destruction: no refresh of a screen that is going.
      if (stop.stop_requested()) co_return;
      co_await refreshRoundStatus();
    } else {
      try {
        co_await env_.clock->sleep(10s, stop);
      } catch (const AppError&) {
      }
    }
  }
}

TaskBody LightningRoundViewModel::tickLoop(std::stop_token stop) {
  while (!stop.stop_requested()) {
    try {
      co_await env_.clock->sleep(1s, stop);
    } catch (const AppError&) {
      // A sleep that fails, as on a stop, ends the loop before onTick could touch the screen.
      co_return;
    }
    onTick();
  }
}

void LightningRoundViewModel::appear() {
  // Kept apart from the polling task, which disappear ends: this first request may run on after
  // that. If it is still running, the poll's own first refresh returns at once.
  if (!status_) {
    firstRefresh_.emplace([this](std::stop_token) -> TaskBody { co_await refreshRoundStatus(); });
  }
  // The checks make repeated calls harmless: a second appear starts no second loop.
  if (!refreshTask_) {
    refreshTask_.emplace(
        [this](std::stop_token stop) -> TaskBody { co_await pollRoundStatus(stop); });
  }
  if (!tickTask_) {
    tickTask_.emplace([this](std::stop_token stop) -> TaskBody { co_await tickLoop(stop); });
  }
}

void LightningRoundViewModel::disappear() {
  // Emptying the tasks stops the loops and also lets the next appear start them again.
  refreshTask_.reset();
  tickTask_.reset();
}

void LightningRoundViewModel::close() {
  call(inputs_.onClose);
}

// Opening -------------------------------------------------------------------------------------

void LightningRoundViewModel::buyLightningPack(bool saveForLater) {
  // This check includes isOpening_, so a second tap during an opening does nothing.
  if (!canOpenSelectedPack() || !status_) return;
  // The round and pack are fixed at the tap; a later poll or selection can't change what is
  // bought.
  const std::int64_t roundId = status_->round_id();
  const std::optional<game::PackSnapshot> pack = selectedPackSnapshot();
  if (!pack) return;
  setErrorMessage(std::nullopt);
  setInfoMessage(std::nullopt);
  // Set before the flow starts, because the coroutine runs at once up to its first wait.
  isOpening_ = true;
  Q_EMIT roundChanged();
  auto flow = std::make_shared<OpeningFlow>(OpeningFlow{
      env_.gameClient, env_.gamesClient ? env_.gamesClient : &GamesGRPCService::shared(),
      env_.players, env_.images, *env_.newCardCache,
      AccountScope(env_.newCardCache->settings(), env_.gameClient), env_.addOpenedCards,
      env_.recordCollectionImageIds, inputs_.onCollectionNeedsRefresh, inputs_.onStatsNeedsRefresh,
      this});
  // Not kept: the flow ends on its own, also after this screen is gone.
  QCoro::Task<void> running = openLightningOffer(
      std::move(flow), roundId, QString::fromStdString(pack->pack_id()), saveForLater);
  Q_UNUSED(running);
}

QCoro::Task<void> LightningRoundViewModel::openLightningOffer(std::shared_ptr<OpeningFlow> flow,
                                                              std::int64_t roundId, QString packId,
                                                              bool saveForLater) {
  const CallOutcome<game::OpenLightningPackResponse, PackRequestFailure> outcome =
      co_await awaitPackRequest([&]() -> QCoro::Task<game::OpenLightningPackResponse> {
        if (!flow->gameClient) throw AppError::cancellation();
        return flow->gameClient->openLightningPack(roundId, packId, saveForLater);
      });
  if (!outcome.reply) {
    if (readAgainAfterNoAnswer(outcome.failure, flow->account, flow->onStatsNeedsRefresh,
                               flow->onCollectionNeedsRefresh)) {
      if (LightningRoundViewModel* screen = flow->screen) co_await screen->refreshRoundStatus();
    }
    if (LightningRoundViewModel* screen = flow->screen) {
      // Comes after the refresh, whose own failure text would otherwise replace this one.
      screen->setErrorMessage(outcome.failure.text);
      screen->scheduleOpeningReset();
    }
    co_return;
  }
  const game::OpenLightningPackResponse& reply = *outcome.reply;

  // A reply whose account signed out meanwhile shows and writes nothing.
  if (!flow->account.isCurrent()) {
    if (LightningRoundViewModel* screen = flow->screen) screen->scheduleOpeningReset();
    co_return;
  }

  if (!reply.ok()) {
    if (LightningRoundViewModel* screen = flow->screen) {
      screen->setErrorMessage(reply.error().empty() ? QString(LightningRoundText::unableToOpen)
                                                    : QString::fromStdString(reply.error()));
      co_await screen->refreshRoundStatus();
    }
    // The pointer is read again because the screen may have gone during the refresh.
    if (LightningRoundViewModel* screen = flow->screen) screen->scheduleOpeningReset();
    co_return;
  }

  // Saving reveals no cards, so the new-card marks, the reveal and the collection refresh are all
  // skipped; only the stats are read again.
  if (saveForLater) {
    if (LightningRoundViewModel* screen = flow->screen) {
      screen->setInfoMessage(QString(LightningRoundText::savedToMyPacks));
    }
    call(flow->onStatsNeedsRefresh);
    if (LightningRoundViewModel* screen = flow->screen) co_await screen->refreshRoundStatus();
    if (LightningRoundViewModel* screen = flow->screen) screen->scheduleOpeningReset();
    co_return;
  }

  const QStringList ids = packCardIds(reply.opened_cards());
  // Counted on the packs board as the store's and the opener's openings are.
  reportPackFlowEvent(*flow->gamesClient, flow->account, LightningRoundText::packOpenEvent,
                      std::max<std::int64_t>(1, ids.size()));
  const std::vector<std::int32_t> ratings = packCardRatings(reply.opened_card_ratings());
  const NewCardMarks marks = co_await flow->newCardCache.markNewCards(ids);
  const PlayerLookup lookup = co_await lookupOfPlayerList(flow->players);
  // Checked a second time because the account may have signed out during the two waits above, and
  // the lines below record cards for it.
  if (!flow->account.isCurrent()) {
    if (LightningRoundViewModel* screen = flow->screen) screen->scheduleOpeningReset();
    co_return;
  }
  startOwnedIdsRecord(flow->recordCollectionImageIds, marks.owned);
  if (flow->addOpenedCards) flow->addOpenedCards(ids, lookup);
  std::vector<PackCardDisplay> cards = buildRevealedCards(ids, ratings, marks.newIds, lookup);
  const PackCardDisplay* best = bestCard(cards);
  std::optional<QByteArray> face;
  // The face serves only the cinematic, so it isn't loaded when the screen has gone.
  if (best && best->item && flow->screen) face = co_await faceOf(flow->images, best->item->cardId);

  if (LightningRoundViewModel* screen = flow->screen) {
    best = bestCard(cards);
    // The best card points into the list, so its item and rating must be taken before the list is
    // moved to the screen below.
    screen->cinematicItem_ = best ? best->item : std::nullopt;
    screen->cinematicRating_ = best ? best->rating : std::nullopt;
    screen->cinematicFaceData_ = std::move(face);
    screen->openedCards_ = std::move(cards);
    Q_EMIT screen->presentationChanged();
  }
  call(flow->onCollectionNeedsRefresh);
  call(flow->onStatsNeedsRefresh);
  // Read again after the two callbacks, which may have closed the screen.
  if (LightningRoundViewModel* screen = flow->screen) {
    if (screen->cinematicItem_) {
      // The cinematic's model is made before the flag turns on, so whoever reacts to the flag
      // finds it ready.
      screen->presentCinematic();
      screen->showCinematic_ = true;
      Q_EMIT screen->presentationChanged();
    } else {
      // With no known player for the best card there is nothing to animate, so the results come
      // straight away.
      screen->presentResults();
    }
    co_await screen->refreshRoundStatus();
  }
  if (LightningRoundViewModel* screen = flow->screen) screen->scheduleOpeningReset();
}

// Needs cinematicItem_ to be set; it is dereferenced unchecked.
void LightningRoundViewModel::presentCinematic() {
  PackOpeningCinematicViewModel::Inputs inputs;
  inputs.item = *cinematicItem_;
  inputs.faceImageData = cinematicFaceData_;
  inputs.ratingOverride = cinematicRating_;
  // Completion may come once per tap; only the first one moves on to the results.
  PackOpeningCinematicViewModel::Callbacks callbacks;
  callbacks.onComplete = [this] { finishCinematic(); };
  cinematic_ = std::make_unique<PackOpeningCinematicViewModel>(std::move(inputs), env_.cinematic,
                                                               std::move(callbacks));
  Q_EMIT cinematicViewModelChanged();
}

void LightningRoundViewModel::finishCinematic() {
  // The flag doubles as the guard: the first completion clears it, and later ones would otherwise
  // build the results again.
  if (!showCinematic_) return;
  showCinematic_ = false;
  presentResults();
}

void LightningRoundViewModel::presentResults() {
  // An earlier results model is released and deleted later, in case one of its own calls is still
  // running.
  if (resultsViewModel_) resultsViewModel_.release()->deleteLater();
  PackResultsViewModel::Environment environment;
  environment.images = env_.images;
  environment.clock = env_.clock;
  resultsViewModel_ = std::make_unique<PackResultsViewModel>(
      openedCards_, std::move(environment), [this] { closeResults(); }, this);
  showResults_ = true;
  Q_EMIT resultsViewModelChanged();
  Q_EMIT presentationChanged();
}

void LightningRoundViewModel::closeResults() {
  if (!showResults_) return;
  showResults_ = false;
  // The screen may be calling from its own close button: it goes once that call has returned.
  PackResultsViewModel* closed = resultsViewModel_.release();
  Q_EMIT resultsViewModelChanged();
  Q_EMIT presentationChanged();
  if (closed) closed->deleteLater();
}

QVariantMap LightningRoundViewModel::cinematicItemVariant() const {
  return cinematicItem_ ? playerFaceItemToVariant(*cinematicItem_) : QVariantMap();
}

QVariant LightningRoundViewModel::cinematicFaceDataVariant() const {
  return cinematicFaceData_ ? QVariant(*cinematicFaceData_) : QVariant();
}

}  // namespace ostrel
