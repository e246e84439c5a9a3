/*
 * Drives the seller's listings screen. appear() starts a stream task that loads the lists once and
 * then follows the feed, and beside it loads the market configuration, the owned duplicates and
 * the stored sales. Load replies and feed messages both pass through applyListings(), which
 * replaces the lists and merges new sales into the kept ones. Creating and cancelling go through
 * once-only requests that can outlive this model, so the flows hold the shared `alive_` flag and
 * check it after an await before touching members. Run counters and the account scope drop
 * overtaken answers.
 */
#include "market/MyListingsViewModel.h"

#include <QDateTime>
#include <algorithm>

#include "cards/CardImageLoader.h"
#include "cards/PlayerFaceCardModel.h"
#include "market/AccountBoundFeed.h"
#include "market/DuplicateCardsFullViewModel.h"
#include "market/MarketKeys.h"
#include "market/MarketRules.h"
#include "market/MarketStreamLoop.h"
#include "market/MyListingsTexts.h"
#include "net/GRPCLoginService.h"
#include "net/MarketErrorText.h"
#include "net/MarketGRPCService.h"
#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/ReleasedModel.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/CardKeys.h"
#include "players/OnceOnlyRequests.h"
#include "players/PlayerDatabase.h"
#include "players/TextHelpers.h"
#include "ui/NumberFormats.h"
#include "ui/NumberRangeTexts.h"
#include "ui/ShownListLimit.h"

