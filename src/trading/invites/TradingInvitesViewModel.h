#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QAbstractItemModel>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "messages/trading.pb.h"
#include "platform/CancellableTask.h"
#include "trading/common/TradingEnvironment.h"
#include "trading/wishlist/TradingWishlistDetailViewModel.h"
#include "ui/KeyedListModel.h"

namespace ostrel {

class AcceptedInviteRooms;
class AccountScope;
class Clock;
class NotificationCenter;
class Settings;
class TradingGRPCService;
class TradingRoomViewModel;

// The Friends & Invites screen: the incoming and sent invites (reloaded every 4 s while the
// screen shows), the invite field and the recent partners, the answers to an invite, the wait for
// a sent invite to be accepted, the error bar and the toast. A room reached by any path is held
// in `activeRoomId` until the room closes; the sender's wishlist opens as
// `wishlistDetailViewModel`. Made by the hub for one presentation; every loop and wait ends with
// it. Main thread only.
//
// Rows reach QML as maps: "inviteId", "name", "initials", "avatarColor", "age", "status",
// "statusText", "statusIsPending", "controls" ("join", "sentBadge" or "answers"), "roomId",
// "fromUserId", "responding" (an answer to it is running).
class TradingInvitesViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The trading hub makes the invites screen's model")

  Q_PROPERTY(QVariantList incoming READ incomingVariant NOTIFY invitesChanged)
  Q_PROPERTY(QVariantList outgoing READ outgoingVariant NOTIFY invitesChanged)
  // The rows of the selected tab, keyed by "inviteId": the list reads only the rows it draws.
  Q_PROPERTY(QAbstractItemModel* shownInviteRows READ shownInviteRows CONSTANT)
  // "incoming" or "outgoing".
  Q_PROPERTY(QString selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
  // [{tab, label, badge}] in tab order; badge "" hides it, at most "99".
  Q_PROPERTY(QVariantList tabs READ tabsVariant NOTIFY invitesChanged)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY selectedTabChanged)
  Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY selectedTabChanged)

  Q_PROPERTY(
      QString inviteUserId READ inviteUserId WRITE setInviteUserId NOTIFY inviteUserIdChanged)
  Q_PROPERTY(bool showsClearButton READ showsClearButton NOTIFY inviteUserIdChanged)
  Q_PROPERTY(bool showsSendButton READ showsSendButton NOTIFY inviteUserIdChanged)
  Q_PROPERTY(
      bool searchFocused READ searchFocused WRITE setSearchFocused NOTIFY searchFocusedChanged)
  // [{userId, name, initials, avatarColor}] newest first.
  Q_PROPERTY(QVariantList recentPartners READ recentPartnersVariant NOTIFY recentPartnersChanged)

  Q_PROPERTY(QVariant errorMessage READ errorMessageVariant NOTIFY errorMessageChanged)
  Q_PROPERTY(QVariant waitingInviteId READ waitingInviteIdVariant NOTIFY waitingInviteIdChanged)
  Q_PROPERTY(QVariant activeRoomId READ activeRoomIdVariant NOTIFY activeRoomIdChanged)
  // That room's model, while it shows.
  Q_PROPERTY(QObject* roomViewModel READ roomViewModelObject NOTIFY activeRoomIdChanged)
  Q_PROPERTY(QVariant inviteToastMessage READ inviteToastMessageVariant NOTIFY inviteToastChanged)
  Q_PROPERTY(QObject* wishlistDetailViewModel READ wishlistDetailViewModel NOTIFY
                 wishlistDetailViewModelChanged)

