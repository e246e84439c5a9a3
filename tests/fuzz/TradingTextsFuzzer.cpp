// Hostile status texts and names through the trading text rules: reaction lines, their removal,
// the e-mail-like name check and the shown trader name.

#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "trading/common/ReactionLines.h"
#include "trading/common/TradingHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
  (void)parseReactionLine(text);
  const QString stripped = stripReactionLines(text);
  // What is left holds no reaction line, so a second pass changes nothing.
  fuzz::require(stripReactionLines(stripped) == stripped);
  const QString shown = shownTraderName(text, text);
  fuzz::require(!shown.isEmpty() && !looksLikeEmailAddress(shown));
  (void)perUserDefaultsKey(QLatin1StringView("wishlist_local_"), text);
  return 0;
}
