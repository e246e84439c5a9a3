/*
 * Drives the sign-in form on top of the root model: an action clears the popup, checks what it
 * needs, raises the busy flag and starts a task that leads to a signed-in player, the verification
 * screen or an error text. E-mail login and account creation share logInWithPassword and the
 * status request; the provider sign-ins share awaitProvider and finishProviderSignIn and have no
 * verification step. The model can be destroyed during any wait, so the coroutines copy a lifetime
 * flag first and test it before they touch members again.
 */
#include "app/SignInViewModel.h"

#include <utility>

#include "app/ContentViewModel.h"
#include "app/RootViewKeys.h"
#include "app/SignInKeys.h"
#include "app/SignInRules.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/SignedInAccount.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/IdentityProvider.h"
#include "platform/OperationTimeout.h"
#include "platform/Race.h"
#include "platform/ScreenLife.h"
#include "platform/Settings.h"

namespace ostrel {

namespace {

// Code 0 is enough here, as the domain and the text carry the meaning.
AppError signInError(QLatin1StringView domain, QLatin1StringView message) {
  return AppError(QString(domain), 0, QString(message));
}

}  // namespace

SignInViewModel::SignInViewModel(Environment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)) {
  // The form's derived properties share one notify signal, so any change of the root's state makes
  // QML read them all again.
  connect(env_.root, &ContentViewModel::stateChanged, this, &SignInViewModel::changed);
  connect(env_.root, &ContentViewModel::isLoggedInChanged, this, &SignInViewModel::changed);
  connect(env_.root, &ContentViewModel::signInEnded, this,
          &SignInViewModel::endProviderWaitBySignOut);
  connect(env_.settings, &Settings::valueChanged, this, [this](const QString& key) {
    // The prefix covers the phone and pad keys alike; other settings do not redraw the logo.
    if (key.startsWith(QLatin1String("login_logo_"))) Q_EMIT logoChanged();
  });
}

SignInViewModel::~SignInViewModel() {
  // Comes first, so that a task resumed by the cancel below finds the model gone and leaves its
  // members alone.
  life_.end();
  // Its stop shuts the browser's loopback port at once, before the coordinator goes.
  providerSignIn_.cancel();
  // Goes after the cancel, because the step of a running Apple sign-in holds a raw pointer to the
  // coordinator.
  appleSignInCoordinator_.reset();
}

qint64 SignInViewModel::nowMs() const {
  // The device's time, used where the server has given none.
  return env_.clock->now().toMSecsSinceEpoch();
}

// What the form shows ---------------------------------------------------------------------------

bool SignInViewModel::isLoading() const {
  return env_.root->isLoading();
}

bool SignInViewModel::logInEnabled() const {
  // Tests the draft untrimmed, so loginWithEmail still has to check for an address made only of
  // spaces.
  return !isLoading() && !env_.root->usernameDraft().isEmpty() && !env_.root->password().isEmpty();
}

double SignInViewModel::logInOpacity() const {
  // Only the fields decide; the busy flag does not dim the button.
  return !env_.root->usernameDraft().isEmpty() && !env_.root->password().isEmpty() ? 1.0 : 0.5;
}

QString SignInViewModel::logInTitle() const {
  return QString(isLoading() ? SignInText::signingIn : SignInText::logIn);
}

bool SignInViewModel::providerButtonsEnabled() const {
  return !isLoading();
}

bool SignInViewModel::popupShown() const {
  return !env_.root->isLoggedIn() &&
         (env_.root->errorMessage().has_value() || env_.root->infoMessage().has_value());
}

QString SignInViewModel::popupMessage() const {
  // An error wins over an info text when both are set, which agrees with popupIsError.
  if (env_.root->errorMessage()) return *env_.root->errorMessage();
  return env_.root->infoMessage().value_or(QString());
}

bool SignInViewModel::popupIsError() const {
  return env_.root->errorMessage().has_value();
}

QVariantMap SignInViewModel::logo(QLatin1StringView scaleKey, QLatin1StringView offsetXKey,
                                  QLatin1StringView offsetYKey) const {
  // Each value falls back on its own, so a stored scale still works with default offsets.
  const Settings& settings = *env_.settings;
  return {
      {QStringLiteral("scale"),
       settings.doubleValue(QString(scaleKey)).value_or(SignInDefault::logoScale)},
      {QStringLiteral("offsetX"),
       settings.doubleValue(QString(offsetXKey)).value_or(SignInDefault::logoOffsetX)},
      {QStringLiteral("offsetY"),
       settings.doubleValue(QString(offsetYKey)).value_or(SignInDefault::logoOffsetY)},
  };
}

