/*
 * Drives the screen on which packs are browsed, bought or opened and their cards revealed. Pack
 * lists are fetched, turned into a tab's browser on a background thread and handed to the UI as
 * variants, while selection, quantity and balance decide what the panel offers. An opening is a
 * coroutine that marks the model busy, asks the server, records confirmed cards and raises a
 * cover, whose model is made and dropped along with its show flag. Such coroutines hold the shared
 * context and look the model up again after a suspension, so that recording can finish after the
 * screen has gone. Covers report back through the finish methods, and a completed rewarded ad can
 * start the opening that lacked coins.
 */
#include "packs/opener/PackOpenerViewModel.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <utility>

#include "ads/RewardedAdManager.h"
#include "cards/CardImageLoader.h"
#include "cards/PlayerFaceCardModel.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "net/GRPCLoginService.h"
#include "net/GamesGRPCService.h"
#include "packs/PackFlowContext.h"
#include "packs/PackImagePrefetcher.h"
#include "packs/PackOdds.h"
#include "packs/StoreKeys.h"
#include "packs/StoreRules.h"
#include "packs/opener/PackOpenerKeys.h"
#include "packs/opener/PackOpenerViewRules.h"
#include "packs/results/PackPreloadCache.h"
#include "packs/results/PackResultsViewModel.h"
#include "packs/results/PlayerPickViewModel.h"
#include "packs/reveal/NinetyPlusVideoRules.h"
#include "packs/reveal/PlayerHolder.h"
#include "platform/AppBundle.h"
#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/DeviceModel.h"
#include "platform/ReducedEffects.h"
#include "platform/ReleasedModel.h"
#include "platform/SaturatingMath.h"
#include "platform/Settings.h"
#include "platform/WaitAtMost.h"
#include "players/NewCardCache.h"
#include "players/PlayerDatabase.h"
#include "players/PlayerLookup.h"
#include "ui/NumberFormats.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

// State shared by the view model and its running coroutines. A coroutine holds it by shared_ptr,
// so the environment and callbacks stay usable after the view model is destroyed; `model` then
// reads null and has to be tested before each use.
struct PackOpenerViewModel::Context
    : PackFlowContext<PackOpenerViewModel::Environment, PackOpenerViewModel> {
  using PackFlowContext::PackFlowContext;

  // Kept here so that an ad still showing when the screen goes can finish.
  std::unique_ptr<RewardedAdManager> rewardedManager;

  // A cache given in the environment wins over the process-wide one. Either way the caller gets a
  // reference and owns nothing.
  PackPreloadCache& preloadCache() const {
    return env.preloadCache ? *env.preloadCache : PackPreloadCache::shared();
  }
  // A setting that was never written counts as switched on.
  bool videosEnabled() const {
    return settings().boolValue(QString(PackOpenerKeys::enable90PlusVideos)).value_or(true);
  }
  // For flows that may have added cards, which touches both the collection and the figures. The
  // pick request and the ad grant call only the stats callback, since neither adds a card.
  void refreshBoth() const {
    call(callbacks.onCollectionNeedsRefresh);
    call(callbacks.onStatsNeedsRefresh);
  }
};

namespace {

// A pack whose price is below 0 has no price: there is nothing to buy. One without a price is free.
bool hasPrice(const PackDefinition& pack) {
  return priceInRange(pack.price.value_or(0)).has_value();
}

// Only a price of exactly 0 reads as free. Callers pass 0 for a missing price too, so that shows
// the same text.
QString openerPriceText(std::int64_t price) {
  return price == 0 ? QString(PackOpenerKeys::free) : priceText(price);
}

// Narrows each rating through openedCardRating and keeps length and order, so rating i still
// belongs to card i.
std::vector<std::int32_t> toRatings(const std::vector<std::int64_t>& ratings) {
  std::vector<std::int32_t> narrowed;
  narrowed.reserve(ratings.size());
  for (const std::int64_t rating : ratings) {
    narrowed.push_back(openedCardRating(rating));
  }
  return narrowed;
}

// A card that the lookup did not know has no item and shows its id as its name. A missing rating
// or image becomes an invalid QVariant, which keeps "no rating" apart from a rating of 0.
QVariantList cardRows(const std::vector<PackCardDisplay>& cards) {
  QVariantList rows;
  for (const PackCardDisplay& card : cards) {
    QVariantMap row;
    row.insert(QStringLiteral("id"), card.id);
    row.insert(QStringLiteral("name"), card.item ? card.item->name : card.id);
    row.insert(QStringLiteral("rating"),
               card.rating ? QVariant(static_cast<qint64>(*card.rating)) : QVariant());
    row.insert(QStringLiteral("isNew"), card.isNew);
    row.insert(QStringLiteral("hasImage"), card.imageData.has_value());
    // The bytes as they came; a DecodedImage decodes them off the main thread.
    row.insert(QStringLiteral("imageData"),
               card.imageData ? QVariant(*card.imageData) : QVariant());
    rows.append(row);
  }
  return rows;
}

// The format needs exactly one floating-point conversion, because asprintf does not convert its
// arguments. 1500 ms is passed as 1.5.
QString formatSeconds(const char* format, std::chrono::nanoseconds elapsed) {
  return QString::asprintf(format, std::chrono::duration<double>(elapsed).count());
}

}  // namespace

// The owned-card file and the collection caches after the server confirmed `cardIds`: the
// owned ids before them, or none when `account` is no longer signed in.
static QCoro::Task<std::optional<QSet<QString>>> recordConfirmedCards(
    std::shared_ptr<PackOpenerViewModel::Context> context, QStringList cardIds, PlayerLookup lookup,
    AccountScope account) {
  // The account may have changed while the request was under way; going on would write one user's
  // cards into another's file.
  if (!account.isCurrent()) co_return std::nullopt;
  // Read and written in one turn of the file's queue: a store or lightning opening in between
  // would otherwise be overwritten.
  const NewCardMarks marks = co_await context->ownedCards->markNewCards(cardIds);
  // Asked again because the write suspended, and everything below touches the collection state of
  // whoever is signed in now.
  if (!account.isCurrent()) co_return std::nullopt;
  const QSet<QString>& all = marks.owned;
  // Turns the set after the write back into the set before it. With {a, b} in the file and cards
  // [b, c], `all` is {a, b, c} and newIds is {c}, which gives {a, b}. The copy is needed since
  // subtract changes its set in place and `all` is used again below.
  const QSet<QString> owned = QSet<QString>(all).subtract(marks.newIds);
  const PackOpenerViewModel::Environment& env = context->env;
  startOwnedIdsRecord(env.recordCollectionImageIds, all);
  if (env.clearCollectionGroupsCache) env.clearCollectionGroupsCache();
  if (env.rebuildCollectionGroupsCache) {
    // The task handle is dropped at once. A QCoro task starts eagerly and runs on without its
    // handle, so the opening does not wait for the rebuild.
    QCoro::Task<void> rebuild = env.rebuildCollectionGroupsCache();
  }
  if (env.addOpenedCards) env.addOpenedCards(cardIds, lookup);
  co_return owned;
}

// Only the confirmed card of a pick is the user's; the candidates were only read against the file.
static QCoro::Task<void> recordPickedCard(std::shared_ptr<PackOpenerViewModel::Context> context,
                                          QString cardId) {
  // Taken before the first suspension, so that an account change during the lookup is noticed by
  // recordConfirmedCards.
  const AccountScope account = context->account();
  const PlayerLookup lookup = co_await packResultsLookup(context->env.players);
  QStringList cardIds;  // GCC 12 cannot keep a braced list in a coroutine frame
  cardIds.append(cardId);
  co_await recordConfirmedCards(context, cardIds, lookup, account);
  // Runs whether or not the card was recorded; the result of the step above is not looked at.
  context->refreshBoth();
}

// The ids in `cardIds` that `owned` lacks, each once: [x, x, y] against {y} gives {x}. `owned`
// must be the state before the cards were written, or nothing would be new.
static QSet<QString> newAmong(const QStringList& cardIds, const QSet<QString>& owned) {
  QSet<QString> fresh;
  for (const QString& id : cardIds) {
    if (!owned.contains(id)) fresh.insert(id);
  }
  return fresh;
}

