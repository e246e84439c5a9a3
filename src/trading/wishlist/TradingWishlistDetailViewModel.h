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
#include "trading/common/TradingHelpers.h"
#include "trading/wishlist/WishlistCalls.h"

namespace ostrel {

// Another trader's shared wishlist, read-only: who the trader is and the cards on the list by
// player name and card id, as the trading server reports them. Main thread only.
//
// Items reach QML as maps {"cardId", "name"} in the server's order.
class TradingWishlistDetailViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The invites screen makes the wishlist screen's model")

  Q_PROPERTY(QString shownName READ shownName CONSTANT)
  Q_PROPERTY(QString shownUserId READ shownUserId CONSTANT)
  Q_PROPERTY(QVariantList items READ itemsVariant NOTIFY itemsChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
  Q_PROPERTY(QVariant errorMessage READ errorMessageVariant NOTIFY errorMessageChanged)

public:
  using Environment = WishlistReadCalls;

  TradingWishlistDetailViewModel(Environment environment, QString userId, QString displayName,
                                 QObject* parent = nullptr);
  ~TradingWishlistDetailViewModel() override;

  const QString& userId() const { return userId_; }
  QString shownName() const;
  QString shownUserId() const;
  const std::vector<TradingWishlistItem>& items() const { return items_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  // The player's name for a card id, else the id.
  QString playerName(const QString& cardId) const;

  // The screen came on screen: the load, as the screen's task.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void disappear();

  QCoro::Task<void> loadWishlist();

Q_SIGNALS:
  void itemsChanged();
  void isLoadingChanged();
  void errorMessageChanged();

private:
  QVariantList itemsVariant() const;
  QVariant errorMessageVariant() const;
  void setLoading(bool loading);

  Environment environment_;
  QString userId_;
  QString displayName_;
  std::vector<TradingWishlistItem> items_;
  bool isLoading_ = false;
  std::optional<QString> errorMessage_;
  PlayerLookup playerLookup_;
  CancellableTask loadTask_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ostrel
