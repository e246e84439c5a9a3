#include "app/AppleSignInCoordinator.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "app/SignInKeys.h"
#include "platform/AppError.h"

namespace ostrel {

// The one-shot hand-over between the completions and the waiting `signIn`.
struct AppleSignInCoordinator::Continuation {
  bool delivered = false;
  std::optional<AppleSignInResult> result;
  std::exception_ptr error;
  std::coroutine_handle<> waiter;
};

struct AppleSignInCoordinator::Awaiter {
  std::shared_ptr<Continuation> state;

  bool await_ready() const noexcept { return state->delivered; }
  void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
  AppleSignInResult await_resume() {
    if (state->error) std::rethrow_exception(state->error);
    return *state->result;
  }
};

AppleSignInCoordinator::AppleSignInCoordinator(QWindow* anchor, IdentityProvider& provider)
    : anchor_(anchor), provider_(provider) {}

AppleSignInCoordinator::~AppleSignInCoordinator() {
  *alive_ = false;
  // A waiter that outlives the attempt is not left hanging.
  deliver(std::nullopt, std::make_exception_ptr(AppError::cancellation()));
}

QCoro::Task<AppleSignInResult> AppleSignInCoordinator::signIn(std::stop_token stop) {
  // Stopped before it began: nothing is presented.
  if (stop.stop_requested()) throw AppError::cancellation();
  auto continuation = std::make_shared<Continuation>();
  continuation_ = continuation;  // replaces an earlier one
  start();
  std::stop_callback onStop(stop, [this, alive = alive_] {
    if (*alive) attempt_.cancel();
  });
  // A named awaiter: GCC 12 destroys an aggregate temporary made inside co_await twice.
  Awaiter awaiter{continuation};
  AppleSignInResult result = co_await awaiter;
  co_return result;
}

void AppleSignInCoordinator::start() {
  attempt_ = CancellableTask([this, alive = alive_](std::stop_token stop) -> TaskBody {
    std::optional<IdentityCredential> credential;
    std::exception_ptr error;
    try {
      credential = co_await provider_.signIn(anchor_.data(), stop);
    } catch (...) {
      error = std::current_exception();
    }
    if (!*alive) co_return;
    if (credential) {
      didCompleteWithCredential(*credential);
    } else {
      didCompleteWithError(error);
    }
  });
}

void AppleSignInCoordinator::didCompleteWithCredential(const IdentityCredential& credential) {
  if (credential.identityToken.isEmpty()) {
    deliver(std::nullopt,
            std::make_exception_ptr(AppError(QString(SignInErrorDomain::appleSignIn), 0,
                                             QString(SignInText::missingAppleIdentityToken))));
    return;
  }
  deliver(AppleSignInResult{credential.identityToken, credential.email}, nullptr);
}

void AppleSignInCoordinator::didCompleteWithError(std::exception_ptr error) {
  deliver(std::nullopt, error ? error : std::make_exception_ptr(AppError::cancellation()));
}

void AppleSignInCoordinator::deliver(std::optional<AppleSignInResult> result,
                                     std::exception_ptr error) {
  if (!continuation_) return;
  const std::shared_ptr<Continuation> state = std::move(continuation_);
  continuation_.reset();
  state->delivered = true;
  state->result = std::move(result);
  state->error = error;
  if (!state->waiter) return;
  // Resumed from the event loop, not from inside the completion: the waiter may end the
  // coordinator (and the attempt that is calling us) as soon as it runs.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [state] { state->waiter.resume(); }, Qt::QueuedConnection);
}

}  // namespace ostrel
