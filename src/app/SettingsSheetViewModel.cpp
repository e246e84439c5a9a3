/*
 * Holds the settings sheet's view state, passes the two preferences straight through to the
 * settings, and runs account deletion as a coroutine that may outlive a presentation of the sheet.
 * The preferences have no copy here: a setter writes the setting, and the settings' change signal
 * then notifies the view. Whether a deletion counts as running is worked out from the account
 * scope on each read, so it can change without any member being written. Every deletion also
 * carries a number, which keeps a late answer from clearing the state of a newer one.
 */
#include "app/SettingsSheetViewModel.h"

#include <QPointer>

#include "app/SettingsKeys.h"
#include "net/CallFailureText.h"
#include "net/GRPCLoginService.h"
#include "platform/AppError.h"
#include "platform/PowerState.h"
#include "platform/ReducedEffects.h"
#include "platform/Settings.h"
#include "players/PlayersKeys.h"

namespace ostrel {

SettingsSheetViewModel::SettingsSheetViewModel(Environment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)) {
  connect(env_.settings, &Settings::valueChanged, this, [this](const QString& key) {
    if (key == SettingsKey::enable90PlusVideos || key == ReducedEffectsKey::forceReduceEffects) {
      Q_EMIT preferencesChanged();
    }
    // The next account's sheet shows no deletion of the one before.
    if (key == PlayersKeys::currentUsername) Q_EMIT stateChanged();
  });
}

SettingsSheetViewModel::~SettingsSheetViewModel() = default;

// Resets the view state and announces it before the sheet is reported as presented, so whoever
// reacts to `isPresentedChanged` already reads the initial flags. `deletingAccount_` is left
// alone, as its deletion may still be running.
void SettingsSheetViewModel::present() {
  showsAutoOptimizationNote_ = autoOptimizationConditionHolds();
  showTermsOfService_ = false;
  showPrivacyPolicy_ = false;
  showLogoutConfirm_ = false;
  showDeleteAccountConfirm_ = false;
  deleteAccountErrorMessage_.reset();
  Q_EMIT stateChanged();
  setPresented(true);
}

void SettingsSheetViewModel::dismiss() {
  setPresented(false);
}

void SettingsSheetViewModel::setPresented(bool presented) {
  if (isPresented_ == presented) return;
  isPresented_ = presented;
  Q_EMIT isPresentedChanged();
}

bool SettingsSheetViewModel::enable90PlusVideos() const {
  return env_.settings->boolValue(QString(SettingsKey::enable90PlusVideos))
      .value_or(SettingsKey::enable90PlusVideosDefault);
}

// Emits nothing itself: the constructor's `valueChanged` handler does, so a change made elsewhere
// in the app reaches the sheet the same way.
void SettingsSheetViewModel::setEnable90PlusVideos(bool enabled) {
  env_.settings->setValue(QString(SettingsKey::enable90PlusVideos), enabled);
}

bool SettingsSheetViewModel::forceReduceEffects() const {
  return env_.settings->boolValue(QString(ReducedEffectsKey::forceReduceEffects))
      .value_or(ReducedEffectsKey::forceReduceEffectsDefault);
}

void SettingsSheetViewModel::setForceReduceEffects(bool enabled) {
  env_.settings->setValue(QString(ReducedEffectsKey::forceReduceEffects), enabled);
}

bool SettingsSheetViewModel::autoOptimizationConditionHolds() const {
  // Without a power source, Low Power Mode counts as off and the device alone decides.
  if (env_.lowPowerMode && env_.lowPowerMode->isLowPowerModeEnabled()) return true;
  return isOlderIPad(env_.device);
}

void SettingsSheetViewModel::setFlag(bool& flag, bool value) {
  if (flag == value) return;
  flag = value;
  Q_EMIT stateChanged();
}

void SettingsSheetViewModel::setShowTermsOfService(bool shown) {
  setFlag(showTermsOfService_, shown);
}

void SettingsSheetViewModel::setShowPrivacyPolicy(bool shown) {
  setFlag(showPrivacyPolicy_, shown);
}

void SettingsSheetViewModel::setShowLogoutConfirm(bool shown) {
  // Only opening is refused during a deletion; a confirmation that is already up can still be
  // closed.
  if (shown && isDeletingAccount()) return;
  setFlag(showLogoutConfirm_, shown);
}

void SettingsSheetViewModel::setShowDeleteAccountConfirm(bool shown) {
  setFlag(showDeleteAccountConfirm_, shown);
}

bool SettingsSheetViewModel::isDeletingAccount() const {
  // The account that asked is still the one signed in (or nobody still, when nobody was).
  return deletingAccount_ && deletingAccount_->isUnchanged();
}

