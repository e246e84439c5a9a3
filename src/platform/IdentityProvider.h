#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>
#include <stop_token>

class QWindow;

namespace ostrel {

// What a sign-in provider hands back: the identity token that the game server checks, and the
// account's e-mail and user id when the provider gives them.
struct IdentityCredential {
  QString identityToken;
  std::optional<QString> email;
  QString userId;
};

// A third-party sign-in (Google, Apple): one interactive attempt at a time, presented on the
// given window. `signIn` throws AppError on failure; a user who cancels gets the provider's
// cancellation error (`IdentityProviderError::cancelled`). Main thread only.
class IdentityProvider {
public:
  virtual ~IdentityProvider() = default;

  virtual QCoro::Task<IdentityCredential> signIn(QWindow* presentingWindow,
                                                 std::stop_token stop = {}) = 0;
  // Forgets the provider's own signed-in state on this device. No request is needed to succeed.
  virtual void signOut() = 0;
};

namespace IdentityProviderError {
inline constexpr int cancelled = 1;
}  // namespace IdentityProviderError

}  // namespace ostrel
