#include "app/EmailVerificationViewModel.h"

#include "app/ContentViewModel.h"
#include "app/SignInKeys.h"
#include "app/SignInRules.h"
#include "net/GRPCLoginService.h"
#include "platform/Clock.h"
#include "platform/OperationTimeout.h"

namespace ostrel {

namespace {

bool gone(const std::shared_ptr<bool>& life) {
  return !*life;
}

}  // namespace

EmailVerificationViewModel::EmailVerificationViewModel(Environment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)) {
  connect(env_.root, &ContentViewModel::stateChanged, this, &EmailVerificationViewModel::changed);
}

EmailVerificationViewModel::~EmailVerificationViewModel() {
  *alive_ = false;
  timer_.reset();
  tasks_.clear();
}

template <typename Body>
void EmailVerificationViewModel::spawn(Body body) {
  tasks_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  tasks_.emplace_back(std::move(body));
}

QString EmailVerificationViewModel::email() const {
  return env_.root->usernameDraft();
}

qint64 EmailVerificationViewModel::remaining() const {
  return remainingResendSeconds(env_.root->verificationResendAvailableAtMs(),
                                env_.root->verificationServerTimeMs());
}

QString EmailVerificationViewModel::resendTitle() const {
  return ostrel::resendTitle(remaining());
}

bool EmailVerificationViewModel::resendEnabled() const {
  return !isLoading() && remaining() <= 0;
}

double EmailVerificationViewModel::resendOpacity() const {
  return remaining() < 1 ? 1.0 : 0.4;
}

bool EmailVerificationViewModel::codeComplete() const {
  return isCodeComplete(env_.root->verificationCode());
}

bool EmailVerificationViewModel::verifyEnabled() const {
  return !isLoading() && codeComplete();
}

double EmailVerificationViewModel::verifyOpacity() const {
  return codeComplete() ? 1.0 : 0.5;
}

QString EmailVerificationViewModel::verifyTitle() const {
  return QString(isLoading() ? VerificationText::verifying : VerificationText::verifyAndContinue);
}

bool EmailVerificationViewModel::isLoading() const {
  return env_.root->isLoading();
}

bool EmailVerificationViewModel::isStillShown(quint64 visit) const {
  return visit == visit_ && env_.root->pendingVerification() && !env_.root->isLoggedIn();
}

// The timer ------------------------------------------------------------------------------------

void EmailVerificationViewModel::startTimer() {
  if (isTimerRunning()) return;
  timer_.emplace([this](std::stop_token stop) { return runTimer(stop); });
}

void EmailVerificationViewModel::stopTimer() {
  timer_.reset();
}

QCoro::Task<void> EmailVerificationViewModel::runTimer(std::stop_token stop) {
  const Lifetime life = alive_;
  while (!stop.stop_requested()) {
    try {
      co_await env_.clock->sleep(SignInTiming::verificationTick, stop);
    } catch (const AppError&) {
    }
    if (gone(life)) co_return;
    // A stop that ends the sleep still counts that second.
    ContentViewModel& root = *env_.root;
    root.setVerificationTimes(root.verificationServerTimeMs() + SignInTiming::verificationTickMs,
                              root.verificationResendAvailableAtMs());
  }
}

// Verify ---------------------------------------------------------------------------------------

void EmailVerificationViewModel::verifyEmailCode() {
  ContentViewModel& root = *env_.root;
  const QString code = trimmedText(root.verificationCode());
  if (!isCodeComplete(code)) return;
  root.setLoading(true);
  root.setVerificationMessage(QString());
  spawn([this, code](std::stop_token stop) { return runVerify(code, stop); });
}

