#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include "net/SignInBinding.h"

namespace ostrel {

class GRPCLoginService;
class Settings;

// The account a server call was made for, taken before the call's first await: the signed-in
// account, its display name and the session it sent. What the reply writes on the device or
// reports is bound to that account; `isCurrent` after the last await says whether it is still
// the one signed in. Main thread (it reads the settings and the client).
class AccountScope {
public:
  // The account signed in now; without a client the session is not compared.
  explicit AccountScope(const Settings& settings, const GRPCLoginService* game = nullptr);

  // The signed-in account when taken: the name of its per-user files, its events and logins.
  const std::optional<QString>& user() const { return user_; }
  QString username() const { return user_.value_or(QString()); }
  const QString& displayName() const { return displayName_; }
  const std::optional<QString>& sessionToken() const { return sessionToken_; }

  // An account was signed in when the scope was taken, and no sign-in or sign-out came since. A
  // scope taken while nobody was signed in is current for no account.
  bool isCurrent() const;
  // No sign-in or sign-out came since the scope was taken, whoever (or nobody) was signed in:
  // for work that is not any account's but is sent with the session.
  bool isUnchanged() const;

private:
  const Settings* settings_;
  std::optional<SignInBinding> session_;  // none: not compared
  quint64 accountGeneration_ = 0;
  std::optional<QString> user_;
  QString displayName_;
  std::optional<QString> sessionToken_;
};

}  // namespace ostrel