namespace ostrel {

namespace {

// The account whose listings a call reads or changes, taken before its first await.
AccountScope accountOf(const MyListingsServices& services) {
  // A null settings pointer stands for the app's standard settings.
  return AccountScope(services.settings ? *services.settings : Settings::standard());
}

using Listings = std::vector<market::MarketListing>;

// These names are the `kind` of a once-only request. Sending, the in-flight query in activeRows()
// and the filter in listingRequestEndedElsewhere() must all use the same ones, or a running
// request goes unnoticed.
constexpr QLatin1StringView kCreateListingRequest{"CreateListing"};
constexpr QLatin1StringView kCancelListingRequest{"CancelListing"};

// Takes the cached lookup when it has players and otherwise loads them once and reads the cache
// again, so that a failed load still ends in a usable, if empty, lookup.
QCoro::Task<PlayerLookup> appPlayerLookup() {
  PlayerDatabase& database = PlayerDatabase::shared();
  const PlayerLookup cached = co_await database.cachedPlayerLookup();
  if (!cached.empty()) co_return cached;
  try {
    co_await database.loadPlayers(false);
  } catch (...) {
    // An empty lookup: every card shows its id.
  }
  const PlayerLookup loaded = co_await database.cachedPlayerLookup();
  co_return loaded;
}

QString cleaned(const QString& text) {
  return sanitizeMarketErrorMessage(text);
}

}  // namespace

// Settings, clock and once-only requests are not filled in here: accountOf(), clock() and
// onceOnly() take the shared ones when their pointer is null.
MyListingsServices appMyListingsServices() {
  MyListingsServices services;
  services.market = &MarketGRPCService::shared();
  services.getOwnedCards = [] { return GRPCLoginService::shared().getOwnedCards(); };
  services.playerLookup = appPlayerLookup;
  services.loadPlayerFace = [](QString name, QStringList alternatives) {
    return CardImageLoader::shared().loadPlayerFace(std::move(name), std::move(alternatives));
  };
  return services;
}

// `history_` is built from `services_`, so `services_` must be declared before it in the class:
// members are initialized in declaration order, not in the order of this list. The connections
// below keep derived state in step, so a flow only has to emit duplicatesChanged or
// listingsChanged.
MyListingsViewModel::MyListingsViewModel(MyListingsServices services, Callbacks callbacks,
                                         QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      callbacks_(std::move(callbacks)),
      history_(services_.settings),
      alive_(std::make_shared<bool>(true)) {
  connect(this, &MyListingsViewModel::duplicatesChanged, this,
          [this] { stripRows_.setRows(stripCards()); });
  connect(this, &MyListingsViewModel::listingsChanged, this, [this] {
    Q_EMIT activeRowsChanged();
    followTimeLeft();
  });
  connect(&onceOnly(), &OnceOnlyRequests::ended, this,
          [this](const QString& account, const QString& kind, const QString& id) {
            listingRequestEndedElsewhere(account, kind, id);
          });
}

// Each flow shares ownership of the flag, so one that resumes after this destructor can still read
// it, finds false and leaves the members alone.
MyListingsViewModel::~MyListingsViewModel() {
  *alive_ = false;
  timeLeft_.stop();
}

// The shared instance lets a newly opened screen see a request that an earlier one sent, which
// activeRows() relies on.
OnceOnlyRequests& MyListingsViewModel::onceOnly() const {
  return services_.onceOnly ? *services_.onceOnly : OnceOnlyRequests::shared();
}

Clock& MyListingsViewModel::clock() const {
  return services_.clock ? *services_.clock : Clock::shared();
}

void MyListingsViewModel::start(std::function<QCoro::Task<void>()> flow) {
  // Made outside the list: a flow that starts another before its first suspension appends to
  // the list while this one is being made.
  CancellableTask task([flow = std::move(flow)](std::stop_token) -> TaskBody { co_await flow(); });
  // Each start sweeps out the finished tasks, as every card picture is a task of its own and the
  // list would otherwise keep growing.
  std::erase_if(tasks_, [](const CancellableTask& running) { return running.isFinished(); });
  if (!task.isFinished()) tasks_.push_back(std::move(task));
}

// ---- Properties -------------------------------------------------------------------------------

QStringList MyListingsViewModel::tabs() {
  return {listingsTabLabel(ListingsTab::create), listingsTabLabel(ListingsTab::current),
          listingsTabLabel(ListingsTab::sold)};
}

// The index is cast to the enum, so 0, 1 and 2 must stay in the order create, current, sold, which
// is also the order of tabs(). Other values are ignored.
void MyListingsViewModel::setSelectedTabIndex(int index) {
  if (index < 0 || index > 2) return;
  setTab(static_cast<ListingsTab>(index));
}

// Coming back to the create tab reads the owned cards again, unless a read is already running.
// Choosing the tab that is already open does nothing, so it starts no read either.
void MyListingsViewModel::setTab(ListingsTab tab) {
  if (tab == selectedTab_) return;
  selectedTab_ = tab;
  Q_EMIT tabChanged();
  Q_EMIT listingsChanged();
  if (tab == ListingsTab::create && !isLoadingDuplicates_)
    start([this] { return loadDuplicates(); });
}

QString MyListingsViewModel::headerBadge() const {
  // Shortened whole: the badge has room for a few digits only.
  return shortFigureText(std::int64_t(activeListings_.size())) + QLatin1Char('/') +
         shortFigureText(limits_.maxActiveListings);
}

// Only a load with no rows to show gets the spinner; during a reload the present rows stay on
// screen.
bool MyListingsViewModel::showsSpinner() const {
  return isLoading_ && activeListings_.empty() && selectedTab_ != ListingsTab::create;
}

QString MyListingsViewModel::alertMessage() const {
  return marketAlertMessage(errorMessage());
}

void MyListingsViewModel::setCardIDInput(const QString& text) {
  if (text == cardIDInput_) return;
  cardIDInput_ = text;
  Q_EMIT formChanged();
  // The strip marks its selected card by comparing ids with this input, so its rows must be made
  // again or the mark would stay on the former card.
  Q_EMIT duplicatesChanged();
}

void MyListingsViewModel::setBuyNowInput(const QString& text) {
  if (text == buyNowInput_) return;
  buyNowInput_ = text;
  Q_EMIT formChanged();
}

void MyListingsViewModel::setSelectedDuration(int seconds) {
  if (seconds == limits_.selectedDuration) return;
  limits_.selectedDuration = seconds;
  Q_EMIT formChanged();
}

// Each option pairs the seconds to hand back to setSelectedDuration() with the label to show, such
// as 900 with "15m".
QVariantList MyListingsViewModel::durationOptions() const {
  QVariantList options;
  for (const int seconds : limits_.allowedDurations) {
    options.append(QVariantMap{{QStringLiteral("seconds"), seconds},
                               {QStringLiteral("label"), durationLabel(seconds)}});
  }
  return options;
}

// An empty map means that there is no quote. A refused quote still gives a full map, with `ok`
// false and the server's reason cleaned for display.
QVariantMap MyListingsViewModel::quoteSummary() const {
  if (!quote_) return {};
  const market::GetSellQuoteResponse& q = *quote_;
  return {{QStringLiteral("ok"), q.ok()},
          {QStringLiteral("title"),
           q.ok() ? QStringLiteral("Quote ready") : QStringLiteral("Quote failed")},
          {QStringLiteral("range"), sellQuoteRangeText(q)},
          {QStringLiteral("tax"), sellQuoteTaxText(q)},
          {QStringLiteral("error"), cleaned(QString::fromStdString(q.error()))}};
}

QVariantMap MyListingsViewModel::candidateDisplay(const DuplicateCardCandidate& candidate) const {
  QVariantMap map = duplicateCandidateDisplay(candidate, duplicateImageData_);
  // The input is trimmed before the comparison, so spaces typed around an id do not lose the mark.
  map.insert(QStringLiteral("selected"), trimmedText(cardIDInput_) == candidate.cardID);
  return map;
}

QVariantMap MyListingsViewModel::selectedCandidate() const {
  const DuplicateCardCandidate* candidate =
      selectedDuplicateCandidate(duplicateCards_, cardIDInput_);
  return candidate ? candidateDisplay(*candidate) : QVariantMap{};
}

// The candidates come sorted with the highest rating first, so the strip shows the ten best.
QVariantList MyListingsViewModel::stripCards() const {
  QVariantList cards;
  const std::size_t shown = std::min<std::size_t>(duplicateCards_.size(), kStripCards);
  for (std::size_t i = 0; i < shown; ++i) cards.append(candidateDisplay(duplicateCards_[i]));
  return cards;
}

// With 14 duplicates the strip leaves 4 out; with 7 the difference of -3 is raised to 0.
int MyListingsViewModel::moreDuplicates() const {
  return std::max(0, duplicateCount() - kStripCards);
}

// A row is complete without its player or picture: both go out as an invalid QVariant until
// refreshPlayerItems() has found them and announces the listings again.
QVariantMap MyListingsViewModel::listingDisplay(const market::MarketListing& listing) const {
  const PlayerFaceItem* face = listingItem(listing, playerItemsByCardKey_);
  const auto image = playerImagesByCardKey_.find(listingCardKey(listing));
  return {{QStringLiteral("listingID"), QString::fromStdString(listing.listing_id())},
          {QStringLiteral("cardID"), QString::fromStdString(listing.card_id())},
          {QStringLiteral("name"), listingDisplayName(listing, face)},
          {QStringLiteral("status"), QString::fromStdString(listing.status())},
          {QStringLiteral("price"), priceText(listing.buy_now_price())},
          {QStringLiteral("item"), face ? QVariant(playerFaceItemToVariant(*face)) : QVariant()},
          {QStringLiteral("imageData"),
           image == playerImagesByCardKey_.end() ? QVariant() : QVariant(image->second)}};
}

QVariantList MyListingsViewModel::activeRows() const {
  // Read once for the whole pass, so that all rows count down from the same moment.
  const qint64 now = clock().now().toMSecsSinceEpoch();
  QVariantList rows;
  // A cancel sent from an earlier presentation of the screen may still be running.
  const QStringList cancelsInFlight =
      onceOnly().inFlight(accountOf(services_).user(), kCancelListingRequest);
  // Drawn by a repeater and made again each second: no more rows than a list shows.
  for (const market::MarketListing& listing : activeListings_) {
    if (rows.size() >= kShownListLimit) break;
    QVariantMap row = listingDisplay(listing);
    row.insert(QStringLiteral("expires"), QString(MarketScreenText::expiresPrefix) +
                                              formatTimeRemaining(listing.expires_at(), now));
    // Two sources make a row busy. The local set also covers the time after the request has ended
    // while the lists are read again; the in-flight ids cover a cancel this model did not send.
    row.insert(QStringLiteral("canceling"),
               cancelingListingIDs_.contains(QString::fromStdString(listing.listing_id())) ||
                   cancelsInFlight.contains(QString::fromStdString(listing.listing_id())));
    rows.append(row);
  }
  return rows;
}

// The first section comes from the kept sales, which can reach further back than the server's
// history; the other two come from the latest history alone. Empty sections are left out, and each
// shows at most its first 20 listings, so 35 kept sales give 20 rows.
QVariantList MyListingsViewModel::soldSections() const {
  QVariantList sections;
  const auto addSection = [&](QLatin1StringView title, const Listings& listings) {
    if (listings.empty()) return;
    QVariantList rows;
    const std::size_t shown = std::min<std::size_t>(listings.size(), kSectionRows);
    for (std::size_t i = 0; i < shown; ++i) {
      QVariantMap row = listingDisplay(listings[i]);
      row.insert(QStringLiteral("soldMark"), listings[i].sold_at() > 0);
      rows.append(row);
    }
    sections.append(
        QVariantMap{{QStringLiteral("title"), QString(title)}, {QStringLiteral("rows"), rows}});
  };
  addSection(MyListingsTexts::sectionSold, localSoldListings_);
  addSection(MyListingsTexts::sectionCanceledExpired, canceledOrExpiredListings(historyListings_));
  addSection(MyListingsTexts::sectionOther, otherHistoryListings(historyListings_));
  return sections;
}

// Null while no picker is open. The model keeps ownership, and the pointer is good only until the
// next duplicatePickerViewModelChanged.
QObject* MyListingsViewModel::duplicatePickerViewModel() const {
  return duplicatePicker_.get();
}

QVariantMap MyListingsViewModel::texts() {
  using namespace MyListingsTexts;
  return {{QStringLiteral("title"), QString(title)},
          {QStringLiteral("alertTitle"), QString(MarketScreenText::alertTitle)},
          {QStringLiteral("noActiveListings"), QString(noActiveListings)},
          {QStringLiteral("noSoldListings"), QString(noSoldListings)},
          {QStringLiteral("noDuplicatesYet"), QString(noDuplicatesYet)},
          {QStringLiteral("duplicateCardsSuffix"), QString(duplicateCardsSuffix)}};
}

// ---- Actions ----------------------------------------------------------------------------------

void MyListingsViewModel::appear() {
  // Ends a stream still running from an earlier call, so that calling this twice never leaves two
  // feeds writing the lists.
  disappear();
  streamTask_.emplace(
      [this](std::stop_token stop) -> TaskBody { co_await runStream(std::move(stop)); });
  // Has to follow the emplace above, since the countdown runs only while `streamTask_` is set.
  followTimeLeft();
  // These three are not part of the stream task, so disappear() does not cancel them. They may
  // finish in any order; mergeSold() copes with lists that arrive before the stored sales.
  start([this] { return loadMarketConfig(); });
  start([this] { return loadDuplicates(); });
  start([this] { return loadLocalSoldListings(); });
}

// Stops the feed and the countdown only. Flows in `tasks_` run on, so a create or cancel already
// under way still gets its answer handled.
void MyListingsViewModel::disappear() {
  if (streamTask_) streamTask_->cancel();
  streamTask_.reset();
  followTimeLeft();
}

// The countdown needs both a shown screen and at least one active listing. appear(), disappear()
// and listingsChanged each can change one of these conditions, so all of them lead here.
void MyListingsViewModel::followTimeLeft() {
  timeLeft_.follow(streamTask_ && !activeListings_.empty(), clock(),
                   [this] { Q_EMIT activeRowsChanged(); });
}

void MyListingsViewModel::close() {
  // Calls a copy, because the callback may destroy this model and with it `callbacks_` while it is
  // still running.
  if (const auto onClose = callbacks_.onClose) onClose();
}

void MyListingsViewModel::dismissError() {
  if (!errorMessage_) return;
  errorMessage_.reset();
  Q_EMIT errorChanged();
}

void MyListingsViewModel::setError(const QString& text) {
  errorMessage_ = cleaned(text);
  Q_EMIT errorChanged();
}

// A quote and a create exclude each other. Both flows set their flag before their first await, so
// a second tap already finds it set.
void MyListingsViewModel::requestQuote() {
  if (isQuoting_ || isCreating_) return;
  start([this] { return runQuote(); });
}

void MyListingsViewModel::submitListing() {
  if (isQuoting_ || isCreating_) return;
  start([this] { return runSubmit(); });
}

// The quote goes with the card it was made for; the price text stays.
void MyListingsViewModel::clearSelectedCard() {
  cardIDInput_.clear();
  quote_.reset();
  Q_EMIT formChanged();
  Q_EMIT duplicatesChanged();
}

void MyListingsViewModel::selectDuplicate(const QString& cardID) {
  cardIDInput_ = cardID;
  quote_.reset();
  Q_EMIT formChanged();
  Q_EMIT duplicatesChanged();
}

// The picker starts with the cards and pictures held now; later ones reach it through
// loadDuplicates() and fetchDuplicateImages(). Its callbacks may capture `this` because this model
// owns it.
void MyListingsViewModel::showAllDuplicates() {
  if (duplicatePicker_) return;
  DuplicateCardsFullViewModel::Callbacks callbacks;
  callbacks.onClose = [this] { closeDuplicatePicker(); };
  callbacks.onSelect = [this](const DuplicateCardCandidate& candidate) {
    pickDuplicateFromPicker(candidate);
  };
  duplicatePicker_ = std::make_unique<DuplicateCardsFullViewModel>(
      duplicateCards_, duplicateImageData_, std::move(callbacks));
  Q_EMIT duplicatePickerViewModelChanged();
}

// Runs from inside the picker's own callbacks, so the picker's code is still on the call stack
// here.
void MyListingsViewModel::closeDuplicatePicker() {
  if (!duplicatePicker_) return;
  const ReleasedModel leaving(duplicatePicker_);
  Q_EMIT duplicatePickerViewModelChanged();
}

// The candidate may belong to the picker, so its id is copied first and the reference is not used
// once the picker has closed.
void MyListingsViewModel::pickDuplicateFromPicker(const DuplicateCardCandidate& candidate) {
  cardIDInput_ = candidate.cardID;
  quote_.reset();
  Q_EMIT formChanged();
  Q_EMIT duplicatesChanged();
  closeDuplicatePicker();
  setTab(ListingsTab::create);
}

// The check is per listing, so different listings can be cancelled at the same time while a second
// tap on the same one is ignored.
void MyListingsViewModel::cancelListing(const QString& listingID) {
  if (cancelingListingIDs_.contains(listingID)) return;
  start([this, listingID] { return runCancel(listingID); });
}

// Only the kept sales go; the other sections are drawn from `historyListings_` and stay. Sales the
// server still reports come back with the next merge.
void MyListingsViewModel::clearSoldListings() {
  localSoldListings_.clear();
  history_.remove();
  Q_EMIT listingsChanged();
}

// ---- Flows ------------------------------------------------------------------------------------

QCoro::Task<void> MyListingsViewModel::loadMarketConfig() {
  // The copy lives in the coroutine's frame, which keeps the flag readable after the model is
  // gone. The flows below follow the same pattern.
  const std::shared_ptr<bool> life = alive_;
  std::optional<market::GetMarketConfigResponse> reply;
  try {
    market::GetMarketConfigResponse got = co_await services_.market->getMarketConfig();
    reply = std::move(got);
  } catch (const AppError& error) {
    if (!*life) co_return;
    setError(error.message());
    co_return;
  }
  if (!*life) co_return;
  // The limits in force go in as the fallback. Offered durations of 7200 and 900 with 3600
  // selected give 900 and 7200, and the selection moves to 900. After a failed request the old
  // limits simply stay.
  limits_ = applyMarketConfig(*reply, limits_);
  Q_EMIT formChanged();
  Q_EMIT listingsChanged();
}

QCoro::Task<void> MyListingsViewModel::loadMyListings(bool showLoading) {
  const std::shared_ptr<bool> life = alive_;
  // The newest load wins: an older one that answers later writes nothing.
  const quint64 load = ++listingsLoad_;
  if (showLoading && !isLoading_) {
    isLoading_ = true;
    Q_EMIT listingsChanged();
  }
  const AccountScope account = accountOf(services_);
  std::optional<MyListings> lists;
  try {
    MyListings got = co_await services_.market->listMyListings(true, kListingsLimit);
    lists = std::move(got);
  } catch (const AppError& error) {
    // If load 4 fails after load 5 has begun, the counter reads 5 and this returns without
    // touching `isLoading_`, which now belongs to load 5.
    if (!*life || load != listingsLoad_ || !account.isCurrent()) co_return;
    isLoading_ = false;
    Q_EMIT listingsChanged();
    setError(error.message());
    co_return;
  }
  // Another account's listings would land in this one's sold history.
  if (!*life || load != listingsLoad_ || !account.isCurrent()) co_return;
  // Applied before the players are looked up, so the rows appear at once and gain names and
  // pictures later.
  applyListings(std::move(lists->active), std::move(lists->history));
  co_await refreshPlayerItems(shownListings());
}

// Returns a copy, so a caller can carry it across an await while a feed message replaces the
// lists. A sale may be in it twice, from the history and from the kept ones; refreshPlayerItems()
// reduces the listings to distinct card keys.
Listings MyListingsViewModel::shownListings() const {
  Listings shown = activeListings_;
  shown.insert(shown.end(), historyListings_.begin(), historyListings_.end());
  // The kept sales, also those the server's history no longer holds, as far as a section shows.
  const std::size_t kept = std::min<std::size_t>(localSoldListings_.size(), kSectionRows);
  shown.insert(shown.end(), localSoldListings_.begin(),
               localSoldListings_.begin() + static_cast<std::ptrdiff_t>(kept));
  return shown;
}

// The common end of a load and a feed message. Both lists are replaced whole, so a listing that is
// missing from them disappears from the screen, except for the kept sales.
void MyListingsViewModel::applyListings(Listings active, Listings history) {
  active = uniqueListingsLaterWins(std::move(active));
  history = uniqueListingsLaterWins(std::move(history));
  sortListingsByCreatedAtDescending(active);
  sortListingsNewestFirst(history);
  activeListings_ = std::move(active);
  historyListings_ = std::move(history);
  isLoading_ = false;
  // Passes the member because `history` has been moved from. The merge comes before the signal, so
  // the sold section is drawn with the new sales.
  mergeSold(historyListings_);
  Q_EMIT listingsChanged();
}

void MyListingsViewModel::mergeSold(const Listings& history) {
  if (!soldHistoryRead_) {
    // Merged once the file is read, so that a merge never starts from an unread list.
    pendingSoldHistory_ = history;
    return;
  }
  // Kept sales A and B with a history that holds a newer B and a new C give A, the newer B and C.
  // A history without sales gives none, and the file is not written.
  std::optional<Listings> merged = mergeSoldHistory(localSoldListings_, history);
  if (!merged) return;
  localSoldListings_ = std::move(*merged);
  history_.save(localSoldListings_);
}

QCoro::Task<void> MyListingsViewModel::loadLocalSoldListings() {
  const std::shared_ptr<bool> life = alive_;
  const AccountScope account = accountOf(services_);
  Listings stored = co_await history_.load();
  if (!*life || !account.isCurrent()) co_return;
  localSoldListings_ = std::move(stored);
  // Must be set before the merge below; otherwise mergeSold() would only put the history aside
  // again. Until then just the latest history waits, each one replacing the one before.
  soldHistoryRead_ = true;
  // The exchange empties the member, so a waiting history is merged once.
  if (std::optional<Listings> pending = std::exchange(pendingSoldHistory_, std::nullopt)) {
    mergeSold(*pending);
  }
  Q_EMIT listingsChanged();
  co_await refreshPlayerItems(shownListings());
}

// Loads the lists first and subscribes afterwards, so the screen has rows even before the feed
// sends anything. A load that fails with an AppError has shown its error and does not keep the
// feed from starting.
TaskBody MyListingsViewModel::runStream(std::stop_token stop) {
  const std::shared_ptr<bool> life = alive_;
  Clock& feedClock = clock();
  // A message of the account that opened the feed, after it signed out, would land in the next
  // account's sold history.
  const auto feed = std::make_shared<AccountBoundFeed>(accountOf(services_), std::move(stop));
  co_await loadMyListings(true);
  if (!*life || !feed->admits()) co_return;
  // Made before the await: GCC 12 destroys a temporary argument of an awaited call twice.
  QCoro::Task<void> loop = runMarketStreamLoop(
      feedClock, kMarketScreenFeedBackOff, life, feed->token(),
      [this, feed](std::stop_token each) { return subscribeOnce(std::move(each), feed); });
  co_await std::move(loop);
}

// One attempt of the stream loop. The account is checked again here because it may have changed
// while the loop waited between two attempts.
QCoro::Task<void> MyListingsViewModel::subscribeOnce(std::stop_token stop,
                                                     std::shared_ptr<AccountBoundFeed> feed) {
  if (!feed->admits()) co_return;
  const std::shared_ptr<bool> life = alive_;
  // A message can still arrive after the model or the feed's account is gone, so both are checked
  // for each message before `this` is used.
  std::function<void(const MyListings&)> onUpdate = [this, life, feed](const MyListings& lists) {
    if (!*life || !feed->admits()) return;
    applyListings(lists.active, lists.history);
    // The callback cannot await, so the lookup runs as a flow of its own with its own copy of the
    // listings.
    start([this, shown = shownListings()] { return refreshPlayerItems(shown); });
  };
  QCoro::Task<void> subscription =
      services_.market->subscribeMyListings(std::move(onUpdate), std::move(stop));
  co_await std::move(subscription);
}

// A missing service or a failure of any kind gives an empty lookup, so callers need no error path
// and the cards show their ids.
QCoro::Task<PlayerLookup> MyListingsViewModel::lookup() {
  if (!services_.playerLookup) co_return PlayerLookup{};
  try {
    PlayerLookup found = co_await services_.playerLookup();
    co_return found;
  } catch (...) {
  }
  co_return PlayerLookup{};
}

// Works in two steps: one lookup supplies the players, then each missing picture is fetched by
// itself. Cards already resolved are skipped, so a feed message that brings no new card changes no
// items.
QCoro::Task<void> MyListingsViewModel::refreshPlayerItems(Listings listings) {
  const std::shared_ptr<bool> life = alive_;
  const std::vector<std::string> keys = uniqueListingCardKeys(listings);
  if (keys.empty()) co_return;
  const PlayerLookup players = co_await lookup();
  if (!*life) co_return;
  bool added = false;
  for (const std::string& key : keys) {
    if (playerItemsByCardKey_.contains(key)) continue;
    // Searched by the normalized key but stored under the listing's own key, which the image plans
    // use as well. A card not found is not remembered, so the next refresh tries it again.
    if (const PlayerRecord* record = players.find(normalizeCardKey(key))) {
      playerItemsByCardKey_.emplace(key, PlayerFaceItem::initFromRecord(*record));
      added = true;
    }
  }
  if (added) Q_EMIT listingsChanged();
  if (!services_.loadPlayerFace) co_return;
  std::vector<ListingImageLoadPlan> plans =
      listingImageLoadPlans(keys, playerItemsByCardKey_, playerImagesByCardKey_);
  // Each picture is a separate flow: a slow one holds back neither the others nor the caller, and
  // a failed one just leaves its card without a picture.
  for (ListingImageLoadPlan& plan : plans) {
    start([this, life, plan = std::move(plan)]() -> QCoro::Task<void> {
      try {
        QByteArray bytes =
            co_await services_.loadPlayerFace(plan.primaryCardID, plan.fallbackCardIDs);
        if (!*life) co_return;
        playerImagesByCardKey_.insert_or_assign(plan.cardKey, bytes);
        Q_EMIT listingsChanged();
      } catch (...) {
      }
    });
  }
}

QCoro::Task<void> MyListingsViewModel::loadDuplicates() {
  const std::shared_ptr<bool> life = alive_;
  // Every await below is followed by a comparison with this number, so when two reads overlap only
  // the newer one fills the list. It is also handed to the picture fetches.
  const int run = ++duplicatesRun_;
  isLoadingDuplicates_ = true;
  // Emptied before the request, so neither the strip nor an open picker offers cards from the
  // former read.
  duplicateCards_.clear();
  duplicateImageData_.clear();
  Q_EMIT duplicatesChanged();
  Q_EMIT formChanged();
  if (duplicatePicker_) duplicatePicker_->setCards({});
  std::vector<CardCount> owned;
  try {
    // Thrown inside the try so that a missing service ends like a failed request, with the loading
    // flag cleared and the error shown.
    if (!services_.getOwnedCards)
      throw AppError(QStringLiteral("Market"), 4, QStringLiteral("Missing session"));
    std::vector<CardCount> got = co_await services_.getOwnedCards();
    owned = std::move(got);
  } catch (const AppError& error) {
    if (!*life || run != duplicatesRun_) co_return;
    isLoadingDuplicates_ = false;
    Q_EMIT duplicatesChanged();
    setError(error.message());
    co_return;
  }
  if (!*life || run != duplicatesRun_) co_return;
  const PlayerLookup players = co_await lookup();
  if (!*life || run != duplicatesRun_) co_return;
  // Owned counts of 1, 2 and 3 leave two candidates, as a single copy is not a duplicate.
  duplicateCards_ = duplicateCandidates(owned, players);
  isLoadingDuplicates_ = false;
  if (duplicatePicker_) duplicatePicker_->setCards(duplicateCards_);
  Q_EMIT duplicatesChanged();
  Q_EMIT formChanged();
  // The cards are passed by value, so a newer read that clears the member does not disturb the
  // loop over them.
  co_await fetchDuplicateImages(duplicateCards_, run);
}

QCoro::Task<void> MyListingsViewModel::fetchDuplicateImages(
    std::vector<DuplicateCardCandidate> cards, int run) {
  if (!services_.loadPlayerFace) co_return;
  const std::shared_ptr<bool> life = alive_;
  // With 75 candidates only the first 60, those rated highest, get a picture; the others stay in
  // the list without one.
  if (cards.size() > static_cast<std::size_t>(kDuplicateImageFetches)) {
    cards.resize(kDuplicateImageFetches);
  }
  for (const DuplicateCardCandidate& card : cards) {
    // A resolved card is asked for by its item's id, with the server's id and then the item's
    // other ids as alternatives. An unresolved one has only the server's id, which then serves as
    // both name and alternative.
    const QString name = card.item ? card.item->cardId : card.cardID;
    QStringList alternatives{card.cardID};
    if (card.item && !card.item->id.isEmpty()) alternatives.append(card.item->id);
    if (card.item && card.item->baseId && !card.item->baseId->isEmpty()) {
      alternatives.append(*card.item->baseId);
    }
    start([this, life, run, id = card.cardID, name, alternatives]() -> QCoro::Task<void> {
      try {
        QByteArray bytes = co_await services_.loadPlayerFace(name, alternatives);
        // A picture asked for by an older read must not enter the map of a newer one.
        if (!*life || run != duplicatesRun_) co_return;
        duplicateImageData_.insert(id, bytes);
        if (duplicatePicker_) duplicatePicker_->setImageData(duplicateImageData_);
        Q_EMIT duplicatesChanged();
        Q_EMIT formChanged();
      } catch (...) {
      }
    });
  }
}

QCoro::Task<void> MyListingsViewModel::runQuote() {
  const std::shared_ptr<bool> life = alive_;
  // Both texts are read before the await, so typing during the request changes neither what is
  // sent nor which message follows.
  const QString cardID = trimmedText(cardIDInput_);
  // This name hides the price formatter, which is therefore called as ostrel::priceText() further
  // down.
  const QString priceText = trimmedText(buyNowInput_);
  if (cardID.isEmpty()) {
    setError(MyListingsTexts::cardIdRequired);
    co_return;
  }
  isQuoting_ = true;
  quote_.reset();
  Q_EMIT formChanged();
  std::optional<market::GetSellQuoteResponse> reply;
  try {
    market::GetSellQuoteResponse got = co_await services_.market->getSellQuote(
        cardID, parsePriceText(priceText), limits_.selectedDuration);
    reply = std::move(got);
  } catch (const AppError& error) {
    if (!*life) co_return;
    isQuoting_ = false;
    Q_EMIT formChanged();
    setError(error.message());
    co_return;
  }
  if (!*life) co_return;
  quote_ = *reply;
  // With a price typed in, the message says that it was checked. With the field empty, a reply of
  // 950 is shown as a guide price only and the field stays empty.
  if (reply->ok() && reply->buy_now_price() >= 1) {
    infoMessage_ = !priceText.isEmpty() ? QString(MyListingsTexts::quoteChecked)
                                        : MyListingsTexts::guidePricePrefix +
                                              ostrel::priceText(reply->buy_now_price()) +
                                              MyListingsTexts::guidePriceSuffix;
  }
  isQuoting_ = false;
  Q_EMIT formChanged();
}

// What a create or cancel needs after its answer: the screen may be gone by then. A create has
// no listing id.
struct MyListingsViewModel::ListingRequest {
  // Not owned: the service has to outlive every request sent through it.
  MarketGRPCService* market = nullptr;
  // A copy, since the model's own callbacks are gone once the screen is.
  Callbacks callbacks;
  AccountScope account;
  QString cardID;
  qint64 price = 0;
  qint64 duration = 0;
  // Its being empty is what tells a create from a cancel, both when sending and when handling the
  // answer.
  QString listingID;
};

// Filled in by sendListingRequest() and read by runListingRequest(). No failure means done; a
// failure alone means refused; a failure with `mayHaveGoneThrough` means that the server may have
// acted all the same. `accountLeft` outranks them all.
struct MyListingsViewModel::ListingOutcome {
  bool accountLeft = false;
  std::optional<QString> failure;
  bool mayHaveGoneThrough = false;
};

// Asks for a quote first and sends the listing only when the server accepts it. The price sent is
// the one read from the form here, not one from the quote, so editing the field meanwhile has no
// effect.
QCoro::Task<void> MyListingsViewModel::runSubmit() {
  const std::shared_ptr<bool> life = alive_;
  const QString cardID = trimmedText(cardIDInput_);
  const qint64 price = parsePriceText(buyNowInput_);
  if (cardID.isEmpty()) {
    setError(MyListingsTexts::cardIdRequired);
    co_return;
  }
  isCreating_ = true;
  infoMessage_.reset();
  Q_EMIT formChanged();
  // Uses `this`, so it may be called only after the flag has shown that the model is alive.
  const auto fail = [this](const QString& text) {
    isCreating_ = false;
    Q_EMIT formChanged();
    setError(text);
  };
  std::optional<market::GetSellQuoteResponse> reply;
  try {
    market::GetSellQuoteResponse got =
        co_await services_.market->getSellQuote(cardID, price, limits_.selectedDuration);
    reply = std::move(got);
  } catch (const AppError& error) {
    if (*life) fail(error.message());
    co_return;
  }
  if (!*life) co_return;
  // Stored even when refused, so that the summary can show why.
  quote_ = *reply;
  if (!reply->ok()) {
    fail(QString::fromStdString(reply->error()));
    co_return;
  }
  // Holds copies of all that the request needs, so it can finish without the model.
  auto request = std::make_shared<const ListingRequest>(ListingRequest{
      .market = services_.market,
      .callbacks = callbacks_,
      .account = accountOf(services_),
      .cardID = cardID,
      .price = price,
      .duration = limits_.selectedDuration,
      .listingID = {},
  });
  QCoro::Task<bool> running = runListingRequest(std::move(request), kCreateListingRequest, cardID);
  // True means that the request went out, and runListingRequest() has then cleared the busy flag
  // itself where the model is still alive.
  const bool sent = co_await std::move(running);
  // The same card is being listed already: this tap sends nothing.
  if (!sent && *life) {
    isCreating_ = false;
    Q_EMIT formChanged();
  }
}

QCoro::Task<void> MyListingsViewModel::runCancel(QString listingID) {
  const std::shared_ptr<bool> life = alive_;
  if (cancelingListingIDs_.contains(listingID)) co_return;
  // Marked before the first await, so the row turns busy at once and a second cancel of the same
  // listing stops at the check above.
  cancelingListingIDs_.insert(listingID);
  infoMessage_.reset();
  Q_EMIT listingsChanged();
  Q_EMIT formChanged();
  auto request = std::make_shared<const ListingRequest>(ListingRequest{
      .market = services_.market,
      .callbacks = callbacks_,
      .account = accountOf(services_),
      .cardID = {},
      .price = 0,
      .duration = 0,
      .listingID = listingID,
  });
  QCoro::Task<bool> running =
      runListingRequest(std::move(request), kCancelListingRequest, listingID);
  const bool sent = co_await std::move(running);
  if (!sent && *life) {
    cancelingListingIDs_.remove(listingID);
    Q_EMIT listingsChanged();
  }
}

// Sends the request through the once-only gate and then brings the screen up to date. The result
// tells whether it was sent, not whether it succeeded: a refused create also gives true, and false
// means that the gate did not run it.
QCoro::Task<bool> MyListingsViewModel::runListingRequest(
    std::shared_ptr<const ListingRequest> request, QLatin1StringView kind, QString id) {
  const std::shared_ptr<bool> life = alive_;
  const QString sentKey = QString(kind) + QLatin1Char('\n') + id;
  // Noted before the request runs, because the `ended` signal may come before the await below
  // returns. For listing L1 the key is "CancelListing", a line break and "L1".
  sentHere_.insert(sentKey);
  const auto outcome = std::make_shared<ListingOutcome>();
  // Named before the await: GCC 12 destroys a capturing lambda made inside co_await twice, and
  // with it the request's references.
  std::function<QCoro::Task<void>()> flow = [request, outcome] {
    return sendListingRequest(request, outcome);
  };
  QCoro::Task<bool> running =
      onceOnly().run(request->account.user(), kind, std::move(id), std::move(flow));
  const bool sent = co_await std::move(running);
  // Left meanwhile: the request has applied what the account holds; nothing here to show it.
  if (!*life) co_return sent;
  if (!sent) {
    // The request in progress is not this one, so its end must be treated as coming from
    // elsewhere.
    sentHere_.remove(sentKey);
    co_return false;
  }
  const bool isCreate = request->listingID.isEmpty();
  const auto settle = [this, isCreate, listingID = request->listingID] {
    if (isCreate) {
      isCreating_ = false;
      Q_EMIT formChanged();
    } else {
      cancelingListingIDs_.remove(listingID);
      Q_EMIT listingsChanged();
    }
  };
  // Nothing changed for this account, so the lists are not read again. A refusal shows its error;
  // after a change of account not even that is shown.
  if (outcome->accountLeft || (outcome->failure && !outcome->mayHaveGoneThrough)) {
    settle();
    if (outcome->failure && !outcome->accountLeft) setError(*outcome->failure);
    co_return true;
  }
  if (!outcome->failure) {
    settle();
    if (isCreate) {
      // Clears the form for the next card. The strip and the selected candidate depend on the card
      // id, so the duplicates are announced too.
      cardIDInput_.clear();
      buyNowInput_.clear();
      infoMessage_ = QString(MyListingsTexts::listingCreated);
      Q_EMIT duplicatesChanged();
    } else {
      infoMessage_ = QString(MyListingsTexts::listingCanceled);
    }
    Q_EMIT formChanged();
  }
  // Without an answer the form or the row stays busy until the lists show what the server holds.
  co_await loadMyListings(false);
  if (!*life) co_return true;
  co_await loadDuplicates();
  // A success was settled above and ends here. What remains is the failure that may have gone
  // through: the lists now show the result, so the form or row is released.
  if (!*life || !outcome->failure) co_return true;
  settle();
  // Set after both loads, so that an error of theirs does not replace the one of the request.
  setError(*outcome->failure);
  co_return true;
}

// Uses no member of the model, because it may run to its end after the screen has closed. It
// reports through `outcome` and the copied callbacks alone.
QCoro::Task<void> MyListingsViewModel::sendListingRequest(
    std::shared_ptr<const ListingRequest> request, std::shared_ptr<ListingOutcome> outcome) {
  try {
    if (request->listingID.isEmpty()) {
      co_await request->market->createListing(request->cardID, request->price, request->duration);
    } else {
      co_await request->market->cancelListing(request->listingID);
    }
  } catch (const std::exception& error) {
    outcome->failure = failureText(error);
    outcome->mayHaveGoneThrough = marketRequestMayHaveGoneThrough(error);
  }
  // A request of an account that signed out meanwhile shows and reads nothing here.
  outcome->accountLeft = !request->account.isCurrent();
  // No answer is no refusal: the card may have moved, so the coins and the club are read again
  // as after an answer.
  if (!outcome->accountLeft && (!outcome->failure || outcome->mayHaveGoneThrough)) {
    // Called even when the screen is gone, as coins and club are also shown elsewhere; either
    // callback may be unset.
    if (request->callbacks.onCollectionNeedsRefresh) request->callbacks.onCollectionNeedsRefresh();
    if (request->callbacks.onStatsNeedsRefresh) request->callbacks.onStatsNeedsRefresh();
  }
}

// Brings this screen up to date when a listing request it did not send has ended, such as one from
// an earlier opening of the screen.
void MyListingsViewModel::listingRequestEndedElsewhere(const QString& account, const QString& kind,
                                                       const QString& id) {
  if (kind != kCreateListingRequest && kind != kCancelListingRequest) return;
  // This screen's own request has read its lists again already.
  if (sentHere_.remove(kind + QLatin1Char('\n') + id)) return;
  // A hidden screen needs no reload, as appear() reads everything again, and a request of another
  // account does not concern these lists.
  if (!streamTask_ || accountOf(services_).user().value_or(QString()) != account) return;
  start([this] { return loadMyListings(false); });
  start([this] { return loadDuplicates(); });
}

}  // namespace ostrel
