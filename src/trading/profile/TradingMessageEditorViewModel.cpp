/*
 * Cleans the status message on its way into the presenter's binding, which holds the only copy of
 * the text. `edit` runs on typing and keeps white space at the ends; `save` cleans once more,
 * hands over the result and dismisses. Profane text becomes empty in both, and `onBlocked` hears
 * of it after the write.
 */
#include "trading/profile/TradingMessageEditorViewModel.h"

#include <utility>

#include "players/ProfanityFilter.h"
#include "trading/common/ReactionLines.h"
#include "trading/common/TradingKeys.h"

namespace ostrel {
namespace {

const QString kProfanityRemoved = QString(TradingKeys::profanityRemoved);

}  // namespace

TradingMessageEditorViewModel::TradingMessageEditorViewModel(TextBinding message,
                                                             Callbacks callbacks, int maxLength,
                                                             QObject* parent)
    : QObject(parent),
      message_(std::move(message)),
      callbacks_(std::move(callbacks)),
      maxLength_(maxLength) {}

TradingMessageEditorViewModel::~TradingMessageEditorViewModel() = default;

QString TradingMessageEditorViewModel::message() const {
  return message_.read ? message_.read() : QString();
}

QString TradingMessageEditorViewModel::counterText() const {
  // Counts user-perceived characters, the same measure `edit` cuts by, so an emoji of several code
  // points adds one.
  return QString::number(characterCount(message())) + QLatin1Char('/') +
         QString::number(maxLength_);
}

void TradingMessageEditorViewModel::write(const QString& text) {
  if (message_.write) message_.write(text);
  Q_EMIT messageChanged();
}

void TradingMessageEditorViewModel::edit(const QString& text) {
  // White space at either end stays while typing (a space may come before the next word);
  // "Done" trims.
  QString result = withoutReactionLines(text);
  // The check reads a stripped copy, so `result` keeps the space just typed. Profanity is tested
  // before the length, so a word past the limit still empties the text.
  const bool profane = isProfaneText(stripReactionLines(result));
  if (profane) {
    result.clear();
  } else if (characterCount(result) > maxLength_) {
    result = leadingCharacters(result, maxLength_);
  }
  if (result != message()) {
    write(result);
  } else if (result != text) {
    Q_EMIT messageChanged();  // the editor shows the typed text: give it the kept one
  }
  if (profane && callbacks_.onBlocked) callbacks_.onBlocked(kProfanityRemoved);
}

void TradingMessageEditorViewModel::save() {
  const QString cleaned = stripReactionLines(message());
  // Checked again because the binding may hold text that did not come through `edit`.
  if (isProfaneText(cleaned)) {
    write(QString());
    if (callbacks_.onBlocked) callbacks_.onBlocked(kProfanityRemoved);
    // A blocked message is still saved, as empty text, and the editor closes as usual.
    if (callbacks_.onSave) callbacks_.onSave(QString());
  } else {
    if (cleaned != message()) write(cleaned);
    if (callbacks_.onSave) callbacks_.onSave(cleaned);
  }
  if (callbacks_.onDismiss) callbacks_.onDismiss();
}

void TradingMessageEditorViewModel::clear() {
  // Empties the text without saving or dismissing, so the editor stays open.
  write(QString());
}

}  // namespace ostrel
