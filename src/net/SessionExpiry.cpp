/*
 * Judges a failed call by its status code and a case-insensitive search of its message, keeping no
 * state.
 */
#include "net/SessionExpiry.h"

#include <array>

namespace ostrel {

bool isSessionExpiredError(std::optional<int> code, const QString& message) {
  const QString m = message.toLower();
  constexpr int permissionDenied = 7;
  // An absent code never equals 7, so only the phrases count then: "Token refresh denied" matches
  // with code 7 and not without it.
  if (code == permissionDenied &&
      (m.contains(QLatin1String("auth")) || m.contains(QLatin1String("session")) ||
       m.contains(QLatin1String("token")))) {
    return true;
  }
  static constexpr std::array<const char*, 12> phrases{
      "unauthenticated", "not authenticated", "authentication failed", "auth failed",
      "login required",  "expired token",     "token expired",         "invalid token",
      "invalid session", "session expired",   "session token",         "missing session"};
  for (const char* phrase : phrases) {
    if (m.contains(QLatin1String(phrase))) return true;
  }
  return false;
}

}  // namespace ostrel
