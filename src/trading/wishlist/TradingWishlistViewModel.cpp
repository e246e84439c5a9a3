/*
 * Runs the screen on which players edit their own wishlist, with the settings store as the source
 * of truth. Loading reads the stored ids, warms their card images, then fetches the player list
 * and the owned counts. Edits go through setWishlistIds, which notifies QML and the open add
 * screen, and are then written back to the settings. Closing uploads what is stored, not what is
 * in memory. The work after each suspension in the load depends on alive_, because the model can
 * be destroyed while a call is pending.
 */
#include "trading/wishlist/TradingWishlistViewModel.h"

#include <QSet>
#include <utility>

#include "cards/CardImageLoader.h"
#include "net/GRPCLoginService.h"
#include "net/TradingGRPCService.h"
#include "platform/ReleasedModel.h"
#include "platform/Settings.h"
#include "players/CardKeys.h"
#include "players/PlayerDatabase.h"
#include "players/TextHelpers.h"
#include "trading/common/TradingHelpers.h"
#include "trading/common/TradingKeys.h"

namespace ostrel {
namespace {

// Waits for every task of `tasks`.
QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> tasks) {
  // QCoro tasks start running when they are created, so these already run side by side and waiting
  // in order takes about as long as the slowest one. A failure is swallowed per task, so one bad
  // image does not end the wait for the rest.
  for (QCoro::Task<void>& task : tasks) {
    try {
      co_await task;
    } catch (...) {
    }
  }
}

}  // namespace

TradingWishlistViewModel::TradingWishlistViewModel(Environment environment, Callbacks callbacks,
                                                   QObject* parent)
    : QObject(parent), environment_(std::move(environment)), callbacks_(std::move(callbacks)) {
  // From here on the settings pointer and the four calls are set. The default calls capture copies
  // of the service pointers rather than `this`, so a copied call does not depend on this model's
  // lifetime, though the services must outlive it.
  if (!environment_.settings) environment_.settings = &Settings::standard();
  if (!environment_.loadPlayers) {
    environment_.loadPlayers = [players = environment_.players]() -> QCoro::Task<PlayerList> {
      if (!players) co_return PlayerList();
      PlayersFullPayload payload = co_await players->loadPlayers(false);
      co_return std::move(payload.players);
    };
  }
  if (!environment_.getOwnedCards) {
    environment_.getOwnedCards =
        [client = environment_.gameClient]() -> QCoro::Task<std::vector<CardCount>> {
      co_return co_await client->getOwnedCards();
    };
  }
  if (!environment_.warmCardImage) {
    environment_.warmCardImage = [images = environment_.images](QString id) -> QCoro::Task<void> {
      if (images) co_await images->loadCardImage(std::move(id));
    };
  }
  if (!environment_.updateWishlist) {
    environment_.updateWishlist =
        [client = environment_.tradingClient](
            std::vector<trading::WishlistItem> items) -> QCoro::Task<void> {
      co_await client->updateWishlist(std::move(items));
    };
  }
}

// Coroutines that share this flag check it after resuming, before they touch a member.
TradingWishlistViewModel::~TradingWishlistViewModel() {
  *alive_ = false;
}

QString TradingWishlistViewModel::saveTitle() const {
  return isSaving_ ? QStringLiteral("Saving...") : QStringLiteral("Save");
}

void TradingWishlistViewModel::setRegularWidth(bool regular) {
  if (regular == isRegularWidth_) return;
  isRegularWidth_ = regular;
  Q_EMIT layoutChanged();
  if (addViewModel_) addViewModel_->setRegularWidth(regular);
}

// A missing, empty or blank account name falls back to "anonymous", so a signed-out player still
// has a list.
QString TradingWishlistViewModel::wishlistUserPart() const {
  const QString name = trimmedText(
      environment_.settings->stringValue(TradingKeys::signedInAccount).value_or(QString()));
  return name.isEmpty() ? QStringLiteral("anonymous") : name;
}

void TradingWishlistViewModel::setWishlistIds(QStringList ids) {
  // The comparison includes order, and an equal list returns early with no signal and no push to
  // the add screen.
  if (ids == wishlistIds_) return;
  wishlistIds_ = std::move(ids);
  Q_EMIT wishlistIdsChanged();
  updateAddScreen();
}

void TradingWishlistViewModel::store() {
  // Writes under the key taken at the last load, not the account signed in now, so an edit goes
  // back to the list it was read from.
  saveLocalWishlist(*environment_.settings, wishlistIds_, cachedWishlistKey_);
}

void TradingWishlistViewModel::setLoading(bool loading) {
  if (loading == isLoading_) return;
  isLoading_ = loading;
  Q_EMIT isLoadingChanged();
}

void TradingWishlistViewModel::setSaving(bool saving) {
  if (saving == isSaving_) return;
  isSaving_ = saving;
  Q_EMIT isSavingChanged();
}

void TradingWishlistViewModel::updateAddScreen() {
  // Without an open add screen there is nothing to push; openAddScreen passes the current values
  // when it creates one.
  if (!addViewModel_) return;
  addViewModel_->setPlayers(players_);
  addViewModel_->setOwnedLookup(ownedLookup_);
  addViewModel_->setExistingIds(wishlistIds_);
}

void TradingWishlistViewModel::appear() {
  loadTask_ = CancellableTask([this](std::stop_token) -> TaskBody { co_await loadWishlist(); });
}