QVariantMap SignInViewModel::logoPhone() const {
  return logo(SignInSettingsKey::logoScalePhone, SignInSettingsKey::logoOffsetXPhone,
              SignInSettingsKey::logoOffsetYPhone);
}

QVariantMap SignInViewModel::logoPad() const {
  return logo(SignInSettingsKey::logoScalePad, SignInSettingsKey::logoOffsetXPad,
              SignInSettingsKey::logoOffsetYPad);
}

void SignInViewModel::dismissPopup() {
  env_.root->dismissMessages();
}

// E-mail sign-in --------------------------------------------------------------------------------

void SignInViewModel::loginWithEmail() {
  ContentViewModel& root = *env_.root;
  root.dismissMessages();
  const QString email = trimmedText(root.usernameDraft());  // letter case as typed
  const QString password = root.password();
  // Returns before the busy flag is raised, since no task would follow to clear it.
  if (email.isEmpty() || password.isEmpty()) return;
  root.setLoading(true);
  life_.spawn([this, email, password](std::stop_token) -> TaskBody {
    co_await runEmailLogin(email, password);
  });
}

// The strings are taken by value because the coroutine outlives the call that started it. On
// success the busy flag stays on, and the caller clears it when its own steps are done.
QCoro::Task<bool> SignInViewModel::logInWithPassword(QString email, QString password,
                                                     QLatin1StringView refusedText) {
  const Lifetime life = life_.flag();
  bool signedIn = false;
  std::optional<QString> failure;
  try {
    signedIn = co_await env_.gameClient->login(email, password);
  } catch (const std::exception& error) {
    // Only noted here: showing it needs the root model, which may be used only after the lifetime
    // check below.
    failure = failureText(error);
  }
  if (gone(life)) co_return false;
  if (failure || !signedIn) {
    ContentViewModel& root = *env_.root;
    // An exception's text comes before the refusal text, which covers an answer of false.
    root.setErrorMessage(failure ? *failure : QString(refusedText));
    root.setLoading(false);
    co_return false;
  }
  co_return true;
}

QCoro::Task<void> SignInViewModel::runEmailLogin(QString email, QString password) {
  const bool signedIn = co_await logInWithPassword(email, password, SignInText::invalidCredentials);
  // False can also mean that the model is gone, so nothing may be touched here. True is returned
  // only while it still lives.
  if (!signedIn) co_return;
  // Stored once the login has succeeded, so a mistyped address does not replace the saved one.
  env_.settings->setValue(QString(GameSettingsKey::authUsername), email);
  // The session is read after the login, so the gate compares against the one just opened.
  co_await runVerificationGate(email, env_.gameClient->currentSignIn());
}

QCoro::Task<std::optional<game::GetEmailVerificationStatusResponse>>
SignInViewModel::fetchVerificationStatus() {
  GRPCLoginService& game = *env_.gameClient;
  // Captures the client rather than this, so the request itself does not depend on the model.
  auto fetch = [&game](std::stop_token token) {
    return game.getEmailVerificationStatus(std::move(token));
  };
  try {
    game::GetEmailVerificationStatusResponse status =
        co_await withTimeout(*env_.clock, SignInTiming::statusTimeoutSeconds, std::move(fetch));
    co_return status;
  } catch (const std::exception&) {
    // A time-out and a failed call look the same to the callers: the status is unknown.
    co_return std::nullopt;
  }
}

// Decides where a successful login leads: straight in when the player is verified or the status is
// unknown, else to the verification screen.
QCoro::Task<void> SignInViewModel::runVerificationGate(QString email, SignInBinding began) {
  const Lifetime life = life_.flag();
  ContentViewModel& root = *env_.root;
  const std::optional<game::GetEmailVerificationStatusResponse> status =
      co_await fetchVerificationStatus();
  // The lifetime test has to come first. If the session has changed meanwhile, this sign-in must
  // not write its outcome over the newer state.
  if (gone(life) || !root.keepsSignInSession(began)) co_return;
  // No status lets the user in: the server is not to keep a verified player out.
  if (!status || status->verified()) {
    root.enterSignedIn();
    root.setLoading(false);
    co_return;
  }
  // The screen's fields are filled and old texts cleared before setPendingVerification, so that it
  // does not open on values from an earlier attempt.
  root.setVerificationTimes(status->server_time_ms(), status->resend_available_at_ms());
  root.setVerificationCode(QString());
  root.setVerificationMessage(QString());
  root.setVerificationIsError(false);
  root.setErrorMessage(std::nullopt);
  root.setPendingVerification(true);
  const QString pendingEmail = QString::fromStdString(status->pending_email());
  // An empty pending address means that no code is under way, so one is requested now. Otherwise
  // the message names the pending address and no second mail is requested.
  if (pendingEmail.isEmpty()) {
    bool sent = true;
    try {
      co_await sendVerificationCode(email);
    } catch (const std::exception&) {
      // A failed send does not end the sign-in; the message then points to Resend.
      sent = false;
    }
    // Sending was another wait, so both conditions are tested again.
    if (gone(life) || !root.keepsSignInSession(began)) co_return;
    root.setVerificationMessage(sent ? QString(SignInText::codeSentPrefix) + email
                                     : QString(SignInText::tapResendAfterLogin));
  } else {
    root.setVerificationMessage(QString(RootText::verificationCodeSentPrefix) + pendingEmail);
  }
  // The busy flag spans the send as well, so the form stays blocked until the message is set.
  root.setLoading(false);
}