// Moves the environment into the shared context and then fills the gaps in its nested cinematic
// and video environments, so a value the caller set there is kept. The two differ in their last
// resort: the video's clock, bundle and settings fall back to the process-wide ones, while the
// cinematic's fields stay empty if the outer environment has none.
PackOpenerViewModel::PackOpenerViewModel(std::int64_t coins, Environment environment,
                                         Callbacks callbacks, QObject* parent)
    : QObject(parent),
      context_(std::make_shared<Context>(std::move(environment), std::move(callbacks))),
      coins_(coins),
      packLoadLabel_(PackOpenerKeys::preparingPack) {
  const Environment& env = context_->env;
  PackOpeningCinematicViewModel::Environment& cinematic = context_->env.cinematic;
  if (!cinematic.clock) cinematic.clock = env.clock;
  if (!cinematic.settings) cinematic.settings = env.settings;
  if (!cinematic.shouldReduceEffects) cinematic.shouldReduceEffects = env.reduceEffects;
  NinetyPlusVideoViewModel::Environment& video = context_->env.video;
  if (!video.makePlayer) {
    video.makePlayer = [](const QUrl& url) -> std::unique_ptr<VideoPlayer> {
      return std::make_unique<PlayerHolder>(url);
    };
  }
  if (!video.clock) video.clock = env.clock ? env.clock : &Clock::shared();
  if (!video.bundle) video.bundle = env.bundle ? env.bundle : &AppBundle::main();
  if (!video.settings) video.settings = env.settings ? env.settings : &Settings::standard();
  if (!video.placeholders) video.placeholders = &ReviewPlaceholderAssets::shared();
  // From here on, coroutines that hold only the context can find this model.
  context_->model = this;
  context_->rewardedManager = std::make_unique<RewardedAdManager>(env.ads, env.rewardedAdUnitID);
  // The manager belongs to the context and can outlive this object. With `this` as the receiver,
  // Qt cuts the connection when the view model is destroyed.
  connect(context_->rewardedManager.get(), &RewardedAdManager::isReadyChanged, this,
          &PackOpenerViewModel::rewardChanged);
  rebuildBrowser();
}

PackOpenerViewModel::~PackOpenerViewModel() = default;

// Waits for the spawned work first and then for the loading task, if there is one. The model can
// be destroyed during the first wait, so the members are read again only behind the QPointer.
QCoro::Task<void> PackOpenerViewModel::settled() {
  const QPointer<PackOpenerViewModel> self = this;
  co_await life_.settled();
  if (self && loadTask_) co_await loadTask_->finished();
}

// Inputs and selection --------------------------------------------------------------------------

void PackOpenerViewModel::setCoins(std::int64_t coins) {
  if (coins_ == coins) return;
  coins_ = coins;
  Q_EMIT coinsChanged();
  // isDisabled weighs the balance against the total, so a new balance can switch the panel's
  // button.
  Q_EMIT panelChanged();
}

QString PackOpenerViewModel::subtitle() const {
  return PackOpenerKeys::balancePrefix + formatDecimalInteger(coins_);
}

QString PackOpenerViewModel::coinsText() const {
  return formatDecimalInteger(coins_);
}

QString PackOpenerViewModel::coinsShortText() const {
  return shortFigureText(coins_);
}

// The id and the title are the same raw value, and selectTab parses that value back. The picks tab
// is left out.
QVariantList PackOpenerViewModel::tabs() {
  QVariantList list;
  for (const PackTab tab : {PackTab::packs, PackTab::myPacks}) {
    list.append(QVariantMap{{QStringLiteral("id"), packTabRawValue(tab)},
                            {QStringLiteral("title"), packTabRawValue(tab)}});
  }
  return list;
}

// A raw value that names no tab is ignored and the shown tab stays.
void PackOpenerViewModel::selectTab(const QString& rawValue) {
  if (const std::optional<PackTab> tab = packTabFromRawValue(rawValue)) setPackTab(*tab);
}

void PackOpenerViewModel::setPackTab(PackTab tab) {
  // The picks tab is never shown; choosing it lands on packs, reset like any change.
  const bool picks = tab == PackTab::picks;
  if (picks) tab = PackTab::packs;
  // Choosing the shown tab again ends here. Picks goes on even when packs is already shown, so
  // that quantity and index are still reset.
  if (tab == packTab_ && !picks) return;
  const bool changed = tab != packTab_;
  packTab_ = tab;
  // Has to come before the signals, since their handlers read the packs of the new tab.
  if (changed) rebuildBrowser();
  if (changed) Q_EMIT packTabChanged();
  if (changed) Q_EMIT loadingChanged();
  // This can emit while the old index still stands. displayedPack clamps the index, so a handler
  // gets a pack of the new list and not one beyond its end.
  setSelectedOpenQuantity(1);
  const bool indexChanged = selectedPackIndex_ != 0;
  selectedPackIndex_ = 0;
  Q_EMIT packsChanged();
  Q_EMIT selectionChanged();
  Q_EMIT panelChanged();
  // Choosing picks while packs already stands at index 0 leaves the same pack selected, so there
  // is nothing new to prefetch.
  if (indexChanged || changed) {
    life_.spawn([this](std::stop_token) -> TaskBody { co_await prefetchSelectedPack(); });
  }
}

// Works on its arguments alone and touches no member, which lets the loaders run it on a
// background thread. A list that has not come yields an empty browser, and not what
// makePackBrowser would build from an empty list.
PackOpenerViewModel::TabBrowser PackOpenerViewModel::makeTabBrowser(
    PackTab tab, const std::vector<PackDefinition>& packs,
    const std::vector<OwnedPackGroup>& groups, bool listCame) {
  if (!listCame) return {};
  TabBrowser made{makePackBrowser(tab, packs, groups), {}};
  made.stripItems.reserve(static_cast<qsizetype>(made.browser.visible.size()));
  for (const PackDefinition& pack : made.browser.visible) {
    // Strip item i stands for visible[i], so positions in the strip and in the visible list agree.
    made.stripItems.append(packOpenerPackItem(pack));
  }
  return made;
}

// Builds on the calling thread from the current members. The loaders fall back to it when the
// browser they prepared in the background no longer fits the screen.
void PackOpenerViewModel::rebuildBrowser() {
  applyBrowser(makeTabBrowser(packTab_, packs_, ownedGroups_, listCame(packTab_)));
}

// True once the first fetch of that tab's list has ended, with failure too; a failed load
// therefore stops counting as loading. Every tab other than my packs depends on the catalogue.
bool PackOpenerViewModel::listCame(PackTab tab) const {
  return tab == PackTab::myPacks ? ownedPacksCame_ : catalogueCame_;
}

QString PackOpenerViewModel::loadingText() const {
  return packTab_ == PackTab::myPacks ? QString(StoreKeys::loadingOwnedPacks)
                                      : QString(StoreKeys::loadingPacks);
}

// `came` refers to one of the two member flags. The loading state is compared before and after the
// flag flips, and if the shown tab is not affected, nothing is rebuilt or announced. A flag that
// is already set ends the call at once.
void PackOpenerViewModel::markListCame(bool& came) {
  if (came) return;
  const bool wasLoading = isLoadingPacks();
  came = true;
  if (wasLoading == isLoadingPacks()) return;
  rebuildBrowser();
  Q_EMIT packsChanged();
  Q_EMIT selectionChanged();
  Q_EMIT panelChanged();
  Q_EMIT loadingChanged();
}

// References to packs of the old browser end here, as it is freed when this returns. Code that
// suspends has to copy a pack first.
void PackOpenerViewModel::applyBrowser(TabBrowser browser) {
  // The tab that was shown is freed after the new one is in place.
  std::swap(tab_, browser);
  // The strip's model holds its items from here on.
  stripPackModel_.setRows(std::exchange(tab_.stripItems, {}));
}

// The stored index is not kept within the list, so it is clamped on each read: with three packs,
// index 7 gives the last one and -1 the first. An empty list gives none. The pack is a copy and
// stays valid when the list is replaced.
std::optional<PackDefinition> PackOpenerViewModel::displayedPack() const {
  const std::vector<PackDefinition>& visible = visiblePacks();
  if (visible.empty()) return std::nullopt;
  const int last = static_cast<int>(visible.size()) - 1;
  return visible[static_cast<std::size_t>(std::clamp(selectedPackIndex_, 0, last))];
}

// The pack that is shown is the one checked and opened, also past the list's end.
std::optional<PackDefinition> PackOpenerViewModel::selectedPack() const {
  return displayedPack();
}

