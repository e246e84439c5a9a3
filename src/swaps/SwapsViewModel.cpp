/*
 * Drives the swaps screen: it shows the cached list first, refreshes it from the server together
 * with the owned card counts, and turns both into the maps QML reads. A list enters through
 * replaceSwaps, which also repairs the focus and restarts the watch for the next expiry. Applying
 * a swap passes through claimSwap, which keeps that swap blocked until the counts have been read
 * again. Much of the work is coroutines that can outlive the screen, so after a wait they check
 * their lifetime flag, and where it matters the account, before touching members.
 */
#include "swaps/SwapsViewModel.h"

#include <QUuid>
#include <algorithm>
#include <unordered_set>

#include "cards/CardImageLoader.h"
#include "cards/PlayerFaceCardModel.h"
#include "cards/PlayerFaceItem.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/SignedInAccount.h"
#include "net/WireText.h"
#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/NumberRanges.h"
#include "platform/Random.h"
#include "platform/ScreenLife.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/CardKeys.h"
#include "players/LocalWishlist.h"
#include "players/OnceOnlyRequests.h"
#include "players/PlayerDatabase.h"
#include "players/PlayersKeys.h"
#include "swaps/SwapsCache.h"
#include "swaps/SwapsKeys.h"
#include "ui/NumberRangeTexts.h"
#include "ui/ShownListLimit.h"

