/*
 * Runs the e-mail verification screen's two server calls, its countdown and its way back to the
 * sign-in form. The fields it reads and writes belong to the root model, whose stateChanged is
 * passed on as changed, so a change there refreshes the derived texts. Verify and resend set the
 * busy flag, then run as tasks through callAccepted, which deals with a failed or refused reply
 * for both. Each notes visit_ as it starts, and backToLogin raises that number, so a reply that
 * comes late no longer writes its result.
 */
#include "app/EmailVerificationViewModel.h"

#include "app/ContentViewModel.h"
#include "app/SignInKeys.h"
#include "app/SignInRules.h"
#include "net/GRPCLoginService.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/OperationTimeout.h"
#include "platform/ScreenLife.h"

namespace ostrel {

EmailVerificationViewModel::EmailVerificationViewModel(Environment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)) {
  connect(env_.root, &ContentViewModel::stateChanged, this, &EmailVerificationViewModel::changed);
}

// The end of life_ comes before the timer's, so a timer body that wakes during the teardown finds
// gone(life) and leaves env_ alone.
EmailVerificationViewModel::~EmailVerificationViewModel() {
  life_.end();
  timer_.reset();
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

// A running call disables the button without dimming it: isLoading() counts in resendEnabled but
// not here.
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
  timer_.emplace([this](std::stop_token stop) -> TaskBody { co_await runTimer(stop); });
}

void EmailVerificationViewModel::stopTimer() {
  timer_.reset();
}

TaskBody EmailVerificationViewModel::runTimer(std::stop_token stop) {
  // Held as a local, since after the sleep this object may be gone and life_ with it.
  const Lifetime life = life_.flag();
  while (!stop.stop_requested()) {
    try {
      co_await env_.clock->sleep(SignInTiming::verificationTick, stop);
    } catch (const AppError&) {
    }
    if (gone(life)) co_return;
    // A stop that ends the sleep still counts that second.
    ContentViewModel& root = *env_.root;
    // Only the server time moves: with a one-second tick, 10000 ms becomes 11000 ms. The resend
    // time is handed back unchanged, so remaining() shrinks as the two draw together.
    root.setVerificationTimes(root.verificationServerTimeMs() + SignInTiming::verificationTickMs,
                              root.verificationResendAvailableAtMs());
  }
}

// Verify ---------------------------------------------------------------------------------------

void EmailVerificationViewModel::verifyEmailCode() {
  ContentViewModel& root = *env_.root;
  const QString code = trimmedText(root.verificationCode());
  if (!isCodeComplete(code)) return;
  // Set before the task is made, so that both buttons are disabled from this call on.
  root.setLoading(true);
  root.setVerificationMessage(QString());
  life_.spawn([this, code](std::stop_token stop) -> TaskBody { co_await runVerify(code, stop); });
}

// More than a question: when the screen was left it also ends the busy state. Call it only after
// gone(life) has been ruled out, as it reaches through env_.
bool EmailVerificationViewModel::carriesOn(quint64 visit) {
  if (isStillShown(visit)) return true;
  env_.root->setLoading(false);
  return false;
}

template <typename Reply>
QCoro::Task<bool> EmailVerificationViewModel::callAccepted(QCoro::Task<Reply> call,
                                                           bool (Reply::*accepted)() const,
                                                           int refusedCode,
                                                           QLatin1StringView refusedText,
                                                           quint64 visit) {
  const Lifetime life = life_.flag();
  std::optional<QString> failure;
  try {
    const Reply reply = co_await std::move(call);
    // A refusal is thrown into the catch below, so that it and a failed call end in the same red
    // status line.
    if (!reply.ok() || !(reply.*accepted)())
      throw emailVerificationRefusal(refusedCode, reply.error(), refusedText);
  } catch (const std::exception& error) {
    failure = failureText(error);
  }
  if (gone(life) || !carriesOn(visit)) co_return false;
  if (failure) {
    ContentViewModel& root = *env_.root;
    root.setVerificationIsError(true);
    root.setVerificationMessage(*failure);
    root.setLoading(false);
    co_return false;
  }
  // The busy state stays on after success: the caller has more to do and ends it itself.
  co_return true;
}