public:
  struct Environment {
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    NotificationCenter* notifications = nullptr;
    TradingGRPCService* tradingClient = nullptr;
    // The calls; each left empty is the trading client's own.
    std::function<QCoro::Task<trading::ListInvitesResponse>()> listInvites;
    std::function<QCoro::Task<trading::Invite>(QString)> sendInvite;
    std::function<QCoro::Task<trading::Invite>(QString, QString)> respondInvite;
    std::function<QCoro::Task<void>(QString, QString)> ensureProfile;
    std::function<QCoro::Task<trading::TradeRoom>(QString)> getRoom;
    // What this launch read of accepted invites' rooms; none: the shared record.
    AcceptedInviteRooms* acceptedRooms = nullptr;
    // For the sender's wishlist screen.
    TradingWishlistDetailViewModel::Environment wishlistDetail;
    // For the trade rooms opened from here; without a trading client they show empty.
    TradingEnvironment room;
  };
  struct Callbacks {
    std::function<void()> onClose;  // the screen closes (also after a completed trade)
    // Handed to every trade room opened from here.
    std::function<void()> onCollectionNeedsRefresh;
    std::function<void()> onStatsNeedsRefresh;
  };

  TradingInvitesViewModel(Environment environment, Callbacks callbacks, QObject* parent = nullptr);
  ~TradingInvitesViewModel() override;

  const std::vector<trading::Invite>& incoming() const { return incoming_; }
  const std::vector<trading::Invite>& outgoing() const { return outgoing_; }
  QString selectedTab() const;
  void setSelectedTab(const QString& tab);
  QString emptyText() const;
  QString emptySymbol() const;
  const QString& inviteUserId() const { return inviteUserId_; }
  void setInviteUserId(const QString& text);
  bool showsClearButton() const { return !inviteUserId_.isEmpty(); }
  bool showsSendButton() const;
  bool searchFocused() const { return searchFocused_; }
  void setSearchFocused(bool focused);
  const QStringList& recentUserIds() const { return recentUserIds_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  const std::optional<QString>& waitingInviteId() const { return waitingInviteId_; }
  const std::optional<QString>& activeRoomId() const { return activeRoomId_; }
  const std::optional<QString>& inviteToastMessage() const { return inviteToastMessage_; }
  QObject* wishlistDetailViewModel() const { return wishlistDetail_.get(); }
  bool isResponding(const QString& inviteId) const { return responding_.contains(inviteId); }

  // The screen came on screen: a load, the recent partners, the refresh loop.
  Q_INVOKABLE void appear();
  // The screen went away (the refresh loop stops; a wait goes on while the screen lives).
  Q_INVOKABLE void disappear();
  // The navigation bar's refresh button.
  Q_INVOKABLE void refresh();
  // The send button and the field's send key, with the field's text.
  Q_INVOKABLE void sendInviteFromField();
  // A recent partner's chip, with the entry as stored.
  Q_INVOKABLE void inviteRecentPartner(const QString& userId);
  Q_INVOKABLE void clearInviteField();
  // A row's answer: "accepted", "declined" or "canceled". A second tap while one runs is ignored.
  Q_INVOKABLE void respond(const QString& inviteId, const QString& action);
  // The waiting overlay's cancel.
  Q_INVOKABLE void cancelWaitingFromOverlay();
  Q_INVOKABLE void dismissError();
  // The trade room was closed.
  Q_INVOKABLE void closeRoom();
  // A row's "Join".
  Q_INVOKABLE void joinRoom(const QString& roomId);
  // An incoming row's wishlist link, and its way back.
  Q_INVOKABLE void openWishlist(const QString& inviteId);
  Q_INVOKABLE void closeWishlist();
  Q_INVOKABLE void close();
  Q_INVOKABLE void collectionNeedsRefresh();
  Q_INVOKABLE void statsNeedsRefresh();

  // The operations as coroutines, for the buttons above and for tests.
  // Returns whether the lists now hold this load's reply.
  QCoro::Task<bool> loadInvites();
  void loadRecentPartners();
  void startRefreshLoop();
  QCoro::Task<void> inviteUser(QString rawUserId);
  bool removeProfaneStatusIfNeeded();
  void showInviteToast(const QString& message);
  QCoro::Task<void> respondToInvite(QString inviteId, QString action);
  void startWaitingForAcceptance();
  QCoro::Task<void> cancelWaiting();

Q_SIGNALS:
  void invitesChanged();
  void selectedTabChanged();
  void inviteUserIdChanged();
  void searchFocusedChanged();
  void recentPartnersChanged();
  void errorMessageChanged();
  void waitingInviteIdChanged();
  void activeRoomIdChanged();
  void inviteToastChanged();
  void wishlistDetailViewModelChanged();

private:
  KeyedListModel* shownInviteRows() { return &shownInviteRows_; }
  // The rows of the selected tab, as `shownInviteRows` holds them.
  QVariantList shownInvitesVariant() const;
  QVariantList incomingVariant() const;
  QVariantList outgoingVariant() const;
  QVariantList tabsVariant() const;
  QVariantList recentPartnersVariant() const;
  QVariant errorMessageVariant() const;
  QVariant waitingInviteIdVariant() const;
  QVariant activeRoomIdVariant() const;
  QVariant inviteToastMessageVariant() const;
  QVariantList rows(const std::vector<trading::Invite>& invites, bool outgoing) const;

  QString authUsername() const;
  QSet<QString> openInviteRooms() const;
  // The rooms of accepted invites this launch has not read yet are read before they offer "Join",
  // for the sign-in that asked for the lists.
  void readUnknownInviteRooms(const AccountScope& listedFor);
  void setErrorMessage(std::optional<QString> message);
  void setWaitingInviteId(std::optional<QString> id);
  void setActiveRoomId(std::optional<QString> id);
  void setInviteToastMessage(std::optional<QString> message);
  void setErrorFrom(const std::exception_ptr& error);
  // Runs `task` as a short task of the screen: it ends with the screen.
  void runTask(std::function<QCoro::Task<void>()> task);
  void roomDidComplete();

  Environment environment_;
  Callbacks callbacks_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  std::vector<trading::Invite> incoming_;
  std::vector<trading::Invite> outgoing_;
  KeyedListModel shownInviteRows_{QStringLiteral("inviteId")};
  QString inviteUserId_;
  QStringList recentUserIds_;
  QHash<QString, QString> recentNames_;  // display names by id, as the rooms showed them
  std::optional<QString> errorMessage_;
  std::optional<QString> waitingInviteId_;
  std::optional<QString> activeRoomId_;
  // Follows `activeRoomId_`.
  std::unique_ptr<TradingRoomViewModel> roomViewModel_;
  QObject* roomViewModelObject() const;
  void syncRoomViewModel();
  bool outgoingTab_ = false;
  std::optional<QString> inviteToastMessage_;
  bool searchFocused_ = false;
  QSet<QString> responding_;
  quint64 loadsStarted_ = 0;
  quint64 loadShown_ = 0;  // the newest load whose outcome the screen shows

  CancellableTask refreshTask_;
  // The appearance's load; the screen is on screen between `appear` and `disappear`.
  CancellableTask appearTask_;
  bool onScreen_ = false;
  void startAppearance();
  void stopAppearance();
  CancellableTask waitTask_;
  CancellableTask inviteToastTask_;
  std::vector<CancellableTask> shortTasks_;
  std::unique_ptr<TradingWishlistDetailViewModel> wishlistDetail_;
};

}  // namespace ostrel
