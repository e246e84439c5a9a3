#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWindow>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>

#include "platform/CancellableTask.h"
#include "platform/IdentityProvider.h"

namespace ostrel {

// What Sign in with Apple hands back: the identity token (never empty) and the e-mail when Apple
// shares one.
struct AppleSignInResult {
  QString identityToken;
  std::optional<QString> email;
};

// One Sign in with Apple attempt on the window of the current screen: it runs the provider's
// authorisation once and turns its outcome into the one result that `signIn` awaits. Each attempt
// delivers exactly one outcome; a late or repeated completion is ignored. The holder keeps the
// coordinator alive for the whole attempt; destroying it cancels the provider's attempt. Main
// thread only.
class AppleSignInCoordinator {
public:
  AppleSignInCoordinator(QWindow* anchor, IdentityProvider& provider);
  ~AppleSignInCoordinator();
  AppleSignInCoordinator(const AppleSignInCoordinator&) = delete;
  AppleSignInCoordinator& operator=(const AppleSignInCoordinator&) = delete;

  QWindow* anchor() const { return anchor_; }

  // Waits for the attempt's outcome: the result, the provider's error unchanged (cancellation
  // included), or "AppleSignIn"/0 "Missing Apple identity token". There is no time-out here; a
  // stop on `stop` ends the provider's attempt, whose cancellation is then the outcome.
  QCoro::Task<AppleSignInResult> signIn(std::stop_token stop = {});

  // The provider's two completions. Only the first one after `signIn` has any effect.
  void didCompleteWithCredential(const IdentityCredential& credential);
  void didCompleteWithError(std::exception_ptr error);

  bool hasPendingContinuation() const { return continuation_ != nullptr; }

private:
  struct Continuation;
  struct Awaiter;
  void start();
  void deliver(std::optional<AppleSignInResult> result, std::exception_ptr error);

  QPointer<QWindow> anchor_;
  IdentityProvider& provider_;
  std::shared_ptr<Continuation> continuation_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  CancellableTask attempt_;
};

}  // namespace ostrel
