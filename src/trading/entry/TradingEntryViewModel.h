#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <functional>
#include <list>
#include <memory>
#include <optional>

#include "messages/trading.pb.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"
#include "trading/common/TradingEnvironment.h"

namespace ostrel {

class TradingMainMenuViewModel;

// The door to trading: signs in to the trading service on every appearance, keeps the profile,
// and shows the connecting indicator, the username gate or the hub (which it owns while a
// trading username is stored). Only the newest sign-in's outcome is applied. Main thread.
class TradingEntryViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the trading entry's model")
  // "connecting", "gate" or "hub".
  Q_PROPERTY(QString screen READ screen NOTIFY screenChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
  Q_PROPERTY(QString suggestedUsername READ suggestedUsername NOTIFY screenChanged)
  Q_PROPERTY(QObject* hubViewModel READ hubViewModelObject NOTIFY hubViewModelChanged)

public:
  struct Callbacks {
    std::function<void()> onClose;
    std::function<void()> onCollectionNeedsRefresh;
    std::function<void()> onStatsNeedsRefresh;
  };

  TradingEntryViewModel(TradingEnvironment environment, Callbacks callbacks, qint64 coins = 0,
                        QObject* parent = nullptr);
  ~TradingEntryViewModel() override;

  QString screen() const;
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  bool hasError() const { return errorMessage_.has_value(); }
  const std::optional<trading::Profile>& profile() const { return profile_; }
  bool didCheckExistingProfile() const { return didCheckExistingProfile_; }
  QString suggestedUsername() const;
  TradingMainMenuViewModel* hubViewModel() const { return hub_.get(); }
  QObject* hubViewModelObject() const;

  // The balance the hub shows; the menu hands in each new one.
  qint64 coins() const { return coins_; }
  void setCoins(qint64 coins);

  // The screen appeared: the first check (a sign-in with the stored name, empty allowed).
  Q_INVOKABLE void appear();
  // The screen went away: the first check stops.
  Q_INVOKABLE void disappear();
  // The hub's refresh and the gate's save; each starts a sign-in that runs to its end.
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void saveUsername(const QString& name);
  // "Continue to Trading": the trimmed draft, when not blank, goes to `saveUsername`.
  Q_INVOKABLE void submitDraft(const QString& draft);
  Q_INVOKABLE void close();

  // One sign-in; its outcome lands in the state, the settings and the keychain.
  QCoro::Task<void> connectTrading(std::optional<QString> displayName, bool storeTypedName,
                                   bool allowEmptyName);

Q_SIGNALS:
  void screenChanged();
  void stateChanged();
  void hubViewModelChanged();

private:
  QString stored(QLatin1StringView key) const;
  // The signed-in account, empty when nobody is signed in.
  QString signedInAccount() const;
  void storeDisplayName(const QString& name);
  void dropDisplayName();
  void setErrorMessage(std::optional<QString> message);
  void syncHub();
  void onSettingChanged(const QString& key);

  TradingEnvironment env_;
  Callbacks callbacks_;
  qint64 coins_ = 0;
  std::optional<trading::Profile> profile_;
  bool isLoading_ = false;
  std::optional<QString> errorMessage_;
  bool didCheckExistingProfile_ = false;
  std::uint64_t newestSignIn_ = 0;
  std::unique_ptr<TradingMainMenuViewModel> hub_;
  std::optional<CancellableTask> firstCheck_;
  ScreenLife life_;  // last: it ends first
};

}  // namespace ostrel
