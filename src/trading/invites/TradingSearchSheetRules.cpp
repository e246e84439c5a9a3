/*
 * Judges a trimmed copy, so " " is refused while " ab " passes.
 */
#include "trading/invites/TradingSearchSheetRules.h"

#include "players/TextHelpers.h"

namespace ostrel {

bool TradingSearchSheetRules::canSend(const QString& username) {
  return !trimmedText(username).isEmpty();
}

}  // namespace ostrel