TaskBody EmailVerificationViewModel::runVerify(QString code, std::stop_token stop) {
  const Lifetime life = life_.flag();
  const quint64 visit = visit_;
  // Noted before the request goes out, so that after the hold the app is entered only under the
  // sign-in that asked for the verification.
  const SignInBinding began = env_.gameClient->currentSignIn();
  QCoro::Task<game::VerifyEmailCodeResponse> call = env_.gameClient->verifyEmailCode(code);
  const bool verified = co_await callAccepted(
      std::move(call), &game::VerifyEmailCodeResponse::verified,
      SignInErrorCode::verificationRefused, VerificationText::verificationFailed, visit);
  if (!verified) co_return;
  ContentViewModel& root = *env_.root;
  root.setVerificationIsError(false);
  root.setVerificationMessage(QString(VerificationText::verified));
  try {
    co_await env_.clock->sleep(SignInTiming::verifiedHold, stop);
  } catch (const AppError&) {
  }
  if (gone(life) || !carriesOn(visit) || !root.keepsSignInSession(began)) co_return;
  // Comes after carriesOn, which needs the pending flag still set: cleared earlier, the check
  // would count the screen as left.
  root.setPendingVerification(false);
  root.enterSignedIn();
  root.setLoading(false);
}

// Resend ---------------------------------------------------------------------------------------

void EmailVerificationViewModel::resendVerificationCode() {
  ContentViewModel& root = *env_.root;
  root.setLoading(true);
  root.setVerificationMessage(QString());
  life_.spawn([this](std::stop_token) -> TaskBody { co_await runResend(); });
}

// Once the code is sent, reads the server's new times so that the countdown can start again. That
// read is optional: if it fails or times out, the old times stay and the code is still reported as
// resent.
QCoro::Task<void> EmailVerificationViewModel::runResend() {
  const Lifetime life = life_.flag();
  const quint64 visit = visit_;
  GRPCLoginService& game = *env_.gameClient;
  QCoro::Task<game::ResendEmailVerificationCodeResponse> call = game.resendEmailVerificationCode();
  const bool sent = co_await callAccepted(
      std::move(call), &game::ResendEmailVerificationCodeResponse::sent,
      SignInErrorCode::resendRefused, VerificationText::failedToResend, visit);
  if (!sent) co_return;
  std::optional<game::GetEmailVerificationStatusResponse> status;
  auto fetch = [&game](std::stop_token token) {
    return game.getEmailVerificationStatus(std::move(token));
  };
  try {
    status =
        co_await withTimeout(*env_.clock, SignInTiming::statusTimeoutSeconds, std::move(fetch));
  } catch (const std::exception&) {
  }
  if (gone(life) || !carriesOn(visit)) co_return;
  ContentViewModel& root = *env_.root;
  if (status) root.setVerificationTimes(status->server_time_ms(), status->resend_available_at_ms());
  root.setVerificationIsError(false);
  root.setVerificationMessage(QString(VerificationText::codeResent));
  root.setLoading(false);
}

// Back to Login --------------------------------------------------------------------------------

void EmailVerificationViewModel::backToLogin() {
  ContentViewModel& root = *env_.root;
  // Raised before the sign-in ends, so that a verify or resend still waiting finds another visit
  // and stops at its next check. With visit_ at 3, an action begun under 3 then meets 4.
  ++visit_;
  // The unverified account's files stay for its next sign-in, and the popup keeps its texts.
  const std::optional<QString> info = root.infoMessage();
  root.endSignIn(ContentViewModel::AccountFiles::kept);
  if (info) root.setInfoMessage(info);
}

}  // namespace ostrel
