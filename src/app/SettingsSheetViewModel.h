#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "platform/CancellableTask.h"
#include "platform/DeviceModel.h"

namespace ostrel {

class GRPCLoginService;
class LowPowerModeSource;
class Settings;

// The settings sheet's state and actions: the two stored preferences, the automatic-optimisation
// note, the legal screens' and confirmations' flags, log out and account deletion.
//
// One model serves every presentation of the sheet. `present` starts a presentation from the
// initial view state; a deletion that is still running carries over, so a sheet opened again
// cannot start a second one. The sheet closes itself (`isPresented` false) before it hands a
// result upward through `logoutConfirmed` or `accountDeleted`, each emitted once per confirmed
// action; closing the sheet does not cancel a running deletion. Main thread only.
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

  bool isDeletingAccount() const { return isDeletingAccount_; }
  QString deleteRowTitle() const;
  const std::optional<QString>& deleteAccountErrorMessage() const {
    return deleteAccountErrorMessage_;
  }
  bool showDeleteAccountFailed() const { return deleteAccountErrorMessage_.has_value(); }
  void setShowDeleteAccountFailed(bool shown);
  QString deleteAccountFailedMessage() const;

  QVariantMap texts() const;

  // "Log Out" in its confirmation: closes the sheet, then hands the sign-out upward.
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
  QCoro::Task<void> runDeletion();
  void setFlag(bool& flag, bool value);

  Environment env_;
  bool isPresented_ = false;
  bool showsAutoOptimizationNote_ = false;
  bool showTermsOfService_ = false;
  bool showPrivacyPolicy_ = false;
  bool showLogoutConfirm_ = false;
  bool showDeleteAccountConfirm_ = false;
  bool isDeletingAccount_ = false;
  std::optional<QString> deleteAccountErrorMessage_;
  CancellableTask deletion_;
};

}  // namespace ostrel