QString PackOpenerViewModel::selectedPackId() const {
  const std::optional<PackDefinition> pack = selectedPack();
  return pack ? pack->id : QString();
}

// With no pack in the list, the tab's placeholder supplies the colour.
QColor PackOpenerViewModel::accentColor() const {
  const std::optional<PackDefinition> pack = selectedPack();
  return packOpenerAccentColor(pack.value_or(emptyTabPlaceholder(packTab_)));
}

QString PackOpenerViewModel::packInfoDescription() const {
  const std::optional<PackDefinition> pack = selectedPack();
  if (!pack) return QString(PackOpenerKeys::packDescriptionFallback);
  // A description that is present but empty counts as missing; next comes the display name, then
  // the fixed text.
  if (pack->description && !pack->description->isEmpty()) return *pack->description;
  const QString name = packDisplayName(*pack);
  return name.isEmpty() ? QString(PackOpenerKeys::packDescriptionFallback) : name;
}

// 0 stands for a free pack as well as for no selection, so this alone cannot tell whether there is
// something to open.
std::int64_t PackOpenerViewModel::selectedPackPrice() const {
  const std::optional<PackDefinition> pack = selectedPack();
  return pack ? pack->price.value_or(0) : 0;
}

// Takes any index unchecked. displayedPack clamps it, while prefetchSelectedPack does nothing for
// one outside the list.
void PackOpenerViewModel::setSelectedPackIndex(int index) {
  if (selectedPackIndex_ == index) return;
  selectedPackIndex_ = index;
  Q_EMIT selectionChanged();
  Q_EMIT panelChanged();
  life_.spawn([this](std::stop_token) -> TaskBody { co_await prefetchSelectedPack(); });
}

// The first pack with this id is taken. An unknown id leaves the selection as it was.
void PackOpenerViewModel::selectPack(const QString& packId) {
  const std::vector<PackDefinition>& list = visiblePacks();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == packId) {
      setSelectedPackIndex(static_cast<int>(i));
      return;
    }
  }
}

// Any number is stored, also 0 or less; the readers treat whatever is below 2 as a single pack.
void PackOpenerViewModel::setSelectedOpenQuantity(int quantity) {
  if (selectedOpenQuantity_ == quantity) return;
  selectedOpenQuantity_ = quantity;
  Q_EMIT quantityChanged();
  Q_EMIT panelChanged();
}

std::int64_t PackOpenerViewModel::panelPrice() const {
  const std::optional<PackDefinition> pack = displayedPack();
  const std::int64_t price = pack ? pack->price.value_or(0) : 0;
  const std::int64_t quantity = selectedOpenQuantity_ < 2 ? 1 : selectedOpenQuantity_;
  std::int64_t total = 0;
  // A price of 2500 at quantity 4 gives 10000. The quantity is at least 1, so the sign of the
  // price alone tells which end of the 64-bit range a product that does not fit is set to.
  if (__builtin_mul_overflow(price, quantity, &total)) {
    return price < 0 ? std::numeric_limits<std::int64_t>::min()
                     : std::numeric_limits<std::int64_t>::max();
  }
  return total;
}

QString PackOpenerViewModel::priceLabel() const {
  return openerPriceText(panelPrice());
}

QString PackOpenerViewModel::cardsText() const {
  const std::optional<PackDefinition> pack = displayedPack();
  // A pack of no count has no chip.
  const std::optional<std::int64_t> count =
      pack && pack->count ? packCardCount(*pack->count) : std::nullopt;
  if (!count) return QString();
  const std::int64_t quantity = selectedOpenQuantity_ < 2 ? 1 : selectedOpenQuantity_;
  std::int64_t total = 0;
  // A pack of 12 cards at quantity 5 shows 60. A total that overflows is shown as the highest
  // count instead of a wrapped number.
  if (__builtin_mul_overflow(*count, quantity, &total)) total = kHighestCount;
  return countText(total);
}

bool PackOpenerViewModel::isDisabled() const {
  const std::optional<PackDefinition> pack = displayedPack();
  if (!pack || isPlaceholderPack(*pack) || isRequestInFlight_) return true;
  // An owned pack is opened without paying, so price and balance play no part from here on.
  if (packTab_ == PackTab::myPacks) return false;
  // As the store's Buy: a total that even the advert's reward cannot pay is not offered, and
  // the "Not enough coins" offer is kept for one it can.
  return !hasPrice(*pack) ||
         !canAffordSelection(pack->price, std::max(selectedOpenQuantity_, 1),
                             saturatingAdd(spendableCoins(coins_), kRewardCoins));
}

void PackOpenerViewModel::setShowPackInfo(bool show) {
  if (showPackInfo_ == show) return;
  showPackInfo_ = show;
  Q_EMIT sheetsChanged();
}

void PackOpenerViewModel::setShowOdds(bool show) {
  if (showOdds_ == show) return;
  showOdds_ = show;
  Q_EMIT sheetsChanged();
}

QString PackOpenerViewModel::rewardPromptMessage() const {
  return PackOpenerKeys::rewardPromptPrefix + formatDecimalInteger(kRewardCoins) +
         PackOpenerKeys::rewardPromptSuffix;
}

// The constructor forwards the manager's isReadyChanged as rewardChanged, which is the signal to
// watch for this value.
bool PackOpenerViewModel::isAdReady() const {
  return context_->rewardedManager->isReady();
}

// Several show flags can be set at once, and the order of the tests decides which cover is in
// front: a pick hides a video, a video the cinematic, and that the results. An empty string means
// no cover.
QString PackOpenerViewModel::revealCover() const {
  if (showPlayerPick_) return QStringLiteral("pick");
  if (showNinetyPlusVideo_) return QStringLiteral("video");
  if (showCinematic_) return QStringLiteral("cinematic");
  if (showResults_) return QStringLiteral("results");
  return {};
}

// Depends on ninetyPlusVideo_, which presentBestPull sets before it raises the video cover. An
// empty URL means that the bundle has no file for that video.
QUrl PackOpenerViewModel::ninetyPlusVideoUrl() const {
  const AppBundle& bundle = context_->env.bundle ? *context_->env.bundle : AppBundle::main();
  const std::optional<QString> path = ninetyPlusVideoFilePath(ninetyPlusVideo_, bundle);
  return path ? QUrl::fromLocalFile(*path) : QUrl();
}

// Read from the selection at the moment the pick's model is made; the name is not stored with the
// pick session.
QString PackOpenerViewModel::playerPickPackName() const {
  const std::optional<PackDefinition> pack = selectedPack();
  return pack ? packDisplayName(*pack) : QString();
}

bool PackOpenerViewModel::reduceEffects() const {
  return context_->env.reduceEffects ? context_->env.reduceEffects() : shouldReduceEffects();
}

QVariantMap PackOpenerViewModel::texts() {
  return {{QStringLiteral("title"), QString(PackOpenerKeys::title)},
          {QStringLiteral("rewardPromptTitle"), QString(PackOpenerKeys::rewardPromptTitle)},
          {QStringLiteral("watchAd"), QString(PackOpenerKeys::watchAd)},
          {QStringLiteral("cancel"), QString(PackOpenerKeys::cancel)},
          {QStringLiteral("loadingReward"), QString(PackOpenerKeys::loadingReward)}};
}

// Variants --------------------------------------------------------------------------------------

QVariantMap PackOpenerViewModel::packVariant(const PackDefinition& pack, int index) const {
  // The owned quantity is given only on the my packs tab. Elsewhere it is 0, even for a pack the
  // user owns.
  const std::int64_t quantity =
      packTab_ == PackTab::myPacks ? ownedQuantities_.value(pack.id, 0) : 0;
  const std::int64_t price = pack.price.value_or(0);
  // A missing price, count or text is flattened to 0 or an empty string, so the UI cannot tell it
  // from a real 0 or empty value.
  return {{QStringLiteral("index"), index},
          {QStringLiteral("id"), pack.id},
          {QStringLiteral("name"), packDisplayName(pack)},
          {QStringLiteral("description"), pack.description.value_or(QString())},
          {QStringLiteral("imageUrl"), pack.imageUrl.value_or(QString())},
          {QStringLiteral("count"), static_cast<qint64>(pack.count.value_or(0))},
          {QStringLiteral("price"), static_cast<qint64>(price)},
          {QStringLiteral("priceLabel"), openerPriceText(price)},
          {QStringLiteral("quantity"), static_cast<qint64>(quantity)},
          {QStringLiteral("isPlaceholder"), isPlaceholderPack(pack)},
          {QStringLiteral("isPick"), isPlayerPickPack(pack)},
          {QStringLiteral("bucket"), static_cast<int>(classifyPackBrowserBucket(pack))}};
}

