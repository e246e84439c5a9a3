/*
 * Shows the badge straight from the presenter's binding and holds just the custom field's text
 * itself. Picking a flag, clearing and saving a custom badge go through `write` and then `close`,
 * so the binding has the new badge before `onDismiss_` runs. Without a reader the badge counts as
 * empty.
 */
#include "trading/profile/TradingBadgePickerViewModel.h"

#include <utility>

#include "players/TextHelpers.h"

namespace ostrel {

TradingBadgePickerViewModel::TradingBadgePickerViewModel(TextBinding badgeEmoji,
                                                         std::function<void()> onDismiss,
                                                         QObject* parent)
    : QObject(parent), badgeEmoji_(std::move(badgeEmoji)), onDismiss_(std::move(onDismiss)) {}

TradingBadgePickerViewModel::~TradingBadgePickerViewModel() = default;

QString TradingBadgePickerViewModel::badgeEmoji() const {
  return badgeEmoji_.read ? badgeEmoji_.read() : QString();
}

QString TradingBadgePickerViewModel::currentBadgeText() const {
  const QString badge = badgeEmoji();
  return badge.isEmpty() ? QStringLiteral("None") : badge;
}

void TradingBadgePickerViewModel::setCustom(const QString& text) {
  if (text == custom_) return;
  custom_ = text;
  Q_EMIT customChanged();
}

bool TradingBadgePickerViewModel::canSaveCustomBadge() const {
  return !trimmedText(custom_).isEmpty();
}

void TradingBadgePickerViewModel::write(const QString& badge) {
  // The badge getters read the binding again on this signal, so it must follow the write.
  if (badgeEmoji_.write) badgeEmoji_.write(badge);
  Q_EMIT badgeEmojiChanged();
}

void TradingBadgePickerViewModel::appear() {
  setCustom(badgeEmoji());
}

void TradingBadgePickerViewModel::pickFlag(const QString& flag) {
  write(flag);
  close();
}

void TradingBadgePickerViewModel::clearBadge() {
  write(QString());
  close();
}

void TradingBadgePickerViewModel::saveCustomBadge() {
  // Trimmed and cut here: " ABCDE " is saved as "ABCD". Blank text writes nothing and leaves the
  // sheet open; removing a badge is `clearBadge`'s work.
  const QString badge = customBadgeFromText(custom_);
  if (badge.isEmpty()) return;
  write(badge);
  close();
}

void TradingBadgePickerViewModel::close() {
  if (onDismiss_) onDismiss_();
}

}  // namespace ostrel
