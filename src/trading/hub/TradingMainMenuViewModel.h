#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "messages/trading.pb.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"
#include "players/AccountScope.h"
#include "trading/common/TimedToast.h"
#include "trading/common/TradingEnvironment.h"

namespace ostrel {

// The trading hub: coins and invite count, the trader's name, badge and status, the random trade
// and the invite by username with their overlays, the wishlist preview, the toast and the trade
// room it pushes. Its loops (invite count, random-trade queue, wait for an accepted invite) run
// on the clock while the hub is on screen; a sheet or cover of the hub's own is no disappearance.
// A disappearance stops a running wait or search, and the next appearance resumes it. Main thread.
class TradingBadgePickerViewModel;
class TradingInvitesViewModel;
class TradingMessageEditorViewModel;
class TradingRoomViewModel;
class TradingWishlistViewModel;

class TradingMainMenuViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The trading entry makes the hub's model")
  Q_PROPERTY(double coins READ coinsValue NOTIFY inputsChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY inputsChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY inputsChanged)
  Q_PROPERTY(bool debugMode READ debugMode CONSTANT)
  Q_PROPERTY(QString resolvedDisplayName READ resolvedDisplayName NOTIFY profileChanged)
  Q_PROPERTY(QString badgeEmoji READ badgeEmoji WRITE setBadgeEmoji NOTIFY profileChanged)
  Q_PROPERTY(QString statusMessage READ statusMessage WRITE setStatusMessage NOTIFY profileChanged)
  Q_PROPERTY(QString shownStatusMessage READ shownStatusMessage NOTIFY profileChanged)
  Q_PROPERTY(int shownInvitesCount READ shownInvitesCount NOTIFY invitesCountChanged)
  Q_PROPERTY(QStringList wishlistPreviewIds READ wishlistPreviewIds NOTIFY wishlistPreviewChanged)
  Q_PROPERTY(QString messageUpdateError READ messageUpdateErrorText NOTIFY errorsChanged)
  Q_PROPERTY(QString searchInviteError READ searchInviteErrorText NOTIFY errorsChanged)
  Q_PROPERTY(bool isWaitingForInvite READ isWaitingForInvite NOTIFY waitingChanged)
  Q_PROPERTY(bool randomTradeLoading READ randomTradeLoading NOTIFY randomTradeChanged)
  Q_PROPERTY(QString randomTradeStatus READ shownRandomTradeStatus NOTIFY randomTradeChanged)
  // The room pushed over the hub ("" when none): an accepted invite's, else a random match's.
  Q_PROPERTY(QString roomId READ roomId NOTIFY roomChanged)
  // That room's model, while it shows.
  Q_PROPERTY(QObject* roomViewModel READ roomViewModelObject NOTIFY roomChanged)
  Q_PROPERTY(QString toastMessage READ toastMessageText NOTIFY toastChanged)
  Q_PROPERTY(bool showsBanner READ showsBanner CONSTANT)
  Q_PROPERTY(QString bannerAdUnitID READ bannerAdUnitID CONSTANT)
  Q_PROPERTY(bool showWishlistFullScreen READ showWishlistFullScreen NOTIFY presentationChanged)
  Q_PROPERTY(bool showMessageEditor READ showMessageEditor NOTIFY presentationChanged)
  Q_PROPERTY(bool showBadgePicker READ showBadgePicker NOTIFY presentationChanged)
  Q_PROPERTY(bool showUsernamePrompt READ showUsernamePrompt NOTIFY presentationChanged)
  Q_PROPERTY(bool showInvites READ showInvites NOTIFY presentationChanged)
  // The screens the hub presents, while they show.
  Q_PROPERTY(QObject* invitesViewModel READ invitesViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(
      QObject* messageEditorViewModel READ messageEditorViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(
      QObject* badgePickerViewModel READ badgePickerViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(QObject* wishlistViewModel READ wishlistViewModelObject NOTIFY presentationChanged)

public:
  struct Inputs {
    std::optional<trading::Profile> profile;
    qint64 coins = 0;
    bool isLoading = false;
    std::optional<QString> errorMessage;
    std::function<void()> onClose;
    std::function<void()> onCollectionNeedsRefresh;
    std::function<void()> onStatsNeedsRefresh;
    bool debugMode = false;
    std::function<void()> onRefresh;
  };

  TradingMainMenuViewModel(TradingEnvironment environment, Inputs inputs,
                           QObject* parent = nullptr);
  ~TradingMainMenuViewModel() override;

  // The entry's values, handed again whenever they change.
  void setEntryState(std::optional<trading::Profile> profile, qint64 coins, bool isLoading,
                     std::optional<QString> errorMessage);

  double coinsValue() const { return double(inputs_.coins); }
  bool isLoading() const { return inputs_.isLoading; }
  QString errorMessageText() const { return inputs_.errorMessage.value_or(QString()); }
  bool debugMode() const { return inputs_.debugMode; }
  QString resolvedDisplayName() const;
  QString badgeEmoji() const;
  void setBadgeEmoji(const QString& emoji);
  QString statusMessage() const;
  // The editor's live binding: stored as typed.
  void setStatusMessage(const QString& message);
  QString shownStatusMessage() const;
  int invitesCount() const { return invitesCount_; }
  int shownInvitesCount() const;
  const QStringList& wishlistPreviewIds() const { return wishlistPreviewIds_; }
  const std::optional<QString>& messageUpdateError() const { return messageUpdateError_; }
  QString messageUpdateErrorText() const { return messageUpdateError_.value_or(QString()); }
  const std::optional<QString>& searchInviteError() const { return searchInviteError_; }
  QString searchInviteErrorText() const { return searchInviteError_.value_or(QString()); }
  const std::optional<QString>& waitingInviteId() const { return waitingInviteId_; }
  bool isWaitingForInvite() const { return waitingInviteId_.has_value(); }
  bool randomTradeLoading() const { return randomTradeLoading_; }
  const std::optional<QString>& randomTradeStatus() const { return randomTradeStatus_; }
  QString shownRandomTradeStatus() const;
  const std::optional<QString>& activeRoomId() const { return activeRoomId_; }
  const std::optional<QString>& randomTradeRoomId() const { return randomTradeRoomId_; }
  QString roomId() const;
  const std::optional<QString>& toastMessage() const { return toast_.message(); }
  QString toastMessageText() const { return toast_.text(); }
  bool showsBanner() const { return !inputs_.debugMode && !env_.bannerAdUnitID.isEmpty(); }
  QString bannerAdUnitID() const { return env_.bannerAdUnitID; }
  bool showWishlistFullScreen() const { return showWishlistFullScreen_; }
  bool showMessageEditor() const { return showMessageEditor_; }
  bool showBadgePicker() const { return showBadgePicker_; }
  bool showUsernamePrompt() const { return showUsernamePrompt_; }
  bool showInvites() const { return showInvites_; }
  bool isOnScreen() const { return onScreen_; }
  TradingInvitesViewModel* invitesViewModel() const { return invitesViewModel_.get(); }
  TradingMessageEditorViewModel* messageEditorViewModel() const {
    return messageEditorViewModel_.get();
  }
  TradingBadgePickerViewModel* badgePickerViewModel() const { return badgePickerViewModel_.get(); }
  TradingWishlistViewModel* wishlistViewModel() const { return wishlistViewModel_.get(); }
  QObject* invitesViewModelObject() const;
  QObject* messageEditorViewModelObject() const;
  QObject* badgePickerViewModelObject() const;
  QObject* wishlistViewModelObject() const;

  // The hub came on screen / left it (a pushed screen, the trading screen closing).
  Q_INVOKABLE void appear();
  Q_INVOKABLE void disappear();
  // The sections' controls.
  Q_INVOKABLE void close();
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void startRandomTrade();
  Q_INVOKABLE void cancelRandomSearch();
  Q_INVOKABLE void cancelWaitingInviteAction();
  Q_INVOKABLE void submitUsernameSearch(const QString& name);
  Q_INVOKABLE void saveStatusMessageAction(const QString& message);
  Q_INVOKABLE void showTradingToast(const QString& message);
  // Presentations; each closing also comes from the presented screen's own dismissal.
  Q_INVOKABLE void setWishlistShown(bool shown);
  Q_INVOKABLE void setMessageEditorShown(bool shown);
  Q_INVOKABLE void setBadgePickerShown(bool shown);
  Q_INVOKABLE void setUsernamePromptShown(bool shown);
  Q_INVOKABLE void setInvitesShown(bool shown);
  // The pushed trade room was popped.
  Q_INVOKABLE void closeRoom();

  // The steps, as the actions above run them.
  void reloadWishlistPreview();
  bool removeProfaneStatusIfNeeded();
  QCoro::Task<void> saveStatusMessage(QString message);
  // The stored trading token, when the account that asked is still the one signed in.
  QCoro::Task<std::optional<QString>> loadTokenForThisAccount();
  QCoro::Task<bool> ensureTradingSession();
  QCoro::Task<bool> loginToTrading();
  QCoro::Task<bool> recoverTradingSession(QString errorText);
  void startInvitePolling();
  QCoro::Task<void> pushLocalWishlist(QString user);
  QCoro::Task<void> sendUsernameInvite();
  void startWaitingForAcceptance();
  QCoro::Task<void> cancelWaitingInvite();
  QCoro::Task<void> refreshOwnedCards();

Q_SIGNALS:
  void inputsChanged();
  void profileChanged();
  void invitesCountChanged();
  void wishlistPreviewChanged();
  void errorsChanged();
  void waitingChanged();
  void randomTradeChanged();
  void roomChanged();
  void toastChanged();
  void presentationChanged();

private:
  using Lifetime = std::shared_ptr<bool>;
  QString stored(QLatin1StringView key) const;
  // The signed-in account, empty when nobody is signed in.
  QString signedInAccount() const;
  // The sign-in current now, for a call's reply to check; none without settings.
  std::optional<AccountScope> accountScope() const;
  void store(QLatin1StringView key, const QString& value);
  bool isSceneActive() const;
  bool isOnline() const;
  QString wishlistUserPart() const;
  // The badge counts the incoming invites of the last listing that still offer something to do.
  // Their rooms are read for `listedFor`, the sign-in that asked for the listing.
  void countInvites(const trading::ListInvitesResponse& reply,
                    const std::optional<AccountScope>& listedFor);
  void recountInvites();
  void setInvitesCount(int count);
  void setSearchInviteError(std::optional<QString> error);
  void setMessageUpdateError(std::optional<QString> error);
  void setWaitingInviteId(std::optional<QString> id);
  void setRandomTrade(bool loading, std::optional<QString> status);
  void setRandomTradeStatus(std::optional<QString> status);
  void applyMatch(const trading::RandomTradeResponse& reply);
  void setLoginFailure(const QString& text);
  void sendEmptyStatus();
  TaskBody runInvitePolling(std::stop_token stop);
  TaskBody runWaitForAcceptance(std::stop_token stop);
  TaskBody runRandomTrade(std::stop_token stop);
  TaskBody pollRandomTrade(std::stop_token stop);
  TaskBody pause(std::chrono::nanoseconds duration, std::stop_token stop);
  void startRandomTradeTask(bool resume);
  void onSettingChanged(const QString& key);
  // Shows or hides one presented screen: its flag, its model (made by `make` when shown, released
  // once its view lets go when hidden) and the change signal. False when the flag already was so.
  template <typename Model, typename Make>
  bool present(bool& flag, bool shown, std::unique_ptr<Model>& model, Make make);

  TradingEnvironment env_;
  Inputs inputs_;
  bool onScreen_ = false;
  bool showWishlistFullScreen_ = false;
  bool showMessageEditor_ = false;
  bool showBadgePicker_ = false;
  bool showUsernamePrompt_ = false;
  bool showInvites_ = false;
  std::optional<QString> messageUpdateError_;
  int invitesCount_ = 0;
  std::vector<trading::Invite> incomingInvites_;
  QStringList wishlistPreviewIds_;
  QString usernameQuery_;
  std::optional<QString> searchInviteError_;
  std::optional<QString> waitingInviteId_;
  std::optional<QString> activeRoomId_;
  bool randomTradeLoading_ = false;
  std::optional<QString> randomTradeStatus_;
  std::optional<QString> randomTradeRoomId_;
  TimedToast toast_;
  std::optional<CancellableTask> invitePollTask_;
  std::optional<CancellableTask> waitInviteTask_;
  std::optional<CancellableTask> randomTradeTask_;
  std::unique_ptr<TradingInvitesViewModel> invitesViewModel_;
  std::unique_ptr<TradingMessageEditorViewModel> messageEditorViewModel_;
  std::unique_ptr<TradingBadgePickerViewModel> badgePickerViewModel_;
  std::unique_ptr<TradingWishlistViewModel> wishlistViewModel_;
  // Follows `roomId`: made when a room is pushed, released when it goes.
  std::unique_ptr<TradingRoomViewModel> roomViewModel_;
  QObject* roomViewModelObject() const;
  void syncRoomViewModel();
  void announceRoom();
  ScreenLife life_;  // last: it ends first
};

}  // namespace ostrel
