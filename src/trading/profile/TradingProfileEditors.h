#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel {

// A stored value an editor writes straight through (the presenter's setting).
struct TextBinding {
  std::function<QString()> read;
  std::function<void(QString)> write;
};

// The 35 flags of the badge grid, in order.
const QStringList& commonBadgeFlags();

// The custom badge a typed text gives: its first 4 characters, trimmed; "" for a blank text.
QString customBadgeFromText(const QString& text);

// The number of user-perceived characters of `text`.
qsizetype characterCount(const QString& text);
// The first `count` user-perceived characters of `text`.
QString leadingCharacters(const QString& text, qsizetype count);

}  // namespace ostrel
