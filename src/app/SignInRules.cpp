/*
 * Implements the checks and small calculations of the signed-out screens as functions of their
 * arguments alone. Password and code lengths both go through userPerceivedLength, so they count
 * characters the same way, and the limits and texts come from SignInKeys.h.
 */
#include "app/SignInRules.h"

#include "app/SignInKeys.h"
#include "platform/AppError.h"
#include "players/UnicodeText.h"

namespace ostrel {

qsizetype userPerceivedLength(const QString& text) {
  // Named rather than passed as a temporary, because the string_view below points into its buffer.
  const QByteArray utf8 = text.toUtf8();
  return qsizetype(
      unicode::graphemeClusters(std::string_view(utf8.constData(), utf8.size())).size());
}

const QSet<QString>& emailDomainAllowlist() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const QSet<QString> domains = {
      QStringLiteral("gmail.com"),      QStringLiteral("googlemail.com"),
      QStringLiteral("icloud.com"),     QStringLiteral("me.com"),
      QStringLiteral("mac.com"),        QStringLiteral("outlook.com"),
      QStringLiteral("hotmail.com"),    QStringLiteral("live.com"),
      QStringLiteral("msn.com"),        QStringLiteral("yahoo.com"),
      QStringLiteral("yahoo.co.uk"),    QStringLiteral("aol.com"),
      QStringLiteral("protonmail.com"), QStringLiteral("proton.me"),
  };
  return domains;
}

std::optional<QLatin1StringView> accountCreationError(const QString& email,
                                                      const QString& password) {
  // The order decides which text is shown when several checks fail: empty fields, address shape,
  // domain, then password length.
  if (email.isEmpty() || password.isEmpty()) return SignInText::enterEmailAndPassword;
  if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.')))
    return SignInText::invalidEmail;
  const qsizetype at = email.lastIndexOf(QLatin1Char('@'));
  const QString domain = at < 0 ? QString() : email.mid(at + 1);
  // The lookup is case-sensitive, so the caller has to pass the address in lower case.
  if (!emailDomainAllowlist().contains(domain)) return SignInText::domainNotAccepted;
  if (userPerceivedLength(password) < SignInTiming::minimumPasswordLength)
    return SignInText::passwordTooShort;
  return std::nullopt;
}

qint64 remainingResendSeconds(qint64 resendAvailableAtMs, qint64 serverTimeMs) {
  const qint64 difference = resendAvailableAtMs - serverTimeMs;
  // Without this, a time 1500 ms past would give -1. From -999 to 999 the division already gives
  // 0, and 42500 gives 42.
  if (difference < -999) return 0;
  return difference / 1000;  // truncates towards zero
}

QString resendTitle(qint64 remainingSeconds) {
  if (remainingSeconds < 1) return QString(VerificationText::resendCode);
  return QString(VerificationText::resendCode) + QStringLiteral(" (") +
         QString::number(remainingSeconds) + QStringLiteral("s)");
}

bool isCodeComplete(const QString& code) {
  // Only the length counts: " 123456 " is complete, and so is "abcdef".
  return userPerceivedLength(trimmedText(code)) == SignInTiming::codeLength;
}

AppError emailVerificationRefusal(int code, const std::string& serverText,
                                  QLatin1StringView fallback) {
  const QString text = trimmedText(QString::fromStdString(serverText));
  return AppError(QString(SignInErrorDomain::emailVerification), code,
                  text.isEmpty() ? QString(fallback) : text);
}

}  // namespace ostrel