QCoro::Task<void> SignInViewModel::sendVerificationCode(QString email) {
  const game::StartEmailVerificationResponse reply =
      co_await env_.gameClient->startEmailVerification(email);
  // Both flags are needed: a call that succeeded without sending a mail counts as a failure.
  if (reply.ok() && reply.sent()) co_return;
  throw emailVerificationRefusal(SignInErrorCode::sendCodeFailed, reply.error(),
                                 SignInText::failedToSendCode);
}

// Account creation ------------------------------------------------------------------------------

void SignInViewModel::createAccount() {
  ContentViewModel& root = *env_.root;
  root.dismissMessages();
  // Lower-cased, unlike in loginWithEmail, because the domain list is compared in lower case.
  const QString email = trimmedText(root.usernameDraft()).toLower();
  const QString password = root.password();
  // The local checks run before the busy flag is raised, so a refusal needs no clean-up.
  if (const std::optional<QLatin1StringView> refusal = accountCreationError(email, password)) {
    root.setErrorMessage(QString(*refusal));
    return;
  }
  root.setLoading(true);
  life_.spawn([this, email, password](std::stop_token) -> TaskBody {
    co_await runCreateAccount(email, password);
  });
}

QCoro::Task<void> SignInViewModel::runCreateAccount(QString email, QString password) {
  // Goes through the same login call as an ordinary sign-in; only the refusal text differs.
  const bool created =
      co_await logInWithPassword(email, password, SignInText::couldNotCreateAccount);
  if (!created) co_return;
  const Lifetime life = life_.flag();
  // Taken before the first wait below, so that a change of session during sending or the status
  // request is noticed.
  const SignInBinding began = env_.gameClient->currentSignIn();
  ContentViewModel& root = *env_.root;
  env_.settings->setValue(QString(GameSettingsKey::authUsername), email);
  // Written before the code is sent, so it stays set even if sending fails or the session ends.
  env_.settings->setValue(QString(GameSettingsKey::needsUsernameSetup), true);
  bool sent = true;
  try {
    co_await sendVerificationCode(email);
  } catch (const std::exception&) {
    sent = false;
  }
  if (gone(life) || !root.keepsSignInSession(began)) co_return;
  qint64 serverTimeMs = nowMs();
  // With 0 as the time, remainingResendSeconds gives 0, so Resend is open at once. This holds when
  // sending failed or the status is unknown.
  qint64 resendAvailableAtMs = 0;
  QString message = QString(SignInText::accountCreatedTapResend);
  if (sent) {
    const std::optional<game::GetEmailVerificationStatusResponse> status =
        co_await fetchVerificationStatus();
    if (gone(life) || !root.keepsSignInSession(began)) co_return;
    if (status) {
      // Both times come from the server, so a wrong device clock does not distort the countdown.
      serverTimeMs = status->server_time_ms();
      resendAvailableAtMs = status->resend_available_at_ms();
    } else {
      // Read again because the status request may have taken until its time-out.
      serverTimeMs = nowMs();
    }
    message = QString(SignInText::codeSentPrefix) + email;
  }
  root.setVerificationCode(QString());
  root.setVerificationMessage(message);
  root.setVerificationIsError(false);
  root.setErrorMessage(std::nullopt);
  root.setVerificationTimes(serverTimeMs, resendAvailableAtMs);
  // Opens the screen only after its message and times are in place.
  root.setPendingVerification(true);
  root.setLoading(false);
}

// Provider sign-in ------------------------------------------------------------------------------

