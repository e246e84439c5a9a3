#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <stop_token>

#include "app/AppleSignInCoordinator.h"
#include "app/ContentViewModel.h"
#include "messages/GameRecords.h"
#include "net/SignInBinding.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"

class QWindow;

namespace ostrel {

class Clock;
class GRPCLoginService;
class IdentityProvider;
class Settings;

// The sign-in form: e-mail sign-in, account creation, the provider sign-ins (Apple, Google) and
// the message popup of the signed-out screens. Its state is the root model's (the fields, the
// busy flag, the two popup texts); this model adds the actions and what the form derives from
// that state. It owns the tasks its actions start and ends them when it goes. Main thread only.
class SignInViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The app makes the sign-in form's model")
  Q_PROPERTY(ContentViewModel* root READ root CONSTANT)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
  Q_PROPERTY(bool logInEnabled READ logInEnabled NOTIFY changed)
  Q_PROPERTY(double logInOpacity READ logInOpacity NOTIFY changed)
  Q_PROPERTY(QString logInTitle READ logInTitle NOTIFY changed)
  Q_PROPERTY(bool providerButtonsEnabled READ providerButtonsEnabled NOTIFY changed)
  Q_PROPERTY(bool canCancelSignIn READ canCancelSignIn NOTIFY changed)
  Q_PROPERTY(bool popupShown READ popupShown NOTIFY changed)
  Q_PROPERTY(QString popupMessage READ popupMessage NOTIFY changed)
  Q_PROPERTY(bool popupIsError READ popupIsError NOTIFY changed)
  Q_PROPERTY(QVariantMap logoPhone READ logoPhone NOTIFY logoChanged)
  Q_PROPERTY(QVariantMap logoPad READ logoPad NOTIFY logoChanged)

public:
  enum Provider { Apple, Google };
  Q_ENUM(Provider)

  struct Environment {
    ContentViewModel* root = nullptr;
    GRPCLoginService* gameClient = nullptr;
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    // Null: that provider is not set up in this build, and signing in with it says so.
    IdentityProvider* googleProvider = nullptr;
    IdentityProvider* appleProvider = nullptr;
    // The app's window while it is the active one, else null.
    std::function<QWindow*()> presentationWindow;
  };

  explicit SignInViewModel(Environment environment, QObject* parent = nullptr);
  ~SignInViewModel() override;

  ContentViewModel* root() const { return env_.root; }
  bool isLoading() const;
  bool logInEnabled() const;
  double logInOpacity() const;
  QString logInTitle() const;
  bool providerButtonsEnabled() const;
  // While a provider sign-in waits for the provider (the browser and its answer).
  bool canCancelSignIn() const { return awaitingProvider_; }
  bool popupShown() const;
  QString popupMessage() const;
  bool popupIsError() const;
  // {scale, offsetX, offsetY} of the brand header from the settings, phone and tablet sets.
  QVariantMap logoPhone() const;
  QVariantMap logoPad() const;

  // The form's actions: each clears the popup texts, checks and, when it proceeds, starts a
  // task and returns.
  Q_INVOKABLE void loginWithEmail();
  Q_INVOKABLE void createAccount();
  Q_INVOKABLE void startProviderSignIn(Provider provider);
  // Ends the provider's wait as a cancellation; nothing once its answer is being used.
  Q_INVOKABLE void cancelProviderSignIn();
  Q_INVOKABLE void dismissPopup();

  // Asks the server to mail a code; "EmailVerification"/1 when it does not.
  QCoro::Task<void> sendVerificationCode(QString email);
  // `stop`, a cancellation or 5 minutes without the provider's answer end the provider's wait.
  QCoro::Task<void> signInWithGoogle(std::stop_token stop = {});
  QCoro::Task<void> signInWithApple(std::stop_token stop = {});

  // The Apple attempt in progress, if any.
  const AppleSignInCoordinator* appleSignInCoordinator() const {
    return appleSignInCoordinator_.get();
  }

Q_SIGNALS:
  void changed();
  void logoChanged();

private:
  using Lifetime = std::shared_ptr<bool>;
  // Logs in with the e-mail and password. A failure or a refusal (`refusedText`) shows its text
  // and ends the busy state; either, or this model gone, gives false.
  QCoro::Task<bool> logInWithPassword(QString email, QString password,
                                      QLatin1StringView refusedText);
  QCoro::Task<void> runEmailLogin(QString email, QString password);
  // `began`: the session the sign-in began under; an expiry meanwhile ends the sign-in.
  QCoro::Task<void> runVerificationGate(QString email, SignInBinding began);
  QCoro::Task<void> runCreateAccount(QString email, QString password);
  QCoro::Task<std::optional<game::GetEmailVerificationStatusResponse>> fetchVerificationStatus();
  // The provider's part of a sign-in, `step` (`(std::stop_token) -> QCoro::Task<Result>`): its
  // result or error, or `SignInText::signInCancelled` in `domain` when `stop` was requested or
  // the provider had not answered within the time-out.
  template <typename Result, typename Step>
  QCoro::Task<Result> awaitProvider(Step step, QLatin1StringView domain, std::stop_token stop);
  void setAwaitingProvider(bool awaiting);
  // A way out of the account ends the provider's wait; the form keeps the texts that left it,
  // and `leftBySignOut` (true once) ends the busy state.
  void endProviderWaitBySignOut();
  bool leftBySignOut();
  // The end of a provider sign-in: the failure's text, `failedText` for a refusal, or signed in
  // with `signedInText` and the provider's `email`; the busy state ends in every case.
  void finishProviderSignIn(const std::optional<QString>& failure, bool signedIn,
                            QLatin1StringView failedText, QLatin1StringView signedInText,
                            const std::optional<QString>& email);
  // The form shows the account's e-mail as the provider gave it.
  void completeProviderSignIn(QLatin1StringView providerText, const std::optional<QString>& email);
  QVariantMap logo(QLatin1StringView scaleKey, QLatin1StringView offsetXKey,
                   QLatin1StringView offsetYKey) const;
  qint64 nowMs() const;

  Environment env_;
  std::unique_ptr<AppleSignInCoordinator> appleSignInCoordinator_;
  CancellableTask providerSignIn_;
  bool awaitingProvider_ = false;
  bool providerWaitEndedBySignOut_ = false;
  ScreenLife life_;  // last: it ends first
};

}  // namespace ostrel