QCoro::Task<void> EmailVerificationViewModel::runVerify(QString code, std::stop_token stop) {
  const Lifetime life = alive_;
  const quint64 visit = visit_;
  ContentViewModel& root = *env_.root;
  std::optional<QString> failure;
  try {
    const game::VerifyEmailCodeResponse reply = co_await env_.gameClient->verifyEmailCode(code);
    if (!reply.ok() || !reply.verified()) {
      const QString text = trimmedText(QString::fromStdString(reply.error()));
      throw AppError(QString(SignInErrorDomain::emailVerification),
                     SignInErrorCode::verificationRefused,
                     text.isEmpty() ? QString(VerificationText::verificationFailed) : text);
    }
  } catch (const std::exception& error) {
    failure = failureText(error);
  }
  if (gone(life)) co_return;
  // A reply that arrives after the screen was left changes nothing but the busy flag: above
  // all, it must not sign in a user who went back (the session is gone by then).
  if (!isStillShown(visit)) {
    root.setLoading(false);
    co_return;
  }
  if (failure) {
    root.setVerificationIsError(true);
    root.setVerificationMessage(*failure);
    root.setLoading(false);
    co_return;
  }
  root.setVerificationIsError(false);
  root.setVerificationMessage(QString(VerificationText::verified));
  try {
    co_await env_.clock->sleep(SignInTiming::verifiedHold, stop);
  } catch (const AppError&) {
  }
  if (gone(life)) co_return;
  if (!isStillShown(visit)) {
    root.setLoading(false);
    co_return;
  }
  root.setPendingVerification(false);
  root.setPreparingPostLoginUI(true);
  root.setLoggedIn(true);
  root.setLoading(false);
}

// Resend ---------------------------------------------------------------------------------------

void EmailVerificationViewModel::resendVerificationCode() {
  ContentViewModel& root = *env_.root;
  root.setLoading(true);
  root.setVerificationMessage(QString());
  spawn([this](std::stop_token) { return runResend(); });
}

QCoro::Task<void> EmailVerificationViewModel::runResend() {
  const Lifetime life = alive_;
  const quint64 visit = visit_;
  ContentViewModel& root = *env_.root;
  GRPCLoginService& game = *env_.gameClient;
  std::optional<QString> failure;
  try {
    const game::ResendEmailVerificationCodeResponse reply =
        co_await game.resendEmailVerificationCode();
    if (!reply.ok() || !reply.sent()) {
      const QString text = trimmedText(QString::fromStdString(reply.error()));
      throw AppError(QString(SignInErrorDomain::emailVerification), SignInErrorCode::resendRefused,
                     text.isEmpty() ? QString(VerificationText::failedToResend) : text);
    }
  } catch (const std::exception& error) {
    failure = failureText(error);
  }
  if (gone(life)) co_return;
  if (!isStillShown(visit)) {
    root.setLoading(false);
    co_return;
  }
  if (failure) {
    root.setVerificationIsError(true);
    root.setVerificationMessage(*failure);
    root.setLoading(false);
    co_return;
  }
  std::optional<game::GetEmailVerificationStatusResponse> status;
  auto fetch = [&game](std::stop_token token) {
    return game.getEmailVerificationStatus(std::move(token));
  };
  try {
    status =
        co_await withTimeout(*env_.clock, SignInTiming::statusTimeoutSeconds, std::move(fetch));
  } catch (const std::exception&) {
  }
  if (gone(life)) co_return;
  if (!isStillShown(visit)) {
    root.setLoading(false);
    co_return;
  }
  if (status) root.setVerificationTimes(status->server_time_ms(), status->resend_available_at_ms());
  root.setVerificationIsError(false);
  root.setVerificationMessage(QString(VerificationText::codeResent));
  root.setLoading(false);
}

// Back to Login --------------------------------------------------------------------------------

void EmailVerificationViewModel::backToLogin() {
  ContentViewModel& root = *env_.root;
  env_.gameClient->signOut();
  ++visit_;
  root.setPendingVerification(false);
  root.setVerificationCode(QString());
  root.setVerificationMessage(QString());
  root.setPassword(QString());
}

}  // namespace ostrel