namespace ostrel {

namespace {

using Lifetime = std::shared_ptr<bool>;

using wire::text;

// An absent text becomes an invalid QVariant, which QML sees as undefined, so a view can tell
// "none" from an empty string.
QVariant optionalText(const std::optional<QString>& value) {
  return value ? QVariant(*value) : QVariant();
}

// Laid out in the order the filter bar shows them.
struct FilterCase {
  SwapsFilter filter;
  // The value is what QML passes back through setSelectedFilter, while the label is only
  // displayed.
  QLatin1StringView value;
  QLatin1StringView label;
};
constexpr FilterCase kFilterCases[] = {
    {SwapsFilter::All, QLatin1StringView("all"), SwapsText::filterAll},
    {SwapsFilter::Ready, QLatin1StringView("ready"), SwapsText::filterReady},
    {SwapsFilter::Missing, QLatin1StringView("missing"), SwapsText::filterMissing},
};

// The registry's name of a swap's apply request.
constexpr QLatin1StringView kApplySwapRequest{"ApplySwap"};

// With a random source the id is built from its 16 bytes, so a fixed source gives repeatable ids;
// without one Qt makes it.
QUuid uuidFrom(RandomSource* random) {
  if (!random) return QUuid::createUuid();
  QByteArray bytes = random->bytes(16);
  // These two lines set the version (4) and variant bits that RFC 4122 asks of a random UUID: a
  // byte 6 of 0xAB becomes 0x4B, and a byte 8 of 0xFF becomes 0xBF.
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
  return QUuid::fromRfc4122(bytes);
}

// The first swap of every id: the views tell swaps apart by their id.
std::vector<game::SwapDefinition> firstOfEveryId(std::vector<game::SwapDefinition> swaps) {
  std::vector<game::SwapDefinition> unique;
  std::unordered_set<std::string> seen;
  unique.reserve(swaps.size());
  for (game::SwapDefinition& swap : swaps) {
    // The id is copied into the set before the swap is moved out on the next line. Ids a, b, a
    // keep the first a and b, in their original order.
    if (!seen.insert(swap.id()).second) continue;
    unique.push_back(std::move(swap));
  }
  return unique;
}

SwapOwnedCounts countsOf(const std::vector<CardCount>& cards) {
  SwapOwnedCounts counts;
  for (const CardCount& card : cards) {
    // A card id may occur more than once: operator[] starts a new id at 0 and later entries add to
    // it.
    qint64& count = counts[card.cardId];
    count = addCounts(count, card.count);
  }
  return counts;
}

// Takes its texts by value because it runs detached, after the caller's own variables may be gone.
// Without a games service it does nothing.
QCoro::Task<void> submitSwapCompleteEvent(GamesGRPCService* games, QString sessionToken,
                                          QString username, QString displayName) {
  if (!games) co_return;
  std::optional<QString> type = QString(SwapsKeys::swapCompleteEvent);
  try {
    co_await games->submitEvent(std::move(sessionToken), std::move(username),
                                std::move(displayName), std::move(type), 1);
  } catch (const std::exception&) {
    // Reported for the leaderboards only; nothing to show.
  }
}

}  // namespace

SwapsViewModel::SwapsViewModel(Environment environment, Callbacks callbacks, bool usesPreviewData,
                               QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      callbacks_(std::move(callbacks)),
      usesPreviewData_(usesPreviewData) {
  if (env_.settings) {
    // The names are read from the settings on demand rather than stored here, so the signal is
    // what makes the views read them again.
    connect(env_.settings, &Settings::valueChanged, this, [this](const QString& key) {
      if (key == PlayersKeys::currentUsername || key == GameSettingsKey::tradingDisplayName) {
        Q_EMIT userChanged();
      }
    });
  }
  connect(&onceOnly(), &OnceOnlyRequests::ended, this, &SwapsViewModel::applyEndedElsewhere);
}

// The lifetime flag ends first, so a coroutine that still resumes finds the screen gone; then the
// two tasks are dropped while the members they use still exist.
SwapsViewModel::~SwapsViewModel() {
  life_.end();
  expiryTask_.reset();
  appearTask_.reset();
}

QString SwapsViewModel::username() const {
  if (!env_.settings) return {};
  return SignedInAccount::name(*env_.settings).value_or(QString());
}

QString SwapsViewModel::tradingDisplayName() const {
  if (!env_.settings) return {};
  return env_.settings->stringValue(QString(GameSettingsKey::tradingDisplayName))
      .value_or(QString());
}

// Filter and focus ----------------------------------------------------------------------------

void SwapsViewModel::setFilter(SwapsFilter filter) {
  if (filter_ == filter) return;
  filter_ = filter;
  Q_EMIT filterChanged();
  ensureFocusedSwap();
  Q_EMIT filteredSwapsChanged();
}

QString SwapsViewModel::selectedFilter() const {
  for (const FilterCase& c : kFilterCases) {
    if (c.filter == filter_) return QString(c.value);
  }
  return QStringLiteral("all");
}

// A value that matches no case leaves the filter as it is.
void SwapsViewModel::setSelectedFilter(const QString& value) {
  for (const FilterCase& c : kFilterCases) {
    if (value == c.value) setFilter(c.filter);
  }
}

// Time is read through this one place, so a clock given in the environment governs both the expiry
// checks and the waiting.
Clock& SwapsViewModel::clock() const {
  return env_.clock ? *env_.clock : Clock::shared();
}

qint64 SwapsViewModel::nowMs() const {
  return clock().now().toMSecsSinceEpoch();
}

// Finds the earliest end still ahead. With now at 1000 and ends of 0, 900, 1500 and 3000 it gives
// 1500: ends at or before now are skipped, and so is a swap whose end is 0.
std::optional<qint64> SwapsViewModel::nextExpiryMs() const {
  const qint64 now = nowMs();
  std::optional<qint64> next;
  for (const game::SwapDefinition& swap : swaps_) {
    const qint64 end = swap.expires_at();
    if (end > now && (!next || end < *next)) next = end;
  }
  return next;
}

// Starts the wait for the next end afresh, and is called whenever the list is replaced or the
// screen appears. The old wait is dropped before the checks, so a hidden screen or a list without
// a coming end is left with none.
void SwapsViewModel::watchNextExpiry() {
  // The running watch looks for the next end itself once it has judged this one.
  if (judgingExpiry_) return;
  expiryTask_.reset();
  if (!shown_ || !nextExpiryMs()) return;
  expiryTask_.emplace([this](std::stop_token stop) -> TaskBody {
    // A far end is waited for a day at a time, so that the wait never overflows.
    constexpr qint64 kLongestWaitMs = 24LL * 60 * 60 * 1000;
    Clock& time = clock();
    // The next end is looked up again on each round, so one watch serves several ends in turn and
    // finishes when none is ahead.
    while (const std::optional<qint64> next = nextExpiryMs()) {
      // An end 60 hours away is reached in waits of 24, 24 and 12 hours.
      const qint64 wait = std::min(*next - nowMs(), kLongestWaitMs);
      co_await time.sleep(std::chrono::milliseconds(wait), stop);
      // After a capped wait the end may still lie ahead; then nothing is signalled and the loop
      // waits on.
      if (nowMs() >= *next) expiryPassed();
    }
  });
}

// Nothing stored has changed here, but readiness, the closed caption and the filter result are
// worked out from the current time, so the views have to read them again. An open sheet shows the
// same figures and is told too.
void SwapsViewModel::expiryPassed() {
  judgingExpiry_ = true;
  Q_EMIT swapsChanged();
  if (selectedSwap_ || selectedRewardSwap_) Q_EMIT sheetsChanged();
  ensureFocusedSwap();
  Q_EMIT filteredSwapsChanged();
  judgingExpiry_ = false;
}

std::vector<game::SwapDefinition> SwapsViewModel::filteredSwaps() const {
  std::vector<game::SwapDefinition> shown;
  for (const game::SwapDefinition& swap : swaps_) {
    if (passesFilter(swap, ownedCounts_, filter_, nowMs())) shown.push_back(swap);
  }
  return shown;
}

// A focused swap that the current filter hides counts as no focus, so the actions on the focused
// swap cannot hit one the user does not see.
std::optional<game::SwapDefinition> SwapsViewModel::focusedSwap() const {
  if (!focusedSwapId_) return std::nullopt;
  for (const game::SwapDefinition& swap : swaps_) {
    if (text(swap.id()) == *focusedSwapId_ && passesFilter(swap, ownedCounts_, filter_, nowMs())) {
      return swap;
    }
  }
  return std::nullopt;
}

void SwapsViewModel::setFocusedSwapId(std::optional<QString> id) {
  if (focusedSwapId_ == id) return;
  focusedSwapId_ = std::move(id);
  Q_EMIT focusChanged();
  Q_EMIT filteredSwapsChanged();
}

// Keeps the focus while its swap still passes the filter, otherwise moves it to the first shown
// swap, or clears it when none is shown. setFocusedSwapId stays silent on an unchanged id, so
// calling this often is cheap in signals.
void SwapsViewModel::ensureFocusedSwap() {
  const std::vector<game::SwapDefinition> shown = filteredSwaps();
  if (shown.empty()) {
    setFocusedSwapId(std::nullopt);
    return;
  }
  if (focusedSwapId_) {
    for (const game::SwapDefinition& swap : shown) {
      if (text(swap.id()) == *focusedSwapId_) return;
    }
  }
  setFocusedSwapId(text(shown.front().id()));
}

// The order decides what wins: loading hides an error, and an error hides a list that is still
// held. The two empty states are told apart so that emptyText can say whether there are no swaps
// at all or none under the filter.
QString SwapsViewModel::contentState() const {
  if (isLoading_) return QStringLiteral("loading");
  if (errorMessage_) return QStringLiteral("error");
  if (swaps_.empty()) return QStringLiteral("empty");
  if (filteredSwaps().empty()) return QStringLiteral("filteredEmpty");
  return QStringLiteral("list");
}

QString SwapsViewModel::emptyText() const {
  const QString state = contentState();
  if (state == QLatin1String("empty")) return QString(SwapsText::noSwaps);
  if (state != QLatin1String("filteredEmpty")) return {};
  switch (filter_) {
    case SwapsFilter::All:
      return QString(SwapsText::noSwaps);
    case SwapsFilter::Ready:
      return QString(SwapsText::noneReady);
    case SwapsFilter::Missing:
      return QString(SwapsText::noneMissing);
  }
  return {};
}

// Layout ----------------------------------------------------------------------------------------

void SwapsViewModel::setAvailableWidth(double width) {
  // Written as a negated comparison so that NaN, for which every comparison is false, also becomes
  // 0; NaN would otherwise never equal the stored width and would signal on each call.
  if (!(width >= 0)) width = 0;
  if (availableWidth_ == width) return;
  availableWidth_ = width;
  Q_EMIT layoutChanged();
}

void SwapsViewModel::setRegularWidth(bool regular) {
  if (isRegularWidth_ == regular) return;
  isRegularWidth_ = regular;
  Q_EMIT layoutChanged();
}

bool SwapsViewModel::isWideLayout() const {
  return isRegularWidth_ && availableWidth_ >= 740;
}

// Leaves 32 for the margins and caps the rest: at a regular width, 1300 available gives 1240 and
// 740 gives 708. A width under 32 gives 0, not a negative number.
double SwapsViewModel::contentWidth() const {
  return std::min(isRegularWidth_ ? 1240.0 : 560.0, std::max(availableWidth_ - 32, 0.0));
}

// Takes 34% of the content, held between 330 and 410: 708 gives 240.72 and so 330, 1000 gives 340,
// 1240 gives 421.6 and so 410.
double SwapsViewModel::sidebarWidth() const {
  const double width = contentWidth() * 0.34;
  if (width <= 330) return 330;
  if (width > 410) return 410;
  return width;
}

double SwapsViewModel::workspaceWidth() const {
  // The 18 is the gap between the two columns: a content width of 1240 leaves 1240 - 410 - 18 =
  // 812.
  return std::max(contentWidth() - sidebarWidth() - 18, 0.0);
}

// Loading ---------------------------------------------------------------------------------------

void SwapsViewModel::appear() {
  // Set before watchNextExpiry, which starts nothing while the screen is not shown.
  shown_ = true;
  noteAppliesElsewhere();
  watchNextExpiry();
  if (usesPreviewData_) {
    detach(restoreCachedSwaps());
    return;
  }
  // The cached list is read first, then the load starts, as a refresh once that list is shown.
  appearTask_.emplace([this](std::stop_token) -> TaskBody {
    co_await restoreCachedSwaps();
    co_await loadSwaps();
  });
}

// Drops only the two tasks bound to the visible screen. A claim or a requested refresh was
// detached and carries on by its own lifetime checks.
void SwapsViewModel::disappear() {
  shown_ = false;
  expiryTask_.reset();
  appearTask_.reset();
}

void SwapsViewModel::close() {
  if (callbacks_.onClose) callbacks_.onClose();
}

// Fills the screen from the cache, and only when there is no list yet. The read is asynchronous,
// so the conditions are checked again after it. Preview data touches neither cache nor server; it
// just leaves the loading state and picks a focus.
QCoro::Task<void> SwapsViewModel::restoreCachedSwaps() {
  if (usesPreviewData_) {
    if (isLoading_) {
      isLoading_ = false;
      Q_EMIT stateChanged();
      Q_EMIT filteredSwapsChanged();
    }
    ensureFocusedSwap();
    co_return;
  }
  if (!swaps_.empty() || !env_.settings) {
    ensureFocusedSwap();
    co_return;
  }
  const Lifetime life = life_.flag();
  const AccountScope account(*env_.settings);
  const std::vector<CachedSwap> cached = co_await cache().load(account.user());
  // A list the server sent meanwhile, or another account's sign-in, wins over the cached one.
  if (gone(life) || !account.isUnchanged() || !swaps_.empty() || hasServerList_) co_return;
  std::vector<game::SwapDefinition> restored;
  restored.reserve(cached.size());
  for (const CachedSwap& entry : cached) restored.push_back(entry.toDefinition());
  if (restored.empty()) {
    ensureFocusedSwap();
    co_return;
  }
  // A load already running goes on as a refresh of the list now shown.
  if (isLoading_) isRefreshing_ = true;
  isLoading_ = false;
  // No counts are passed, as the cache holds none; the ones already known stay in force.
  replaceSwaps(std::move(restored), std::nullopt);
  Q_EMIT stateChanged();
  ensureFocusedSwap();
}

void SwapsViewModel::requestRefresh() {
  if (usesPreviewData_) return;
  detach(loadSwaps());
}

void SwapsViewModel::pullToRefresh() {
  requestRefresh();
}

// A function given in the environment takes precedence over the game client. Having neither is
// reported as an exception, like a call that failed. fetchOwnedCards follows the same pattern.
QCoro::Task<std::vector<game::SwapDefinition>> SwapsViewModel::fetchSwaps() {
  if (env_.getSwaps) co_return co_await env_.getSwaps();
  if (!env_.gameClient)
    throw AppError(QStringLiteral("Swaps"), 0, QStringLiteral("No game client"));
  co_return co_await env_.gameClient->getSwaps();
}

QCoro::Task<std::vector<CardCount>> SwapsViewModel::fetchOwnedCards() {
  if (env_.getOwnedCards) co_return co_await env_.getOwnedCards();
  if (!env_.gameClient)
    throw AppError(QStringLiteral("Swaps"), 0, QStringLiteral("No game client"));
  co_return co_await env_.gameClient->getOwnedCards();
}

// Without a player database the lookup is empty, which is not an error.
QCoro::Task<PlayerLookup> SwapsViewModel::fetchPlayerLookup() {
  if (env_.loadPlayerLookup) co_return co_await env_.loadPlayerLookup();
  if (!env_.players) co_return PlayerLookup();
  PlayersFullPayload payload = co_await env_.players->loadPlayers(false);
  // The players are moved into the job and then into the lookup, so the list is not copied; the
  // lambda must be mutable for the second move. Building runs in the background to keep the
  // calling thread free.
  auto build = [players = std::move(payload.players)]() mutable {
    return buildPlayerLookup(std::move(players));
  };
  co_return co_await runInBackground(std::move(build));
}

// Fetches the definitions, the owned counts and the player lookup one after the other, and
// replaces what is shown only once all three steps are through, so a new list is not judged by
// counts from an earlier round. After each wait it stops if it is no longer the newest load. A
// failure of either of the first two ends it with an error message.
QCoro::Task<void> SwapsViewModel::loadSwaps() {
  const Lifetime life = life_.flag();
  const std::uint64_t generation = ++loadGeneration_;
  // A load started later (the reload after an apply, above all) wins: this one then writes
  // nothing, so older counts never show an applied swap as ready again.
  const AccountScope account(env_.settings ? *env_.settings : Settings::standard(),
                             env_.gameClient);
  auto current = [this, &life, &account, generation] {
    // The lifetime flag is tested first: loadGeneration_ is a member and may be read only while
    // the object exists. The flag and the account live in the coroutine's frame, so they can be
    // used after the object is gone.
    return !gone(life) && loadGeneration_ == generation && account.isCurrent();
  };
  // Only a first load counts as loading; with a list at hand the views keep it and see a refresh.
  if (swaps_.empty()) {
    isLoading_ = true;
  } else {
    isRefreshing_ = true;
  }
  errorMessage_.reset();
  Q_EMIT stateChanged();
  Q_EMIT filteredSwapsChanged();

  auto fail = [this](const QString& message) {
    errorMessage_ = message;
    isLoading_ = false;
    isRefreshing_ = false;
    Q_EMIT stateChanged();
    Q_EMIT filteredSwapsChanged();
  };

  std::vector<game::SwapDefinition> fetched;
  // The failure is carried out of the handler as text, and acted on only after the check that this
  // load is still current.
  std::optional<QString> failure;
  try {
    fetched = co_await fetchSwaps();
  } catch (const std::exception& error) {
    failure = failureText(error);
  }
  if (!current()) co_return;
  if (failure) {
    fail(*failure);
    co_return;
  }
  // Saved before the counts are asked for, so a failure there still leaves the new list in the
  // cache. It is filed under the account that started the load.
  if (env_.settings) cache().save(fetched, account.user());

  std::vector<CardCount> owned;
  try {
    owned = co_await fetchOwnedCards();
  } catch (const std::exception& error) {
    failure = failureText(error);
  }
  if (!current()) co_return;
  if (failure) {
    fail(*failure);
    co_return;
  }
  SwapOwnedCounts counts = countsOf(owned);

  // The lookup only supplies the players' faces. If it fails, the swaps are still shown, with an
  // empty lookup.
  PlayerLookup lookup;
  try {
    lookup = co_await fetchPlayerLookup();
  } catch (const std::exception&) {
    lookup = PlayerLookup();
  }
  if (!current()) co_return;

  // The lookup goes in before the list, so the items built in replaceSwaps already come from the
  // new lookup when swapsChanged goes out.
  setPlayerLookup(std::move(lookup));
  // Set for an empty list as well, which keeps a late cache read from bringing old swaps back.
  hasServerList_ = true;
  replaceSwaps(std::move(fetched), std::move(counts));
  isLoading_ = false;
  isRefreshing_ = false;
  Q_EMIT stateChanged();
  Q_EMIT filteredSwapsChanged();
}

// The one way a new list gets in. Absent counts mean "keep the known ones", while an empty set of
// counts means the account owns nothing.
void SwapsViewModel::replaceSwaps(std::vector<game::SwapDefinition> swaps,
                                  std::optional<SwapOwnedCounts> ownedCounts) {
  swaps = firstOfEveryId(std::move(swaps));
  // Both comparisons need the old values, so they come before the assignments below.
  const bool numberChanged = swaps.size() != swaps_.size();
  const bool countsChanged = ownedCounts && *ownedCounts != ownedCounts_;
  swaps_ = std::move(swaps);
  if (ownedCounts) ownedCounts_ = std::move(*ownedCounts);
  refreshLookupItems();
  Q_EMIT swapsChanged();
  if (numberChanged || countsChanged) ensureFocusedSwap();
  Q_EMIT filteredSwapsChanged();
  watchNextExpiry();
}

void SwapsViewModel::setPlayerLookup(PlayerLookup lookup) {
  playerLookup_ = std::move(lookup);
  refreshLookupItems();
}

// Collects the cards the views may draw: required cards, player rewards and the new cards of an
// open claim. It has to run again whenever one of these or the lookup changes.
void SwapsViewModel::refreshLookupItems() {
  QStringList ids;
  for (const game::SwapDefinition& swap : swaps_) {
    for (const game::SwapCardRequirement& card : swap.required_cards())
      ids.append(text(card.card_id()));
    for (const game::SwapPlayerReward& player : swap.rewards().players()) {
      ids.append(text(player.card_id()));
    }
  }
  if (rewardClaim_) ids.append(rewardClaim_->newCardIds);
  QVariantMap items;
  if (!playerLookup_.empty()) {
    for (const QString& id : ids) {
      if (items.contains(id)) continue;
      // The lookup is searched by the normalized key, but the item is stored under the id as the
      // server wrote it, because that is the id the views hold. Ids without a record are simply
      // left out.
      const PlayerRecord* record = playerLookup_.find(normalizeCardKey(id.toStdString()));
      if (record)
        items.insert(id, playerFaceItemToVariant(PlayerFaceItem::initFromRecord(*record)));
    }
  }
  if (items == lookupItems_) return;
  lookupItems_ = std::move(items);
  Q_EMIT playerLookupChanged();
}

// Applying --------------------------------------------------------------------------------------

std::optional<game::SwapDefinition> SwapsViewModel::swapById(const QString& swapId) const {
  for (const game::SwapDefinition& swap : swaps_) {
    if (text(swap.id()) == swapId) return swap;
  }
  return std::nullopt;
}

void SwapsViewModel::setApplyingSwapId(std::optional<QString> id) {
  if (applyingSwapId_ == id) return;
  applyingSwapId_ = std::move(id);
  Q_EMIT applyingChanged();
}

SwapsCache& SwapsViewModel::cache() const {
  return env_.cache ? *env_.cache : SwapsCache::shared();
}

OnceOnlyRequests& SwapsViewModel::onceOnly() const {
  return env_.onceOnly ? *env_.onceOnly : OnceOnlyRequests::shared();
}

// A swap is blocked for one of three reasons: this model is applying it, another presentation is,
// or that other one has ended and the counts are still being read again.
bool SwapsViewModel::isApplying(const QString& swapId) const {
  return ownApplies_.contains(swapId) || appliesElsewhere_.contains(swapId) ||
         rereading_.contains(swapId);
}

// The views show a single applying swap although several may run. The shown one stays until its
// own work ends; then another takes its place, this model's own first. Within a set the choice is
// arbitrary, since a QSet has no fixed order.
void SwapsViewModel::updateApplyingSwapId() {
  if (applyingSwapId_ && isApplying(*applyingSwapId_)) return;
  for (const QSet<QString>* ids : {&ownApplies_, &appliesElsewhere_, &rereading_}) {
    if (!ids->isEmpty()) {
      setApplyingSwapId(*ids->begin());
      return;
    }
  }
  setApplyingSwapId(std::nullopt);
}

// Catches up on requests that began before this screen appeared. Later ones are noticed in
// claimSwap, when the registry refuses a hold.
void SwapsViewModel::noteAppliesElsewhere() {
  if (!env_.settings) return;
  const std::optional<QString> account = SignedInAccount::name(*env_.settings);
  for (const QString& id : onceOnly().inFlight(account, kApplySwapRequest)) {
    if (!ownApplies_.contains(id)) appliesElsewhere_.insert(id);
  }
  updateApplyingSwapId();
}

// Reacts only to swaps noted as applied elsewhere, so this model's own requests pass by. The
// account is compared as well, because the same swap id may be in flight for another account; no
// signed-in account counts as an empty name.
void SwapsViewModel::applyEndedElsewhere(const QString& account, const QString& kind,
                                         const QString& swapId) {
  if (kind != kApplySwapRequest || !appliesElsewhere_.contains(swapId)) return;
  if (!env_.settings || SignedInAccount::name(*env_.settings).value_or(QString()) != account) {
    return;
  }
  appliesElsewhere_.remove(swapId);
  // The id moves from one set to the other before updateApplyingSwapId runs, so the swap never
  // looks free between the end of the request and the new counts.
  rereading_.insert(swapId);
  updateApplyingSwapId();
  detach(rereadAfterApply(swapId));
}

// Whatever the other presentation's apply did, the counts shown were read before it answered.
QCoro::Task<void> SwapsViewModel::rereadAfterApply(QString swapId) {
  const Lifetime life = life_.flag();
  co_await loadSwaps();
  if (gone(life)) co_return;
  rereading_.remove(swapId);
  updateApplyingSwapId();
}

void SwapsViewModel::setAlertMessage(std::optional<QString> message) {
  if (alertMessage_ == message) return;
  alertMessage_ = std::move(message);
  Q_EMIT alertChanged();
}

void SwapsViewModel::applySwap(const QString& swapId) {
  std::optional<game::SwapDefinition> swap = swapById(swapId);
  if (!swap) return;
  detach(claimSwap(std::move(*swap)));
}

void SwapsViewModel::applyFocusedSwap() {
  std::optional<game::SwapDefinition> swap = focusedSwap();
  if (!swap) return;
  detach(claimSwap(std::move(*swap)));
}

// Sends the apply request and sees it through: take the hold, call, report the event, read the
// list again, free the swap. A success, a refusal and a failed call each take their own way. A
// failed call is treated almost like a success, because the server may have acted before the
// connection broke.
QCoro::Task<void> SwapsViewModel::claimSwap(game::SwapDefinition swap) {
  const QString swapId = text(swap.id());
  GRPCLoginService* game = env_.gameClient;
  const AccountScope account(env_.settings ? *env_.settings : Settings::standard(), game);
  // One request per swap and account at a time, whichever presentation sent it: a second tap
  // while it is in flight, or before the counts are read again after it, does nothing.
  if (isApplying(swapId)) co_return;
  std::optional<OnceOnlyRequests::Hold> hold =
      onceOnly().begin(account.user(), kApplySwapRequest, swapId);
  // No hold means another presentation is already sending this swap. It is noted as running
  // elsewhere, and applyEndedElsewhere frees it later.
  if (!hold) {
    appliesElsewhere_.insert(swapId);
    updateApplyingSwapId();
    co_return;
  }
  // Marked before the first wait, so a second tap cannot get past the isApplying check above.
  ownApplies_.insert(swapId);
  setApplyingSwapId(swapId);

  // What the steps after the reply need, kept here: the screen may be gone by then.
  const Lifetime life = life_.flag();
  const Callbacks callbacks = callbacks_;
  GamesGRPCService* games = env_.gamesClient;
  const QString user = username();
  const QString displayName = tradingDisplayName();
  RandomSource* random = env_.random;
  std::function<QCoro::Task<game::ApplySwapResponse>(QString)> apply = env_.applySwap;

  std::optional<game::ApplySwapResponse> reply;
  // C++ forbids co_await inside a catch handler, so the error is kept as text and the list is read
  // again further down.
  std::optional<QString> failure;
  try {
    if (apply) {
      reply = co_await apply(swapId);
    } else if (game) {
      reply = co_await game->applySwap(swapId);
    } else {
      throw AppError(QStringLiteral("Swaps"), 0, QStringLiteral("No game client"));
    }
  } catch (const std::exception& error) {
    failure = failureText(error);
  }

  // Touches members, so it may run only while the screen lives. On the paths where the screen is
  // gone, the hold is released when the coroutine's frame is destroyed.
  auto finish = [this, &swapId, &hold] {
    hold.reset();
    ownApplies_.remove(swapId);
    updateApplyingSwapId();
  };
  // A reply whose account signed out meanwhile shows and reports nothing.
  if (!account.isCurrent()) {
    if (!gone(life)) finish();
    co_return;
  }
  const bool succeeded = reply && reply->ok();
  // Sent before the lifetime check, so a successful swap is reported even if the screen was closed
  // while waiting. It runs detached and does not delay the rest.
  if (succeeded && account.sessionToken()) {
    detach(submitSwapCompleteEvent(games, *account.sessionToken(), user, displayName));
  }
  // A call that failed may still have gone through: what it changes is read again before the
  // swap can be tapped again.
  const bool mayHaveApplied = succeeded || failure;
  // With the screen gone there is no list to reload, but the other screens still need to hear of
  // the change. The local copy of the callbacks is used because the member no longer exists.
  if (gone(life)) {
    if (mayHaveApplied) {
      if (callbacks.onStatsNeedsRefresh) callbacks.onStatsNeedsRefresh();
      if (callbacks.onCollectionNeedsRefresh) callbacks.onCollectionNeedsRefresh();
    }
    co_return;
  }

  if (failure) {
    // The reload comes before finish, so the button stays blocked until the counts tell whether
    // the swap went through. The alert follows it, once the screen is known to be still there.
    co_await loadSwaps();
    if (callbacks.onStatsNeedsRefresh) callbacks.onStatsNeedsRefresh();
    if (callbacks.onCollectionNeedsRefresh) callbacks.onCollectionNeedsRefresh();
    if (gone(life)) co_return;
    setAlertMessage(*failure);
    finish();
    co_return;
  }
  if (!succeeded) {
    const QString error = text(reply->error());
    setAlertMessage(error.isEmpty() ? QString(SwapsText::swapFailed) : error);
    finish();
    co_return;
  }

  SwapClaimResult claim;
  claim.id = uuidFrom(random).toString(QUuid::WithoutBraces).toUpper();
  claim.swapName = text(swap.name());
  claim.coins = reply->coins_delta();
  claim.xp = reply->xp_delta();
  // What the claim overlay lists: the reply's first entries.
  const auto& packs = reply->reward_packs();
  // Both limits keep the overlay short; the coins and XP above are still the full amounts of the
  // reply.
  claim.packs.assign(packs.begin(), packs.begin() + std::min(packs.size(), kShownListLimit));
  for (const std::string& id : reply->new_card_ids()) {
    if (claim.newCardIds.size() >= kShownListLimit) break;
    claim.newCardIds.append(text(id));
  }
  // The claim is shown before the reload, so the reward appears at once. The lookup items are
  // rebuilt first so that the new cards' players are known when the overlay opens.
  rewardClaim_ = std::move(claim);
  refreshLookupItems();
  Q_EMIT rewardClaimChanged();

  co_await loadSwaps();
  if (callbacks.onStatsNeedsRefresh) callbacks.onStatsNeedsRefresh();
  if (callbacks.onCollectionNeedsRefresh) callbacks.onCollectionNeedsRefresh();
  if (gone(life)) co_return;
  // Only now can the swap be tapped again: the counts already reflect the cards it used up.
  finish();
}

// Actions of the views -------------------------------------------------------------------------

void SwapsViewModel::selectSwap(const QString& swapId) {
  std::optional<game::SwapDefinition> swap = swapById(swapId);
  if (!swap) return;
  setFocusedSwapId(swapId);
  selectedSwap_ = std::move(swap);
  requiredSheetFeedback_.reset();
  Q_EMIT sheetsChanged();
}

// An unknown id is ignored. The filter is not consulted here, but focusedSwap still gives nothing
// for a swap it hides.
void SwapsViewModel::focusSwap(const QString& swapId) {
  if (!swapById(swapId)) return;
  setFocusedSwapId(swapId);
}

// Leaves the focus alone, unlike selectSwap.
void SwapsViewModel::showRewards(const QString& swapId) {
  std::optional<game::SwapDefinition> swap = swapById(swapId);
  if (!swap) return;
  selectedRewardSwap_ = std::move(swap);
  Q_EMIT sheetsChanged();
}

void SwapsViewModel::showFocusedRewards() {
  std::optional<game::SwapDefinition> swap = focusedSwap();
  if (!swap) return;
  selectedRewardSwap_ = std::move(swap);
  Q_EMIT sheetsChanged();
}

// Gives the number of cards added and the sentence to show. The number counts what the merge
// really added: with three missing and one already on the list it is 2.
std::pair<int, QString> SwapsViewModel::addMissingCardsToWishlist(
    const game::SwapDefinition& swap) {
  const QStringList missing = missingSwapCardKeys(swap, ownedCounts_);
  if (missing.isEmpty()) return {0, QString(SwapsText::noMissingCards)};
  if (!env_.settings) return {0, QString(SwapsText::wishlistHasAll)};
  const QStringList added = mergeIntoWishlist(*env_.settings, username(), missing);
  if (added.isEmpty()) return {0, QString(SwapsText::wishlistHasAll)};
  const auto count = static_cast<int>(added.size());
  return {count, SwapsText::addedPrefix + QString::number(count) + SwapsText::addedSuffix};
}

void SwapsViewModel::addFocusedMissingToWishlist() {
  const std::optional<game::SwapDefinition> swap = focusedSwap();
  if (!swap) return;
  setAlertMessage(addMissingCardsToWishlist(*swap).second);
}

void SwapsViewModel::addSelectedMissingToWishlist() {
  if (!selectedSwap_) return;
  // The sheet shows this text itself, so no alert is raised, unlike for the focused swap.
  requiredSheetFeedback_ = addMissingCardsToWishlist(*selectedSwap_).second;
  Q_EMIT sheetsChanged();
}

void SwapsViewModel::collectReward() {
  if (!rewardClaim_) return;
  rewardClaim_.reset();
  Q_EMIT rewardClaimChanged();
}

void SwapsViewModel::shareReward() {
  setAlertMessage(QString(SwapsText::shareComingSoon));
}

void SwapsViewModel::dismissAlert() {
  setAlertMessage(std::nullopt);
}

void SwapsViewModel::dismissRequiredSheet() {
  // Silent when nothing is open, so a view may call this again while closing without a needless
  // signal.
  if (!selectedSwap_ && !requiredSheetFeedback_) return;
  selectedSwap_.reset();
  requiredSheetFeedback_.reset();
  Q_EMIT sheetsChanged();
}

void SwapsViewModel::dismissRewardsSheet() {
  if (!selectedRewardSwap_) return;
  selectedRewardSwap_.reset();
  Q_EMIT sheetsChanged();
}

void SwapsViewModel::requestCardImage(const QString& cardId) {
  if (!env_.images || imagesRequested_.contains(cardId)) return;
  // Marked before the load starts, so views asking repeatedly cause one request. The mark stays
  // after a failed load too.
  imagesRequested_.insert(cardId);
  CardImageLoader* images = env_.images;
  life_.spawn([this, images, cardId](std::stop_token) -> TaskBody {
    const Lifetime life = life_.flag();
    QByteArray data;
    QStringList noAlternatives;
    try {
      data = co_await images->loadPlayerFace(cardId, std::move(noAlternatives));
    } catch (const std::exception&) {
      // The card stays without its face.
    }
    // An empty result is not stored, so the views see no entry for a card without an image.
    if (gone(life) || data.isEmpty()) co_return;
    imageData_.insert(cardId, data);
    Q_EMIT imageDataChanged();
  });
}

QColor SwapsViewModel::swapThemeColor(const QString& text) {
  // The namespace is needed: inside the class the plain name means this method, which would call
  // itself.
  return ostrel::swapThemeColor(text);
}

QString SwapsViewModel::compactRewardCount(double amount) {
  // QML numbers arrive as doubles; the cast drops the fraction, so 12.9 counts as 12.
  return ostrel::compactRewardCount(static_cast<std::int64_t>(amount));
}

QString SwapsViewModel::rewardTileValueText(const QString& kind, double amount) {
  // A kind that matches none of the names below is treated as packs.
  SwapRewardTileKind tile = SwapRewardTileKind::Packs;
  if (kind == QLatin1String("coins")) tile = SwapRewardTileKind::Coins;
  if (kind == QLatin1String("xp")) tile = SwapRewardTileKind::Xp;
  if (kind == QLatin1String("players")) tile = SwapRewardTileKind::Players;
  return ostrel::rewardTileValueText(tile, static_cast<std::int64_t>(amount));
}

// What QML reads -------------------------------------------------------------------------------

QVariantMap SwapsViewModel::swapVariant(const game::SwapDefinition& swap) const {
  QVariantList requiredCards;
  const std::vector<qint64> cover = swapRequirementCover(swap, ownedCounts_);
  // Every requirement that asks for a copy, beyond the drawn ones too.
  const auto asking = std::count_if(
      swap.required_cards().begin(), swap.required_cards().end(),
      [](const game::SwapCardRequirement& card) { return countInRange(card.count()).has_value(); });
  // The limit is held against the entries added, so skipped requirements use none of it. The index
  // runs over the swap's own list because cover is indexed that way: if entry 0 is skipped, entry
  // 1 still reads cover[1].
  for (int i = 0; i < swap.required_cards_size() && requiredCards.size() < kShownListLimit; ++i) {
    const game::SwapCardRequirement& card = swap.required_cards(i);
    // A requirement of no copies asks for nothing and shows nothing.
    if (!countInRange(card.count())) continue;
    const QString cardId = text(card.card_id());
    requiredCards.append(QVariantMap{
        {QStringLiteral("cardID"), cardId},
        {QStringLiteral("count"), card.count()},
        {QStringLiteral("owned"), static_cast<double>(ownedCounts_.value(cardId, 0))},
        {QStringLiteral("extras"), static_cast<double>(swapCardExtras(ownedCounts_, cardId))},
        {QStringLiteral("covered"), static_cast<double>(cover[static_cast<std::size_t>(i)])},
        {QStringLiteral("extrasText"),
         swapRequirementCoverText(cover[static_cast<std::size_t>(i)], card.count())}});
  }
  QVariantList pills;
  for (const SwapRewardPill& pill : swapRewardPills(swap.rewards())) {
    pills.append(
        QVariantMap{{QStringLiteral("kind"), pill.kind}, {QStringLiteral("text"), pill.text}});
  }
  QVariantList packs;
  for (const game::SwapPackReward& pack : swap.rewards().packs()) {
    // Here too the limit counts only rewards that are shown; the count texts further down are
    // worked out from the full rewards.
    if (packs.size() >= kShownListLimit) break;
    if (!countInRange(pack.count())) continue;
    packs.append(QVariantMap{{QStringLiteral("packID"), text(pack.pack_id())},
                             {QStringLiteral("count"), pack.count()},
                             {QStringLiteral("countText"), countText(pack.count())}});
  }
  QVariantList players;
  for (const game::SwapPlayerReward& player : swap.rewards().players()) {
    if (players.size() >= kShownListLimit) break;
    if (!countInRange(player.count())) continue;
    players.append(QVariantMap{{QStringLiteral("cardID"), text(player.card_id())},
                               {QStringLiteral("count"), player.count()}});
  }
  const SwapProgress figures = swapProgress(swap, ownedCounts_, nowMs());
  // Stays empty while the swap is open, which tells the views to show its normal state.
  QString closedCaption;
  if (figures.closure == SwapClosure::Ended) closedCaption = SwapsText::endedCaption;
  if (figures.closure == SwapClosure::Completed) closedCaption = SwapsText::completedCaption;
  // Serves as the tint as well, until the swap is ready and green takes over.
  const QColor theme = ostrel::swapThemeColor(text(swap.theme_color()));
  return {
      {QStringLiteral("id"), text(swap.id())},
      {QStringLiteral("name"), text(swap.name())},
      {QStringLiteral("subtitle"), text(swap.subtitle())},
      {QStringLiteral("themeColor"), text(swap.theme_color())},
      {QStringLiteral("bannerImageURL"), text(swap.banner_image_url())},
      {QStringLiteral("requiredCount"), swap.required_count()},
      {QStringLiteral("requiredCards"), requiredCards},
      {QStringLiteral("moreRequiredText"),
       asking > 3 ? QLatin1Char('+') + countText(asking - 3) : QString()},
      {QStringLiteral("rewards"),
       QVariantMap{{QStringLiteral("coins"), swap.rewards().coins()},
                   {QStringLiteral("coinsText"), plainTallyText(swap.rewards().coins())},
                   {QStringLiteral("xp"), swap.rewards().xp()},
                   {QStringLiteral("xpText"), plainTallyText(swap.rewards().xp())},
                   {QStringLiteral("packs"), packs},
                   {QStringLiteral("players"), players}}},
      {QStringLiteral("hasRewards"), swap.has_rewards()},
      {QStringLiteral("rewardPills"), pills},
      {QStringLiteral("packRewardCountText"), countText(swapPackRewardCount(swap.rewards()))},
      {QStringLiteral("playerRewardCountText"), countText(swapPlayerRewardCount(swap.rewards()))},
      {QStringLiteral("expiresAt"), static_cast<double>(swap.expires_at())},
      {QStringLiteral("maxCompletionsPerUser"), swap.max_completions_per_user()},
      {QStringLiteral("userCompletions"), swap.user_completions()},
      {QStringLiteral("total"), static_cast<double>(figures.total)},
      {QStringLiteral("extras"), static_cast<double>(figures.extras)},
      {QStringLiteral("progress"), figures.progress},
      {QStringLiteral("progressText"), swapProgressText(figures)},
      {QStringLiteral("extrasReadyText"), swapExtrasReadyText(figures)},
      {QStringLiteral("ready"), figures.ready},
      {QStringLiteral("closedCaption"), closedCaption},
      {QStringLiteral("theme"), theme},
      {QStringLiteral("tint"), figures.ready ? QColor(QStringLiteral("#34C759")) : theme},
  };
}

QVariantList SwapsViewModel::swapsVariant() const {
  QVariantList list;
  // The limit applies only to what QML draws; focus, filter and expiry work on the whole list.
  for (const game::SwapDefinition& swap : swaps_) {
    if (list.size() >= kShownListLimit) break;
    list.append(swapVariant(swap));
  }
  return list;
}

QVariantMap SwapsViewModel::ownedCountsVariant() const {
  QVariantMap map;
  for (auto it = ownedCounts_.cbegin(); it != ownedCounts_.cend(); ++it) {
    map.insert(it.key(), static_cast<double>(it.value()));
  }
  return map;
}

QVariantMap SwapsViewModel::imageDataVariant() const {
  QVariantMap map;
  for (auto it = imageData_.cbegin(); it != imageData_.cend(); ++it)
    map.insert(it.key(), it.value());
  return map;
}

QVariant SwapsViewModel::errorMessageVariant() const {
  return optionalText(errorMessage_);
}

QVariant SwapsViewModel::applyingSwapIdVariant() const {
  return optionalText(applyingSwapId_);
}

// Lists what claimSwap already cut to the limit, so no further limit is applied. Card ids and
// ratings go over as two separate lists in the reply's order.
QVariant SwapsViewModel::rewardClaimVariant() const {
  if (!rewardClaim_) return {};
  const SwapClaimResult& claim = *rewardClaim_;
  QVariantList packs;
  for (const game::SwapRewardPackResult& pack : claim.packs) {
    QVariantList cardIds;
    for (const std::string& id : pack.card_ids()) cardIds.append(text(id));
    QVariantList ratings;
    for (const qint32 rating : pack.card_ratings()) ratings.append(rating);
    packs.append(QVariantMap{{QStringLiteral("packID"), text(pack.pack_id())},
                             {QStringLiteral("cardIds"), cardIds},
                             {QStringLiteral("cardRatings"), ratings}});
  }
  return QVariantMap{{QStringLiteral("id"), claim.id},
                     {QStringLiteral("swapName"), claim.swapName},
                     {QStringLiteral("coins"), static_cast<double>(claim.coins)},
                     {QStringLiteral("xp"), static_cast<double>(claim.xp)},
                     {QStringLiteral("packs"), packs},
                     {QStringLiteral("newCardIds"), claim.newCardIds}};
}

QVariant SwapsViewModel::alertMessageVariant() const {
  return optionalText(alertMessage_);
}

QVariant SwapsViewModel::focusedSwapIdVariant() const {
  return optionalText(focusedSwapId_);
}

void SwapsViewModel::setFocusedSwapIdVariant(const QVariant& id) {
  // JavaScript's undefined arrives as an invalid variant and its null as a null one; both clear
  // the focus.
  if (!id.isValid() || id.isNull()) {
    setFocusedSwapId(std::nullopt);
    return;
  }
  setFocusedSwapId(id.toString());
}

// Built anew from the held swap on each read, so an open sheet shows the current counts and
// closing state.
QVariant SwapsViewModel::selectedSwapVariant() const {
  return selectedSwap_ ? QVariant(swapVariant(*selectedSwap_)) : QVariant();
}

QVariant SwapsViewModel::selectedRewardSwapVariant() const {
  return selectedRewardSwap_ ? QVariant(swapVariant(*selectedRewardSwap_)) : QVariant();
}

QVariantList SwapsViewModel::filtersVariant() const {
  QVariantList list;
  for (const FilterCase& c : kFilterCases) {
    list.append(QVariantMap{{QStringLiteral("value"), QString(c.value)},
                            {QStringLiteral("label"), QString(c.label)}});
  }
  return list;
}

QVariantList SwapsViewModel::filteredSwapsVariant() const {
  QVariantList list;
  // Filtering comes before the limit, so a matching swap far down the full list is still shown.
  for (const game::SwapDefinition& swap : filteredSwaps()) {
    if (list.size() >= kShownListLimit) break;
    list.append(swapVariant(swap));
  }
  return list;
}

QVariant SwapsViewModel::focusedSwapVariant() const {
  const std::optional<game::SwapDefinition> swap = focusedSwap();
  return swap ? QVariant(swapVariant(*swap)) : QVariant();
}

QVariant SwapsViewModel::requiredSheetFeedbackVariant() const {
  return optionalText(requiredSheetFeedback_);
}

// The keys are the names QML uses and can differ from the constants: "ready" gives the caption
// "READY", not the filter's label. A caption that depends on a swap's state, such as the ended
// one, travels in swapVariant instead.
QVariantMap SwapsViewModel::texts() const {
  using namespace SwapsText;
  // Inside a method a class member is found before a name from the using directive, so selectSwap,
  // also a method here, has to name its namespace.
  const std::pair<const char*, QLatin1StringView> entries[] = {
      {"alertTitle", alertTitle},
      {"alertButton", alertButton},
      {"title", title},
      {"filterLabel", filterLabel},
      {"noSwaps", noSwaps},
      {"noneReady", noneReady},
      {"noneMissing", noneMissing},
      {"shareComingSoon", shareComingSoon},
      {"selectSwap", SwapsText::selectSwap},
      {"defaultSubtitle", defaultSubtitle},
      {"iconExchange", iconExchange},
      {"ready", readyCaption},
      {"missing", missingCaption},
      {"swap", swapButton},
      {"swapNow", swapNow},
      {"swapping", swapping},
      {"applying", applyingEllipsis},
      {"rewards", rewardsButton},
      {"addMissing", SwapsText::addMissing},
      {"required", SwapsText::required},
      {"addMissingToWishlist", addMissingToWishlist},
      {"requiredCardsTitle", requiredCardsTitle},
      {"rewardsTitle", rewardsTitle},
      {"done", SwapsText::done},
      {"packRewards", packRewards},
      {"playerRewards", playerRewards},
      {"rewardClaimed", rewardClaimed},
      {"swapComplete", swapComplete},
      {"collect", SwapsText::collect},
      {"onePack", onePack},
  };
  QVariantMap map;
  for (const auto& [key, value] : entries) map.insert(QString::fromLatin1(key), QString(value));
  return map;
}

}  // namespace ostrel
