#pragma once

#include <QString>
#include <optional>

namespace ostrel {

// Whether a failed call's status says the session has expired: PERMISSION_DENIED that mentions
// auth, session or token, or any status whose message holds one of the expiry phrases.
bool isSessionExpiredError(std::optional<int> code, const QString& message);

}  // namespace ostrel
