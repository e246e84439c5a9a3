#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace ostrel {

class GRPCLoginService;
class Settings;

// The account a server call was made for, taken before the call's first await: its user
// ("current_username" and "auth_username"), its display name and the session it sent. What the
// reply writes on the device or reports is bound to that account; `isCurrent` after the last await
// says whether it is still the one signed in. Main thread (it reads the settings and the client).
class AccountScope {
public:
  // The account signed in now; without a client only the user name is compared.
  explicit AccountScope(const Settings& settings, const GRPCLoginService* game = nullptr);

  // "current_username" when taken: the name of the account's per-user files.
  const std::optional<QString>& user() const { return user_; }
  const QString& authUsername() const { return authUsername_; }
  const QString& displayName() const { return displayName_; }
  const std::optional<QString>& sessionToken() const { return sessionToken_; }

  // No sign-in or sign-out came since the scope was taken, and "current_username" still names the
  // same user (when it named one then).
  bool isCurrent() const;

private:
  const Settings* settings_;
  std::shared_ptr<const quint64> generation_;
  quint64 generationAtStart_ = 0;
  std::optional<QString> user_;
  QString authUsername_;
  QString displayName_;
  std::optional<QString> sessionToken_;
};

}  // namespace ostrel
