#pragma once

#include <QLatin1StringView>
#include <QSet>
#include <QString>
#include <exception>
#include <optional>
#include <string>

#include "players/TextHelpers.h"  // trimmedText

namespace ostrel {

class AppError;

// The rules of the signed-out screens that need no server: pure functions, any thread.

// The number of user-perceived characters (an emoji is one, a space is one).
qsizetype userPerceivedLength(const QString& text);

// The 14 consumer mail domains that may create an account, lower-case; compared whole.
const QSet<QString>& emailDomainAllowlist();

// The first account-creation check that `email` (already trimmed and lower-cased) and
// `password` fail, as the text to show; none when both pass.
std::optional<QLatin1StringView> accountCreationError(const QString& email,
                                                      const QString& password);

// The verification screen's countdown: whole seconds until a new code may be asked for, from the
// server's two times (0 once the time has come).
qint64 remainingResendSeconds(qint64 resendAvailableAtMs, qint64 serverTimeMs);
// "Resend Code", or "Resend Code (42s)" while seconds remain.
QString resendTitle(qint64 remainingSeconds);
// A code is complete when, trimmed, it has exactly six characters.
bool isCodeComplete(const QString& code);

// An e-mail verification call the server refused, as an "EmailVerification" error with `code`:
// the server's text trimmed, or `fallback` when it gives none.
AppError emailVerificationRefusal(int code, const std::string& serverText,
                                  QLatin1StringView fallback);

}  // namespace ostrel
