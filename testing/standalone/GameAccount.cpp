/*
 * Derives an account's outward names from its stored fields: the address when there is one, else
 * text built from the provider.
 */
#include "testing/standalone/GameAccount.h"

#include <QCryptographicHash>

namespace ostrel::testing {

QString GameAccount::displayName() const {
  return email.isEmpty() ? provider + QStringLiteral(" account") : email;
}

QString GameAccount::userId() const {
  if (!email.isEmpty()) return email;
  // Twelve hex digits of the hash; the same key gives the same name after a restart.
  const QByteArray digest =
      QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
  return provider + QLatin1Char('-') + QString::fromLatin1(digest);
}

}  // namespace ostrel::testing
