/*
 * Connects the emoji picker's rules to the stored settings and to the callbacks of whoever opened
 * the sheet. It keeps no copy of the recent list: sections() reads the settings on each call, and
 * a settings change only signals that it should be read again.
 */
#include "trading/room/TradeRoomEmojiPickerViewModel.h"

#include <QVariantMap>

#include "platform/Settings.h"
#include "trading/common/TradingHelpers.h"
#include "trading/common/TradingKeys.h"
#include "trading/room/TradeRoomEmojiPickerRules.h"

namespace ostrel {

TradeRoomEmojiPickerViewModel::TradeRoomEmojiPickerViewModel(
    Settings& settings, std::function<void(const QString&)> onPick, std::function<void()> onDismiss,
    QObject* parent)
    : QObject(parent),
      settings_(settings),
      onPick_(std::move(onPick)),
      onDismiss_(std::move(onDismiss)) {
  connect(&settings_, &Settings::valueChanged, this, [this](const QString& key) {
    // The storage key depends on the signed-in account, so a change of account switches the list
    // even when no list was written.
    if (key.startsWith(kTradingRecentEmojisPrefix) || key == TradingKeys::signedInAccount) {
      Q_EMIT sectionsChanged();
    }
  });
}

TradeRoomEmojiPickerViewModel::~TradeRoomEmojiPickerViewModel() = default;

QString TradeRoomEmojiPickerViewModel::storedRecent() const {
  return settings_.stringValue(signedInUserKey(settings_, kTradingRecentEmojisPrefix))
      .value_or(QString());
}

QVariantList TradeRoomEmojiPickerViewModel::sections() const {
  QVariantList list;
  for (const EmojiPickerSection& section : emojiPickerSections(storedRecent())) {
    list.append(QVariantMap{{QStringLiteral("title"), section.title},
                            {QStringLiteral("emojis"), section.emojis}});
  }
  return list;
}

void TradeRoomEmojiPickerViewModel::pick(const QString& emoji) {
  // An empty pick does nothing at all: the sheet is not dismissed either.
  if (emoji.isEmpty()) return;
  // The new list is stored before the callbacks run. onDismiss_ comes last, and no member is
  // touched after it. Either callback may be empty and is then skipped.
  settings_.setValue(signedInUserKey(settings_, kTradingRecentEmojisPrefix),
                     storedRecentEmojisAfterPick(storedRecent(), emoji));
  if (onPick_) onPick_(emoji);
  if (onDismiss_) onDismiss_();
}

void TradeRoomEmojiPickerViewModel::close() {
  if (onDismiss_) onDismiss_();
}

int TradeRoomEmojiPickerViewModel::columnCount(double width) const {
  return emojiPickerColumnCount(width);
}

}  // namespace ostrel
