/*
 * Fills the trade room's sheet of wanted cards and reports the pick through two callbacks.
 * Appearing starts a load that runs in stages: the player lookup for names, then the items handed
 * in by the room, and the server only when those leave the list empty. The stages write to the
 * same members and emit cellsChanged, on which QML reads the cells again, built afresh from the
 * card ids, the lookup and the owned counts.
 */
#include "trading/wishlist/TradingWishlistPickerViewModel.h"

#include <QVariantMap>
#include <utility>

#include "trading/wishlist/WishlistCalls.h"

namespace ostrel {

// withDefaultCalls fills the empty functions here, so loadWishlist can use both calls without
// checking them.
TradingWishlistPickerViewModel::TradingWishlistPickerViewModel(
    Environment environment, std::optional<QString> partnerId,
    std::vector<OwnedCardCount> ownedCards, std::vector<trading::WishlistItem> preloadedItems,
    Callbacks callbacks, QObject* parent)
    : QObject(parent),
      environment_(withDefaultCalls(std::move(environment))),
      partnerId_(std::move(partnerId)),
      ownedCounts_(wishlistPickerOwnedCounts(ownedCards)),
      preloadedItems_(std::move(preloadedItems)),
      callbacks_(std::move(callbacks)) {}

// A load suspended at a co_await holds its own reference to this flag, so it can still read it
// once the model is gone.
TradingWishlistPickerViewModel::~TradingWishlistPickerViewModel() {
  *alive_ = false;
}

QString TradingWishlistPickerViewModel::emptyText() const {
  if (!itemIds_.empty()) return {};
  return isLoading_ ? QStringLiteral("Loading...") : QStringLiteral("No wishlist items.");
}

qint64 TradingWishlistPickerViewModel::ownedCount(const QString& cardId) const {
  // ownedCounts_ was keyed with the same function, and a lookup hits only while both sides agree;
  // an unknown card counts as 0.
  return ownedCounts_.value(wishlistPickerCardKey(cardId), 0);
}

QString TradingWishlistPickerViewModel::playerName(const QString& cardId) const {
  return wishlistPlayerName(playerLookup_, cardId);
}

QVariantList TradingWishlistPickerViewModel::cellsVariant() const {
  QVariantList cells;
  for (const QString& cardId : itemIds_) {
    const qint64 owned = ownedCount(cardId);
    // One copy gives false and "Need 2+ owned"; three copies give true and "Owned: 3".
    const bool offerable = owned >= 2;
    cells.append(QVariantMap{
        {QStringLiteral("cardId"), cardId},
        {QStringLiteral("name"), playerName(cardId)},
        {QStringLiteral("ownedCount"), owned},
        {QStringLiteral("offerable"), offerable},
        {QStringLiteral("ownedText"), offerable ? QStringLiteral("Owned: ") + QString::number(owned)
                                                : QStringLiteral("Need 2+ owned")},
    });
  }
  return cells;
}

QVariant TradingWishlistPickerViewModel::errorMessageVariant() const {
  return errorMessage_ ? QVariant(*errorMessage_) : QVariant();
}

void TradingWishlistPickerViewModel::appear() {
  loadTask_ = CancellableTask([this](std::stop_token) -> TaskBody { co_await loadWishlist(); });
}

void TradingWishlistPickerViewModel::disappear() {
  loadTask_ = CancellableTask();
}

void TradingWishlistPickerViewModel::addAndClose(const QString& cardId) {
  if (callbacks_.onAdd) callbacks_.onAdd(cardId);
  close();
}

void TradingWishlistPickerViewModel::close() {
  if (callbacks_.onDismiss) callbacks_.onDismiss();
}

QCoro::Task<void> TradingWishlistPickerViewModel::loadWishlist() {
  const std::shared_ptr<bool> alive = alive_;
  // A lookup from an earlier appearance is reused, while one that failed to load is tried again.
  if (playerLookup_.empty()) {
    std::optional<PlayerLookup> lookup =
        co_await loadPlayerLookupOrNone(environment_.loadPlayerLookup);
    if (!*alive) co_return;
    if (lookup) {
      playerLookup_ = std::move(*lookup);
      Q_EMIT cellsChanged();
    }
  }
  if (itemIds_.empty() && !preloadedItems_.empty()) {
    for (const trading::WishlistItem& item : preloadedItems_) {
      itemIds_.push_back(QString::fromStdString(item.card_id()));
    }
    Q_EMIT cellsChanged();
  }
  // Items from the room or from an earlier load make the server call unnecessary, and without a
  // partner id there is no list to request.
  if (!partnerId_ || !itemIds_.empty()) co_return;
  isLoading_ = true;
  errorMessage_.reset();
  Q_EMIT cellsChanged();
  WishlistRead read = co_await readWishlist(environment_.getWishlist, *partnerId_);
  if (!*alive) co_return;
  // A cancelled read carries neither a reply nor a text, so the list stays empty and no error is
  // shown.
  if (read.reply) {
    for (const trading::WishlistItem& item : read.reply->items()) {
      itemIds_.push_back(QString::fromStdString(item.card_id()));
    }
  } else if (read.failureText) {
    errorMessage_ = std::move(read.failureText);
  }
  isLoading_ = false;
  Q_EMIT cellsChanged();
}

}  // namespace ostrel
