#pragma once

#include <QString>

namespace ostrel {

// The key a colour chip's picture is named by: the colour trimmed, lower-cased, with spaces as
// "_", keeping only [A-Za-z0-9_-] (the colour comes from the player list and names a file).
// Header-only, so that the build's art tool names the pictures by the same rule.
inline QString colorChipKey(const QString& colorKey) {
  QString key = colorKey.trimmed().toLower();
  key.replace(QLatin1Char(' '), QLatin1Char('_'));
  QString safe;
  safe.reserve(key.size());
  for (const QChar c : key) {
    const char16_t u = c.unicode();
    const bool kept = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                      (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
    if (kept) safe.append(c);
  }
  return safe;
}

}  // namespace ostrel
