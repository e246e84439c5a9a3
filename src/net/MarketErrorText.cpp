/*
 * Cleans a server's error text in a fixed order: status prefix, price guide names, abbreviation,
 * e-mail addresses. The one-argument form supplies the app's own rewrites.
 */
#include "net/MarketErrorText.h"

#include <QRegularExpression>

#include "net/MarketClientKeys.h"
#include "platform/AppConfiguration.h"
#include "platform/EmailAddresses.h"

namespace ostrel {

MarketTextRewrites MarketTextRewrites::fromConfiguration(const AppConfiguration& configuration) {
  return {configuration.marketPriceGuideNames(), configuration.marketGameModeAbbreviation()};
}

QString sanitizeMarketErrorMessage(const QString& text, const MarketTextRewrites& rewrites) {
  // Unicode white space and digits, as the servers' texts may hold them.
  static const QRegularExpression statusPrefix(
      QStringLiteral("^\\s*(?:FAILURE\\s+)?(?:\\d+\\s+)?[A-Z_]+:\\s*"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  QString cleaned = text;
  const QRegularExpressionMatch prefix = statusPrefix.match(cleaned);
  // The pattern is anchored at the start, so the match length is what to cut: "FAILURE 9
  // FAILED_PRECONDITION: Card locked" becomes "Card locked".
  if (prefix.hasMatch()) cleaned.remove(0, prefix.capturedLength());
  for (const QString& name : rewrites.priceGuideNames) {
    // Replacing an empty string would insert the word between all characters.
    if (!name.isEmpty())
      cleaned.replace(name, QString(MarketText::marketWord), Qt::CaseInsensitive);
  }
  if (!rewrites.gameModeAbbreviation.isEmpty()) {
    cleaned.replace(rewrites.gameModeAbbreviation + QString(MarketText::priceSuffix),
                    QString(MarketText::marketPrice), Qt::CaseInsensitive);
  }
  return maskEmailAddresses(cleaned, QString());
}

QString sanitizeMarketErrorMessage(const QString& text) {
  // Built on the first call and kept, so the configuration is read once.
  static const MarketTextRewrites rewrites =
      MarketTextRewrites::fromConfiguration(AppConfiguration::shared());
  return sanitizeMarketErrorMessage(text, rewrites);
}

}  // namespace ostrel