void TradingWishlistViewModel::addCard(const QString& cardId) {
  if (wishlistIds_.size() >= kWishlistLimit) return;
  // Duplicates are found by normalized key, so another spelling of a listed card is refused, as is
  // an id whose key is empty.
  const std::string key = normalizeCardKey(cardId.toStdString());
  if (key.empty()) return;
  for (const QString& id : wishlistIds_) {
    if (normalizeCardKey(id.toStdString()) == key) return;
  }
  // The edit is made on a copy, since setWishlistIds compares against wishlistIds_ and would see
  // no change if that were altered directly.
  QStringList ids = wishlistIds_;
  ids.append(cardId);
  setWishlistIds(uniqueSortedCardIds(ids));
  store();
}

void TradingWishlistViewModel::removeCard(const QString& cardId) {
  // Removal matches the exact id string, unlike addCard, so the caller passes an id as it appears
  // in wishlistIds.
  const qsizetype index = wishlistIds_.indexOf(cardId);
  if (index < 0) return;
  QStringList ids = wishlistIds_;
  ids.removeAt(index);
  setWishlistIds(std::move(ids));
  store();
}

void TradingWishlistViewModel::save() {
  // Finished tasks are dropped on the next save, which keeps the list from growing with every
  // press.
  std::erase_if(shortTasks_, [](const CancellableTask& t) { return t.isFinished(); });
  // Made outside the list: the task starts at once, before the list would have finished growing.
  CancellableTask started(
      [this, ids = wishlistIds_](std::stop_token) -> TaskBody { co_await saveWishlist(ids); });
  shortTasks_.push_back(std::move(started));
}

void TradingWishlistViewModel::openAddScreen() {
  // A second request keeps the open model and whatever state it holds.
  if (addViewModel_) return;
  TradingWishlistAddViewModel::Callbacks callbacks;
  callbacks.onAdd = [this](QString id) { addCard(id); };
  callbacks.onDone = [this] { closeAddScreen(); };
  addViewModel_ = std::make_unique<TradingWishlistAddViewModel>(players_, ownedLookup_,
                                                                wishlistIds_, std::move(callbacks));
  // Set before the signal, so QML finds the right layout on its first read of the new model.
  addViewModel_->setRegularWidth(isRegularWidth_);
  Q_EMIT addViewModelChanged();
}

void TradingWishlistViewModel::closeAddScreen() {
  if (!addViewModel_) return;
  // The add screen's own onDone callback leads here, so the model being closed can still be in the
  // middle of a call.
  const ReleasedModel leaving(addViewModel_);
  Q_EMIT addViewModelChanged();
}

void TradingWishlistViewModel::close() {
  // The upload outlives the screen: it holds only the client's call.
  auto upload = uploadStoredWishlist();
  // Dropping a QCoro task does not stop its coroutine. The settings are read before the first
  // suspension, hence before onClose runs.
  static_cast<void>(upload);
  if (callbacks_.onClose) callbacks_.onClose();
}

QCoro::Task<void> TradingWishlistViewModel::loadWishlist() {
  const std::shared_ptr<bool> alive = alive_;
  // The key is fixed before anything is read, and later stores and the upload use it until the
  // next load.
  cachedWishlistKey_ = wishlistUserPart();
  const QStringList stored = loadLocalWishlist(*environment_.settings, cachedWishlistKey_);
  setWishlistIds(uniqueSortedCardIds(stored));
  setLoading(wishlistIds_.isEmpty());

  std::vector<QCoro::Task<void>> warmUps;
  QSet<QString> warmed;
  for (const QString& id : wishlistIds_) {
    // A stored list may be longer than the limit; it is shown in full, but only the first
    // kWishlistLimit different ids are warmed.
    if (warmed.size() >= kWishlistLimit) break;
    if (warmed.contains(id)) continue;
    warmed.insert(id);
    warmUps.push_back(environment_.warmCardImage(id));
  }
  co_await awaitAll(std::move(warmUps));
  // The flag is checked after each wait because the model may have been destroyed meanwhile;
  // `alive` keeps the flag itself valid.
  if (!*alive) co_return;
  setLoading(false);

  // Players are fetched once and kept; after a failure the list stays empty and the next load
  // tries again.
  if (players_.empty()) {
    std::optional<PlayerList> players;
    try {
      players = co_await environment_.loadPlayers();
    } catch (...) {
    }
    if (!*alive) co_return;
    if (players) players_ = std::move(*players);
  }

  std::optional<std::vector<CardCount>> owned;
  try {
    owned = co_await environment_.getOwnedCards();
  } catch (...) {
  }
  if (!*alive) co_return;
  // A failed request leaves the previous counts in place, whereas an empty reply clears them.
  if (owned) {
    OwnedCountsByKey counts;
    for (const CardCount& card : *owned) {
      const QString key = QString::fromStdString(normalizeCardKey(card.cardId.toStdString()));
      // Entries that normalize to the same key keep the larger count instead of a sum: 1 and 3
      // give 3.
      counts[key] = std::max(counts.value(key, 0), card.count);
    }
    ownedLookup_ = std::move(counts);
  }
  updateAddScreen();
}

QCoro::Task<void> TradingWishlistViewModel::saveWishlist(QStringList ids) {
  setSaving(true);
  saveLocalWishlist(*environment_.settings, uniqueSortedCardIds(ids), cachedWishlistKey_);
  setSaving(false);
  co_return;
}

QCoro::Task<void> TradingWishlistViewModel::uploadStoredWishlist() {
  std::optional<std::vector<trading::WishlistItem>> items =
      storedWishlistUpload(*environment_.settings, cachedWishlistKey_);
  // Nothing stored under the key means no upload, while a stored empty list is still sent and so
  // reaches the server as an emptied wishlist.
  if (!items) co_return;
  // The call is copied into the coroutine's frame, and no member is used after this point, so the
  // model may go away during the upload.
  auto call = environment_.updateWishlist;
  try {
    co_await call(std::move(*items));
  } catch (...) {
  }
}

}  // namespace ostrel