QVariantList PackOpenerViewModel::sectionsVariant() const {
  QVariantList sections;
  int index = 0;
  for (const PackBrowserSection& section : browserSections()) {
    QVariantList packs;
    // The index runs on across the sections and does not restart: sections of two and three packs
    // get 0 to 1 and 2 to 4.
    for (const PackDefinition& pack : section.packs) packs.append(packVariant(pack, index++));
    sections.append(QVariantMap{{QStringLiteral("id"), section.id},
                                {QStringLiteral("title"), section.title},
                                {QStringLiteral("packs"), packs}});
  }
  return sections;
}

QVariantList PackOpenerViewModel::visiblePacksVariant() const {
  QVariantList packs;
  int index = 0;
  for (const PackDefinition& pack : visiblePacks()) packs.append(packVariant(pack, index++));
  return packs;
}

QVariantMap PackOpenerViewModel::selectedPackVariant() const {
  const std::optional<PackDefinition> pack = selectedPack();
  // Clamped like displayedPack, so the index in the map belongs to the pack beside it. With index
  // 7 in a list of three, both say the last pack, index 2.
  const int last = static_cast<int>(visiblePacks().size()) - 1;
  return pack ? packVariant(*pack, std::clamp(selectedPackIndex_, 0, std::max(last, 0)))
              : QVariantMap();
}

QVariantMap PackOpenerViewModel::displayedPackVariant() const {
  return selectedPackVariant();
}

QVariantMap PackOpenerViewModel::oddsSummaryVariant() const {
  const std::optional<PackDefinition> pack = displayedPack();
  const std::optional<PackOddsSummary> summary =
      pack ? packOddsSummary(*pack) : std::optional<PackOddsSummary>();
  // Without a summary the map still has all four keys, so the UI can read each of them in either
  // case.
  if (!summary) {
    return {{QStringLiteral("hasSummary"), false},
            {QStringLiteral("mode"), QString()},
            {QStringLiteral("line1"), QString()},
            {QStringLiteral("line2"), QString()}};
  }
  return {{QStringLiteral("hasSummary"), true},
          {QStringLiteral("mode"), summary->mode == PackOddsSummary::Mode::color
                                       ? QStringLiteral("color")
                                       : QStringLiteral("rarity")},
          {QStringLiteral("line1"), summary->line1.value_or(QString())},
          {QStringLiteral("line2"), summary->line2.value_or(QString())}};
}

QVariantList PackOpenerViewModel::openedCardRows() const {
  return cardRows(openedCards_);
}

QVariantList PackOpenerViewModel::playerPickCardRows() const {
  return cardRows(playerPickCards_);
}

QVariantMap PackOpenerViewModel::cinematicItemVariant() const {
  return cinematicItem_ ? playerFaceItemToVariant(*cinematicItem_) : QVariantMap();
}

QVariant PackOpenerViewModel::cinematicFaceDataVariant() const {
  return cinematicFaceData_ ? QVariant(*cinematicFaceData_) : QVariant();
}

// State changes ---------------------------------------------------------------------------------

void PackOpenerViewModel::setErrorMessage(std::optional<QString> message) {
  // The text is not always an error: openings and the image warm-up report their timings through
  // it too. An unchanged message emits nothing.
  if (errorMessage_ == message) return;
  errorMessage_ = std::move(message);
  Q_EMIT errorMessageChanged();
}

// Both flags move together. The flows call this before their first suspension, so a second tap
// meets isRequestInFlight_ already set and is refused.
void PackOpenerViewModel::setBusy(bool busy) {
  if (isRequestInFlight_ == busy && isOpening_ == busy) return;
  isRequestInFlight_ = busy;
  isOpening_ = busy;
  Q_EMIT openingChanged();
  Q_EMIT panelChanged();
}

// Without a label the previous one stays, so a step can move the bar and leave its caption alone.
void PackOpenerViewModel::setProgress(double value, std::optional<QLatin1StringView> label) {
  packLoadProgress_ = value;
  if (label) packLoadLabel_ = QString(*label);
  Q_EMIT progressChanged();
}

void PackOpenerViewModel::setRewarding(bool rewarding, bool pendingAutoOpen) {
  isRewarding_ = rewarding;
  pendingAutoOpen_ = pendingAutoOpen;
  Q_EMIT rewardChanged();
}

// The results page can be on screen before the server has confirmed the cards. Its model keeps its
// own list, so the confirmed rows are handed on here.
void PackOpenerViewModel::setOpenedCards(std::vector<PackCardDisplay> cards) {
  openedCards_ = std::move(cards);
  if (results_) results_->setCards(openedCards_);
  Q_EMIT openedCardsChanged();
}

// Takes the full state of the covers; callers pass the current flag for each one they leave alone.
// Models are made before the signal, so a cover that appears finds its model. What a model takes
// on construction, such as the cards, the best pull or the pick session, has to be stored before
// this is called.
void PackOpenerViewModel::setCovers(bool results, bool cinematic, bool video, bool pick) {
  showResults_ = results;
  showCinematic_ = cinematic;
  showNinetyPlusVideo_ = video;
  showPlayerPick_ = pick;
  makeCoverModels();
  Q_EMIT presentationChanged();
  // The covers are hidden before their models go.
  dropHiddenCoverModels();
}

// Makes a model only for a shown cover that has none, so repeated calls keep a running one. The
// cinematic and the video also need cinematicItem_ and get no model while it is empty.
void PackOpenerViewModel::makeCoverModels() {
  const Environment& env = context_->env;
  if (showResults_ && !results_) {
    PackResultsViewModel::Environment environment;
    environment.images = env.images;
    environment.clock = env.clock;
    environment.reduceEffects = env.reduceEffects;
    results_ = std::make_unique<PackResultsViewModel>(
        openedCards_, std::move(environment), [this] { closeResults(); }, this);
    Q_EMIT resultsViewModelChanged();
  }
  if (showCinematic_ && !cinematic_ && cinematicItem_) {
    PackOpeningCinematicViewModel::Inputs inputs;
    inputs.item = *cinematicItem_;
    inputs.faceImageData = cinematicFaceData_;
    inputs.ratingOverride = cinematicRating_;
    // Completion may come once per tap; only the first one moves on to the results.
    PackOpeningCinematicViewModel::Callbacks callbacks;
    callbacks.onComplete = [this] { finishCinematic(); };
    cinematic_ = std::make_unique<PackOpeningCinematicViewModel>(std::move(inputs), env.cinematic,
                                                                 std::move(callbacks), this);
    Q_EMIT cinematicViewModelChanged();
  }
  if (showNinetyPlusVideo_ && !video_ && cinematicItem_) {
    video_ = std::make_unique<NinetyPlusVideoViewModel>(
        *cinematicItem_, cinematicFaceData_, ninetyPlusVideoUrl(),
        NinetyPlusVideoTuning::forDevice(env.device), [this] { finishNinetyPlusVideo(); },
        env.video, this);
    Q_EMIT videoViewModelChanged();
  }
  if (showPlayerPick_ && !pick_) {
    PlayerPickViewModel::Environment environment;
    environment.gameClient = env.gameClient;
    environment.clock = env.clock;
    environment.settings = env.settings;
    // Candidates show as full cards, not bare faces.
    environment.loadCardImage = env.loadCardImage;
    environment.reduceEffects = env.reduceEffects;
    PlayerPickViewModel::Callbacks callbacks;
    // Ending without a card is passed on as an empty id, which completePlayerPick takes as nothing
    // to record.
    callbacks.onComplete = [this](std::optional<PackCardDisplay> card) {
      completePlayerPick(card ? card->id : QString());
    };
    pick_ = std::make_unique<PlayerPickViewModel>(playerPickPackName(), pickSessionId_,
                                                  playerPickCards_, std::move(environment),
                                                  std::move(callbacks), this);
    Q_EMIT pickViewModelChanged();
  }
}