QString SettingsSheetViewModel::deleteRowTitle() const {
  return isDeletingAccount() ? QString(SettingsText::deletingAccount)
                             : QString(SettingsText::deleteAccount);
}

void SettingsSheetViewModel::setShowDeleteAccountFailed(bool shown) {
  if (shown || !deleteAccountErrorMessage_) return;
  deleteAccountErrorMessage_.reset();
  Q_EMIT stateChanged();
}

QString SettingsSheetViewModel::deleteAccountFailedMessage() const {
  // An empty message still keeps the alert up, because that depends on the optional having a
  // value, so the alert needs a text here.
  if (!deleteAccountErrorMessage_ || deleteAccountErrorMessage_->isEmpty()) {
    return QString(SettingsText::unknownError);
  }
  return *deleteAccountErrorMessage_;
}

QVariantMap SettingsSheetViewModel::texts() const {
  using namespace SettingsText;
  // The note alone goes through `fromUtf8`, since its dash does not exist in Latin-1.
  return {
      {"title", QString(title)},
      {"gameplaySection", QString(gameplaySection)},
      {"legalSection", QString(legalSection)},
      {"accountSection", QString(accountSection)},
      {"walkoutVideosTitle", QString(walkoutVideosTitle)},
      {"walkoutVideosSubtitle", QString(walkoutVideosSubtitle)},
      {"performanceModeTitle", QString(performanceModeTitle)},
      {"performanceModeSubtitle", QString(performanceModeSubtitle)},
      {"autoOptimizationNote", QString::fromUtf8(autoOptimizationNote)},
      {"termsOfService", QString(termsOfService)},
      {"privacyPolicy", QString(privacyPolicy)},
      {"logOut", QString(logOut)},
      {"deleteAccountSubtitle", QString(deleteAccountSubtitle)},
      {"footer", QString(footer)},
      {"logOutConfirmTitle", QString(logOutConfirmTitle)},
      {"logOutConfirmMessage", QString(logOutConfirmMessage)},
      {"cancel", QString(cancel)},
      {"deleteConfirmTitle", QString(deleteConfirmTitle)},
      {"deleteConfirmMessage", QString(deleteConfirmMessage)},
      {"deleteEverything", QString(deleteEverything)},
      {"deleteFailedTitle", QString(deleteFailedTitle)},
      {"ok", QString(ok)},
  };
}

void SettingsSheetViewModel::confirmLogout() {
  // Checked again here because the confirmation may have been opened before the deletion began.
  if (isDeletingAccount()) return;
  dismiss();
  Q_EMIT logoutConfirmed();
}

void SettingsSheetViewModel::deleteAccount() {
  if (isDeletingAccount()) return;
  // The account, not the session: an expiry the call reports still shows its failure here.
  deletingAccount_.emplace(*env_.settings);
  // Example: account A starts run 1, then B signs in and starts run 2. When run 1 answers, 1
  // differs from 2, so B's `deletingAccount_` stays set.
  const quint64 run = ++deletionRun_;
  Q_EMIT stateChanged();
  // Tasks that have ended are dropped before a new one is added; an earlier account's deletion
  // that still runs keeps its entry.
  deletions_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  // The scope is captured as a copy, because `deletingAccount_` may be reset or replaced while
  // this task waits. The stop token is ignored, so a stop request does not reach the call through
  // it.
  deletions_.emplace_back([this, account = *deletingAccount_, run](std::stop_token) -> TaskBody {
    co_await runDeletion(account, run);
  });
}

QCoro::Task<void> SettingsSheetViewModel::runDeletion(AccountScope account, quint64 run) {
  // The model may be destroyed during the wait, so after it only locals are used until this
  // pointer has been checked.
  const QPointer<SettingsSheetViewModel> self(this);
  std::optional<QString> failure;
  try {
    co_await env_.gameClient->deleteAccount();
  } catch (const std::exception& error) {
    failure = callFailureText(error);
  }
  if (!self) co_return;
  // Done before any signal below, so that the delete row and `canLogOut` already read as idle when
  // the view asks again.
  if (run == deletionRun_) deletingAccount_.reset();
  // Another account signed in meanwhile: its sheet, files and keys are not this answer's.
  if (!account.isUnchanged()) {
    Q_EMIT stateChanged();
    co_return;
  }
  if (failure) {
    // The sheet is not dismissed on failure, so the alert appears on it and the user can try
    // again.
    deleteAccountErrorMessage_ = *failure;
    Q_EMIT stateChanged();
    co_return;
  }
  Q_EMIT stateChanged();
  dismiss();
  Q_EMIT accountDeleted();
}

}  // namespace ostrel
