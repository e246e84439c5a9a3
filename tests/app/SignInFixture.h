/*
 * Stands in for the sign-in surroundings of the app, so tests can drive the form and verification
 * models without real providers. Tests first script providers and server replies, then call form()
 * or verification(), which build their model on first use over the shared root model, service,
 * settings and virtual clock. From there an action on a model sends calls to the scripted server,
 * and its result is read back from the root model. Flags that decide which providers the form gets
 * have to be set before form() is first called.
 */
#pragma once

#include <QWindow>
#include <memory>
#include <optional>

#include "RootViewFixture.h"
#include "app/EmailVerificationViewModel.h"
#include "app/SignInViewModel.h"
#include "platform/IdentityProvider.h"

namespace ostrel::testing {

// A sign-in provider that answers with what the test scripted: a credential or an error, at
// once, or only once the virtual clock has passed `holdFor`.
class ScriptedIdentityProvider : public IdentityProvider {
public:
  explicit ScriptedIdentityProvider(VirtualClock& clock) : clock_(clock) {}

  // When this is unset and there is no error, signIn() returns a default-constructed credential
  // rather than failing.
  std::optional<IdentityCredential> credential;
  // Wins over a credential when both are set, since signIn() looks at it first.
  std::optional<AppError> error;
  std::chrono::milliseconds holdFor{0};
  int signIns = 0;
  // Recorded before the hold and before an error is thrown, so it is set even for an attempt that
  // fails or is still waiting.
  QWindow* presentedOn = nullptr;

  QCoro::Task<IdentityCredential> signIn(QWindow* window, std::stop_token stop) override {
    ++signIns;
    presentedOn = window;
    // A zero hold skips the suspension altogether; otherwise the answer waits until a test
    // advances the clock or the stop token ends the sleep.
    if (holdFor.count() > 0) co_await clock_.sleep(holdFor, stop);
    if (error) throw *error;
    co_return credential.value_or(IdentityCredential{});
  }
  void signOut() override {}

  static AppError cancellation() {
    return AppError(QStringLiteral("IdentityProvider"), IdentityProviderError::cancelled,
                    QStringLiteral("The sign-in was cancelled."));
  }

private:
  VirtualClock& clock_;
};

// The sign-in form's and the verification screen's models over the root model of
// RootViewFixture, with scripted Google and Apple providers and a window to present on.
class SignInFixture : public RootViewFixture {
protected:
  ScriptedIdentityProvider google_{clock_};
  ScriptedIdentityProvider apple_{clock_};
  QWindow window_;
  bool windowActive_ = true;
  bool providersConfigured_ = true;
  // In place of the scripted ones, when set before the form is made.
  IdentityProvider* googleProvider_ = nullptr;
  IdentityProvider* appleProvider_ = nullptr;
  std::unique_ptr<SignInViewModel> signIn_;
  std::unique_ptr<EmailVerificationViewModel> verification_;

  // The models hold pointers to the root model, the service and the providers, so they go first.
  // Posted events are then run while the window and the providers of this class still exist.
  ~SignInFixture() override {
    verification_.reset();
    signIn_.reset();
    processPostedEvents();
  }

  SignInViewModel& form() {
    if (!signIn_) {
      SignInViewModel::Environment environment;
      environment.root = &model();
      environment.gameClient = &service();
      environment.settings = &settings_;
      environment.clock = &clock_;
      if (providersConfigured_) {
        environment.googleProvider = googleProvider_ ? googleProvider_ : &google_;
        environment.appleProvider = appleProvider_ ? appleProvider_ : &apple_;
      }
      // Evaluated at the time of the call, so a change of windowActive_ counts even after the form
      // was made, unlike providersConfigured_, which is read once.
      environment.presentationWindow = [this]() -> QWindow* {
        return windowActive_ ? &window_ : nullptr;
      };
      signIn_ = std::make_unique<SignInViewModel>(std::move(environment));
    }
    return *signIn_;
  }

  EmailVerificationViewModel& verification() {
    if (!verification_) {
      verification_ = std::make_unique<EmailVerificationViewModel>(
          EmailVerificationViewModel::Environment{&model(), &service(), &clock_});
    }
    return *verification_;
  }

  // The texts live in the root model, not in the form, so this does not create the form.
  void fillForm(const QString& email, const QString& password) {
    model().setUsernameDraft(email);
    model().setPassword(password);
  }

  // An empty token scripts a reply without a session; a ban is scripted with its reason.
  void answerLogin(const std::string& token, bool banned = false, const std::string& reason = {}) {
    game::LoginResponse reply;
    reply.set_session_token(token);
    reply.set_banned(banned);
    reply.set_ban_reason(reason);
    replyTo("Login", reply);
  }

  void answerStatus(bool verified, const std::string& pendingEmail, qint64 serverTimeMs,
                    qint64 resendAtMs) {
    game::GetEmailVerificationStatusResponse reply;
    reply.set_verified(verified);
    reply.set_pending_email(pendingEmail);
    reply.set_server_time_ms(serverTimeMs);
    reply.set_resend_available_at_ms(resendAtMs);
    replyTo("GetEmailVerificationStatus", reply);
  }

  void answerSend(bool ok, bool sent, const std::string& error = {}) {
    game::StartEmailVerificationResponse reply;
    reply.set_ok(ok);
    reply.set_sent(sent);
    reply.set_error(error);
    replyTo("StartEmailVerification", reply);
  }

  // An empty optional in place of a reply keeps the call open on the server, where heldCount()
  // counts it.
  void holdMethod(const std::string& name) {
    tls_.server.onUnary(gameMethod(name),
                        [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  }

  // Holds at once if nothing is loading, so it proves an action ended only when that action has
  // already raised the flag.
  bool loadingEnds() {
    return eventually([&] { return !model().isLoading(); });
  }

  // Puts the root model on the verification screen of a signed-in, unverified account.
  void openVerification(qint64 serverTimeMs = 1000, qint64 resendAtMs = 1000) {
    signIn("tok-1");
    model().setUsernameDraft(QStringLiteral("Player@Gmail.com"));
    model().setPassword(QStringLiteral("secret-pass"));
    // With the defaults both times are 1000, so the difference is 0 and no resend countdown runs.
    model().setVerificationTimes(serverTimeMs, resendAtMs);
    model().setPendingVerification(true);
  }
};

}  // namespace ostrel::testing