// This can run inside a callback of the very model being dropped, as when results_ asks to close
// and ends up here. A plain reset could destroy an object whose method is still on the stack.
// `leaving` stays in scope until the change signal has been handled.
void PackOpenerViewModel::dropHiddenCoverModels() {
  if (!showResults_ && results_) {
    const ReleasedModel leaving(results_);
    Q_EMIT resultsViewModelChanged();
  }
  if (!showCinematic_ && cinematic_) {
    const ReleasedModel leaving(cinematic_);
    Q_EMIT cinematicViewModelChanged();
  }
  if (!showNinetyPlusVideo_ && video_) {
    const ReleasedModel leaving(video_);
    Q_EMIT videoViewModelChanged();
  }
  if (!showPlayerPick_ && pick_) {
    const ReleasedModel leaving(pick_);
    Q_EMIT pickViewModelChanged();
  }
}

QObject* PackOpenerViewModel::resultsViewModelObject() const {
  return results_.get();
}

QObject* PackOpenerViewModel::pickViewModelObject() const {
  return pick_.get();
}

// Stores the best pull and raises either the video or the cinematic. The three fields come first
// because makeCoverModels reads them inside setCovers.
void PackOpenerViewModel::presentBestPull(const BestPull& best, std::optional<QByteArray> face) {
  cinematicItem_ = best.item;
  cinematicFaceData_ = std::move(face);
  cinematicRating_ = best.rating;
  // A rating of 90 passes and 89 does not. A missing rating, or videos switched off, leads to the
  // cinematic.
  if (context_->videosEnabled() && best.rating && *best.rating > 89) {
    const std::optional<NinetyPlusVideo> video = ninetyPlusVideoForCardColor(best.item.color);
    const AppBundle& bundle = context_->env.bundle ? *context_->env.bundle : AppBundle::main();
    // Checked up front so that a colour without a video, or a video whose file is not in the
    // bundle, gets the cinematic and not a cover with an empty URL.
    if (video && ninetyPlusVideoFilePath(*video, bundle)) {
      // Set before setCovers, because the video's model is made in there and asks
      // ninetyPlusVideoUrl for its file.
      ninetyPlusVideo_ = *video;
      setCovers(showResults_, showCinematic_, true, showPlayerPick_);
      return;
    }
  }
  setCovers(showResults_, true, showNinetyPlusVideo_, showPlayerPick_);
}

// Screen actions --------------------------------------------------------------------------------

void PackOpenerViewModel::appear() {
  if (packTab_ == PackTab::picks) setPackTab(PackTab::packs);
  // Starts the loading afresh on each appearance and takes the place of a task left from the one
  // before.
  loadTask_.emplace([this](std::stop_token) -> TaskBody { co_await loadTask(); });
}

// Ends only the loading. Openings belong to life_ and are not touched, so leaving the screen does
// not drop one that is under way.
void PackOpenerViewModel::disappear() {
  loadTask_.reset();
}

void PackOpenerViewModel::close() {
  context_->call(context_->callbacks.onClose);
}

// The guard makes a second completion harmless. Hiding the cinematic and showing the results go
// through one setCovers call, so the UI is not told of a state with neither. finishNinetyPlusVideo
// does the same for the video.
void PackOpenerViewModel::finishCinematic() {
  if (!showCinematic_) return;
  setCovers(true, false, showNinetyPlusVideo_, showPlayerPick_);
}

void PackOpenerViewModel::finishNinetyPlusVideo() {
  if (!showNinetyPlusVideo_) return;
  setCovers(true, showCinematic_, false, showPlayerPick_);
}

void PackOpenerViewModel::closeResults() {
  if (!showResults_) return;
  setCovers(false, showCinematic_, showNinetyPlusVideo_, showPlayerPick_);
}

void PackOpenerViewModel::dismissRewardPrompt() {
  if (!showRewardPrompt_) return;
  showRewardPrompt_ = false;
  Q_EMIT rewardChanged();
}

// Hides the pick first and then records the card in a task that captures the context, not `this`.
// With no card chosen there is nothing to record, but the refresh callbacks are still called.
void PackOpenerViewModel::completePlayerPick(const QString& chosenCardId) {
  setCovers(showResults_, showCinematic_, showNinetyPlusVideo_, false);
  const std::shared_ptr<Context> context = context_;
  if (chosenCardId.isEmpty()) {
    context->refreshBoth();
    return;
  }
  life_.spawn([context, chosenCardId](std::stop_token) -> TaskBody {
    co_await recordPickedCard(context, chosenCardId);
  });
}

// Decides which flow the selected pack takes. `skipCoinCheck` is set after an ad reward, since
// coins_ changes only through setCoins and may still hold the balance from before the grant.
void PackOpenerViewModel::openSelectedPack(bool skipCoinCheck) {
  if (isRequestInFlight_) return;
  const std::optional<PackDefinition> pack = selectedPack();
  if (!pack || isPlaceholderPack(*pack)) {
    setErrorMessage(QString(PackOpenerKeys::noPackSelected));
    return;
  }
  // Stands before the price and coin tests, since those apply only to packs that are bought.
  if (packTab_ == PackTab::myPacks) {
    openSelectedOwnedPack();
    return;
  }
  if (!hasPrice(*pack)) return;  // nothing to buy
  const int quantity = std::max(selectedOpenQuantity_, 1);
  if (!skipCoinCheck && pack->price) {
    // A price of 5000 at quantity 3 makes 15000; a balance of 12000 cannot pay that, so the reward
    // prompt appears and no request is sent.
    const std::optional<std::int64_t> total = selectionTotal(pack->price, quantity);
    // A total beyond 64 bits is never affordable.
    if (!total || !balanceCanPay(coins_, *total)) {
      showRewardPrompt_ = true;
      Q_EMIT rewardChanged();
      return;
    }
  }
  // Earlier text is cleared only once all tests have passed, so it does not stay beside the new
  // opening.
  setErrorMessage(std::nullopt);
  // A pick pack is requested once, whatever the selected quantity.
  if (isPlayerPickPack(*pack)) {
    const QString packId = pack->id;
    life_.spawn(
        [this, packId](std::stop_token) -> TaskBody { co_await runPlayerPickRequest(packId); });
    return;
  }
  life_.spawn([this, quantity](std::stop_token) -> TaskBody { co_await openPack(quantity); });
}

// Opens one copy, the first of the group that matches the selection, whatever the quantity: a
// group holding ids [a, b] opens a. An empty group, or a selection that matches none, ends in the
// message at the bottom.
void PackOpenerViewModel::openSelectedOwnedPack() {
  if (isRequestInFlight_) return;
  const QString packId = selectedPackId();
  for (const OwnedPackGroup& group : ownedGroups_) {
    if (group.id != packId) continue;
    if (group.ownedIds.isEmpty()) break;
    const QString ownedId = group.ownedIds.front();
    life_.spawn(
        [this, ownedId](std::stop_token) -> TaskBody { co_await runOwnedPackOpen(ownedId); });
    return;
  }
  setErrorMessage(QString(PackOpenerKeys::noOwnedPackSelected));
}

void PackOpenerViewModel::watchRewardAd(bool autoOpen) {
  if (isRewarding_) return;
  if (!context_->rewardedManager->isReady()) {
    // The tap is not kept. It only starts a load, so that a later tap can find an ad ready.
    setErrorMessage(QString(PackOpenerKeys::adNotReady));
    context_->rewardedManager->load();
    return;
  }
  dismissRewardPrompt();
  // `autoOpen` is kept in pendingAutoOpen_ until the reward has been granted, as the ad runs in
  // between.
  setRewarding(true, autoOpen);
  life_.spawn([this](std::stop_token) -> TaskBody { co_await runRewardedAd(); });
}

// Loading ---------------------------------------------------------------------------------------

QCoro::Task<void> PackOpenerViewModel::loadTask() {
  // The steps run one after the other, with the ad last, so the two pack lists come first. The
  // loaders catch a failed fetch themselves, so a failed catalogue does not stop the owned packs.
  // The model is tested after each step because it can go during any of them.
  const QPointer<PackOpenerViewModel> self = this;
  co_await loadCatalogue();
  if (!self) co_return;
  co_await loadOwnedPacks();
  if (!self) co_return;
  context_->rewardedManager->load();
}

