/*
 * Holds the emoji picker's rules as functions without settings or UI: the fixed lists, the format
 * of the recent list, the order of sections and the grid's column count. The stored string is
 * split for display, and a pick splits it, reorders it and joins it again.
 */
#include "trading/room/TradeRoomEmojiPickerRules.h"

#include <cmath>

#include "trading/common/TradingHelpers.h"

namespace ostrel {

const QStringList& tradeRoomReactionEmojis() {
  static const QStringList emojis{QStringLiteral("\U0001F525"), QStringLiteral("\U0001F602"),
                                  QStringLiteral("\U0001F62D"), QStringLiteral("\U0001F62E"),
                                  QStringLiteral("\u2705"),     QStringLiteral("\u274C"),
                                  QStringLiteral("\U0001F91D"), QStringLiteral("\U0001F440"),
                                  QStringLiteral("\U0001FAE1"), QStringLiteral("\U0001F4AF")};
  return emojis;
}

const QStringList& tradeRoomFlagEmojis() {
  // Built once, on the first call; later calls return a reference to the same list.
  static const QStringList flags = [] {
    QStringList list;
    for (const char* region : {"GB", "US", "CA", "FR", "DE", "ES", "IT", "PT", "NL", "BR", "AR",
                               "MA", "NG", "GH", "SN", "TR", "SA", "AE", "IN", "JP", "KR"}) {
      list.append(regionFlagEmoji(region));
    }
    return list;
  }();
  return flags;
}

QStringList recentEmojisFromStored(const QString& stored) {
  return stored.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString storedRecentEmojisAfterPick(const QString& stored, const QString& emoji) {
  QStringList recent = recentEmojisFromStored(stored);
  // Removing before prepending keeps the emoji unique: picking c from "a|b|c" gives "c|a|b". A new
  // emoji on a full list pushes out the last, oldest one.
  recent.removeAll(emoji);
  recent.prepend(emoji);
  if (recent.size() > kMaxRecentEmojis) recent.resize(kMaxRecentEmojis);
  return recent.join(QLatin1Char('|'));
}

QList<EmojiPickerSection> emojiPickerSections(const QString& storedRecent) {
  QList<EmojiPickerSection> sections;
  const QStringList recent = recentEmojisFromStored(storedRecent);
  if (!recent.isEmpty()) sections.append({QStringLiteral("Recent"), recent});
  sections.append({QStringLiteral("Reactions"), tradeRoomReactionEmojis()});
  sections.append({QStringLiteral("Flags"), tradeRoomFlagEmojis()});
  return sections;
}

int emojiPickerColumnCount(double width) {
  constexpr double minimum = 56;
  constexpr double spacing = 12;
  // Written as a negation so that NaN also gives one column; infinity must be caught before the
  // cast to int.
  if (!(width > minimum) || !std::isfinite(width)) return 1;
  // n columns have n - 1 gaps, so one spacing is added to the width to make the division even. At
  // 192 points, 204 / 68 gives 3 columns: three of 56 and two gaps of 12.
  return int(std::floor((width + spacing) / (minimum + spacing)));
}

}  // namespace ostrel