void SignInViewModel::startProviderSignIn(Provider provider) {
  // One at a time: the buttons are off while one runs.
  if (!providerSignIn_.isFinished()) return;
  ContentViewModel& root = *env_.root;
  root.dismissMessages();
  // Raised before the task starts, which also turns the provider buttons off.
  root.setLoading(true);
  if (provider == Google) {
    // The task supplies the stop token, so cancelling providerSignIn_ reaches the wait in
    // awaitProvider.
    providerSignIn_ = CancellableTask(
        [this](std::stop_token stop) -> TaskBody { co_await signInWithGoogle(stop); });
  } else {
    providerSignIn_ = CancellableTask(
        [this](std::stop_token stop) -> TaskBody { co_await signInWithApple(stop); });
  }
}

void SignInViewModel::cancelProviderSignIn() {
  // Once the provider has answered, the login at the game server runs on and can no longer be
  // cancelled here.
  if (awaitingProvider_) providerSignIn_.cancel();
}

void SignInViewModel::endProviderWaitBySignOut() {
  if (!awaitingProvider_) return;
  // Set before the cancel, so that the flag is already there if the task resumes within that call.
  providerWaitEndedBySignOut_ = true;
  providerSignIn_.cancel();
}

bool SignInViewModel::leftBySignOut() {
  // Reads and clears in one step, so the next attempt does not inherit the flag.
  if (!std::exchange(providerWaitEndedBySignOut_, false)) return false;
  // Only the busy state ends; no cancellation text is shown, so the sign-out's own message stays.
  env_.root->setLoading(false);
  return true;
}

void SignInViewModel::setAwaitingProvider(bool awaiting) {
  if (awaitingProvider_ == awaiting) return;
  awaitingProvider_ = awaiting;
  Q_EMIT changed();
}

// Races the provider's step against a time limit and turns each outcome into a result or an
// exception. Clean-up comes before any throw, so canCancelSignIn does not stay true after a
// failure.
template <typename Result, typename Step>
QCoro::Task<Result> SignInViewModel::awaitProvider(Step step, QLatin1StringView domain,
                                                   std::stop_token stop) {
  const Lifetime life = life_.flag();
  setAwaitingProvider(true);
  // A browser tab the player closed never answers: the wait is bounded on the app's clock.
  auto timedOut = std::make_shared<bool>(false);
  Clock& clock = *env_.clock;
  // Shares the flag through a pointer and takes the clock by reference, so this lambda needs
  // neither the model nor this coroutine's frame.
  auto timeLimit = [&clock, timedOut](std::stop_token token) -> QCoro::Task<Result> {
    co_await clock.sleep(SignInTiming::providerSignInTimeout, std::move(token));
    *timedOut = true;
    throw AppError::cancellation();  // the provider, stopped by the race, has the last word
  };
  std::optional<Result> result;
  std::exception_ptr error;
  try {
    Result value = co_await raceFirstFinished<Result>(std::move(step), std::move(timeLimit), stop);
    result.emplace(std::move(value));
  } catch (...) {
    // Held back so that the waiting state is reset first and a cancellation or time-out can
    // replace the error.
    error = std::current_exception();
  }
  // The callers test the lifetime flag themselves, so this exception ends the attempt without a
  // message.
  if (gone(life)) throw AppError::cancellation();
  setAwaitingProvider(false);
  // Tested before the error and the result: once stopped or timed out, the attempt reads as
  // cancelled whatever the provider delivered. For example, after 5 minutes the provider may
  // report its own error, yet the player sees "Sign-in was cancelled."
  if (stop.stop_requested() || *timedOut) {
    throw AppError(QString(domain), IdentityProviderError::cancelled,
                   QString(SignInText::signInCancelled));
  }
  if (error) std::rethrow_exception(error);
  const Result value = *result;
  co_return value;
}