// Fetches the catalogue, builds the shown tab's browser in the background and applies both back
// here. A failed reload leaves the packs that are already shown.
QCoro::Task<void> PackOpenerViewModel::loadCatalogue() {
  const QPointer<PackOpenerViewModel> self = this;
  // Keeps the environment and the clock alive through the fetch, which is handed a pointer to that
  // clock.
  const std::shared_ptr<Context> context = context_;
  std::optional<std::vector<PackDefinition>> loaded;
  try {
    loaded = co_await fetchPackDefinitions(context->env.getPacks, &context->clock());
  } catch (const std::exception&) {
  }
  if (!self) co_return;
  if (!loaded) {
    // A first load that failed leaves the empty catalogue at its start.
    if (packs_.empty() && selectedPackIndex_ != 0) {
      selectedPackIndex_ = 0;
      Q_EMIT selectionChanged();
      Q_EMIT panelChanged();
    }
    markListCame(catalogueCame_);
    co_return;
  }
  // The browser is built for this tab and this state of its list. Both can change during the
  // background work, so they are noted now and compared afterwards.
  const PackTab tab = packTab_;
  const bool tabListCame = tab != PackTab::myPacks || ownedPacksCame_;
  // The lambda owns all it needs, the fetched list by move and the groups by copy, so the
  // background thread reads no member of the model.
  auto derive = [tab, tabListCame, packs = std::move(*loaded), groups = ownedGroups_]() mutable {
    TabBrowser browser = makeTabBrowser(tab, packs, groups, tabListCame);
    return std::pair(std::move(packs), std::move(browser));
  };
  std::pair<std::vector<PackDefinition>, TabBrowser> derived =
      co_await runInBackground(std::move(derive));
  if (!self) co_return;
  packs_.swap(derived.first);
  const bool wasLoading = isLoadingPacks();
  catalogueCame_ = true;
  // If the user went from packs to my packs meanwhile, the prepared browser shows the wrong tab
  // and is dropped for one built from the current members.
  if (tab == packTab_ && tabListCame == listCame(tab)) {
    applyBrowser(std::move(derived.second));
  } else {
    rebuildBrowser();
  }
  if (selectedPackIndex_ >= static_cast<int>(packs_.size())) selectedPackIndex_ = 0;
  Q_EMIT packsChanged();
  Q_EMIT selectionChanged();
  Q_EMIT panelChanged();
  if (wasLoading != isLoadingPacks()) Q_EMIT loadingChanged();
  co_await prefetchSelectedPack();
}

// Like loadCatalogue, with one more step: the packs are first grouped and the browser is made from
// those groups. A failed fetch keeps the groups that are there and only marks the list as come.
QCoro::Task<void> PackOpenerViewModel::loadOwnedPacks() {
  const QPointer<PackOpenerViewModel> self = this;
  const std::shared_ptr<Context> context = context_;
  std::optional<std::vector<game::OwnedPack>> loaded;
  try {
    loaded = co_await context->fetchOwnedPacks();
  } catch (const std::exception&) {
  }
  if (!self) co_return;
  if (!loaded) {
    markListCame(ownedPacksCame_);
    co_return;
  }
  // The saved packs are of server length: grouped, with the tab they make, off this thread.
  const PackTab tab = packTab_;
  // The browser is prepared in the background only while my packs is shown. For another tab it
  // stays empty and rebuildBrowser runs below.
  const bool groupsShown = tab == PackTab::myPacks;
  struct Derived {
    std::vector<game::OwnedPack> owned;
    std::vector<OwnedPackGroup> groups;
    std::optional<TabBrowser> browser;
  };
  auto derive = [tab, groupsShown, owned = std::move(*loaded),
                 packs = groupsShown ? std::vector<PackDefinition>() : packs_]() mutable {
    Derived made{std::move(owned), {}, std::nullopt};
    made.groups = packOpenerOwnedPackGroups(made.owned);
    if (groupsShown) made.browser = makeTabBrowser(tab, packs, made.groups, true);
    return made;
  };
  Derived derived = co_await runInBackground(std::move(derive));
  if (!self) co_return;
  ownedPacks_.swap(derived.owned);
  ownedGroups_.swap(derived.groups);
  const bool wasLoading = isLoadingPacks();
  ownedPacksCame_ = true;
  // Cleared first so that a pack whose last copy is gone loses its quantity. This has to be done
  // before packsChanged, since packVariant reads these numbers.
  ownedQuantities_.clear();
  for (const OwnedPackGroup& group : ownedGroups_)
    ownedQuantities_.insert(group.id, group.quantity);
  // The tab is compared again because the user may have left my packs while the groups were being
  // made.
  if (derived.browser && tab == packTab_) {
    applyBrowser(std::move(*derived.browser));
  } else {
    rebuildBrowser();
  }
  Q_EMIT packsChanged();
  Q_EMIT selectionChanged();
  Q_EMIT panelChanged();
  if (wasLoading != isLoadingPacks()) Q_EMIT loadingChanged();
}

// An index outside the list is skipped here, not clamped.
QCoro::Task<void> PackOpenerViewModel::prefetchSelectedPack() {
  const std::vector<PackDefinition>& list = visiblePacks();
  const int i = selectedPackIndex_;
  if (i < 0 || i >= static_cast<int>(list.size())) co_return;
  // Copied because the list can be replaced during the wait. No member is read after the
  // suspension, so this task may run on after the model has gone.
  const PackDefinition pack = list[static_cast<std::size_t>(i)];
  if (isPlaceholderPack(pack)) co_return;
  PackImagePrefetcher& prefetcher = context_->env.imagePrefetcher ? *context_->env.imagePrefetcher
                                                                  : PackImagePrefetcher::shared();
  co_await prefetcher.prefetch(pack, 2);
}

// Openings --------------------------------------------------------------------------------------

QCoro::Task<void> PackOpenerViewModel::openPack(int quantity) {
  // Two or more packs are bought with one request and shown after the reply. A single pack comes
  // from the preload cache and is revealed before the server confirms it.
  if (quantity >= 2) {
    co_await purchasePacks(quantity);
  } else {
    co_await openPreloadedPack();
  }
}

