#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "messages/trading.pb.h"
#include "platform/CancellableTask.h"
#include "players/PlayerRecord.h"
#include "trading/wishlist/TradingWishlistAddViewModel.h"
#include "trading/wishlist/WishlistRules.h"

namespace ostrel {

class CardImageLoader;
class GRPCLoginService;
class PlayerDatabase;
class Settings;
class TradingGRPCService;
struct CardCount;

// The player's own wishlist: the stored card ids (per user, at most 25 added) as a grid with
// remove buttons, every change stored at once; the add screen as `addViewModel`. Closing it
// uploads the stored list to the trading server (an emptied list too) before `onClose`. Made by
// the hub for one presentation. Main thread only.
class TradingWishlistViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The trading hub makes the wishlist screen's model")

  Q_PROPERTY(QStringList wishlistIds READ wishlistIds NOTIFY wishlistIdsChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
  Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
  Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY isSavingChanged)
  Q_PROPERTY(bool isRegularWidth READ isRegularWidth WRITE setRegularWidth NOTIFY layoutChanged)
  Q_PROPERTY(int gridColumns READ gridColumns NOTIFY layoutChanged)
  Q_PROPERTY(QObject* addViewModel READ addViewModel NOTIFY addViewModelChanged)

public:
  struct Environment {
    Settings* settings = nullptr;
    GRPCLoginService* gameClient = nullptr;
    TradingGRPCService* tradingClient = nullptr;
    PlayerDatabase* players = nullptr;
    CardImageLoader* images = nullptr;
    // The calls; each left empty is the client's, the database's or the loader's own.
    std::function<QCoro::Task<PlayerList>()> loadPlayers;
    std::function<QCoro::Task<std::vector<CardCount>>()> getOwnedCards;
    std::function<QCoro::Task<void>(QString)> warmCardImage;
    std::function<QCoro::Task<void>(std::vector<trading::WishlistItem>)> updateWishlist;
  };
  struct Callbacks {
    std::function<void()> onClose;  // after the upload was handed over
  };

  TradingWishlistViewModel(Environment environment, Callbacks callbacks, QObject* parent = nullptr);
  ~TradingWishlistViewModel() override;

  const QStringList& wishlistIds() const { return wishlistIds_; }
  bool isLoading() const { return isLoading_; }
  bool isSaving() const { return isSaving_; }
  QString saveTitle() const;
  bool isRegularWidth() const { return isRegularWidth_; }
  void setRegularWidth(bool regular);
  int gridColumns() const { return isRegularWidth_ ? 4 : 3; }
  QObject* addViewModel() const { return addViewModel_.get(); }
  const QString& cachedWishlistKey() const { return cachedWishlistKey_; }
  const PlayerList& players() const { return players_; }
  const OwnedCountsByKey& ownedLookup() const { return ownedLookup_; }

  // The screen came on screen: the load, as the screen's task.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void addCard(const QString& cardId);
  Q_INVOKABLE void removeCard(const QString& cardId);
  Q_INVOKABLE void save();
  // "ADD CARD", and the add screen's "Done".
  Q_INVOKABLE void openAddScreen();
  Q_INVOKABLE void closeAddScreen();
  // "Close" and the header's close button: stores nothing new, uploads the stored list, closes.
  Q_INVOKABLE void close();

  QCoro::Task<void> loadWishlist();
  QCoro::Task<void> saveWishlist(QStringList ids);
  // The upload of the stored list that closing starts (nothing when nothing is stored).
  QCoro::Task<void> uploadStoredWishlist();

Q_SIGNALS:
  void wishlistIdsChanged();
  void isLoadingChanged();
  void isSavingChanged();
  void layoutChanged();
  void addViewModelChanged();

private:
  QString wishlistUserPart() const;
  void setWishlistIds(QStringList ids);
  void store();
  void setLoading(bool loading);
  void setSaving(bool saving);
  void updateAddScreen();

  Environment environment_;
  Callbacks callbacks_;
  QStringList wishlistIds_;
  bool isLoading_ = false;
  bool isSaving_ = false;
  bool isRegularWidth_ = false;
  QString cachedWishlistKey_ = QStringLiteral("anonymous");
  PlayerList players_;
  OwnedCountsByKey ownedLookup_;
  std::unique_ptr<TradingWishlistAddViewModel> addViewModel_;
  CancellableTask loadTask_;
  std::vector<CancellableTask> shortTasks_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ostrel