QCoro::Task<void> SignInViewModel::signInWithGoogle(std::stop_token stop) {
  const Lifetime life = life_.flag();
  std::optional<QString> failure;
  std::optional<QString> email;
  bool signedIn = false;
  try {
    // The function itself may be unset, which counts as having no window.
    QWindow* window = env_.presentationWindow ? env_.presentationWindow() : nullptr;
    if (!window)
      throw signInError(SignInErrorDomain::googleSignIn, SignInText::missingRootViewController);
    if (!env_.googleProvider)
      throw signInError(SignInErrorDomain::googleSignIn, SignInText::googleNotConfigured);
    IdentityProvider* provider = env_.googleProvider;
    auto step = [provider, window](std::stop_token token) {
      return provider->signIn(window, std::move(token));
    };
    // Only this part can be cancelled or time out; the server login below runs outside the race.
    const IdentityCredential credential = co_await awaitProvider<IdentityCredential>(
        std::move(step), SignInErrorDomain::googleSignIn, stop);
    if (gone(life)) co_return;
    // Without a token there is nothing to log in with, so this stops before the server is asked.
    if (credential.identityToken.isEmpty())
      throw signInError(SignInErrorDomain::googleSignIn, SignInText::missingIdToken);
    // Kept outside the try block because finishProviderSignIn needs it to fill the form.
    email = credential.email;
    signedIn = co_await env_.gameClient->loginWithGoogle(credential.identityToken, email);
  } catch (const std::exception& error) {
    failure = failureText(error);
  }
  // The lifetime test comes first, as leftBySignOut uses members. After a sign-out the
  // cancellation text in failure is dropped on purpose.
  if (gone(life) || leftBySignOut()) co_return;
  finishProviderSignIn(failure, signedIn, SignInText::googleSignInFailed,
                       SignInText::signedInWithGoogle, email);
}

QCoro::Task<void> SignInViewModel::signInWithApple(std::stop_token stop) {
  const Lifetime life = life_.flag();
  std::optional<QString> failure;
  std::optional<AppleSignInResult> result;
  try {
    QWindow* window = env_.presentationWindow ? env_.presentationWindow() : nullptr;
    if (!window) {
      // Clears a coordinator left from before, so appleSignInCoordinator() does not report an
      // attempt.
      appleSignInCoordinator_.reset();
      throw signInError(SignInErrorDomain::appleSignIn, SignInText::missingPresentationWindow);
    }
    if (!env_.appleProvider)
      throw signInError(SignInErrorDomain::appleSignIn, SignInText::appleNotConfigured);
    // Each attempt gets a new coordinator bound to the current window. It has to live until the
    // wait is over, because the step uses it through a raw pointer.
    appleSignInCoordinator_ = std::make_unique<AppleSignInCoordinator>(window, *env_.appleProvider);
    AppleSignInCoordinator* coordinator = appleSignInCoordinator_.get();
    auto step = [coordinator](std::stop_token token) {
      return coordinator->signIn(std::move(token));
    };
    result = co_await awaitProvider<AppleSignInResult>(std::move(step),
                                                       SignInErrorDomain::appleSignIn, stop);
  } catch (const std::exception& error) {
    failure = failureText(error);
  }
  if (gone(life)) co_return;
  // Released as soon as the wait ends, on success and failure alike; the identity token and e-mail
  // are already in result.
  appleSignInCoordinator_.reset();
  if (leftBySignOut()) co_return;
  bool signedIn = false;
  // With no result, failure is already set and the server is not asked.
  if (result) {
    try {
      signedIn = co_await env_.gameClient->loginWithApple(result->identityToken, result->email);
    } catch (const std::exception& error) {
      failure = failureText(error);
    }
    // The server login was another wait, so the model may have gone since the check above.
    if (gone(life)) co_return;
  }
  finishProviderSignIn(failure, signedIn, SignInText::appleSignInFailed,
                       SignInText::signedInWithApple,
                       result ? result->email : std::optional<QString>());
}

void SignInViewModel::finishProviderSignIn(const std::optional<QString>& failure, bool signedIn,
                                           QLatin1StringView failedText,
                                           QLatin1StringView signedInText,
                                           const std::optional<QString>& email) {
  ContentViewModel& root = *env_.root;
  // A failure is looked at first, since signedIn is false then too and its own text says more than
  // the general refusal.
  if (failure) {
    root.setErrorMessage(*failure);
  } else if (!signedIn) {
    root.setErrorMessage(QString(failedText));
  } else {
    completeProviderSignIn(signedInText, email);
  }
  // Comes last, so the form is not released before the outcome has been written.
  root.setLoading(false);
}

void SignInViewModel::completeProviderSignIn(QLatin1StringView providerText,
                                             const std::optional<QString>& email) {
  ContentViewModel& root = *env_.root;
  // The provider's e-mail as it gave it, or the name the session check gave the account.
  const QString address = email.value_or(QString()).trimmed();
  // A missing or blank address falls back to the stored account name, and to an empty field when
  // there is none.
  root.setUsernameDraft(
      address.isEmpty() ? SignedInAccount::name(*env_.settings).value_or(QString()) : address);
  root.setInfoMessage(QString(providerText));
  // Enters directly, without runVerificationGate, after the name and message are set.
  root.enterSignedIn();
}

}  // namespace ostrel