// Works in two phases. First a pack is taken from the cache, its cards are laid out and the reveal
// starts. Then the server is asked to open that same pack, and only its answer is recorded and
// replaces the rows. When no answer comes, the covers are taken down and the pack goes back into
// the cache.
QCoro::Task<void> PackOpenerViewModel::openPreloadedPack() {
  setBusy(true);
  setProgress(0.08, PackOpenerKeys::preparingPack);
  const std::shared_ptr<Context> context = context_;
  const QString packId = selectedPackId();
  // Fixed at the start, so later steps can tell whether the user who began the opening is still
  // signed in.
  const AccountScope account = context->account();
  PackPreloadCache& cache = context->preloadCache();
  // Taking removes the entry, so it is not handed out twice while this opening runs. With nothing
  // in stock, one prefetch and a second try follow before giving up.
  std::optional<SignedPreloadedPack> entry = co_await cache.takePack(packId);
  if (!entry) {
    co_await cache.prefetch(packId);
    entry = co_await cache.takePack(packId);
  }
  // From the first suspension on, `this` may be gone. The pointer is fetched from the context
  // again after each wait, and each use is guarded.
  PackOpenerViewModel* model = context->model.data();
  if (!entry) {
    if (model) {
      model->setErrorMessage(QString(PackOpenerKeys::preparingPacksTryAgain));
      model->setBusy(false);
    }
    co_return;
  }
  if (model) model->setProgress(0.26, PackOpenerKeys::buildingCards);
  const QStringList cards = entry->pack.cards;
  const std::vector<std::int32_t> ratings = toRatings(entry->pack.ratings);
  // The cards are not the user's until the server confirms them: read the file, write nothing.
  QSet<QString> newIds;
  if (account.isCurrent()) {
    newIds = newAmong(cards, co_await context->ownedCards->load());
  }
  const PlayerLookup lookup = co_await packResultsLookup(context->env.players);
  model = context->model.data();
  if (model) {
    model->setOpenedCards(buildRevealedCards(cards, ratings, newIds, lookup));
    model->setProgress(0.56, PackOpenerKeys::finalizing);
    // Unreachable images must not hold back the opening: the warm-up goes on unawaited.
    co_await waitAtMost(context->clock(), kImageWaitLimit, model->prefetchSelectedPack());
  }
  const std::optional<BestPull> best = pickBestPull(cards, ratings, lookup);
  std::optional<QByteArray> face;
  if (best) face = co_await loadBestPullFace(context, best->item.cardId);
  model = context->model.data();
  if (model) {
    if (best) {
      model->presentBestPull(*best, std::move(face));
    } else {
      // Without a best pull there is nothing to stage, so the results come up directly.
      model->setCovers(true, false, false, model->showPlayerPick_);
    }
    model->setProgress(0.86, std::nullopt);
  }
  // Runs beside the request and is not awaited. The flag tells it to hold back while a reveal is
  // loading its own face.
  startImageWarmUp(context, cards, best.has_value());
  const std::chrono::nanoseconds started = context->clock().monotonicNow();
  // The reveal is already up when this is sent. The lambda refers to `entry` and `context`, which
  // live in this coroutine's frame and so outlast the awaited call.
  const CallOutcome<game::OpenPackResponse, PackRequestFailure> call =
      co_await awaitPackRequest([&] { return context->game().openPack(entry->signedId); });
  const std::optional<game::OpenPackResponse>& reply = call.reply;
  model = context->model.data();
  if (!reply) {
    // Offered again next time; also when the screen has gone.
    cache.append(entry->packId, entry->pack);
    context->readAgainAfterNoAnswer(call.failure, account);
    if (model) {
      model->setErrorMessage(call.failure.text);
      // The reveal was started ahead of the confirmation and has to go, as the cards did not
      // become the user's. A pick cover is left as it is.
      model->setCovers(false, false, false, model->showPlayerPick_);
      model->finishFlow();
    }
    co_return;
  }
  const std::chrono::nanoseconds elapsed = context->clock().monotonicNow() - started;
  const QStringList confirmed = packCardIds(reply->cards());
  const std::vector<std::int32_t> confirmedRatings = packCardRatings(reply->card_ratings());
  // What is recorded are the cards named in the reply, not those of the preloaded pack.
  co_await recordConfirmedCards(context, confirmed, lookup, account);
  model = context->model.data();
  if (model) {
    QHash<QString, QByteArray> faces;
    // Pictures already loaded are collected by card id before the rows are replaced; without this
    // the confirmed rows would be built without them. Of duplicate cards, the first with a picture
    // supplies it.
    for (const PackCardDisplay& card : model->openedCards_) {
      if (card.imageData && !faces.contains(card.id)) faces.insert(card.id, *card.imageData);
    }
    // newIds dates from before the cards were written. Read now, the file would contain them all
    // and no card would be marked new.
    model->setOpenedCards(buildRevealedCards(confirmed, confirmedRatings, newIds, lookup, &faces));
  }
  context->refreshBoth();
  // The refresh callbacks run outside code that may close this screen, so the model is looked up
  // again.
  model = context->model.data();
  if (model) {
    model->setErrorMessage(formatSeconds(PackOpenerKeys::openPackTiming, elapsed));
    model->setProgress(1.0, PackOpenerKeys::ready);
  }
  context->reportEvent(account, PackOpenerKeys::packOpenEvent, confirmed.size());
  if (model) {
    model->finishFlow();
  }
}

// Buys and opens several packs with one request. Nothing is shown before the reply, and the
// results come up directly, with no reveal of a best pull.
QCoro::Task<void> PackOpenerViewModel::purchasePacks(int quantity) {
  setBusy(true);
  setProgress(0.08, PackOpenerKeys::preparingPack);
  const std::shared_ptr<Context> context = context_;
  const QString packId = selectedPackId();
  const AccountScope account = context->account();
  const CallOutcome<game::PurchasePackResponse, PackRequestFailure> call =
      co_await awaitPackRequest(
          [&] { return context->game().purchasePack(packId, quantity, false); });
  const std::optional<game::PurchasePackResponse>& reply = call.reply;
  PackOpenerViewModel* model = context->model.data();
  if (!reply) {
    context->readAgainAfterNoAnswer(call.failure, account);
    if (model) {
      model->handleOpenError(call.failure.text);
      // handleOpenError clears the busy flags but leaves the progress, so it is set back here.
      model->setProgress(0, std::nullopt);
    }
    co_return;
  }
  // The server answered but refused. Its own text is shown, while a missing answer goes through
  // handleOpenError above.
  if (!reply->ok()) {
    if (model) {
      model->setErrorMessage(QString::fromStdString(reply->error()));
      model->setBusy(false);
    }
    co_return;
  }
  context->reportEvent(account, PackOpenerKeys::packBuyEvent, quantity);
  if (model) model->setProgress(0.42, PackOpenerKeys::buildingCards);
  const QStringList cards = packCardIds(reply->opened_cards());
  const std::vector<std::int32_t> ratings = packCardRatings(reply->opened_card_ratings());
  // Waits until the cards are recorded and the rows are set, so the results cover raised below
  // starts with the right cards.
  const PlayerLookup lookup = co_await showConfirmedCards(context, cards, ratings, account);
  model = context->model.data();
  if (model) {
    model->setCovers(true, false, false, model->showPlayerPick_);
    model->setProgress(1.0, PackOpenerKeys::ready);
  }
  context->reportEvent(account, PackOpenerKeys::packOpenEvent, cards.size());
  if (model) {
    model->finishFlow();
  }
}

QCoro::Task<void> PackOpenerViewModel::runOwnedPackOpen(QString ownedPackId) {
  // Tested again inside the task, because the caller's test was made before it was spawned.
  if (isRequestInFlight_) co_return;
  setBusy(true);
  setProgress(0.1, PackOpenerKeys::openingPack);
  const std::shared_ptr<Context> context = context_;
  const AccountScope account = context->account();
  const CallOutcome<game::OpenOwnedPackResponse, PackRequestFailure> call =
      co_await awaitPackRequest([&] { return context->game().openOwnedPack(ownedPackId); });
  const std::optional<game::OpenOwnedPackResponse>& reply = call.reply;
  // Called after a success as well, with call.failure as it then stands. If it returns true, the
  // owned packs are fetched again before the outcome is handled; the busy flags are still set, so
  // no further opening can start from the old list.
  if (context->readAgainAfterNoAnswer(call.failure, account)) {
    if (PackOpenerViewModel* shown = context->model.data()) co_await shown->loadOwnedPacks();
  }
  PackOpenerViewModel* model = context->model.data();
  if (!reply || !reply->ok()) {
    if (model) {
      model->setErrorMessage(reply ? QString::fromStdString(reply->error()) : call.failure.text);
      model->setBusy(false);
    }
    co_return;
  }
  if (model) model->setProgress(0.4, PackOpenerKeys::buildingCards);
  const QStringList cards = packCardIds(reply->cards());
  const std::vector<std::int32_t> ratings = packCardRatings(reply->card_ratings());
  context->reportEvent(account, PackOpenerKeys::packOpenEvent, cards.size());
  // The reply confirms the cards, so they are recorded before the reveal starts, unlike in
  // openPreloadedPack. Everything after this is display and can be dropped if the screen has gone.
  const PlayerLookup lookup = co_await showConfirmedCards(context, cards, ratings, account);
  model = context->model.data();
  if (model) model->setProgress(0.7, PackOpenerKeys::finalizing);
  const std::optional<BestPull> best = pickBestPull(cards, ratings, lookup);
  std::optional<QByteArray> face;
  if (best) face = co_await loadBestPullFace(context, best->item.cardId);
  model = context->model.data();
  if (!model) co_return;
  if (best) {
    model->presentBestPull(*best, std::move(face));
  } else {
    model->setCovers(true, false, false, model->showPlayerPick_);
  }
  model->setProgress(1.0, PackOpenerKeys::ready);
  model->finishFlow();
  // Fetches the list anew so that it follows the server after the opening. It comes after
  // finishFlow, so the screen is not held busy meanwhile.
  co_await model->loadOwnedPacks();
}

