/*
 * Loads one trader's wishlist in a coroutine and exposes the rows, a loading flag and an error
 * text to QML. The screen starts the load through appear and drops it through disappear. Card
 * names come from a player lookup that is fetched first and kept for later loads.
 */
#include "trading/wishlist/TradingWishlistDetailViewModel.h"

#include <QVariantMap>
#include <utility>

#include "players/TextHelpers.h"
#include "trading/common/TradingHelpers.h"
#include "trading/wishlist/WishlistCalls.h"
#include "ui/ShownListLimit.h"

namespace ostrel {

TradingWishlistDetailViewModel::TradingWishlistDetailViewModel(Environment environment,
                                                               QString userId, QString displayName,
                                                               QObject* parent)
    : QObject(parent),
      environment_(withDefaultCalls(std::move(environment))),
      userId_(std::move(userId)),
      displayName_(std::move(displayName)) {}

// A loadWishlist still suspended shares this flag and reads it on resuming, before it touches any
// member.
TradingWishlistDetailViewModel::~TradingWishlistDetailViewModel() {
  *alive_ = false;
}

QString TradingWishlistDetailViewModel::shownName() const {
  return shownTraderName(displayName_, userId_);
}

QString TradingWishlistDetailViewModel::shownUserId() const {
  return shownTraderName(userId_, QString());
}

QString TradingWishlistDetailViewModel::playerName(const QString& cardId) const {
  return wishlistPlayerName(playerLookup_, cardId);
}

QVariantList TradingWishlistDetailViewModel::itemsVariant() const {
  QVariantList rows;
  for (const TradingWishlistItem& item : items_) {
    // The limit applies only to the rows given to QML; items_ keeps the full list.
    if (rows.size() >= kShownListLimit) break;
    rows.append(QVariantMap{{QStringLiteral("cardId"), item.cardId},
                            {QStringLiteral("name"), playerName(item.cardId)}});
  }
  return rows;
}

QVariant TradingWishlistDetailViewModel::errorMessageVariant() const {
  return errorMessage_ ? QVariant(*errorMessage_) : QVariant();
}

void TradingWishlistDetailViewModel::setLoading(bool loading) {
  if (loading == isLoading_) return;
  isLoading_ = loading;
  Q_EMIT isLoadingChanged();
}

void TradingWishlistDetailViewModel::appear() {
  loadTask_ = CancellableTask([this](std::stop_token) -> TaskBody { co_await loadWishlist(); });
}

void TradingWishlistDetailViewModel::disappear() {
  loadTask_ = CancellableTask();
}

QCoro::Task<void> TradingWishlistDetailViewModel::loadWishlist() {
  // The local copy keeps the flag readable after the view model is destroyed, so it must be taken
  // before the first co_await.
  const std::shared_ptr<bool> alive = alive_;
  if (playerLookup_.empty()) {
    std::optional<PlayerLookup> lookup =
        co_await loadPlayerLookupOrNone(environment_.loadPlayerLookup);
    if (!*alive) co_return;
    if (lookup) {
      playerLookup_ = std::move(*lookup);
      // Rows already present take their names from the lookup, so they must be read again.
      Q_EMIT itemsChanged();
    }
  }
  setLoading(true);
  if (errorMessage_) {
    errorMessage_.reset();
    Q_EMIT errorMessageChanged();
  }
  WishlistRead read = co_await readWishlist(environment_.getWishlist, userId_);
  if (!*alive) co_return;
  if (read.reply) {
    // The old items are replaced only once a reply has arrived; after a failure they stay beside
    // the error text.
    items_.clear();
    for (const trading::WishlistItem& entry : read.reply->items()) {
      items_.push_back({QString::fromStdString(entry.card_id()), 1});
    }
    Q_EMIT itemsChanged();
  } else if (read.failureText) {
    errorMessage_ = std::move(read.failureText);
    Q_EMIT errorMessageChanged();
  }
  // Reached with a reply, a failure text or neither, so the flag is cleared in each case.
  setLoading(false);
}

}  // namespace ostrel
