/*
 * Holds the flag grid and the text measuring that the badge picker and the message editor share.
 * Lengths are counted in grapheme clusters over UTF-8, so a cut falls between whole characters and
 * does not split a joined emoji.
 */
#include "trading/profile/TradingProfileEditors.h"

#include <string>

#include "players/TextHelpers.h"
#include "players/UnicodeText.h"
#include "trading/common/TradingHelpers.h"

namespace ostrel {
namespace {

QStringList makeCommonFlags() {
  // These three are not built from a region code, so they are spelled out; with the 32 regions
  // below they make 35.
  QStringList flags{QStringLiteral("\U0001F3F4"), QStringLiteral("\U0001F3F3\uFE0F"),
                    QStringLiteral("\U0001F3F3\uFE0F\u200D\U0001F308")};
  for (const char* region : {"GB", "US", "CA", "MX", "FR", "DE", "ES", "IT", "PT", "NL", "BR",
                             "AR", "CL", "CO", "SN", "GH", "NG", "MA", "EG", "DZ", "TN", "TR",
                             "SA", "AE", "IN", "PK", "BD", "CN", "JP", "KR", "AU", "NZ"}) {
    flags.append(regionFlagEmoji(region));
  }
  return flags;
}

}  // namespace

const QStringList& commonBadgeFlags() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const QStringList flags = makeCommonFlags();
  return flags;
}

qsizetype characterCount(const QString& text) {
  const std::string utf8 = text.toStdString();
  return qsizetype(unicode::graphemeClusters(utf8).size());
}

QString leadingCharacters(const QString& text, qsizetype count) {
  const std::string utf8 = text.toStdString();
  const auto characters = unicode::graphemeClusters(utf8);
  if (qsizetype(characters.size()) <= count) return text;
  std::string kept;
  for (qsizetype i = 0; i < count; ++i) kept += characters[std::size_t(i)];
  return QString::fromStdString(kept);
}

QString customBadgeFromText(const QString& text) {
  // Trimming comes first, so leading spaces do not use up the four: "  ABCDE" gives "ABCD".
  return leadingCharacters(trimmedText(text), 4);
}

}  // namespace ostrel