// Asks the server for candidates and opens the pick cover. No card is recorded in this flow; that
// happens in recordPickedCard once the pick has ended with a card.
QCoro::Task<void> PackOpenerViewModel::runPlayerPickRequest(QString packId) {
  if (isRequestInFlight_) co_return;
  setBusy(true);
  setProgress(0.1, PackOpenerKeys::requestingPick);
  const std::shared_ptr<Context> context = context_;
  const AccountScope account = context->account();
  const CallOutcome<game::RequestPlayerPickResponse, PackRequestFailure> call =
      co_await awaitPackRequest([&] { return context->game().requestPlayerPick(packId); });
  const std::optional<game::RequestPlayerPickResponse>& reply = call.reply;
  // A pick's price is taken when it is drawn; its card comes with the confirmation.
  context->readAgainAfterNoAnswer(call.failure, account, false);
  PackOpenerViewModel* model = context->model.data();
  if (!reply) {
    if (model) model->handleOpenError(call.failure.text);
    co_return;
  }
  if (!reply->ok()) {
    if (model) {
      const QString error = QString::fromStdString(reply->error());
      // A refusal can come without a text, and an empty message would tell the user nothing.
      model->setErrorMessage(error.isEmpty() ? QString(PackOpenerKeys::playerPickFailed) : error);
      model->setBusy(false);
    }
    co_return;
  }
  if (model) model->setProgress(0.4, PackOpenerKeys::buildingCards);
  const PlayerLookup lookup = co_await packResultsLookup(context->env.players);
  const QStringList candidates = packCardIds(reply->card_ids());
  // Candidates are not the user's: their new flags come from reading the file only.
  QSet<QString> newIds;
  if (account.isCurrent()) {
    newIds = newAmong(candidates, co_await context->ownedCards->load());
  }
  std::vector<PackCardDisplay> rows =
      buildRevealedCards(candidates, packCardRatings(reply->card_ratings()), newIds, lookup);
  model = context->model.data();
  if (!model) co_return;
  // Rows and session id are stored before setCovers, where the pick's model is made from them.
  model->playerPickCards_ = std::move(rows);
  model->pickSessionId_ = QString::fromStdString(reply->pick_session_id());
  Q_EMIT model->playerPickChanged();
  context->call(context->callbacks.onStatsNeedsRefresh);
  model->setProgress(1.0, PackOpenerKeys::ready);
  model->setCovers(model->showResults_, model->showCinematic_, model->showNinetyPlusVideo_, true);
  model->finishFlow();
}

// The part shared by purchases and owned packs: record, then show, then refresh. The parameters
// are taken by value because they have to live in the coroutine's frame across its waits. The
// lookup is returned so that the caller can choose the best pull without fetching it again.
QCoro::Task<PlayerLookup> PackOpenerViewModel::showConfirmedCards(std::shared_ptr<Context> context,
                                                                  QStringList cards,
                                                                  std::vector<std::int32_t> ratings,
                                                                  AccountScope account) {
  PlayerLookup lookup = co_await packResultsLookup(context->env.players);
  const std::optional<QSet<QString>> owned =
      co_await recordConfirmedCards(context, cards, lookup, account);
  // For cards [p, q] with p owned before, only q is new. If the account has changed, nothing was
  // compared, and no card is marked new.
  const QSet<QString> newIds = owned ? newAmong(cards, *owned) : QSet<QString>();
  if (PackOpenerViewModel* model = context->model.data()) {
    model->setOpenedCards(buildRevealedCards(cards, ratings, newIds, lookup));
  }
  context->refreshBoth();
  co_return lookup;
}

// Ends a flow: further openings are allowed again and the bar returns to 0, while the label stays.
void PackOpenerViewModel::finishFlow() {
  setBusy(false);
  setProgress(0, std::nullopt);
}

void PackOpenerViewModel::handleOpenError(const QString& description) {
  // The failure text decides between the reward prompt and a plain message. It is lowered before
  // the search, so the key has to be in lower case to match.
  if (description.toLower().contains(PackOpenerKeys::notEnoughCoins)) {
    showRewardPrompt_ = true;
    Q_EMIT rewardChanged();
  } else {
    setErrorMessage(description);
  }
  // Needed on both branches; with the flags left set, openSelectedPack would refuse each later
  // tap.
  setBusy(false);
}

QCoro::Task<std::optional<QByteArray>> PackOpenerViewModel::loadBestPullFace(
    std::shared_ptr<Context> context, QString cardId) {
  // A face that is late counts as missing: the reveal shows without it.
  std::optional<QByteArray> data =
      co_await waitAtMost(context->clock(), kImageWaitLimit, context->loadFace(cardId));
  // An empty answer is treated like a late one, so callers only have to test for a missing value.
  if (data && data->isEmpty()) data.reset();
  co_return data;
}

// Loads the opened cards' pictures in the background and notes how long that took. Nothing is
// started if the screen has already gone.
void PackOpenerViewModel::startImageWarmUp(std::shared_ptr<Context> context, QStringList cardIds,
                                           bool revealing) {
  // The lambda captures nothing and takes copies as parameters. Parameters live in the coroutine's
  // frame, whereas captures live in the lambda object, which may be gone before the coroutine
  // ends.
  auto warm = [](std::shared_ptr<Context> context, QStringList cardIds, bool revealing,
                 std::stop_token stop) -> QCoro::Task<void> {
    // The reveal loads its face first.
    if (revealing) co_await context->clock().sleep(std::chrono::milliseconds(1200), stop);
    const std::chrono::nanoseconds started = context->clock().monotonicNow();
    std::vector<QCoro::Task<QByteArray>> loads;
    // All loads are started before the first is awaited. QCoro tasks start eagerly, so they
    // overlap and the whole takes about as long as the slowest one.
    for (const QString& cardId : cardIds) loads.push_back(context->loadFace(cardId));
    bool failed = false;
    for (QCoro::Task<QByteArray>& load : loads) {
      // A failed load does not keep the others from being awaited. It only means that no timing is
      // shown, as that would cover an incomplete set.
      try {
        co_await load;
      } catch (const std::exception&) {
        failed = true;
      }
    }
    if (failed) co_return;
    PackOpenerViewModel* model = context->model.data();
    // While a request is running, the message line belongs to that opening, so the timing is
    // dropped.
    if (model && !model->isRequestInFlight_) {
      model->setErrorMessage(formatSeconds(PackOpenerKeys::imageCacheTiming,
                                           context->clock().monotonicNow() - started));
    }
  };
  if (PackOpenerViewModel* model = context->model.data()) {
    model->life_.spawn([warm, context, cardIds, revealing](std::stop_token stop) -> TaskBody {
      co_await warm(context, cardIds, revealing, stop);
    });
  }
}

// Rewarded ad -----------------------------------------------------------------------------------

QCoro::Task<void> PackOpenerViewModel::runRewardedAd() {
  // The context is held as well as the weak pointer, because it owns the manager that is
  // presenting the ad; the model itself may go while the ad shows.
  const QPointer<PackOpenerViewModel> self = this;
  const std::shared_ptr<Context> context = context_;
  const RewardedAdOutcome outcome = co_await context->rewardedManager->present();
  if (!self) co_return;
  switch (outcome) {
    case RewardedAdOutcome::Rewarded:
      // The grant clears the rewarding state itself, since it needs pendingAutoOpen_ first. The
      // other two outcomes leave the switch and clear it below.
      co_await grantAdRewardAndOpen();
      co_return;
    case RewardedAdOutcome::ClosedEarly:
      setErrorMessage(QString(PackOpenerKeys::adClosedEarly));
      break;
    case RewardedAdOutcome::Failed:
      setErrorMessage(QString(PackOpenerKeys::adNotReady));
      break;
  }
  setRewarding(false, false);
}

// Asks the server for the reward and then, if wanted, opens the selected pack. The stats callback
// and the failure handling go through the context, so they run even when the screen has closed.
QCoro::Task<void> PackOpenerViewModel::grantAdRewardAndOpen() {
  const std::shared_ptr<Context> context = context_;
  const AccountScope account = context->account();
  std::optional<PackRequestFailure> failure;
  try {
    co_await context->game().grantAdReward(kRewardCoins, QString(PackOpenerKeys::rewardPlacement));
  } catch (const std::exception& error) {
    failure = packRequestFailure(error);
  }
  if (!failure) {
    context->call(context->callbacks.onStatsNeedsRefresh);
  } else {
    // A grant adds coins only.
    context->readAgainAfterNoAnswer(*failure, account, false);
  }
  // Looked up only after the callback above, which may have closed the screen.
  PackOpenerViewModel* model = context->model.data();
  if (!model) co_return;
  if (failure) {
    model->setErrorMessage(failure->text);
    model->setRewarding(false, false);
    co_return;
  }
  // Copied first, because setRewarding on the next line overwrites it.
  const bool autoOpen = model->pendingAutoOpen_;
  model->setRewarding(false, false);
  // Opens whatever is selected now, which need not be the pack that brought up the prompt.
  if (autoOpen) model->openSelectedPack(true);
}

}  // namespace ostrel
