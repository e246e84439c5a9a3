#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "messages/trading.pb.h"
#include "platform/CancellableTask.h"
#include "players/PlayerLookup.h"
#include "trading/wishlist/WishlistCalls.h"
#include "trading/wishlist/WishlistRules.h"

namespace ostrel {

// The trade room's sheet of the partner's wishlist: the cards the partner wants, each offerable
// ("ADD") when the player owns at least two copies. The list comes from the room when it has
// one, else from the trading server. Main thread only.
//
// Cells reach QML as maps {"cardId", "name", "ownedCount", "offerable", "ownedText"}.
class TradingWishlistPickerViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The trade room makes the wishlist picker's model")

  Q_PROPERTY(QVariantList cells READ cellsVariant NOTIFY cellsChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY cellsChanged)
  Q_PROPERTY(QVariant errorMessage READ errorMessageVariant NOTIFY cellsChanged)
  // "Loading..." or "No wishlist items." while there are no cells, else "".
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY cellsChanged)

public:
  using Environment = WishlistReadCalls;
  struct Callbacks {
    std::function<void(QString)> onAdd;
    std::function<void()> onDismiss;
  };

  TradingWishlistPickerViewModel(Environment environment, std::optional<QString> partnerId,
                                 std::vector<OwnedCardCount> ownedCards,
                                 std::vector<trading::WishlistItem> preloadedItems,
                                 Callbacks callbacks, QObject* parent = nullptr);
  ~TradingWishlistPickerViewModel() override;

  const std::vector<QString>& itemIds() const { return itemIds_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  QString emptyText() const;
  qint64 ownedCount(const QString& cardId) const;
  QString playerName(const QString& cardId) const;

  Q_INVOKABLE void appear();
  Q_INVOKABLE void disappear();
  // A cell's "ADD": hands the id over, then the sheet closes.
  Q_INVOKABLE void addAndClose(const QString& cardId);
  Q_INVOKABLE void close();

  QCoro::Task<void> loadWishlist();

Q_SIGNALS:
  void cellsChanged();

private:
  QVariantList cellsVariant() const;
  QVariant errorMessageVariant() const;

  Environment environment_;
  std::optional<QString> partnerId_;
  QHash<QString, qint64> ownedCounts_;
  std::vector<trading::WishlistItem> preloadedItems_;
  Callbacks callbacks_;
  std::vector<QString> itemIds_;
  bool isLoading_ = false;
  std::optional<QString> errorMessage_;
  PlayerLookup playerLookup_;
  CancellableTask loadTask_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ostrel
