#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

namespace ostrel {

// Settings key of the recently sent emoji, shared by every room and account of the device.
// Followed by the signed-in account's per-user part.
inline constexpr QLatin1StringView kTradingRecentEmojisPrefix{"trading_recent_emojis_"};
inline constexpr qsizetype kMaxRecentEmojis = 18;

// The ten reaction emoji and the 21 flags of the picker, in order.
const QStringList& tradeRoomReactionEmojis();
const QStringList& tradeRoomFlagEmojis();

// The stored recent list ("|"-joined, newest first) as shown: split at every "|", empty pieces
// dropped, pieces kept unchanged, any number of them. Pure.
QStringList recentEmojisFromStored(const QString& stored);

// The stored value after `emoji` was picked: it moves to the front, appears once, and the list
// keeps its first 18 entries. Pure.
QString storedRecentEmojisAfterPick(const QString& stored, const QString& emoji);

// One titled group of the picker.
struct EmojiPickerSection {
  QString title;
  QStringList emojis;
  bool operator==(const EmojiPickerSection&) const = default;
};

// "Recent" (only when the stored list shows any), "Reactions", "Flags". Pure.
QList<EmojiPickerSection> emojiPickerSections(const QString& storedRecent);

// The picker's grid on a row `width` points wide: adaptive columns of 56 to 72 points with 12
// between them; at least one column. Pure.
int emojiPickerColumnCount(double width);

}  // namespace ostrel
