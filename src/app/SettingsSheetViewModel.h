#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <list>
#include <optional>

#include "platform/CancellableTask.h"
#include "platform/DeviceModel.h"
#include "players/AccountScope.h"

namespace ostrel {

class GRPCLoginService;
class LowPowerModeSource;
class Settings;

// The settings sheet's state and actions: the two stored preferences, the automatic-optimisation
// note, the legal screens' and confirmations' flags, log out and account deletion.
//
// One model serves every presentation of the sheet. `present` starts a presentation from the
// initial view state; a deletion that is still running carries over, so a sheet opened again
// cannot start a second one, and Log Out is off meanwhile. A deletion belongs to the account
// that asked for it: once another account (or nobody) is signed in, the sheet shows no deletion
// running, and the late answer writes and reports nothing. The sheet closes itself (`isPresented`
// false) before it hands a result upward through `logoutConfirmed` or `accountDeleted`, each
// emitted once per confirmed action; closing the sheet does not cancel a running deletion. Main
// thread only.
class SettingsSheetViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The app makes the settings sheet's model")
  Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)
  Q_PROPERTY(bool enable90PlusVideos READ enable90PlusVideos WRITE setEnable90PlusVideos NOTIFY
                 preferencesChanged)
  Q_PROPERTY(bool forceReduceEffects READ forceReduceEffects WRITE setForceReduceEffects NOTIFY
                 preferencesChanged)
  Q_PROPERTY(bool showsAutoOptimizationNote READ showsAutoOptimizationNote NOTIFY stateChanged)
  Q_PROPERTY(bool showTermsOfService READ showTermsOfService WRITE setShowTermsOfService NOTIFY
                 stateChanged)
  Q_PROPERTY(
      bool showPrivacyPolicy READ showPrivacyPolicy WRITE setShowPrivacyPolicy NOTIFY stateChanged)
  Q_PROPERTY(
      bool showLogoutConfirm READ showLogoutConfirm WRITE setShowLogoutConfirm NOTIFY stateChanged)
  Q_PROPERTY(bool showDeleteAccountConfirm READ showDeleteAccountConfirm WRITE
                 setShowDeleteAccountConfirm NOTIFY stateChanged)
  Q_PROPERTY(bool isDeletingAccount READ isDeletingAccount NOTIFY stateChanged)
  Q_PROPERTY(bool canLogOut READ canLogOut NOTIFY stateChanged)
  Q_PROPERTY(QString deleteRowTitle READ deleteRowTitle NOTIFY stateChanged)
  // The failure alert is up while this is true; writing false clears the message, true does
  // nothing.
  Q_PROPERTY(bool showDeleteAccountFailed READ showDeleteAccountFailed WRITE
                 setShowDeleteAccountFailed NOTIFY stateChanged)
  Q_PROPERTY(QString deleteAccountFailedMessage READ deleteAccountFailedMessage NOTIFY stateChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  struct Environment {
    GRPCLoginService* gameClient = nullptr;
    Settings* settings = nullptr;
    const LowPowerModeSource* lowPowerMode = nullptr;
    DeviceClass device;
  };

  explicit SettingsSheetViewModel(Environment environment, QObject* parent = nullptr);
  ~SettingsSheetViewModel() override;

  // Opens the sheet with the initial view state and decides the note afresh.
  Q_INVOKABLE void present();
  // Closes the sheet (its close button, a swipe, or an action's end).
  Q_INVOKABLE void dismiss();
  bool isPresented() const { return isPresented_; }
  void setPresented(bool presented);

  bool enable90PlusVideos() const;
  void setEnable90PlusVideos(bool enabled);
  bool forceReduceEffects() const;
  void setForceReduceEffects(bool enabled);

  // Low Power Mode is on or the device is an older iPad; decided when the sheet is presented.
  bool showsAutoOptimizationNote() const { return showsAutoOptimizationNote_; }
  bool autoOptimizationConditionHolds() const;

  bool showTermsOfService() const { return showTermsOfService_; }
  void setShowTermsOfService(bool shown);
  bool showPrivacyPolicy() const { return showPrivacyPolicy_; }
  void setShowPrivacyPolicy(bool shown);
  bool showLogoutConfirm() const { return showLogoutConfirm_; }
  void setShowLogoutConfirm(bool shown);
  bool showDeleteAccountConfirm() const { return showDeleteAccountConfirm_; }
  void setShowDeleteAccountConfirm(bool shown);

  // A deletion of the signed-in account is running.
  bool isDeletingAccount() const;
  bool canLogOut() const { return !isDeletingAccount(); }
  QString deleteRowTitle() const;
  const std::optional<QString>& deleteAccountErrorMessage() const {
    return deleteAccountErrorMessage_;
  }
  bool showDeleteAccountFailed() const { return deleteAccountErrorMessage_.has_value(); }
  void setShowDeleteAccountFailed(bool shown);
  QString deleteAccountFailedMessage() const;

  QVariantMap texts() const;

  // "Log Out" in its confirmation: closes the sheet, then hands the sign-out upward; nothing
  // while a deletion runs.
  Q_INVOKABLE void confirmLogout();
  // "Delete Everything" in its confirmation: sends the deletion unless one runs already.
  Q_INVOKABLE void deleteAccount();

Q_SIGNALS:
  void isPresentedChanged();
  void preferencesChanged();
  void stateChanged();
  void logoutConfirmed();
  void accountDeleted();

private:
  QCoro::Task<void> runDeletion(AccountScope account, quint64 run);
  void setFlag(bool& flag, bool value);

  Environment env_;
  bool isPresented_ = false;
  bool showsAutoOptimizationNote_ = false;
  bool showTermsOfService_ = false;
  bool showPrivacyPolicy_ = false;
  bool showLogoutConfirm_ = false;
  bool showDeleteAccountConfirm_ = false;
  // The account whose deletion runs, and that deletion's number.
  std::optional<AccountScope> deletingAccount_;
  quint64 deletionRun_ = 0;
  std::optional<QString> deleteAccountErrorMessage_;
  // An earlier account's deletion runs on to its end and then does nothing.
  std::list<CancellableTask> deletions_;
};

}  // namespace ostrel
