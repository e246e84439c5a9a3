#pragma once

#include <QString>
#include <QStringList>

namespace ostrel {

class AppConfiguration;

// The outside names that a marketplace error text must not show.
struct MarketTextRewrites {
  QStringList priceGuideNames;   // each written form becomes "market"
  QString gameModeAbbreviation;  // "<abbreviation> price" becomes "market price"

  static MarketTextRewrites fromConfiguration(const AppConfiguration& configuration);
};

// A server's error text as the marketplace shows it: a leading status prefix ("FAILURE 9
// FAILED_PRECONDITION: ", or any first word with its colon) removed once, the outside names
// rewritten (case aside) and e-mail addresses removed. Not trimmed. Pure; any thread.
QString sanitizeMarketErrorMessage(const QString& text, const MarketTextRewrites& rewrites);
// With the app configuration's names; the marketplace screens clean their own texts with it.
QString sanitizeMarketErrorMessage(const QString& text);

}  // namespace ostrel
