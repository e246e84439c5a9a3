// Hostile status texts and names through the trading text rules: reaction lines, their removal
// and composition, the stored recent emoji, one-line labels,
// the e-mail-like name check and the shown trader name.

#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "players/TextHelpers.h"
#include "trading/common/ReactionLines.h"
#include "trading/common/TradingHelpers.h"
#include "trading/room/TradeRoomEmojiPickerRules.h"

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

  // A reaction sent with any stored message and emoji reads back as sent, trimmed.
  const QString line = singleLineText(text);
  const QString emoji = trimmedText(line);
  if (!emoji.isEmpty() && !line.contains(QLatin1Char('\n'))) {
    const auto back = parseReactionLine(statusMessageWithReaction(text, 1735300000123, emoji));
    fuzz::require(back && back->time == 1735300000123 && back->emoji == emoji);
  }
  fuzz::require(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));

  // The stored recent list, read and picked from.
  const QStringList recent = recentEmojisFromStored(text);
  for (const QString& entry : recent) fuzz::require(!entry.isEmpty());
  const QString stored = storedRecentEmojisAfterPick(text, QStringLiteral("x"));
  fuzz::require(recentEmojisFromStored(stored).size() <= kMaxRecentEmojis);
  fuzz::require(recentEmojisFromStored(stored).front() == QStringLiteral("x"));
  return 0;
}
