#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <utility>

namespace ostrel {

// The sign-in a call was sent under, taken when the call starts. What its reply or failure does
// beyond returning to its caller (a session-expired verdict, a level-up post, a cache write, a
// notification, a sign-out) happens only while `isCurrent()`: a late reply of one account never
// acts on the next. The game, games, market and trading clients all decide by it. A session's
// counter moves on when it begins or ends (not when its token is renewed). Main thread.
class SignInBinding {
public:
  // Bound to no sign-in: never current.
  SignInBinding() = default;
  // The session that `generation` counts now, when one is held.
  SignInBinding(std::shared_ptr<const quint64> generation, bool held)
      : generation_(std::move(generation)), atStart_(generation_ ? *generation_ : 0), held_(held) {}

  // A session was held when the binding was taken, and none began or ended since.
  bool isCurrent() const { return held_ && isUnchanged(); }
  // No session began or ended since the binding was taken, whether one was held then or not.
  bool isUnchanged() const { return generation_ && *generation_ == atStart_; }

private:
  std::shared_ptr<const quint64> generation_;
  quint64 atStart_ = 0;
  bool held_ = false;
};

// The game session token held now, with the sign-in it belongs to: what the clients that send the
// game session read when a call starts.
struct HeldSession {
  std::optional<QString> token;
  SignInBinding signIn;
};

}  // namespace ostrel
